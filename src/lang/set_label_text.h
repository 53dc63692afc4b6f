#pragma once

#include <string>

#include "engine/node.h"
#include "engine/widgets.h"

// Sits on a fixed text label and shows the translation of its text ID each
// time the label is shown. A label that stays on screen keeps its text.
class SetLabelText : public eng::Component {
public:
    std::string stringID;
    eng::Text* label = nullptr;

    void Awake() override;
    void OnEnable() override { Refresh(); }

    void Refresh();

    // Puts a translated label on a node that has (or gets) a text.
    static SetLabelText* Add(eng::Node& node, std::string id);
};
