#pragma once

#include <cstdint>
#include <string>

#include "eval/card.h"

struct HandTables;

// Scores cards, lower always stronger: five cards get a hand class from 1
// (royal flush) to 7462 (seven-five-four-three-two offsuit), two cards a
// starting-hand score from 0 (two aces) to 8395 (four-two offsuit).
// Five-card results are exact for five distinct cards of one deck; anything
// else (five of one rank, a rank outside 0..12) is a caller error.
class HandRank {
public:
    using Translator = std::string (*)(const std::string& stringID);

    // Cheap: the lookup tables are built once per process and shared.
    HandRank();

    // Class of five cards; also makes them, in argument order, the hand string.
    int32_t GetRank(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                    const Card& c4) const;
    // Starting-hand score of two hole cards, either order; empties the hand string.
    int32_t GetRank(const Card& c0, const Card& c1) const;

    // Prime product of the ranks, negated when all five share a suit.
    static int32_t GetKey(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                          const Card& c4);
    // Class of a key, or 0 when no five cards have that key.
    int32_t GetClass(int32_t key) const;

    // Card ids of the latest five-card evaluation joined by ";" (process-wide);
    // empty before the first one and after every two-card score.
    static std::string GetHandString();

    // Text id of a class's category: "TID_RANKING_0" (royal flush) ... "TID_RANKING_9".
    static std::string GetRankStringID(int32_t rank);
    // That id passed through the installed translator.
    static std::string GetRankString(int32_t rank);
    // The game installs the language pack's lookup; nullptr restores the identity.
    static void SetTranslator(Translator translator);

private:
    const HandTables* tables_;
};
