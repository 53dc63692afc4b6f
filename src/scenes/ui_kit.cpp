/*
 * Turns short calls into finished node trees: the small builders each create a child node, add its
 * picture, text or button and return a pointer for further placing, and the larger ones (popup,
 * pause screen, menu screen) are put together from them. Styling is applied while a node is built,
 * so a caller overrides a colour, font or size on the returned object afterwards. Buttons look up
 * the scene's MenuRoot only when clicked, so screens can be built before it. Siblings draw in the
 * order they are created, which makes the order of calls part of the layout.
 */
#include "scenes/ui_kit.h"

#include "engine/resources.h"
#include "lang/set_label_text.h"
#include "shell/fade_manager.h"
#include "shell/generic_panel.h"
#include "shell/menu_root.h"
#include "shell/pause.h"
#include "shell/popup.h"

namespace ui {
namespace {

// The switch has no default case, so a compiler that checks enum switches can point out a style
// added without a picture. The return after it answers for a value outside the enum.
const char* ButtonPicture(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Green:
            return "UI/button_green";
        case ButtonStyle::Blue:
            return "UI/button_blue";
        case ButtonStyle::Red:
            return "UI/button_red";
        case ButtonStyle::Gray:
            return "UI/button_gray";
        case ButtonStyle::Gold:
            return "UI/button_gold";
    }
    return "UI/button_gray";
}

// The colour a button shows when its picture is missing.
eng::Color ButtonFallback(ButtonStyle style) {
    switch (style) {
        case ButtonStyle::Green:
            return eng::Color::Hex(0x2e9e4fff);
        case ButtonStyle::Blue:
            return eng::Color::Hex(0x2f6fc4ff);
        case ButtonStyle::Red:
            return eng::Color::Hex(0xc0392bff);
        case ButtonStyle::Gray:
            return eng::Color::Hex(0x6b7280ff);
        case ButtonStyle::Gold:
            return eng::Color::Hex(0xd4a017ff);
    }
    return eng::Color::Hex(0x6b7280ff);
}

// The text may shrink to three quarters of its size to fit. The product is taken before the
// integer division: 28 gives 21 and 30 gives 22, whereas 3 / 4 on its own would be 0.
void StyleText(eng::Text& t, int fontSize) {
    t.fontSize = fontSize;
    t.color = kTextColor;
    t.outline = kShadowColor;
    t.minFontSize = fontSize * 3 / 4;
}

eng::Text* TextNode(eng::Node& parent, const std::string& name, int fontSize, eng::Vec2 size) {
    eng::Node* n = parent.CreateChild(name);
    n->sizeDelta = size;
    auto* t = n->AddComponent<eng::Text>();
    StyleText(*t, fontSize);
    return t;
}

// Expects a node that already has its picture, since it adds only the click handling. An empty
// onClick is allowed and leaves a button that at most clicks.
eng::Button* MakeButton(eng::Node& n, std::function<void()> onClick, bool clickSound) {
    auto* b = n.AddComponent<eng::Button>();
    b->onClick.AddListener([onClick = std::move(onClick), clickSound] {
        // The sound comes before the action, so it is already requested when the action closes the
        // panel or changes the scene.
        if (clickSound) MenuRoot::Click();
        if (onClick) onClick();
    });
    return b;
}

}  // namespace

// Callers chain straight onto the result, so an image comes back whether or not the picture loads.
// The fallback colour is used only on failure; a picture that loads keeps its own colours, and a
// tint has to be set on the returned image.
eng::Image* AddPicture(eng::Node& node, const std::string& picture, eng::Color fallback) {
    auto* img = node.AddComponent<eng::Image>();
    img->sprite = eng::Resources::Load(picture);
    if (!img->sprite) {
        img->color = fallback;
        return img;
    }
    const auto& b = img->sprite->border;
    // One non-zero border is enough to slice: {0, 0, 12, 0} sums to 12 and stretches around its
    // edge, while four zeros leave the image type as it was.
    if (b[0] + b[1] + b[2] + b[3] > 0) img->type = eng::Image::Type::Sliced;
    return img;
}

