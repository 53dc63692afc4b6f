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
