#include "scenes/progress_screens.h"

#include <string>

#include "scenes/ui_kit.h"
#include "shell/generic_panel.h"

namespace ui {
namespace {

// A titled screen with the way back; its contents come with the progression.
GenericPanel* TitledScreen(eng::Node& parent, const std::string& name, const std::string& titleId) {
    GenericPanel* panel = ScreenPanel(parent, name);
    MenuScreen(panel->node(), titleId);
    return panel;
}

}  // namespace

GenericPanel* BuildShopPanel(eng::Node& parent) { return TitledScreen(parent, "Shop", "TID_SHOP"); }
GenericPanel* BuildProfilePanel(eng::Node& parent) { return TitledScreen(parent, "Profile", "TID_PROFILE"); }
GenericPanel* BuildAchievementsPanel(eng::Node& parent) {
    return TitledScreen(parent, "Achievements", "TID_ACHIEVEMENTS");
}

}  // namespace ui