// Positive y goes down: the pause title sits at -250 and its buttons at 100 and 215. The size is
// left alone, so this suits nodes with a fixed sizeDelta; on a stretched node it would collapse
// the anchors that give the node its extent.
eng::Node* At(eng::Node* node, float x, float y) {
    node->anchorMin = node->anchorMax = {0.5f, 0.5f};
    node->pivot = {0.5f, 0.5f};
    node->anchoredPosition = {x, y};
    return node;
}

eng::Node* Background(eng::Node& parent, const std::string& picture) {
    eng::Node* n = parent.CreateChild("Background");
    n->Stretch();
    AddPicture(*n, picture, eng::Color::Hex(0x0f3d2eff));
    return n;
}

// The sprite is set directly and not through AddPicture, because the dim colour must tint the
// white picture even when it loads.
eng::Image* Dimmer(eng::Node& parent) {
    eng::Node* n = parent.CreateChild("Dimmer");
    n->Stretch();
    auto* img = n->AddComponent<eng::Image>();
    img->sprite = eng::Resources::Load("UI/white");
    img->color = kDimColor;
    img->raycastTarget = true;
    return img;
}

eng::Node* Frame(eng::Node& parent, const std::string& name, eng::Vec2 size,
                 const std::string& picture) {
    eng::Node* n = parent.CreateChild(name);
    n->sizeDelta = size;
    // The box itself takes touches, so a tap between its buttons does not fall through to what
    // lies beneath.
    AddPicture(*n, picture, eng::Color::Hex(0x1c2a48f0))->raycastTarget = true;
    return n;
}

// The translation component sits on the text's own node, where BuildPopup later finds it through
// GetComponent.
eng::Text* Label(eng::Node& parent, const std::string& name, const std::string& tid, int fontSize,
                 eng::Vec2 size) {
    eng::Text* t = TextNode(parent, name, fontSize, size);
    SetLabelText::Add(t->node(), tid);
    return t;
}

eng::Text* PlainLabel(eng::Node& parent, const std::string& name, const std::string& text,
                      int fontSize, eng::Vec2 size) {
    eng::Text* t = TextNode(parent, name, fontSize, size);
    t->SetText(text);
    return t;
}

// The bold face and colour are set after Label, whose styling would otherwise overwrite the title
// colour with the ordinary text colour.
eng::Text* Title(eng::Node& parent, const std::string& name, const std::string& tid) {
    eng::Text* t = Label(parent, name, tid, kTitleFont, {640, 64});
    t->bold = true;
    t->color = kTitleColor;
    return t;
}

eng::Button* TextButton(eng::Node& parent, const std::string& name, const std::string& tid,
                        ButtonStyle style, eng::Vec2 size, std::function<void()> onClick,
                        bool clickSound) {
    eng::Node* n = parent.CreateChild(name);
    // The height is a minimum and not a free choice: a request for {280, 60} becomes 280 by 84,
    // while a taller one is kept.
    n->sizeDelta = {size.x, std::max(size.y, kButtonHeight)};
    AddPicture(*n, ButtonPicture(style), ButtonFallback(style))->raycastTarget = true;
    eng::Text* label = Label(*n, "Label", tid, kButtonFont);
    label->node().Stretch(16, 8, 16, 12);  // the picture's lower rim is its shadow
    label->bold = true;
    return MakeButton(*n, std::move(onClick), clickSound);
}

eng::Button* IconButton(eng::Node& parent, const std::string& name, const std::string& icon,
                        std::function<void()> onClick, bool clickSound) {
    eng::Node* n = parent.CreateChild(name);
    n->sizeDelta = kIconButtonSize;
    // The image is made a touch target explicitly, as on the text buttons, so the icon's own area
    // receives the tap.
    AddPicture(*n, icon, ButtonFallback(ButtonStyle::Gray))->raycastTarget = true;
    return MakeButton(*n, std::move(onClick), clickSound);
}

std::array<eng::SpriteRef, 2> SwitchSprites() {
    return {eng::Resources::Load("UI/switch_off"), eng::Resources::Load("UI/switch_on")};
}

