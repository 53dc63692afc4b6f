#pragma once

#include <array>
#include <vector>

#include "eval/card.h"
#include "table/bot_turn.h"

// Everything one seat can see when it must act, as one value the table hands
// the decision: its own two cards, the board, every stack and bet, the blinds,
// the limit, the positions and every action of the hand so far. No other
// seat's hidden cards are in it, so no decision made from it can depend on them.
struct SeatView {
    static constexpr int kMaxSeats = 9;

    struct Seat {
        bool dealt = false;   // dealt into this hand
        bool folded = false;  // folded in this hand
        bool allIn = false;
        int chips = 0;     // behind
        int bet = 0;       // in front, this betting round
        int totalBet = 0;  // swept into the pot in earlier rounds
    };
    // A blind, a bet (amount added; 0 a check) or a fold, in the order played.
    struct Action {
        int seat = 0;
        int street = 0;  // 0 before the flop .. 3 the river
        int amount = 0;
        bool fold = false;
    };

    int seat = 0;       // the acting seat
    int seatCount = 0;  // seats around the table, dealt in or not
    std::array<Card, 2> hole{};
    std::array<Card, 5> board{};
    int boardCount = 0;
    std::array<Seat, kMaxSeats> seats{};
    int dealer = 0;
    int smallBlindSeat = 0;
    int bigBlindSeat = 0;
    int bigBlind = 0;
    bool potLimit = false;
    int street = 0;
    // The legal amounts to add now: toCall (0: may check), the smallest raise
    // (toCall + the last raise; toCall when nobody could answer a raise) and
    // the largest (the stack, or the pot-limit maximum).
    int toCall = 0;
    int minRaise = 0;
    int maxRaise = 0;
    int pot = 0;         // every chip in, this round's bets included
    int handNumber = 0;  // hands dealt in this match, this one included
    std::vector<Action> actions;
    // The Classic rule's own inputs (its hand value and the table's bot offer).
    BotInput classic;

    const Seat& self() const { return seats[static_cast<std::size_t>(seat)]; }
};

// A decision and how long the bot appears to think about it, in seconds at
// the normal game speed.
struct BotChoice {
    BotMove move;
    float thinkSeconds = 0;
};
