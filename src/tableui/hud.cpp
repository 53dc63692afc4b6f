#include "tableui/hud.h"

#include "table/game_manager.h"

void HUD::ShowButtons(int callAmount, int minBet, int maxBet, int chips, int currBet) {
    turn = {callAmount, minBet, maxBet, chips, currBet};
    buttonsShown = true;
}

void HUD::FoldButton() {
    buttonsShown = false;
    if (GameManager::instance == nullptr) return;
    if (turn.callAmount != 0) GameManager::instance->FoldAction();
    else GameManager::instance->BetAction(turn.callAmount);
}

void HUD::ShowResultScreen(bool win, int /*showdowns*/, int /*showdownsWon*/, int /*folds*/,
                           int /*allins*/, float /*time*/) {
    buttonsShown = false;
    resultShown = true;
    resultWin = win;
}