// The row is laid out from both ends. At a width of 520 the caption covers 0 to 234, the state 246
// to 396 and the switch 408 to 520, with gaps of 12. The caption takes whatever the other two
// leave, so a narrower row squeezes only the caption.
SwitchRow Switch(eng::Node& parent, const std::string& name, const std::string& tid, float width,
                 std::function<void()> onToggle) {
    SwitchRow r;
    r.row = parent.CreateChild(name);
    r.row->sizeDelta = {width, 64};
    // The caption, the state in words (the picture carries none) and the switch.
    constexpr float kStateWidth = 150;
    eng::Text* label =
        Label(*r.row, "Label", tid, kBodyFont, {width - kSwitchSize.x - kStateWidth - 24, 56});
    label->alignment = eng::Align::Left;
    label->node().Place({0, 0.5f}, {0, 0.5f}, {0, 0}, label->node().sizeDelta);
    // SwitchRow holds no pointer to this label, so code that needs it has to find the row's child
    // by the name "State". Renaming it here breaks such a lookup.
    eng::Text* state = PlainLabel(*r.row, "State", "", kSmallFont, {kStateWidth, 56});
    state->alignment = eng::Align::Right;
    state->bold = true;
    state->minFontSize = 16;
    state->node().Place({1, 0.5f}, {1, 0.5f}, {-kSwitchSize.x - 12, 0}, state->node().sizeDelta);
    eng::Node* sw = r.row->CreateChild("Switch");
    sw->Place({1, 0.5f}, {1, 0.5f}, {0, 0}, kSwitchSize);
    r.toggle = AddPicture(*sw, "UI/switch_on", ButtonFallback(ButtonStyle::Green));
    r.toggle->raycastTarget = true;
    r.button = MakeButton(*sw, std::move(onToggle), true);
    return r;
}

eng::Slider* SliderControl(eng::Node& parent, const std::string& name, eng::Vec2 size, float min,
                           float max, float value) {
    eng::Node* n = parent.CreateChild(name);
    // At least as tall as the 56-unit handle, so that the touch area does not shrink to the
    // 24-unit track.
    n->sizeDelta = {size.x, std::max(size.y, 56.f)};
    eng::Node* track = n->CreateChild("Track");
    track->SetAnchors({0, 0.5f}, {1, 0.5f});
    track->sizeDelta = {0, 24};
    AddPicture(*track, "UI/slider_track", eng::Color::Hex(0x20283aff));
    eng::Node* fill = track->CreateChild("Fill");
    fill->Stretch();
    AddPicture(*fill, "UI/slider_fill", eng::Color::Hex(0x2e9e4fff));
    eng::Node* handle = n->CreateChild("Handle");
    handle->sizeDelta = {56, 56};
    AddPicture(*handle, "UI/slider_handle", kTextColor);
    auto* s = n->AddComponent<eng::Slider>();
    s->fillRect = fill;
    s->handleRect = handle;
    s->SetMinValue(min);
    s->SetMaxValue(max);
    // The value goes in after both limits, so it meets the final range, and without a
    // notification, so building the slider does not count as a change made by the player.
    s->SetValueWithoutNotify(value);
    return s;
}

// The node is hidden only once its own components are on it. Whatever a builder adds afterwards
// joins an inactive node, so a half-built screen is not shown.
GenericPanel* ScreenPanel(eng::Node& parent, const std::string& name, bool overlay) {
    eng::Node* n = parent.CreateChild(name);
    n->Stretch();
    n->AddComponent<eng::CanvasGroup>();
    auto* p = n->AddComponent<GenericPanel>();
    p->showPreviousScreen = overlay;
    n->SetActive(false);
    return p;
}

MenuRoot* AddMenuRoot(eng::Node& parent, GenericPanel* mainPanel) {
    auto* m = parent.CreateChild("MenuRoot")->AddComponent<MenuRoot>();
    m->MainPanel = mainPanel;
    m->DefaultClip = eng::Resources::LoadClip("sounds/click");
    return m;
}

