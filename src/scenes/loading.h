#pragma once

namespace eng {
class Engine;
}

// "Loading": shown while the menu or the table loads.
void RegisterLoadingScene(eng::Engine& engine);
