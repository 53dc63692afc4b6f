#pragma once

#include <functional>
#include <string>

#include "table/settlement.h"

// The sentences the table says about a hand: one per action and the
// settlement's announcement. The hint line at the table and the replay of a
// recorded hand both take them from here, so the two always say the same.

// An action as the seat's pill and the line tell it. A bet that empties the
// stack always reads as all-in.
enum class ActionKind { SmallBlind, BigBlind, Check, Call, Bet, RaiseTo, AllIn, Fold };

struct ActionWords {
    const char* pill;
    const char* line;
};
ActionWords WordsOf(ActionKind kind);

// The line of one action: name is shown as typed (markup escaped); added is
// what the action put in, roundBet the seat's whole bet of this round after
// it. A call says the chips it adds (the amount on the Call button); a blind
// and a bet their chips; a raise and an all-in the whole bet they reach.
std::string ActionLine(ActionKind kind, const std::string& name, int added, int roundBet);

// The settlement's announcement: each pot with its winners and their share,
// the main pot first, then every bet nobody matched as given back; a pot
// that more than one seat could win names the hand that won it. name and
// rank answer for a seat of the table (rank: its hand class).
std::string Announce(const PotSplit& split, const std::function<std::string(int)>& name,
                     const std::function<int(int)>& rank);