// The picture and the canvas group sit on the child while the manager sits on the outer node,
// linked through cg. Hiding the child therefore leaves the manager's own node active.
FadeManager* FadeOverlay(eng::Node& parent) {
    eng::Node* n = parent.CreateChild("Fade");
    n->Stretch();
    eng::Node* overlay = n->CreateChild("Overlay");
    overlay->Stretch();
    auto* img = AddPicture(*overlay, "UI/fade", eng::Color::Black());
    img->raycastTarget = true;  // no touches reach a scene while it is covered
    auto* cg = overlay->AddComponent<eng::CanvasGroup>();
    auto* f = n->AddComponent<FadeManager>();
    f->cg = cg;
    return f;
}

Popup* BuildPopup(eng::Node& parent) {
    eng::Node* n = parent.CreateChild("Popup");
    n->Stretch();
    n->AddComponent<eng::CanvasGroup>();
    Dimmer(*n);
    eng::Node* box = Frame(*n, "Frame", {760, 400}, "UI/popup");
    eng::Text* question = PlainLabel(*box, "Question", "", 30, {660, 200});
    question->wrap = true;
    // The question spans y -150 to 50 and the 84-high buttons at 120 start at 78, so the wrapped
    // text has its 200 units before it comes near them.
    At(&question->node(), 0, -50);
    auto* p = n->AddComponent<Popup>();
    p->showPreviousScreen = true;
    p->Label = question;
    TextButton(*box, "Yes", "TID_YES", ButtonStyle::Green, {280, kButtonHeight}, [p] { p->Yes(); });
    At(box->child("Yes"), -170, 120);
    TextButton(
        *box, "No", "TID_NO", ButtonStyle::Red, {280, kButtonHeight}, [p] { p->No(); }, false);
    At(box->child("No"), 170, 120);
    // The pairs hold the addresses of the popup's fields, so the loop body writes straight into p.
    // The names must match those given to the two buttons above, and "Label" the one TextButton
    // uses.
    for (auto [name, text, picture] : {std::tuple{"Yes", &p->yesText, &p->yesPicture},
                                       std::tuple{"No", &p->noText, &p->noPicture}}) {
        eng::Node* button = box->child(name);
        *picture = button->GetComponent<eng::Image>();
        *text = button->child("Label")->GetComponent<SetLabelText>();
    }
    // Index 0 repeats the pictures the buttons were built with. Read at the same index, the two
    // arrays give green with red or red with gray, so both buttons never look alike.
    p->yesLooks = {eng::Resources::Load(ButtonPicture(ButtonStyle::Green)),
                   eng::Resources::Load(ButtonPicture(ButtonStyle::Red))};
    p->noLooks = {eng::Resources::Load(ButtonPicture(ButtonStyle::Red)),
                  eng::Resources::Load(ButtonPicture(ButtonStyle::Gray))};
    n->SetActive(false);
    return p;
}

