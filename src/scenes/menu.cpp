/*
 * Builds the menu scene: the screens are sibling panels under one root, and the main screen's
 * buttons switch to them through GenericPanel::SwitchToPanel. The services come first, then the
 * panels, the popup and the main screen's contents, because the buttons keep pointers to panels
 * that must already exist. OpenMenuOnPanel leaves a screen name in a static that outlives the
 * scene; MenuStart takes it out on the first frame and switches from the main panel to that
 * screen. The names accepted there have to match the names of the panel nodes.
 */
#include "scenes/menu.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "bots/advanced.h"
#include "engine/engine.h"
#include "engine/widgets.h"
#include "os/log.h"
#include "progress/avatar.h"
#include "progress/stat_manager.h"
#include "scenes/history_screens.h"
#include "scenes/menu_screens.h"
#include "scenes/progress_screens.h"
#include "scenes/services.h"
#include "scenes/ui_kit.h"
#include "shell/audio_manager.h"
#include "shell/generic_panel.h"
#include "shell/main_menu.h"
#include "shell/menu_root.h"
#include "shell/popup.h"
#include "shell/settings.h"
#include "table/match_snapshot.h"

namespace {

// Carries the requested screen from OpenMenuOnPanel to MenuStart. A local static is built on first
// use and lives across scene loads, so a request can be made before a menu exists. Empty means no
// request.
std::string& PendingPanel() {
    static std::string name;
    return name;
}

// On the menu's first frame, once the main screen is current: starts the menu
// music when the menu is the first scene, and opens the screen asked for on
// the command line, so that the way back leads to the main screen. Sits
// beside the menu root.
class MenuStart : public eng::Component {
public:
    // BuildMenu fills these fields right after adding the component, since Start reads them. With
    // either pointer null, a requested screen is not opened.
    GenericPanel* main = nullptr;
    eng::Node* screens = nullptr;
    bool playMusic = false;

