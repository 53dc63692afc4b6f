// A bot's turn: the script's move while one runs, the bot port's decision otherwise.
#include "platform/random.h"
#include "table/game_manager.h"
#include "table/player.h"

namespace {

// Without a wired decision a bot checks when that is free and folds otherwise.
BotMove NeutralMove(const BotInput& in) {
    return {in.callAmount > 0, 0};
}

}  // namespace

void GameManager::MakeAIMove(int callAmount, int minBet, int maxBet) {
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
    in.aggression = settings_.aiAggro;
    std::optional<BotMove> move = script != nullptr ? script->Move(currPlayer, in) : std::nullopt;
    if (!move) {
        const int r = eng::Random::Range(0, settings_.aiBluff);
        move = brain != nullptr ? brain->Decide(in, r) : NeutralMove(in);
    }
    if (move->fold)
        FoldAction();
    else
        BetAction(move->amount);
}
