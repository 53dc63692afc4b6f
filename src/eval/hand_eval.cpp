#include "eval/hand_eval.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "eval/hand_tables.h"

namespace {

constexpr int16_t kNoClass = kNumHandClasses + 1;  // weaker than any hand, for minimums

// Every way to hold `cards` cards as counts per rank (at most four each),
// handed to visit as thirteen counts.
template <class Visit>
void EachRankPattern(int cards, Visit visit) {
    std::array<int, 13> counts{};
    auto recurse = [&](auto& self, std::size_t rank, int left) -> void {
        if (rank == 13) {
            if (left == 0) visit(counts);
            return;
        }
        for (int c = 0; c <= std::min(4, left); ++c) {
            counts[rank] = c;
            self(self, rank + 1, left - c);
        }
        counts[rank] = 0;
    };
    recurse(recurse, 0, cards);
}

// Class of five ranks of mixed suits, from the prime-product table.
int16_t MixedClass(const HandTables& t, const int* ranks) {
    uint32_t product = 1;
    for (int i = 0; i < 5; ++i) product *= static_cast<uint32_t>(kRankPrimes[ranks[i]]);
    return t.slotClass[t.SlotOf(product)];
}

// Constants tried in turn until one spreads the keys into a perfect hash.
uint64_t Multiplier(uint64_t attempt) {
    uint64_t x = 0x9E3779B97F4A7C15ULL * (attempt + 1);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return (x ^ (x >> 31)) | 1;
}

}  // namespace

namespace {

HandEval Built(int cards) {
    HandEval e;
    [[maybe_unused]] const bool built = e.Build(cards);
    assert(built && "no perfect hash for the rank patterns");
    return e;
}

}  // namespace

const HandEval& HandEval::Five() {
    static const HandEval eval = Built(5);
    return eval;
}

const HandEval& HandEval::Seven() {
    static const HandEval eval = Built(7);
    return eval;
}

int32_t HandEval::FlushClass(uint64_t sum, const CardId* ids, int count) const {
    // Only one suit can hold five of at most seven cards.
    const int suit = std::countr_zero((sum & kFlushBits) >> kSuitShift) / 4;
    unsigned mask = 0;
    for (int i = 0; i < count; ++i) {
        if (ids[i] / 13 == suit) mask |= 1u << (ids[i] % 13);
    }
    return flush_[mask];
}

bool HandEval::Build(int cards) {
    assert((cards == 5 || cards == 7) && "hands of five or seven cards");
    const HandTables& five = HandTables::Shared();

    // The best flush of each set of five to seven ranks of one suit: with five
    // or more suited cards among seven, the two others cannot make a full
    // house or four of a kind, so the flush is the hand.
    flush_.fill(0);
    for (unsigned mask = 0; mask < (1u << 13); ++mask) {
        const int n = std::popcount(mask);
        if (n < 5 || n > cards) continue;
        int16_t best = kNoClass;
        for (unsigned sub = mask; sub != 0; sub = (sub - 1) & mask) {
            if (std::popcount(sub) == 5) best = std::min(best, five.flush[sub]);
        }
        flush_[mask] = best;
    }

    // The rank counts of every hand without five of one suit, and its class:
    // the best of the fives its ranks allow.
    std::vector<uint64_t> keys;
    std::vector<int16_t> classes;
    EachRankPattern(cards, [&](const std::array<int, 13>& counts) {
        uint64_t key = 0;
        int ranks[7] = {};
        int n = 0;
        for (std::size_t r = 0; r < 13; ++r) {
            key += static_cast<uint64_t>(counts[r]) << (3 * r);
            for (int c = 0; c < counts[r]; ++c) ranks[n++] = static_cast<int>(r);
        }
        int16_t best = kNoClass;
        if (cards == 5) {
            best = MixedClass(five, ranks);
        } else {
            for (int skip0 = 0; skip0 < 7; ++skip0) {
                for (int skip1 = skip0 + 1; skip1 < 7; ++skip1) {
                    int pick[5];
                    int k = 0;
                    for (int i = 0; i < 7; ++i) {
                        if (i != skip0 && i != skip1) pick[k++] = ranks[i];
                    }
                    best = std::min(best, MixedClass(five, pick));
                }
            }
        }
        keys.push_back(key);
        classes.push_back(best);
    });

    bucketBits_ = cards == 5 ? 11 : 14;
    slotBits_ = cards == 5 ? 13 : 16;
    slotMask_ = (uint32_t{1} << slotBits_) - 1;
    for (uint64_t attempt = 0; attempt < 64; ++attempt) {
        multiplier_ = Multiplier(attempt);
        if (Place(keys, classes)) return true;
    }
    return false;
}

bool HandEval::Place(const std::vector<uint64_t>& keys, const std::vector<int16_t>& classes) {
    const std::size_t buckets = std::size_t{1} << bucketBits_;
    const std::size_t slots = std::size_t{1} << slotBits_;
    displacement_.assign(buckets, 0);
    slotClass_.assign(slots, 0);

    // First slots per bucket, zero displacement; keys of one bucket must
    // already differ there, or no displacement can part them.
    std::vector<std::vector<std::pair<uint32_t, int16_t>>> members(buckets);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const uint64_t h = keys[i] * multiplier_;
        const auto bucket = static_cast<std::size_t>(h >> (64 - bucketBits_));
        const auto first = static_cast<uint32_t>(h >> (64 - bucketBits_ - slotBits_)) & slotMask_;
        for (const auto& m : members[bucket]) {
            if (m.first == first) return false;
        }
        members[bucket].push_back({first, classes[i]});
    }

    // Largest buckets first, while the slots are still mostly free.
    std::vector<std::size_t> order(buckets);
    for (std::size_t b = 0; b < buckets; ++b) order[b] = b;
    std::stable_sort(order.begin(), order.end(), [&members](std::size_t x, std::size_t y) {
        return members[x].size() > members[y].size();
    });

    std::vector<bool> used(slots, false);
    for (std::size_t b : order) {
        if (members[b].empty()) break;
        bool placed = false;
        for (uint32_t d = 0; d <= slotMask_ && !placed; ++d) {
            placed = std::all_of(members[b].begin(), members[b].end(),
                                 [&](const auto& m) { return !used[m.first ^ d]; });
            if (!placed) continue;
            displacement_[b] = static_cast<uint16_t>(d);
            for (const auto& m : members[b]) {
                used[m.first ^ d] = true;
                slotClass_[m.first ^ d] = m.second;
            }
        }
        if (!placed) return false;
    }
    return true;
}
