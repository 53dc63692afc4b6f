#pragma once

namespace eng {
class Engine;
class Node;
}  // namespace eng

// Registers the scene "Gameplay": the poker table.
void RegisterGameplayScene(eng::Engine& engine);

// Builds the table under a scene root: nine seats around an oval table, the
// board, the pot, the hint line and the places of the controls, with every
// view wired to GameManager, Player, CardObject, SkinManager and Hints.
void BuildGameplayScene(eng::Node& root);
