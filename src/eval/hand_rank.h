#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <string>

#include "eval/card.h"
#include "eval/hand_eval.h"
#include "eval/hand_tables.h"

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
    // The same for five card ids (rank + 13 * suit), the form the inner loops use.
    int32_t GetRank(CardId c0, CardId c1, CardId c2, CardId c3, CardId c4) const;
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
    static bool InRange(const Card& c) { return c.rank >= 0 && c.rank < 13 && c.suit >= 0 && c.suit < 4; }
    static bool OneSuit(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                        const Card& c4);
    static int32_t RankProduct(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                               const Card& c4);

    // The hand string is kept as ids and only formatted when read, so scoring
    // does no string work.
    static inline std::array<int8_t, 5> handIds_{};
    static inline bool hasHandString_ = false;

    const HandTables* tables_;  // prime-product keys, for GetClass
    const HandEval* ids_;       // card ids, for scoring
};

// Inline: the table controller and the bots call this in tight loops.
inline int32_t HandRank::GetRank(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                                 const Card& c4) const {
    assert(InRange(c0) && InRange(c1) && InRange(c2) && InRange(c3) && InRange(c4) &&
           "card rank or suit out of range");
    return GetRank(static_cast<CardId>(c0.id()), static_cast<CardId>(c1.id()), static_cast<CardId>(c2.id()),
                   static_cast<CardId>(c3.id()), static_cast<CardId>(c4.id()));
}

inline int32_t HandRank::GetRank(CardId c0, CardId c1, CardId c2, CardId c3, CardId c4) const {
    handIds_ = {static_cast<int8_t>(c0), static_cast<int8_t>(c1), static_cast<int8_t>(c2),
                static_cast<int8_t>(c3), static_cast<int8_t>(c4)};
    hasHandString_ = true;
    return ids_->Rank5(c0, c1, c2, c3, c4);
}

// Without short-circuits: a chain of compares mispredicts on random hands,
// while the combined test is almost always false.
inline bool HandRank::OneSuit(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                              const Card& c4) {
    return ((c0.suit ^ c1.suit) | (c0.suit ^ c2.suit) | (c0.suit ^ c3.suit) |
            (c0.suit ^ c4.suit)) == 0;
}

inline int32_t HandRank::RankProduct(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                                     const Card& c4) {
    assert(InRange(c0) && InRange(c1) && InRange(c2) && InRange(c3) && InRange(c4) &&
           "card rank out of range");
    return kRankPrimes[c0.rank] * kRankPrimes[c1.rank] * kRankPrimes[c2.rank] *
           kRankPrimes[c3.rank] * kRankPrimes[c4.rank];
}
