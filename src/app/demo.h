#pragma once

namespace eng {
class Engine;
}

// A small scene that shows the engine at work: a dealer deals cards on game
// time, a clock ticks on real time, a pause stops one and not the other.
void RegisterDemoScene(eng::Engine& engine);
