#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

class FadeManager;
class GenericPanel;
class MenuRoot;
class Popup;

// Builders for the views every screen is made of, so that all scenes share
// one look: 9-slice panels, translated labels, buttons that click through the
// scene's menu root, switches, sliders, dimmers and the fade overlay. Sizes
// are in canvas units (1280x720 at 16:9) and big enough for a thumb.
namespace ui {

constexpr int kBodyFont = 28;
constexpr int kSmallFont = 24;
constexpr int kButtonFont = 30;
constexpr int kTitleFont = 48;
constexpr float kButtonHeight = 84;
constexpr eng::Vec2 kButtonSize{320, kButtonHeight};
constexpr eng::Vec2 kIconButtonSize{88, 88};
// The table's hint line at the top between the pause and help buttons, and
// the achievement banner that takes its place for a moment: above every seat.
constexpr eng::Vec2 kHintBar{760, 60};
constexpr eng::Vec2 kAchievementBanner{760, 64};
constexpr eng::Vec2 kSwitchSize{112, 56};

constexpr eng::Color kTextColor = eng::Color::Hex(0xf4f1e8ff);
constexpr eng::Color kTitleColor = eng::Color::Hex(0xffd35cff);
constexpr eng::Color kShadowColor = eng::Color::Hex(0x00000099);
constexpr eng::Color kDimColor = eng::Color::Hex(0x000000a0);

enum class ButtonStyle { Green, Blue, Red, Gray, Gold };

// A picture on a node, sliced when the picture has borders. A missing
// picture leaves a plain rectangle in the fallback colour.
eng::Image* AddPicture(eng::Node& node, const std::string& picture,
                       eng::Color fallback = eng::Color::White());

// Places a node at an offset from its parent's centre.
eng::Node* At(eng::Node* node, float x, float y);

// A full-screen picture behind everything ("BG/0" the menu room).
eng::Node* Background(eng::Node& parent, const std::string& picture = "BG/0");
// A full-screen dark veil that also takes every touch meant for what is beneath.
eng::Image* Dimmer(eng::Node& parent);
// A centred 9-slice box.
eng::Node* Frame(eng::Node& parent, const std::string& name, eng::Vec2 size,
                 const std::string& picture = "UI/panel");

// A label showing the translation of a text ID each time it is shown.
eng::Text* Label(eng::Node& parent, const std::string& name, const std::string& tid,
                 int fontSize = kBodyFont, eng::Vec2 size = {600, 48});
// A label whose text the code sets (names, numbers, questions).
eng::Text* PlainLabel(eng::Node& parent, const std::string& name, const std::string& text,
                      int fontSize = kBodyFont, eng::Vec2 size = {600, 48});
eng::Text* Title(eng::Node& parent, const std::string& name, const std::string& tid);

// A button with a translated label. clickSound = false for actions that play
// the click themselves (MenuRoot::Back, Popup::No).
eng::Button* TextButton(eng::Node& parent, const std::string& name, const std::string& tid,
                        ButtonStyle style, eng::Vec2 size, std::function<void()> onClick,
                        bool clickSound = true);
// A round button showing an icon ("UI/icon_pause").
eng::Button* IconButton(eng::Node& parent, const std::string& name, const std::string& icon,
                        std::function<void()> onClick, bool clickSound = true);

// A row with a translated name on the left and an on/off switch on the right.
struct SwitchRow {
    eng::Node* row = nullptr;
    eng::Image* toggle = nullptr;  // shows switch_on or switch_off
    eng::Button* button = nullptr;
};
SwitchRow Switch(eng::Node& parent, const std::string& name, const std::string& tid, float width,
                 std::function<void()> onToggle);
// The switch pictures, index 0 off and 1 on.
std::array<eng::SpriteRef, 2> SwitchSprites();

// A horizontal slider with a track, a fill and a handle.
eng::Slider* SliderControl(eng::Node& parent, const std::string& name, eng::Vec2 size, float min,
                           float max, float value);

// A full-screen panel, hidden until something opens it.
GenericPanel* ScreenPanel(eng::Node& parent, const std::string& name, bool overlay = false);
// The scene's menu root: first panel and the click sound.
MenuRoot* AddMenuRoot(eng::Node& parent, GenericPanel* mainPanel);
// The scene's fade overlay; build it last so it covers everything.
FadeManager* FadeOverlay(eng::Node& parent);

// The yes/no question, an overlay above the current screen. Build it after
// the screens so it draws over them.
Popup* BuildPopup(eng::Node& parent);
// The table's pause screen ("Pause"): switches for music, sound and the win
// cheer, then resume, the hand history (when given), restart and main menu.
// Restart and main menu ask through popup, or through a popup built beside
// the screen when none is given.
eng::Node* BuildPausePanel(eng::Node& parent, Popup* popup = nullptr,
                           GenericPanel* history = nullptr);

// A menu screen: a panel of its own under parent (ScreenPanel), framed by a
// veil over the menu room, a top bar with the title and, at its left, the
// back button. The body below the bar is kMenuBodyWidth wide, centred in the
// canvas and as tall as the canvas leaves, so children placed with At() stay
// centred.
constexpr float kMenuBarHeight = 96;
constexpr float kMenuBodyWidth = 1240;
struct MenuScreenParts {
    GenericPanel* panel;
    eng::Node& node;  // the panel's, where the screen's component goes
    eng::Node* body;
};
MenuScreenParts MenuScreen(eng::Node& parent, const std::string& name, const std::string& titleId);

}  // namespace ui
