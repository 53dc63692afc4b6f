#pragma once

#include <string>

namespace eng {
class Node;
class Text;
}  // namespace eng

class GenericPanel;
class HUD;
class Help;
class HintsHistory;
class Result;
class Tutorial;

// The table scene's screens beside the table itself, built with the shared
// UI kit. Each builder adds one hidden panel under the parent and returns its
// component; the panel's GenericPanel sits on the same node.
namespace ui {

// "Result": win or lose art, the five figures of the match, main menu and
// play again. Not an overlay, and it never leads back to the table.
Result* BuildResultPanel(eng::Node& parent);

// "Help": the rankings, actions and rules pages with their tabs. An overlay,
// so that the table shows through once the frame is folded away.
Help* BuildHelpPanel(eng::Node& parent);

// "HintsHistory": every hint line of the match in a scrolling box over the table.
HintsHistory* BuildHintsHistoryPanel(eng::Node& parent);

// The action controls on the table panel's node: fold, check / call and
// raise buttons at the bottom right, the raise slider at the bottom left,
// where neither covers the human's cards.
HUD* BuildActionControls(eng::Node& tablePanel);

// "Tutorial": the eleven pages (title, text, SKIP, HELP and OK) as an overlay
// above the table, so the controls show beneath the action pages.
Tutorial* BuildTutorialPanel(eng::Node& parent, GenericPanel* helpPanel);

// The height a wrapped label needs for its text at its width. An estimate
// from the font size (no font is measured), generous rather than short.
float WrappedTextHeight(const std::string& plainText, float width, int fontSize);
// Resizes a wrapped, top-aligned label's node to fit its text.
void FitTextHeight(eng::Text& text);

}  // namespace ui
