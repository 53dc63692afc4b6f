#pragma once

#include <string>
#include <vector>

namespace eng {
class Engine;
}

// "Menu": the main screen with the profile header, and every menu screen as
// a panel: Advanced (match set-up), Shop, Profile, Achievements, Statistics,
// Settings and Help.
void RegisterMenuScene(eng::Engine& engine);

// The names of the menu's screens, the main screen first.
const std::vector<std::string>& MenuPanelNames();

// The next menu scene opens on this screen instead of the main one, once;
// going back leads to the main screen. False for a name that is no screen.
bool OpenMenuOnPanel(const std::string& name);
