#pragma once

namespace eng {
class Node;
}

class Advanced;
class GenericPanel;
class Popup;
class Settings;
class StatManager;

// The menu scene's screens beside the main screen, built with the shared UI
// kit. Each builder adds one hidden panel under the parent; the panel's
// GenericPanel sits on the same node as the returned component.
namespace ui {

// "Advanced": the six option groups, the two bot sliders and Play.
Advanced* BuildAdvancedPanel(eng::Node& parent);

// "Statistics": the lifetime record in two columns.
StatManager* BuildStatisticsPanel(eng::Node& parent);

// "Settings": music, sound and tutorial switches, language, music track and
// the progress reset, which asks through popup.
Settings* BuildSettingsPanel(eng::Node& parent, Popup* popup);

// "Help": the table's three help pages as a menu screen that opens at the top.
GenericPanel* BuildMenuHelpPanel(eng::Node& parent);

}  // namespace ui
