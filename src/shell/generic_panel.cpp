/*
 * Passes the back key between panels through the shared current_ pointer. SwitchToPanel links the
 * new panel's BackPanel to the one being left, and Back follows that link. Update polls the key on
 * the current panel and raises alpha, which Back reads to refuse a panel still fading in.
 */
#include "shell/generic_panel.h"

#include "engine/input.h"
#include "engine/time.h"
#include "shell/fade_manager.h"

namespace {

// Panels fade in over 1/8 s of real time.
constexpr float kFadeInRate = 8;

}  // namespace

void GenericPanel::Awake() {
    cg = node().GetComponent<eng::CanvasGroup>();
    if (cg == nullptr) cg = node().AddComponent<eng::CanvasGroup>();
}

void GenericPanel::OnDestroy() {
    if (current_ == this) current_ = nullptr;
    // Frame numbers start again with another engine (tests make many).
    backKeyFrame_ = -1;
}

void GenericPanel::Update() {
    if (current_ == this && !FadeManager::IsFading() && eng::Input::GetBackKeyDown() &&
        backKeyFrame_ != eng::Time::frameCount()) {
        backKeyFrame_ = eng::Time::frameCount();
        Back();
    }
    cg->alpha = eng::MoveTowards(cg->alpha, 1, kFadeInRate * eng::Time::unscaledDeltaTime());
}

void GenericPanel::Open() {
    if (!node().activeSelf()) {
        node().SetActive(true);
        cg->alpha = 0;
    }
    if (current_ == nullptr) current_ = this;
    if (CameraPosition) {
        eng::Camera::main().position = CameraPosition->position;
        eng::Camera::main().rotation = CameraPosition->rotation;
    }
}

void GenericPanel::Close() {
    node().SetActive(false);
}

void GenericPanel::SwitchToPanel(GenericPanel* Panel) {
    // Switching to itself would make a panel its own BackPanel, with no way out.
    if (Panel == current_) return;
    if (!Panel->showPreviousScreen) Close();
    Panel->Open();
    Panel->BackPanel = this;
    current_ = Panel;
}

void GenericPanel::SwapWithPanel(GenericPanel* Panel) {
    if (!Panel->showPreviousScreen) Close();
    Panel->Open();
    current_ = Panel;
}

void GenericPanel::Back() {
    if (cg->alpha < 1) return;
    // Runs even without a BackPanel, so a first panel can answer with its event alone.
    if (!BackEvent.empty()) BackEvent.Invoke();
    if (BackPanel == nullptr) return;
    // Leaving a full screen closes it and reopens BackPanel; leaving an overlay skips Open, as
    // BackPanel stayed visible beneath it.
    if (!BackPanel->showPreviousScreen) Close();
    if (!showPreviousScreen) BackPanel->Open();
    current_ = BackPanel;
}
