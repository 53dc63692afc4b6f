#pragma once

namespace eng {
class Node;
}

class GenericPanel;

namespace ui {

// "History": the last hands, newest first, a page at a time; a touch on one
// opens it in the replay screen. Builds "Replay" beside it.
GenericPanel* BuildHistoryPanel(eng::Node& parent);

}  // namespace ui
