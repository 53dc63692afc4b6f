#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "table/hand_history.h"
#include "table/seat_view.h"

// The bot levels above Classic, and the one entry point that decides for
// them: DecideLevelMove takes what the acting seat sees (a SeatView), the
// table's record of each opponent so far (an OpponentModel, may be empty) and
// a random source, and returns a legal move with a think time. It needs no
// scene and no engine, so tools and tests call it directly.
//
// How it plays: its own hand's chance to win (equity) is counted against a
// weighted range for every opponent still in, by sampling: each range starts
// from how often that opponent plays and raises before the flop (the model's
// figures, or a typical player's before it has seen any), narrows with every
// raise and call of this hand, and after the flop weighs each sampled hand by
// how likely it was to bet, call or check as the opponent did on each board.
// The move compares equity with the price, by street and position, and picks
// among betting, checking, calling, raising and folding with frequencies, so
// the same spot does not always get the same answer (bluffs and slow-plays in
// proportion to value bets, more bluffs against players who fold often, none
// against those who never do). Sizes are a player's: opens of 2 to 3 big
// blinds plus one per limper, 3-bets of about three times the raise, bets of
// a third, half, two thirds or the whole pot, an overbet or all-in, rounded to
// the small blind and kept within the legal minimum and maximum.
//
// Solid plays the same way with fewer samples, fewer bluffs and without
// reading the model; Sharp reads the model and adapts its ranges and bluffs.

enum class BotLevel : int { Classic = 0, Solid = 1, Sharp = 2 };

// A small, fast random source (splitmix64) the decision draws from.
class BotRandom {
public:
    explicit BotRandom(std::uint64_t seed = 1) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 <= result < n (n > 0).
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // A real in [0, 1).
    float Unit() { return static_cast<float>(Next() >> 40) / 16777216.f; }

private:
    std::uint64_t state_;
};

// What the table has seen each seat do this match, from the public actions of
// every finished hand: how often it plays, raises before the flop, folds to a
// raise before the flop, bets or raises after it, and folds to a bet after it.
class OpponentModel {
public:
    struct Seat {
        int hands = 0;
        int played = 0;  // put chips in before the flop of its own will
        int raised = 0;  // raised before the flop
        int facedRaise = 0, foldedToRaise = 0, reraised = 0;
        int aggressive = 0, passive = 0;  // after the flop: bets and raises; calls and checks
        int facedBet = 0, foldedToBet = 0;
        int shoves = 0;  // bets of the whole stack
        // Bets and raises after the flop seen at a showdown, and those made with nothing.
        int shownBets = 0, shownBluffs = 0;
        // Calls after the flop seen at a showdown, and those made with nothing.
        int shownCalls = 0, shownLightCalls = 0;
    };

    // Counts one finished hand from its record: the seats dealt in, every
    // action in order, and the cards of the seats that showed them.
    void AddHand(const HandRecord& hand);
    void Clear() { seats_ = {}; }

    const Seat& of(int seat) const { return seats_[static_cast<std::size_t>(seat)]; }
    // Rates with a typical player's figures mixed in while little is known.
    float PlayRate(int seat) const;
    float RaiseRate(int seat) const;
    float FoldToRaise(int seat) const;
    float ReraiseRate(int seat) const;  // raises when facing a raise before the flop
    float Aggression(int seat) const;   // share of bets and raises among its actions after the flop
    float FoldToBet(int seat) const;
    // Share of its bets and raises after the flop made with nothing, and of its calls.
    float BluffShare(int seat) const;
    float LightCallShare(int seat) const;

private:
    std::array<Seat, 9> seats_{};
};

// Builds the tables the decision reads (the evaluator's, the starting-hand
// order), some 30 ms once per process, so that no decision waits for them.
void PrepareLevelBots();

// The decision of a bot at one of the levels above Classic.
BotChoice DecideLevelMove(const SeatView& view, BotLevel level, const OpponentModel& model,
                          BotRandom& random);

// What two cards have made on a board of 3 to 5 cards, as the decision sorts
// hands: 0 nothing, 1 a draw or two overcards, 2 a weak pair, 3 top pair or an
// overpair, 4 two pair or trips, 5 a set, a straight or better.
int MadeClass(Card a, Card b, const std::array<Card, 5>& board, int boardCount);

// The share of all starting hands that are better than these two cards (0 the best, near 1 the
// worst), by a fixed ordering of the 169 kinds of starting hand.
float StartingPercentile(Card a, Card b);
