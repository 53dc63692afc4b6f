/*
 * Shows the human's betting controls and turns clicks, slider moves and keys into calls on the
 * GameManager. ShowButtons loads the amounts of a turn, the slider and shortcuts then change the
 * chosen raise, and the fold, call and raise buttons hide the controls and send the answer. The
 * amounts are chips to add now, while raise labels show the whole bet they reach. The class also
 * drives the global time scale and opens the result screen.
 */
#include "tableui/hud.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/time.h"
#include "lang/language_pack.h"
#include "progress/stat_manager.h"
#include "shell/audio_manager.h"
#include "shell/generic_panel.h"
#include "table/game_manager.h"
#include "tableui/result.h"

namespace {

std::string T(const char* id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

void SetLabel(eng::Text* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

void SetShown(eng::Node* node, bool shown) {
    if (node != nullptr) node->SetActive(shown);
}

}  // namespace

HUD::~HUD() {
    // Clears the pointer only if it is still this object's, so a HUD that has taken over since
    // stays registered.
    if (instance == this) instance = nullptr;
}

void HUD::Awake() {
    instance = this;
    panel_ = node().GetComponent<GenericPanel>();
    SetShown(buttons, false);
    SetShown(PlayOutObj, false);
    if (RaiseSlider != nullptr) {
        RaiseSlider->onValueChanged.AddListener([this](float v) {
            SetRaise(v);
            // Values written while ShowButtons prepares the slider also arrive here, and they must
            // stay silent.
            if (!settingUp_) SliderSound();
        });
    }
}

void HUD::OnEnable() {
    eng::Time::SetTimeScale(1);
}

void HUD::OnDisable() {
    // The time scale is global: disabling the HUD freezes everything that runs on scaled time.
    eng::Time::SetTimeScale(0);
}

void HUD::OnApplicationFocus(bool focused) {
    // Losing focus acts as Back only while this panel is the current one; with another panel in
    // front nothing happens.
    if (!focused && panel_ != nullptr && GenericPanel::CurrentPanel() == panel_) panel_->Back();
}

// callAmount_, currBet_ and chips_ must be set before the labels and shortcuts are built, because
// RaiseLabel and SetShortcuts read them.
void HUD::ShowButtons(int callAmount, int minBet, int maxBet, int chips, int currBet) {
    turn = {callAmount, minBet, maxBet, chips, currBet};
    currBet_ = currBet;
    chips_ = chips;
    // The call takes the whole stack, so it is capped and no raise is offered: a call of 300 with
    // 200 chips becomes an all-in for 200.
    if (callAmount >= chips) {
        callAmount_ = chips;
        SetLabel(CallText, T("TID_ALLIN"));
        SetShown(FoldObj, true);
        SetShown(RaiseMinObj, false);
    } else {
        callAmount_ = callAmount;
        if (callAmount <= 0) {
            SetLabel(CallText, T("TID_CHECK"));
            SetShown(FoldObj, false);
        } else {
            SetLabel(CallText, T("TID_CALL") + "\n" + std::to_string(callAmount));
            SetShown(FoldObj, true);
        }
        // A smallest raise equal to the call means there is no raise to offer.
        SetShown(RaiseMinObj, minBet > callAmount);
        if (minBet < chips) {
            // From here on minBet_ is the raise the button will send. It starts at the minimum and
            // follows the slider.
            minBet_ = minBet;
            SetLabel(RaiseMinText, RaiseLabel(minBet));
            SetShortcuts(std::min(maxBet, chips));
            if (RaiseSlider != nullptr) {
                settingUp_ = true;
                RaiseSlider->node().SetActive(true);
                // The range is first closed to the single value minBet and the real maximum comes
                // last, so limits left from the previous turn can't push the starting value
                // elsewhere.
                RaiseSlider->SetMaxValue(static_cast<float>(minBet));
                RaiseSlider->SetMinValue(static_cast<float>(minBet));
                RaiseSlider->SetValue(static_cast<float>(minBet));
                RaiseSlider->SetMaxValue(static_cast<float>(maxBet < chips ? maxBet : chips));
                settingUp_ = false;
            }
        } else {
            // The stack can't cover the minimum raise, so the only raise is all-in: with a minimum
            // of 80 and 60 chips the button sends 60.
            minBet_ = chips;
            SetLabel(RaiseMinText, T("TID_ALLIN"));
            SetShortcuts(0);
            if (RaiseSlider != nullptr) RaiseSlider->node().SetActive(false);
        }
    }
    SetShown(buttons, true);
    buttonsShown = true;
}

std::string HUD::RaiseLabel(int amount) const {
    // Chips already in front make it a raise even when nothing is left to call, as for a big blind
    // that may check. With 20 in front, adding 40 reads as 60.
    const char* word = callAmount_ != 0 || currBet_ != 0 ? "TID_RAISETO" : "TID_BET";
    return T(word) + "\n" + std::to_string(amount + currBet_);
}

// Compares against minBet_ while it still holds the minimum raise, so it must run before the
// slider can change that field. A maxRaise of 0 clears every shortcut.
void HUD::SetShortcuts(int maxRaise) {
    shortcut_.fill(0);
    const GameManager* table = GameManager::instance;
    if (maxRaise > minBet_ && table != nullptr) {
        // A fraction of the pot as it stands once this seat has called, on top
        // of the call, in whole chips.
        const long long potAfterCall = static_cast<long long>(table->GetTotalPot()) + callAmount_;
        const std::array<double, 3> fractions = {0.5, 2.0 / 3.0, 1.0};
        for (std::size_t i = 0; i < fractions.size(); ++i) {
            // With 100 in the pot and 20 to call, the pot after the call is 120, so the shortcuts
            // add 80, 100 and 140.
            const long long add =
                callAmount_ + std::llround(fractions[i] * static_cast<double>(potAfterCall));
            const bool repeat = i > 0 && add == shortcut_[i - 1];
            // Rejected amounts stay 0, which hides their button. An amount equal to the stack is
            // left to the all-in shortcut, and in a tiny pot two fractions that round to the same
            // chips show once.
            if (add >= minBet_ && add <= maxRaise && add < chips_ && !repeat)
                shortcut_[i] = static_cast<int>(add);
        }
        // Every chip, where the limit allows it.
        if (chips_ <= maxRaise) shortcut_[AllIn] = chips_;
    }
    for (std::size_t i = 0; i < ShortcutObj.size(); ++i) SetShown(ShortcutObj[i], shortcut_[i] > 0);
}

void HUD::ShortcutButton(int which) {
    if (which < 0 || which >= ShortcutCount) return;
    const int amount = shortcut_[static_cast<std::size_t>(which)];
    if (amount <= 0 || RaiseSlider == nullptr) return;
    RaiseSlider->SetValue(static_cast<float>(amount));
    // Only selects the amount; the bet is sent by RaiseMinButton. The direct call sets it even if
    // the slider does not report a change.
    SetRaise(static_cast<float>(amount));
}

void HUD::OfferPlayOut(bool offered) {
    SetShown(PlayOutObj, offered);
}

void HUD::PlayOutButton() {
    SetShown(PlayOutObj, false);
    if (GameManager::instance != nullptr) GameManager::instance->PlayOut();
}

void HUD::HideButtons() {
    SetShown(buttons, false);
    buttonsShown = false;
}

void HUD::FoldButton() {
    // Hidden before the table gets the answer, so controls put up again during that call would not
    // be taken away.
    HideButtons();
    if (GameManager::instance == nullptr) return;
    // With nothing to call, folding is turned into a check.
    if (callAmount_ != 0)
        GameManager::instance->FoldAction();
    else
        GameManager::instance->BetAction(callAmount_);
}

void HUD::CallButton() {
    HideButtons();
    if (GameManager::instance != nullptr) GameManager::instance->BetAction(callAmount_);
}

void HUD::RaiseMinButton() {
    HideButtons();
    if (GameManager::instance != nullptr) GameManager::instance->BetAction(minBet_);
}

void HUD::SetRaise(float val) {
    // A value at or above the stack becomes exactly the stack; below it, fractions are cut off, so
    // 45.7 sends 45.
    if (val >= static_cast<float>(chips_)) {
        minBet_ = chips_;
        SetLabel(RaiseMinText, T("TID_ALLIN"));
        return;
    }
    minBet_ = static_cast<int>(val);
    SetLabel(RaiseMinText, RaiseLabel(minBet_));
}

void HUD::SliderSound() {
    // Dragging can change the value many times a second, so the sound plays at most once per
    // second. Update counts the timer down and stops it at exactly 0, which this test relies on.
    if (sliderSoundTimer_ != 0) return;
    AudioManager::PlayUI(sliderSound);
    sliderSoundTimer_ = 1;
}

void HUD::ShowResultScreen(bool win, int showdowns, int showdownsWon, int folds, int allins,
                           float time) {
    HideButtons();
    if (ResultScreen != nullptr) {
        // The counters are lifetime totals and the arguments their values at the start of the
        // match: 120 now against 112 then shows 8.
        ResultScreen->Init(win, StatManager::GetShowdownsPlayed() - showdowns,
                           StatManager::GetShowdownsWon() - showdownsWon,
                           StatManager::GetNumFolds() - folds, StatManager::GetNumAllIns() - allins,
                           time);
    }
    auto* resultPanel =
        ResultScreen != nullptr ? ResultScreen->node().GetComponent<GenericPanel>() : nullptr;
    if (resultPanel == nullptr) return;
    if (GenericPanel* from = GenericPanel::CurrentPanel())
        from->SwitchToPanel(resultPanel);
    else
        resultPanel->Open();
    // Done after the switch, on the panel that is current by then, so it keeps no way back to the
    // panel before it.
    if (GenericPanel* now = GenericPanel::CurrentPanel()) now->BackPanel = nullptr;
}

void HUD::Update() {
    sliderSoundTimer_ = std::max(0.f, sliderSoundTimer_ - eng::Time::unscaledDeltaTime());
    HandleKeys();
}

void HUD::HandleKeys() {
    if (!buttonsShown || buttons == nullptr || !buttons->activeInHierarchy()) return;
    // Keys are ignored while another panel is in front, so typing there can't bet or fold.
    if (panel_ != nullptr && GenericPanel::CurrentPanel() != panel_) return;
    // F works only while the fold button is visible, so it does nothing when checking is free.
    if (eng::Input::GetKeyDown(eng::Key::F) && FoldObj != nullptr && FoldObj->activeInHierarchy()) {
        FoldButton();
        return;
    }
    if (eng::Input::GetKeyDown(eng::Key::C)) {
        CallButton();
        return;
    }
    if (eng::Input::GetKeyDown(eng::Key::R) && RaiseMinObj != nullptr &&
        RaiseMinObj->activeInHierarchy()) {
        RaiseMinButton();
        return;
    }
    if (RaiseSlider == nullptr || !RaiseSlider->node().activeInHierarchy()) return;
    int steps = 0;
    if (eng::Input::GetKeyDown(eng::Key::Right) || eng::Input::GetKeyDown(eng::Key::Up)) ++steps;
    if (eng::Input::GetKeyDown(eng::Key::Left) || eng::Input::GetKeyDown(eng::Key::Down)) --steps;
    const float wheel = eng::Input::mouseWheel();
    if (wheel > 0) ++steps;
    if (wheel < 0) --steps;
    if (steps == 0) return;
    // Twenty steps from the smallest raise to the largest, in whole chips.
    const float span = RaiseSlider->maxValue() - RaiseSlider->minValue();
    // A span of 500 moves 25 chips a step; a span of 13 would round down to 0, so the step is at
    // least 1.
    const float step = std::max(1.f, std::floor(span / 20.f));
    RaiseSlider->SetValue(RaiseSlider->value() + step * static_cast<float>(steps));
}
