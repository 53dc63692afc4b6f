#pragma once

#include "table/table_ports.h"

// The bots' decision: one desire score from the hand value, the price of the
// call, the seats still to act, the hole ranks and a random bluff, compared
// with thresholds from the aggression setting. Lower scores are keener.

// r is the bluff draw, 0 <= r < bluff.
float BotDesire(const BotInput& in, int r);
BotMove DecideBotMove(const BotInput& in, int r);

// The desire rule behind the table's bot port; one for the whole process.
class DesireRule : public BotBrain {
public:
    BotMove Decide(const BotInput& in, int r) const override { return DecideBotMove(in, r); }
    static const DesireRule& Shared();
};
