#pragma once

// A bot's turn as the table hands it to the decision, and the move it gets back.
struct BotInput {
    int callAmount = 0;  // chips to add to match the highest bet; 0 = may check
    int minBet = 0;      // smallest raise to add
    int maxBet = 0;      // largest amount to add
    int rank = 0;        // the seat's stored hand value (lower is stronger)
    int holeRankA = 0;   // rank of hole card 0
    int holeRankB = 0;   // rank of hole card 1
    int ownBet = 0;      // chips put in during this betting round
    int chips = 0;
    int totalPot = 0;
    int seatsToAct = 0;  // Ready seats, the bot included
    int stage = 0;       // 0 pre-flop .. 3 river
    int aggression = 3000;
};

struct BotMove {
    bool fold = false;
    int amount = 0;  // chips to add when not folding (0 = check)
};
