#pragma once

#include "platform/node.h"
#include "platform/widgets.h"

// The start-up logo: fades in and out over `duration` seconds of game time,
// then shows the next panel and hides itself.
class Logo : public eng::Component {
public:
    eng::Image* logoSprite = nullptr;
    eng::Node* nextPanel = nullptr;
    float duration = 4;

    void Start() override;
    void Update() override;

    float timer() const { return timer_; }

private:
    float timer_ = 0;
};
