#pragma once

namespace eng {
class Node;
}

class GenericPanel;

// The menu's progression screens. Each builder adds one hidden full-screen
// panel under parent and returns it.
namespace ui {

GenericPanel* BuildShopPanel(eng::Node& parent);          // panel named "Shop"
GenericPanel* BuildProfilePanel(eng::Node& parent);       // panel named "Profile"
GenericPanel* BuildAchievementsPanel(eng::Node& parent);  // panel named "Achievements"

}  // namespace ui