eng::Node* BuildPausePanel(eng::Node& parent, Popup* popup, GenericPanel* history) {
    GenericPanel* panel = ScreenPanel(parent, "Pause");
    eng::Node& n = panel->node();
    Dimmer(n);
    eng::Node* box = Frame(n, "Frame", {720, 640});
    At(&Title(*box, "Title", "TID_PAUSE")->node(), 0, -250);

    // Added before the rows because their callbacks capture this pointer. It lives on the panel's
    // node, above the buttons that use it.
    auto* pause = n.AddComponent<Pause>();
    pause->OnOffSprites = SwitchSprites();
    const float rowWidth = 520;
    SwitchRow music =
        Switch(*box, "Music", "TID_MUSIC", rowWidth, [pause] { pause->ToggleMusic(); });
    SwitchRow sound =
        Switch(*box, "Sound", "TID_SOUND", rowWidth, [pause] { pause->ToggleSound(); });
    SwitchRow cheer =
        Switch(*box, "WinCheer", "TID_WINCHEER", rowWidth, [pause] { pause->ToggleWinCheer(); });
    At(music.row, 0, -165);
    At(sound.row, 0, -90);
    At(cheer.row, 0, -15);
    // Pause receives the switch images themselves, which together with OnOffSprites lets it change
    // a picture without searching the tree.
    pause->MusicToggle = music.toggle;
    pause->SoundToggle = sound.toggle;
    pause->WinCheerToggle = cheer.toggle;

    // Two rows: back to the hand or to the hands before it; a new match or the
    // menu. As wide as the frame allows: "Historique des mains" is long.
    constexpr float kPauseButtonWidth = 320;
    // Two buttons of 320 centred at 168 either side run from 8 to 328, which leaves 16 between
    // them and 32 to the edge of the 720-wide frame. Widening one means moving both.
    constexpr float kPauseButtonX = 168;
    TextButton(
        *box, "Resume", "TID_RESUME", ButtonStyle::Green, {kPauseButtonWidth, kButtonHeight},
        [] {
            if (MenuRoot::instance != nullptr) MenuRoot::instance->Back();
        },
        false);
    At(box->child("Resume"), -kPauseButtonX, 100);
    TextButton(*box, "History", "TID_HISTORY", ButtonStyle::Blue,
               {kPauseButtonWidth, kButtonHeight}, [panel, history] {
                   if (history != nullptr) panel->SwitchToPanel(history);
               });
    At(box->child("History"), kPauseButtonX, 100);
    // Without a history panel the button still exists but is hidden, and Resume moves to the
    // middle of its row. A lookup of "History" by name therefore works in both cases.
    box->child("History")->SetActive(history != nullptr);
    if (history == nullptr) At(box->child("Resume"), 0, 100);
    TextButton(*box, "Restart", "TID_RESTART", ButtonStyle::Blue,
               {kPauseButtonWidth, kButtonHeight}, [pause] { pause->Restart(); });
    At(box->child("Restart"), -kPauseButtonX, 215);
    TextButton(*box, "ToMenu", "TID_TOMENU", ButtonStyle::Red, {kPauseButtonWidth, kButtonHeight},
               [pause] { pause->ToMenu(); });
    At(box->child("ToMenu"), kPauseButtonX, 215);

    // A popup made here comes after the pause panel under the same parent, so it draws over it.
    // The panel is still hidden, so neither Restart nor ToMenu can be pressed before the popup is
    // set.
    pause->popup = popup != nullptr ? popup : BuildPopup(parent);
    return &n;
}

MenuScreenParts MenuScreen(eng::Node& parent, const std::string& name, const std::string& titleId) {
    GenericPanel* screen = ScreenPanel(parent, name);
    eng::Node& panel = screen->node();
    eng::Node* veil = panel.CreateChild("Veil");
    veil->Stretch();
    // AddPicture applies its colour only when the picture is missing, so the veil's tint is
    // assigned afterwards and holds in both cases.
    AddPicture(*veil, "UI/white", kDimColor)->color = eng::Color::Hex(0x0a101c8c);
    veil->GetComponent<eng::Image>()->raycastTarget = true;

    eng::Node* bar = panel.CreateChild("Bar");
    bar->Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {0, kMenuBarHeight});
    // Replaces the single anchor point with the full top edge. With a width delta of 0 the bar is
    // then exactly as wide as the panel.
    bar->SetAnchors({0, 0}, {1, 0});
    AddPicture(*bar, "UI/white", eng::Color::Black())->color = eng::Color::Hex(0x0c1424e6);
    At(&Title(*bar, "Title", titleId)->node(), 0, 0);
    IconButton(
        panel, "Back", "UI/icon_back",
        [] {
            if (MenuRoot::instance != nullptr) MenuRoot::instance->Back();
        },
        false);
    // The 88-unit button starts 4 below the top, which centres it in the 96-unit bar. Being
    // created after the bar, it draws over it.
    panel.child("Back")->Place({0, 0}, {0, 0}, {12, 4}, kIconButtonSize);

    eng::Node* body = panel.CreateChild("Body");
    body->anchorMin = {0.5f, 0};
    body->anchorMax = {0.5f, 1};
    body->pivot = {0.5f, 0.5f};
    // Moving the centre down by half the bar and taking the whole bar off the height keeps the
    // body's lower edge on the canvas edge: at 720 it is 624 high and runs from 96 to 720.
    body->anchoredPosition = {0, kMenuBarHeight / 2};
    body->sizeDelta = {kMenuBodyWidth, -kMenuBarHeight};
    return {screen, panel, body};
}

}  // namespace ui
