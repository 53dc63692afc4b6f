#include "scenes/menu.h"

#include "lang/language_pack.h"
#include "platform/engine.h"
#include "scenes/progress_screens.h"
#include "scenes/services.h"
#include "scenes/ui_kit.h"
#include "shell/generic_panel.h"
#include "shell/loading.h"
#include "shell/popup.h"
#include "table/game_manager.h"

namespace {

// Quick play always starts a match with the default settings.
void Play() {
    GameManager::isDefaultGame = true;
    Loading::LoadGameplay();
}

void BuildMenu(eng::Node& root) {
    EnsureServices();
    ui::Background(root, "BG/0");
    GenericPanel* main = ui::ScreenPanel(root, "Main");
    eng::Node& screen = main->node();

    eng::Node* logo = screen.CreateChild("Logo");
    logo->sizeDelta = {720, 240};
    ui::At(logo, 0, -150);
    ui::AddPicture(*logo, "UI/logo")->preserveAspect = true;

    ui::TextButton(screen, "Play", "TID_PLAY", ui::ButtonStyle::Green, {420, 104}, Play);
    ui::At(screen.child("Play"), 0, 70);
    screen.child("Play")->child("Label")->GetComponent<eng::Text>()->fontSize = 40;

    // The progression screens, one button each under Play.
    const struct {
        const char* name;
        const char* tid;
        GenericPanel* panel;
    } screens[] = {{"ShopButton", "TID_SHOP", ui::BuildShopPanel(root)},
                   {"ProfileButton", "TID_PROFILE", ui::BuildProfilePanel(root)},
                   {"AchievementsButton", "TID_ACHIEVEMENTS", ui::BuildAchievementsPanel(root)}};
    for (int i = 0; i < 3; ++i) {
        GenericPanel* target = screens[i].panel;
        ui::TextButton(screen, screens[i].name, screens[i].tid, ui::ButtonStyle::Blue, {300, ui::kButtonHeight},
                       [main, target] { main->SwitchToPanel(target); });
        ui::At(screen.child(screens[i].name), 320.f * static_cast<float>(i - 1), 180);
    }

    Popup* popup = ui::BuildPopup(root);
    ui::TextButton(screen, "Quit", "TID_QUIT", ui::ButtonStyle::Gray, {300, ui::kButtonHeight}, [popup] {
        popup->OpenPopup(LanguagePack::GetTranslatedString("TID_SURE_EXIT", "default"), eng::Application::Quit);
    });
    ui::At(screen.child("Quit"), 0, 285);

    ui::AddMenuRoot(root, main);
    ui::FadeOverlay(root);
}

}  // namespace

void RegisterMenuScene(eng::Engine& engine) { engine.RegisterScene("Menu", BuildMenu); }
