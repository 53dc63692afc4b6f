#include "bots/bot_rule.h"

#include <algorithm>

float BotDesire(const BotInput& in, int r) {
    // Single precision, summed in this order, the hole-card product in integers.
    float x = static_cast<float>(in.callAmount) * 1000.f / static_cast<float>(in.totalPot);
    x += static_cast<float>(in.rank);
    x += static_cast<float>(100 * in.seatsToAct);
    x -= static_cast<float>(r);
    x -= 3000.f;
    x -= static_cast<float>(in.holeRankA * (3 - in.stage) * in.holeRankB);
    return x;
}

BotMove DecideBotMove(const BotInput& in, int r) {
    const float x = BotDesire(in, r);
    const int halfStack = in.chips / 2;
    // A bot committing half its stack or more goes as far as it may instead.
    const int push = std::min(in.maxBet, in.chips);
    if (x < static_cast<float>(in.aggression) / 2.f && in.ownBet == 0) {
        return {false, in.minBet >= halfStack ? push : in.minBet};
    }
    if (in.callAmount != 0 && x >= static_cast<float>(in.aggression)) return {true, 0};
    return {false, in.callAmount >= halfStack ? push : in.callAmount};
}
