/*
 * Moves the overlay's alpha in per-frame sequences: Awake starts a fade-in, and LoadScene starts a
 * fade-out that ends by asking the engine for the next scene. The handle cor is the lock between
 * them: LoadScene drops a request while it is set, FadeIn clears it at its end, and FadeOut leaves
 * it set.
 */
#include "shell/fade_manager.h"

#include <algorithm>
#include <cassert>

#include "engine/engine.h"
#include "engine/time.h"

namespace {

// Alpha per real second: a frame of 1/60 s moves it by 0.05.
constexpr float kFadeRate = 3;

}  // namespace

void FadeManager::Awake() {
    if (instance != nullptr && instance != this) instance->node().Destroy();
    instance = this;
    // Added outside a scene build, the overlay is not assigned yet.
    if (cg == nullptr) cg = node().GetComponentInChildren<eng::CanvasGroup>(true);
    assert(cg != nullptr && "a fade controller needs its overlay");
    if (cg != nullptr) cor = StartSequence(FadeIn());
}

void FadeManager::OnDestroy() {
    // A newer controller may already hold the slot; only the holder clears it.
    if (instance == this) instance = nullptr;
}

eng::Sequence FadeManager::FadeIn() {
    cg->alpha = 1;
    cg->node().SetActive(true);
    while (cg->alpha > 0) {
        cg->alpha = std::max(0.f, cg->alpha - kFadeRate * eng::Time::unscaledDeltaTime());
        co_await eng::NextFrame{};
    }
    cg->node().SetActive(false);
    cor = {};
}

// sceneName is taken by value because the sequence outlives the caller's string.
eng::Sequence FadeManager::FadeOut(std::string sceneName) {
    cg->alpha = 0;
    cg->node().SetActive(true);
    while (cg->alpha < 1) {
        cg->alpha = std::min(1.f, cg->alpha + kFadeRate * eng::Time::unscaledDeltaTime());
        co_await eng::NextFrame{};
    }
    if (eng::Engine* e = eng::Engine::instance()) e->LoadScene(sceneName);
}

void FadeManager::LoadScene(const std::string& sceneName) {
    if (instance == nullptr) {
        if (eng::Engine* e = eng::Engine::instance()) e->LoadScene(sceneName);
        return;
    }
    if (instance->cor) return;
    instance->cor = instance->StartSequence(instance->FadeOut(sceneName));
}

bool FadeManager::IsFading() {
    return instance != nullptr && static_cast<bool>(instance->cor);
}
