// A bot's turn: the tutorial's script while it runs, the desire rule otherwise.
#include "bots/bot_rule.h"
#include "guide/tutorial.h"
#include "platform/random.h"
#include "table/game_manager.h"
#include "table/player.h"

void GameManager::MakeAIMove(int callAmount, int minBet, int maxBet) {
    if (Tutorial::IsWinTutorial()) {
        if (currPlayer == 2)
            BetAction(state == State::River ? minBet : callAmount);
        else
            FoldAction();
        return;
    }
    if (Tutorial::IsLoseTutorial()) {
        if (currPlayer == 4)
            BetAction(minBet);
        else
            FoldAction();
        return;
    }
    const Player& p = *players[static_cast<std::size_t>(currPlayer)];
    BotInput in;
    in.callAmount = callAmount;
    in.minBet = minBet;
    in.maxBet = maxBet;
    in.rank = p.currRank;
    in.holeRankA = p.cards[0]->GetCard()->rank;
    in.holeRankB = p.cards[1]->GetCard()->rank;
    in.ownBet = p.currBet;
    in.chips = p.currChips;
    in.totalPot = GetTotalPot();
    in.seatsToAct = GetReadyPlayers();
    in.stage = static_cast<int>(state);
    in.aggression = GetAIAggro();
    const int r = eng::Random::Range(0, GetAIBluff());
    const BotMove move = DecideBotMove(in, r);
    if (move.fold)
        FoldAction();
    else
        BetAction(move.amount);
}
