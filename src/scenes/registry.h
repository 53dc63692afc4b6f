#pragma once

#include <string>

namespace eng {
class Engine;
}

// Registers every scene of the game with the engine.
void RegisterScenes(eng::Engine& engine);

// The scene the game opens with: the start-up scene once it exists.
std::string FirstScene();
