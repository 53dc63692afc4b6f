#pragma once

#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/widgets.h"

// The panel listing every hint line of this match, newest at the bottom. The
// text is rebuilt each time the panel is shown, not on every hint.
class HintsHistory : public eng::Component {
public:
    eng::Text* text = nullptr;
    eng::ScrollRect* scroll = nullptr;
    // Sizes the text's node for the new text; the layout knows the font.
    std::function<void(eng::Text&)> fitText;

    void OnEnable() override;
    // After the frame's other work: scrolled to the newest line.
    void LateUpdate() override;

    bool changed() const { return changed_; }

private:
    bool changed_ = false;
};
