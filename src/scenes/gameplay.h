#pragma once

namespace eng {
class Engine;
class Node;
}  // namespace eng

// Registers the scene "Gameplay": the poker table.
void RegisterGameplayScene(eng::Engine& engine);

// Builds the table under a scene root: nine seats around an oval table, the
// board and the pot, wired to GameManager, Player, CardObject and SkinManager;
// the table panel with the hint line, the action controls and the pause and
// help buttons; the pause, help, hint history, result and tutorial panels.
// It wires the table's ports: the hint line, the tutorial, the statistics and
// the sounds as listeners, the controls as the human's seat, the tutorial as
// the script, the bots' rule and the pictures.
void BuildGameplayScene(eng::Node& root);
