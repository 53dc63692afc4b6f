#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "table/hand_history.h"

// Plays two opponents against each other at the real table, headless: the
// gameplay scene's own table deals, takes the blinds, runs the betting with
// its limits and settles the pots, with game time fast-forwarded. Seat 0 holds
// side A, every other seat a fresh copy of side B (heads-up with two seats,
// one against n with more). The deals are duplicated: each deal is played
// once per seat with the cards kept by position from the button while the
// button moves on, so each side holds every hand from every seat.
struct MatchSetup {
    std::string a = "sharp";
    std::string b = "classic2";
    int seats = 2;    // 2 to 9
    int depth = 100;  // big blinds each seat starts with
    long hands = 10000;
    std::uint64_t seed = 1;
    bool carry = false;  // stacks carried from hand to hand (busted seats refilled)
    bool potLimit = false;
    // Hears every finished hand: the table's record and what each seat won
    // (chips, by seat index) by the tool's own count.
    std::function<void(const HandRecord&, const std::vector<int>&)> onHand;
};

// How a side played, counted over every seat it held.
struct Style {
    long hands = 0;
    long played = 0;     // put chips in before the flop of its own will
    long raisedPre = 0;  // raised before the flop
    long threeBetChances = 0, threeBets = 0;
    long aggressive = 0, calls = 0;  // after the flop: bets and raises; calls
    long facedBet = 0, foldedToBet = 0;
    long sawFlop = 0, showdowns = 0;
    // After the flop, by class of hand: street (flop, turn, river), facing a
    // bet or not, and what the cards have made (as MadeClass sorts them);
    // per class the folds, checks, calls and bets or raises.
    static constexpr int kHandClasses = 3 * 2 * 6;
    std::array<std::array<long, 4>, kHandClasses> classActs{};
};

struct SideResult {
    std::string name;
    double bbPer100 = 0;
    double ci95 = 0;  // half width of the 95 % interval
    Style style;
    long decisions = 0;
    double meanMicros = 0, p99Micros = 0, maxMicros = 0;
};

struct MatchResult {
    SideResult a, b;
    long hands = 0;
    int matches = 0;  // table matches played (a new one after seat 0 went broke)
    // Per seat: bb/100 over the hands it was dealt.
    std::vector<double> seatBbPer100;
};

// Plays the setup; progress (when set) hears the hands played so far now and then.
// Unknown opponents give an empty result with hands 0.
MatchResult RunMatch(const MatchSetup& setup, const std::function<void(long)>& progress = {});

// Full matches of the real default game (six seats, 10000 chips, big blind
// 200, a closed table, stacks carried), seat 0 played by one opponent and the
// five bots by another, each match to its end.
struct FullMatches {
    int matches = 0;
    int won = 0;           // every bot knocked out
    int lost = 0;          // seat 0 broke
    int unfinished = 0;    // still going after the hand limit
    double meanChips = 0;  // seat 0's chips at the end
    long hands = 0;
    std::vector<std::string> broken;  // table invariants that failed
};
FullMatches RunFullMatches(const std::string& hero, const std::string& field, int matches,
                           std::uint64_t seed, int handLimit = 3000);

// The style figures as text: VPIP, PFR, 3-bet, AF, fold to bet, WTSD.
std::string StyleLine(const Style& s);

// The class of hand after the flop whose most taken action has the largest
// share (among classes met at least minCount times), and how many classes
// take one action more than 85 % of the time.
std::string HandClassLine(const Style& s, long minCount = 100);
// Every class of hand met after the flop, one a line, with the share of each action.
std::string HandClassTable(const Style& s);
