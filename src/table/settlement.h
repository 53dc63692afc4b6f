#pragma once

#include <vector>

// One seat as the pot division sees it.
struct PotShare {
    int totalBet = 0;        // chips this seat put into the pot this hand
    int rank = 0;            // hand value, lower is stronger; read for contenders only
    bool contender = false;  // still in the hand at the end
};

// Divides the pot by the rules of poker. The pot is cut into layers at each
// distinct totalBet of the contenders; every seat (folded ones too) puts into
// each layer what its totalBet reaches of it. A layer goes to the strongest
// contender whose totalBet reaches its top; tied hands share it in whole
// chips, the odd chips going one at a time to the tied seats in seat order
// from firstSeat on (the seat after the button). Chips above the highest
// contender's totalBet join the top layer. Returns what each seat gets; the
// sum always equals the pot.
std::vector<int> DividePot(const std::vector<PotShare>& seats, int firstSeat);

// One pot as the table shows and announces it: the main pot, then a side pot
// for each all-in level above it.
struct Pot {
    int amount = 0;
    std::vector<int> eligible;  // the contenders who can win it, in seat order
    std::vector<int> winners;   // the best of them (after a division)
    std::vector<int> shares;    // what each winner gets, in the order of winners
};

// The pot cut the way DividePot pays it, with what each seat's unmatched
// chips are: a contender's chips above every other seat's bet were never
// called and go back to it (`returned`), in no pot. Every other chip is in
// exactly one pot, so the pots and the returned chips add up to the whole pot,
// and each seat's pot shares plus its returned chips are DividePot's payout.
struct PotSplit {
    std::vector<Pot> pots;
    std::vector<int> returned;  // per seat
    std::vector<int> paid;      // per seat: DividePot's answer
};

// The pots of a hand in play or at its end; with divide, who wins each
// (needs every contender's rank).
PotSplit SplitPots(const std::vector<PotShare>& seats, int firstSeat, bool divide);
