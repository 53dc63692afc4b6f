#pragma once

namespace eng {
class Node;
}

class AchievementManager;
class GenericPanel;

// The menu's progression screens, built with the shared UI kit on the menu's
// top bar (ui::MenuScreen) like every other menu screen. Each builder adds one
// hidden full-screen panel under parent and returns it.
namespace ui {

// "Shop": decks, card backs and table sets in three wrapping strips, with the gold owned.
GenericPanel* BuildShopPanel(eng::Node& parent);
// "Profile": the name field, the avatar strip and the best hand.
GenericPanel* BuildProfilePanel(eng::Node& parent);
// "Achievements": the forty achievements with medal, goal, reward and progress.
GenericPanel* BuildAchievementsPanel(eng::Node& parent);

// The process-wide achievement manager with its popup, a banner at the top of
// the screen that never takes a touch. It moves to the survivors at once.
AchievementManager* BuildAchievementManager(eng::Node& parent);

}  // namespace ui
