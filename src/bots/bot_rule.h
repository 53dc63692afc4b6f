#pragma once

#include "table/table_ports.h"

// The bots' decision: one desire score from the hand value, the price of the
// call, the seats still to act, the hole ranks and a random bluff, compared
// with thresholds from the aggression setting. Lower scores are keener.

// r is the bluff draw, 0 <= r < bluff.
float BotDesire(const BotInput& in, int r);
BotMove DecideBotMove(const BotInput& in, int r);