    void Start() override {
        if (playMusic) AudioManager::PlayMusic(0);
        // The exchange empties the request ahead of the early returns, so a later menu scene does
        // not open the same screen again, even when this one cannot show it.
        const std::string name = std::exchange(PendingPanel(), std::string());
        if (name.empty() || name == "Main" || main == nullptr || screens == nullptr) return;
        // A screen is looked up by its node name. A missing node and a node without a GenericPanel
        // both end in the log line, with the main screen left current.
        eng::Node* n = screens->child(name);
        auto* panel = n != nullptr ? n->GetComponent<GenericPanel>() : nullptr;
        if (panel == nullptr) {
            eng::Log("The menu has no screen " + name + "; showing the main screen");
            return;
        }
        main->SwitchToPanel(panel);
    }
};

// A square tile with an icon over its name.
eng::Button* Tile(eng::Node& parent, const std::string& name, const std::string& icon,
                  const std::string& tid, float x, std::function<void()> onClick) {
    eng::Node* n = parent.CreateChild(name);
    n->sizeDelta = {184, 128};
    ui::At(n, x, 0);
    // The picture takes the touches for the whole tile; the button itself is added to the same
    // node further down.
    ui::AddPicture(*n, "UI/button_blue", eng::Color::Hex(0x2f6fc4ff))->raycastTarget = true;
    eng::Node* picture = n->CreateChild("Icon");
    picture->sizeDelta = {56, 56};
    ui::At(picture, 0, -22);
    ui::AddPicture(*picture, icon)->preserveAspect = true;
    eng::Text* label = ui::Label(*n, "Label", tid, ui::kSmallFont, {168, 40});
    label->bold = true;
    // A long translation may shrink to 18 to fit the label's 168, which leaves 8 free on each side
    // of the 184 wide tile.
    label->minFontSize = 18;
    ui::At(&label->node(), 0, 30);
    auto* b = n->AddComponent<eng::Button>();
    // The handler is moved into the listener, so it lives on after this function returns. It must
    // hold a callable: calling an empty std::function throws std::bad_function_call.
    b->onClick.AddListener([onClick = std::move(onClick)] {
        MenuRoot::Click();
        onClick();
    });
    return b;
}

// The profile header: avatar, name, level and gold; a touch opens the profile.
void BuildHeader(eng::Node& screen, GenericPanel* main, GenericPanel* profile) {
    eng::Node* n = screen.CreateChild("Avatar");
    n->Place({0, 0}, {0, 0}, {24, 16}, {380, 112});
    ui::AddPicture(*n, "UI/panel", eng::Color::Hex(0x1c2a48f0))->raycastTarget = true;
    auto* header = n->AddComponent<Avatar>();
    eng::Node* face = n->CreateChild("Picture");
    face->Place({0, 0.5f}, {0, 0.5f}, {14, 0}, {84, 84});
    // Avatar gets pointers to the picture and the three texts built here; the empty name and the
    // zeros are only what stands there until they are set.
    header->avatar = face->AddComponent<eng::Image>();
    header->avatar->preserveAspect = true;

    header->name = ui::PlainLabel(*n, "Name", "", 30, {250, 44});
    header->name->bold = true;
    header->name->alignment = eng::Align::Left;
    header->name->minFontSize = 20;
    header->name->node().Place({0, 0}, {0, 0}, {114, 10}, {250, 44});

    eng::Node* badge = n->CreateChild("Level");
    badge->Place({0, 0}, {0, 0}, {112, 58}, {44, 44});
    ui::AddPicture(*badge, "UI/level_badge", ui::kTitleColor)->preserveAspect = true;
    header->level = ui::PlainLabel(*n, "LevelValue", "0", ui::kSmallFont, {80, 40});
    header->level->bold = true;
    header->level->alignment = eng::Align::Left;
    header->level->node().Place({0, 0}, {0, 0}, {162, 60}, {80, 40});

    eng::Node* coin = n->CreateChild("Coin");
    coin->Place({0, 0}, {0, 0}, {236, 58}, {40, 40});
    ui::AddPicture(*coin, "UI/coin", ui::kTitleColor)->preserveAspect = true;
    header->gold = ui::PlainLabel(*n, "Gold", "0", ui::kSmallFont, {96, 40});
    header->gold->bold = true;
    header->gold->color = ui::kTitleColor;
    header->gold->alignment = eng::Align::Left;
    // Gold's box runs from 282 to 378, just inside the 380 wide plate, so a wider box needs a
    // wider plate.
    header->gold->node().Place({0, 0}, {0, 0}, {282, 60}, {96, 40});

    n->AddComponent<eng::Button>()->onClick.AddListener([main, profile] {
        MenuRoot::Click();
        main->SwitchToPanel(profile);
    });
}

void BuildMenu(eng::Node& root) {
    // Opened directly (--scene Menu), the menu plays its music as after start-up.
    const bool firstScene = AudioManager::instance == nullptr;
    // firstScene is read above this call, so it tells whether an AudioManager existed before this
    // scene asked for the services. Read afterwards, it could no longer tell the first scene from
    // a later one.
    EnsureServices();

    ui::Background(root, "BG/0");
    eng::Node* screens = &root;
    GenericPanel* mainPanel = ui::ScreenPanel(*screens, "Main");
    eng::Node& screen = mainPanel->node();
    auto* main = screen.AddComponent<Main>();

    GenericPanel* advanced = ui::BuildAdvancedPanel(*screens)->node().GetComponent<GenericPanel>();
    GenericPanel* shop = ui::BuildShopPanel(*screens);
    GenericPanel* profile = ui::BuildProfilePanel(*screens);
    GenericPanel* achievements = ui::BuildAchievementsPanel(*screens);
    GenericPanel* statistics =
        ui::BuildStatisticsPanel(*screens)->node().GetComponent<GenericPanel>();
    GenericPanel* help = ui::BuildMenuHelpPanel(*screens);
    GenericPanel* history = ui::BuildHistoryPanel(*screens);
    // Settings is built without its popup because the popup has to be created after the screens to
    // lie over them; the pointer is filled in below.
    Settings* settingsScreen = ui::BuildSettingsPanel(*screens, nullptr);
    GenericPanel* settings = settingsScreen->node().GetComponent<GenericPanel>();
    // The question goes over every screen.
    Popup* popup = ui::BuildPopup(root);
    settingsScreen->popup = popup;
    main->popup = popup;

    BuildHeader(screen, mainPanel, profile);
    // A match left behind (the app was ended at the table) can be continued:
    // Continue takes the big place and the logo makes room for it.
    const bool canContinue = MatchSnapshot::Load().has_value();
    eng::Node* logo = screen.CreateChild("Logo");
    // Both sizes keep a ratio of about 3 to 1. The smaller logo also sits higher, at -228 instead
    // of -190, to free the space for Continue at -112.
    logo->sizeDelta = canContinue ? eng::Vec2{330, 110} : eng::Vec2{460, 153};
    ui::At(logo, 0, canContinue ? -228 : -190);
    ui::AddPicture(*logo, "UI/logo")->preserveAspect = true;

    if (canContinue) {
        ui::TextButton(screen, "Continue", "TID_CONTINUE", ui::ButtonStyle::Green, {440, 96},
                       [main] { main->Continue(); });
        ui::At(screen.child("Continue"), 0, -112);
        // The lookups rely on TextButton naming the node after its second argument and keeping the
        // text in a child called "Label", so a renamed button must be renamed here too.
        screen.child("Continue")->child("Label")->GetComponent<eng::Text>()->fontSize = 40;
        ui::TextButton(screen, "Play", "TID_PLAY", ui::ButtonStyle::Blue, {380, ui::kButtonHeight},
                       [main] { main->Play(); });
        ui::At(screen.child("Play"), 0, -8);
    } else {
        // With no match to continue, Play takes the green style and the large type that Continue
        // has otherwise.
        ui::TextButton(screen, "Play", "TID_PLAY", ui::ButtonStyle::Green, {440, 104},
                       [main] { main->Play(); });
        ui::At(screen.child("Play"), 0, -30);
        screen.child("Play")->child("Label")->GetComponent<eng::Text>()->fontSize = 40;
    }
    // Makes the click handler for one target panel. Both pointers are copied into the returned
    // lambda, because it runs long after the locals of BuildMenu are gone.
    auto open = [mainPanel](GenericPanel* panel) {
        return [mainPanel, panel] { mainPanel->SwitchToPanel(panel); };
    };
    ui::TextButton(screen, "CustomGame", "TID_CUSTOMGAME", ui::ButtonStyle::Gold,
                   {380, ui::kButtonHeight}, open(advanced));
    ui::At(screen.child("CustomGame"), 0, canContinue ? 88 : 82);

    eng::Node* tiles = screen.CreateChild("Tiles");
    // Six tiles of 184 and five gaps of 16 make 1184. The tile centres below run from -500 to 500
    // in steps of 200, so the outer edges fall at -592 and 592, the ends of this strip. A seventh
    // tile would change the width and the first centre together.
    tiles->sizeDelta = {6 * 184 + 5 * 16, 128};
    ui::At(tiles, 0, 232);
    const struct {
        const char* name;
        const char* icon;
        const char* tid;
        GenericPanel* panel;
    } tileList[] = {
        {"Shop", "UI/icon_shop", "TID_SHOP", shop},
        {"Profile", "UI/icon_profile", "TID_PROFILE", profile},
        {"Achievements", "UI/icon_trophy", "TID_ACHIEVEMENTS", achievements},
        {"Statistics", "UI/icon_stats", "TID_STATISTICS", statistics},
        {"Settings", "UI/icon_settings", "TID_SETTINGS", settings},
        {"Help", "UI/icon_help", "TID_HELP", help},
    };
    for (std::size_t i = 0; i < std::size(tileList); ++i) {
        Tile(*tiles, tileList[i].name, tileList[i].icon, tileList[i].tid,
             -500.f + 200.f * static_cast<float>(i), open(tileList[i].panel));
    }

    ui::TextButton(screen, "Quit", "TID_QUIT", ui::ButtonStyle::Gray, {200, ui::kButtonHeight},
                   [main] { main->QuitGame(); });
    screen.child("Quit")->Place({1, 0}, {1, 0}, {-24, 20}, {200, ui::kButtonHeight});
    ui::TextButton(screen, "History", "TID_HISTORY", ui::ButtonStyle::Blue,
                   {300, ui::kButtonHeight}, open(history));
    // The offset of -240 is Quit's margin of 24, its width of 200 and a gap of 16, so a new width
    // for Quit has to be carried over here.
    screen.child("History")->Place({1, 0}, {1, 0}, {-240, 20}, {300, ui::kButtonHeight});
    // The back key on the main screen asks before the game closes.
    mainPanel->BackEvent.AddListener([main] { main->QuitGame(); });

    MenuRoot* menuRoot = ui::AddMenuRoot(root, mainPanel);
    auto* start = menuRoot->node().AddComponent<MenuStart>();
    start->main = mainPanel;
    start->screens = screens;
    start->playMusic = firstScene;
    // Added last so that the overlay lies over the screens and the popup.
    ui::FadeOverlay(root);
}

}  // namespace

const std::vector<std::string>& MenuPanelNames() {
    // MenuStart looks these names up as nodes under the menu root, so a new screen can be opened
    // by name only once it is listed here under its node's name.
    static const std::vector<std::string> names = {
        "Main",       "Advanced", "Shop", "Profile", "Achievements",
        "Statistics", "Settings", "Help", "History", "Replay"};
    return names;
}

// Only records the request; a menu already running does not switch. A second call before the next
// menu replaces the first name, while an unknown name leaves an earlier request as it was.
bool OpenMenuOnPanel(const std::string& name) {
    const auto& names = MenuPanelNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    PendingPanel() = name;
    return true;
}

void RegisterMenuScene(eng::Engine& engine) {
    engine.RegisterScene("Menu", BuildMenu);
}
