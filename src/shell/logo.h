#pragma once

#include <algorithm>

#include "engine/node.h"
#include "engine/widgets.h"

// The start-up logo: fades in and out over `duration` seconds of game time,
// then shows the next panel and hides itself.
class Logo : public eng::Component {
public:
    eng::Image* logoSprite = nullptr;
    eng::Node* nextPanel = nullptr;
    float duration = 4;

    // Ends the logo at the next frame (a tap, on every start but the first).
    void Skip() { timer_ = std::max(timer_, duration); }

    void Start() override;
    void Update() override;

    float timer() const { return timer_; }

private:
    float timer_ = 0;
};
