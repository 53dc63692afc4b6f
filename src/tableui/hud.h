#pragma once

#include "platform/node.h"

// The human's action controls. This is the table's side of them only: the
// buttons, slider and result screen come with the controls. A present HUD
// keeps the amounts of the human's turn and answers a time-out the way the
// fold button will (fold when there is something to call, else check); the
// table reaches it through HUD::instance and skips it when there is none.
class HUD : public eng::Component {
public:
    static inline HUD* instance = nullptr;

    // The five values of the last ShowButtons, as the table passed them.
    struct Turn {
        int callAmount = 0;
        int minBet = 0;
        int maxBet = 0;
        int chips = 0;
        int currBet = 0;
    };
    Turn turn;
    bool buttonsShown = false;
    // Set once the table has asked for the result screen.
    bool resultShown = false;
    bool resultWin = false;

    void ShowButtons(int callAmount, int minBet, int maxBet, int chips, int currBet);
    void FoldButton();
    void ShowResultScreen(bool win, int showdowns, int showdownsWon, int folds, int allins, float time);

    void Awake() override { instance = this; }
    ~HUD() override {
        if (instance == this) instance = nullptr;
    }
};
