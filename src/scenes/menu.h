#pragma once

namespace eng {
class Engine;
}

// "Menu": the main screen with the game logo, Play and Quit.
void RegisterMenuScene(eng::Engine& engine);
