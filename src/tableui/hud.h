#pragma once

#include <array>

#include "engine/audio.h"
#include "engine/node.h"
#include "engine/widgets.h"
#include "table/table_ports.h"

class GenericPanel;
class Result;

// The human's action controls on the table panel: fold, check / call /
// all-in, and a raise button with a slider for the amount. The betting round
// hands them the amounts of the turn; a press sends exactly one BetAction or
// FoldAction. It is the table's seat input for the human. The table panel
// showing runs game time, hiding it stops it. Desktop keys: F fold, C check
// or call, R raise, arrows and the wheel move the slider.
class HUD : public eng::Component, public SeatInput {
public:
    static inline HUD* instance = nullptr;

    // The five values of the last ShowButtons, as the table passed them.
    using Turn = TurnAsk;
    Turn turn;
    // Between ShowButtons and the press (or time-out) that answers it.
    bool buttonsShown = false;

    eng::Node* buttons = nullptr;
    eng::Node* FoldObj = nullptr;
    eng::Text* CallText = nullptr;
    eng::Node* RaiseMinObj = nullptr;
    eng::Text* RaiseMinText = nullptr;
    eng::Slider* RaiseSlider = nullptr;
    // Beside the slider: half the pot, two thirds, the pot and all-in. A
    // press moves the slider there (the raise button then sends it); only
    // those that are a legal raise now show.
    enum Shortcut { HalfPot, TwoThirdsPot, FullPot, AllIn, ShortcutCount };
    std::array<eng::Node*, ShortcutCount> ShortcutObj{};
    // After the human's fold: plays the rest of the hand out at once.
    eng::Node* PlayOutObj = nullptr;
    Result* ResultScreen = nullptr;
    eng::AudioClipRef sliderSound;

    void ShowButtons(int callAmount, int minBet, int maxBet, int chips, int currBet);
    // Checks when that is free, folds otherwise.
    void FoldButton();
    void CallButton();
    void RaiseMinButton();
    void SetRaise(float val);
    void ShortcutButton(int which);
    // What a shortcut adds to the bet now (as BetAction takes it); 0 when it
    // is no legal raise this turn.
    int shortcutAmount(int which) const { return shortcut_[static_cast<std::size_t>(which)]; }
    // At most one tick a second of real time.
    void SliderSound();
    void ShowResultScreen(bool win, int showdowns, int showdownsWon, int folds, int allins,
                          float time);

    // The seat input: the controls for a turn, closed on a time-out, the result at the end.
    void AskAction(const TurnAsk& t) override {
        ShowButtons(t.callAmount, t.minBet, t.maxBet, t.chips, t.currBet);
    }
    void EndAsk() override { HideButtons(); }
    void OfferPlayOut(bool offered) override;
    void PlayOutButton();
    void ShowResult(bool won, const ResultBaseline& base, float matchTime) override {
        ShowResultScreen(won, base.showdowns, base.showdownsWon, base.folds, base.allIns,
                         matchTime);
    }

    // What a press adds to the human's bet now.
    int callAmount() const { return callAmount_; }
    int minBet() const { return minBet_; }
    float sliderSoundTimer() const { return sliderSoundTimer_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    ~HUD() override;

private:
    void HideButtons();
    std::string RaiseLabel(int amount) const;
    void SetShortcuts(int maxRaise);
    void HandleKeys();

    GenericPanel* panel_ = nullptr;
    int callAmount_ = 0;
    int minBet_ = 0;
    int currBet_ = 0;
    int chips_ = 0;
    std::array<int, ShortcutCount> shortcut_{};
    float sliderSoundTimer_ = 0;
    // Set while ShowButtons sets the slider up, which is no movement of the player's.
    bool settingUp_ = false;
};
