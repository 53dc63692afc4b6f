#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A card as the evaluator's inner loops see it: rank + 13 * suit, 0..51.
using CardId = uint8_t;

namespace hand_eval_detail {

inline constexpr int kSuitShift = 40;

// What one card adds: one to its rank's 3-bit count and one to its suit's nibble.
constexpr std::array<uint64_t, 52> CardCodes() {
    std::array<uint64_t, 52> codes{};
    for (std::size_t id = 0; id < 52; ++id) {
        codes[id] =
            (uint64_t{1} << (3 * (id % 13))) + (uint64_t{1} << (kSuitShift + 4 * (id / 13)));
    }
    return codes;
}
inline constexpr std::array<uint64_t, 52> kCardCode = CardCodes();

}  // namespace hand_eval_detail

// Hand classes of five and of seven card ids by one scheme: every card adds a
// 64-bit code, and the sum holds how many cards of each rank (three bits a
// rank, so no two rank patterns share a sum) and of each suit (a nibble a
// suit, started at 3 so that the nibble's top bit says "five or more").
// Without five of one suit the rank counts alone decide the class, looked up
// through a perfect hash; with five or more the suit's ranks index a table of
// the best flush. The classes are those of the five-card table (1 strongest,
// 7462 weakest); seven cards get the best class among their 21 fives.
// Exact for distinct cards of one deck; other ids are a caller error.
class HandEval {
public:
    // Built from the five-card class table on first use, then shared; the
    // seven-card tables are built on the first seven-card evaluation.
    static const HandEval& Five();
    static const HandEval& Seven();

    int32_t Rank5(CardId a, CardId b, CardId c, CardId d, CardId e) const;
    int32_t Rank7(CardId a, CardId b, CardId c, CardId d, CardId e, CardId f, CardId g) const;
    int32_t Rank7(const CardId* ids) const {
        return Rank7(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6]);
    }

    // Fills the tables for hands of `cards` cards (5 or 7); false if no
    // perfect hash fits, which the tests rule out for both sizes.
    bool Build(int cards);

private:
    static constexpr int kRankBits = 39;  // thirteen 3-bit counts
    static constexpr int kSuitShift = hand_eval_detail::kSuitShift;
    static constexpr uint64_t kRankMask = (uint64_t{1} << kRankBits) - 1;
    static constexpr uint64_t kSuitBias = uint64_t{0x3333} << kSuitShift;
    static constexpr uint64_t kFlushBits = uint64_t{0x8888} << kSuitShift;

    // The slot of a rank-count key: a multiply gives the bucket (top bits)
    // and a first slot (the bits below), which the bucket's displacement moves
    // so that no two keys share a slot.
    uint32_t Slot(uint64_t key) const {
        const uint64_t h = key * multiplier_;
        const auto bucket = static_cast<uint32_t>(h >> (64 - bucketBits_));
        const auto first = static_cast<uint32_t>(h >> (64 - bucketBits_ - slotBits_));
        return (first ^ displacement_[bucket]) & slotMask_;
    }
    int32_t FlushClass(uint64_t sum, const CardId* ids, int count) const;
    bool Place(const std::vector<uint64_t>& keys, const std::vector<int16_t>& classes);

    // Best flush class of every 13-bit rank mask with five or more ranks.
    std::array<int16_t, 1 << 13> flush_{};
    std::vector<uint16_t> displacement_;
    std::vector<int16_t> slotClass_;
    uint64_t multiplier_ = 0;
    int bucketBits_ = 0;
    int slotBits_ = 0;
    uint32_t slotMask_ = 0;
};

inline int32_t HandEval::Rank5(CardId a, CardId b, CardId c, CardId d, CardId e) const {
    const uint64_t sum = kSuitBias + hand_eval_detail::kCardCode[a] +
                         hand_eval_detail::kCardCode[b] + hand_eval_detail::kCardCode[c] +
                         hand_eval_detail::kCardCode[d] + hand_eval_detail::kCardCode[e];
    if ((sum & kFlushBits) != 0) [[unlikely]] {
        const CardId ids[5] = {a, b, c, d, e};
        return FlushClass(sum, ids, 5);
    }
    return slotClass_[Slot(sum & kRankMask)];
}

inline int32_t HandEval::Rank7(CardId a, CardId b, CardId c, CardId d, CardId e, CardId f,
                               CardId g) const {
    const uint64_t sum = kSuitBias + hand_eval_detail::kCardCode[a] +
                         hand_eval_detail::kCardCode[b] + hand_eval_detail::kCardCode[c] +
                         hand_eval_detail::kCardCode[d] + hand_eval_detail::kCardCode[e] +
                         hand_eval_detail::kCardCode[f] + hand_eval_detail::kCardCode[g];
    if ((sum & kFlushBits) != 0) [[unlikely]] {
        const CardId ids[7] = {a, b, c, d, e, f, g};
        return FlushClass(sum, ids, 7);
    }
    return slotClass_[Slot(sum & kRankMask)];
}
