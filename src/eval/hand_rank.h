#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "eval/card.h"
#include "eval/hand_eval.h"
#include "eval/hand_tables.h"

// Scores cards, lower always stronger: five cards get a hand class from 1
// (royal flush) to 7462 (seven-five-four-three-two offsuit), two cards a
// starting-hand score from 0 (two aces) to 8395 (four-two offsuit).
// Results are exact for distinct cards of one deck. Cards no deck can deal
// together (one card twice, a rank outside 0..12, a suit outside 0..3) are
// never ranked: each such evaluation logs one line and scores kImpossibleHand.
class HandRank {
public:
    using Translator = std::string (*)(const std::string& stringID);

    // Weaker than every hand class and every starting-hand score, so such a
    // hand never wins a share of a pot; still below 2147483647, "no hand yet".
    static constexpr int32_t kImpossibleHand = 2147483646;

    // Cheap: the lookup tables are built once per process and shared.
    HandRank();

    // Class of five cards; also makes them, in argument order, the hand string.
    int32_t GetRank(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                    const Card& c4) const;
    // The same for five cards the caller has already checked with Distinct
    // (RankHand checks a seat's cards once per street, not per combination);
    // for any other cards the result is meaningless.
    int32_t GetDistinctRank(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                            const Card& c4) const;
    // The same for five distinct card ids (rank + 13 * suit), the form the inner
    // loops use; unchecked like GetDistinctRank.
    int32_t GetRank(CardId c0, CardId c1, CardId c2, CardId c3, CardId c4) const;
    // Starting-hand score of two hole cards, either order; empties the hand string.
    int32_t GetRank(const Card& c0, const Card& c1) const;

    // Prime product of the ranks, negated when all five share a suit; 0 when a
    // rank is outside 0..12.
    static int32_t GetKey(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                          const Card& c4);
    // Class of a key, or 0 when no five cards have that key.
    int32_t GetClass(int32_t key) const;

    // True when every card is present, in range and different from the others.
    static bool Distinct(const Card* const* cards, int count);
    // Logs one line naming the cards, empties the hand string and returns
    // kImpossibleHand.
    static int32_t ReportImpossible(const Card* const* cards, int count);
    // Impossible hands reported since the process started.
    static int ImpossibleHands() { return impossibleHands_; }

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
    // The card's id as a bit, or 0 when its rank or suit is out of range.
    // Without branches: scoring runs in the bots' tight loops.
    static uint64_t IdBit(const Card& c) {
        const auto rank = static_cast<uint32_t>(c.rank), suit = static_cast<uint32_t>(c.suit);
        const uint64_t valid = static_cast<uint64_t>(rank < 13) & static_cast<uint64_t>(suit < 4);
        return valid << ((rank + 13 * suit) & 63);
    }
    // Distinct bits add up to their union, a repeated bit does not; a card out
    // of range has no bit and clears allValid.
    static bool DistinctBits(uint64_t any, uint64_t sum, uint64_t allValid) {
        return allValid != 0 && any == sum;
    }
    static bool OneSuit(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                        const Card& c4);
    static int32_t RankProduct(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                               const Card& c4);

    // The hand string is kept as ids and only formatted when read, so scoring
    // does no string work.
    static inline std::array<int8_t, 5> handIds_{};
    static inline bool hasHandString_ = false;
    static inline int impossibleHands_ = 0;

    const HandTables* tables_;  // prime-product keys, for GetClass
    const HandEval* ids_;       // card ids, for scoring
};

// Inline: the table controller and the bots call this in tight loops.
inline int32_t HandRank::GetRank(const Card& c0, const Card& c1, const Card& c2, const Card& c3,
                                 const Card& c4) const {
    const uint64_t b0 = IdBit(c0), b1 = IdBit(c1), b2 = IdBit(c2), b3 = IdBit(c3), b4 = IdBit(c4);
    if (!DistinctBits(b0 | b1 | b2 | b3 | b4, b0 + b1 + b2 + b3 + b4,
                      (b0 != 0) & (b1 != 0) & (b2 != 0) & (b3 != 0) & (b4 != 0))) {
        const Card* cards[5] = {&c0, &c1, &c2, &c3, &c4};
        return ReportImpossible(cards, 5);
    }
    return GetDistinctRank(c0, c1, c2, c3, c4);
}

inline int32_t HandRank::GetDistinctRank(const Card& c0, const Card& c1, const Card& c2,
                                         const Card& c3, const Card& c4) const {
    return GetRank(static_cast<CardId>(c0.id()), static_cast<CardId>(c1.id()),
                   static_cast<CardId>(c2.id()), static_cast<CardId>(c3.id()),
                   static_cast<CardId>(c4.id()));
}

inline bool HandRank::Distinct(const Card* const* cards, int count) {
    uint64_t any = 0, sum = 0, allValid = 1;
    for (int i = 0; i < count; ++i) {
        if (cards[i] == nullptr) return false;
        const uint64_t bit = IdBit(*cards[i]);
        any |= bit;
        sum += bit;
        allValid &= static_cast<uint64_t>(bit != 0);
    }
    return DistinctBits(any, sum, allValid);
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
    return kRankPrimes[c0.rank] * kRankPrimes[c1.rank] * kRankPrimes[c2.rank] *
           kRankPrimes[c3.rank] * kRankPrimes[c4.rank];
}
