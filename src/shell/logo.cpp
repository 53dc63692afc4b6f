#include "shell/logo.h"

#include <algorithm>

#include "engine/time.h"

namespace {

// Transparent for the first and last 0.2 s, a 1 s fade on each side.
constexpr float kEdge = 1.2f;
constexpr float kBlank = 0.2f;

}  // namespace

void Logo::Start() {
    if (logoSprite != nullptr) logoSprite->SetAlpha(0);
}

void Logo::Update() {
    float opacity = 1;
    if (timer_ < kEdge) {
        opacity = timer_ - kBlank;
    } else if (timer_ > duration - kEdge) {
        opacity = duration - timer_ - kBlank;
    }
    if (logoSprite != nullptr) logoSprite->SetAlpha(std::clamp(opacity, 0.f, 1.f));
    timer_ += eng::Time::deltaTime();
    if (timer_ > duration) {
        if (nextPanel != nullptr) nextPanel->SetActive(true);
        node().SetActive(false);
    }
}
