#pragma once

namespace eng {
class Engine;
}

// "Startup", the first scene: the studio logo, then the language choice,
// which enters the menu. Creates the audio manager that lives on.
void RegisterStartupScene(eng::Engine& engine);
