/*
 * Lists the five-card hand classes from strongest to weakest and packs them into tables for
 * constant-time lookup. BuildHandClassList numbers the classes by the order it adds them, with
 * negative keys for suited hands. HandTables::Build then files suited keys by rank mask and hashes
 * the others, moving each bucket by a displacement until its keys find free slots. Shared does
 * this once, on first use, for the whole process.
 */
#include "eval/hand_tables.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <iterator>

namespace {

constexpr int kAce = 12;

int32_t Product(std::initializer_list<int> ranks) {
    int32_t p = 1;
    for (int r : ranks) p *= kRankPrimes[r];
    return p;
}

// Different masks give different products, because a number factors into primes in only one way.
int32_t ProductOfMask(int mask) {
    int32_t p = 1;
    for (int r = 0; r < 13; ++r) {
        if (mask & (1 << r)) p *= kRankPrimes[r];
    }
    return p;
}

// The ten straights, ace-high first; the last one is ace-two-three-four-five.
std::array<int, 10> StraightMasks() {
    std::array<int, 10> masks{};
    // Tops 12 down to 4 fill entries 0 to 8; ace-two-three-four-five is not five adjacent bits, so
    // it is set apart below.
    for (int top = kAce; top >= 4; --top)
        masks[static_cast<std::size_t>(kAce - top)] = 0x1F << (top - 4);
    masks[9] = (1 << kAce) | 0xF;
    return masks;
}

// Every set of five different ranks that is not a straight, compared from the
// highest card down, strongest first.
std::vector<int> NonStraightMasks(const std::array<int, 10>& straights) {
    std::vector<int> masks;
    masks.reserve(1277);
    // Each lower bound leaves room for the cards beneath it. Of the 1287 sets of five ranks the
    // ten straights drop out, leaving 1277, the last being seven-five-four-three-two.
    for (int a = 12; a >= 4; --a)
        for (int b = a - 1; b >= 3; --b)
            for (int c = b - 1; c >= 2; --c)
                for (int d = c - 1; d >= 1; --d)
                    for (int e = d - 1; e >= 0; --e) {
                        const int mask = (1 << a) | (1 << b) | (1 << c) | (1 << d) | (1 << e);
                        if (std::find(straights.begin(), straights.end(), mask) == straights.end())
                            masks.push_back(mask);
                    }
    return masks;
}

}  // namespace

// The order of the loops is the ranking itself: moving one renumbers the classes and breaks the
// category limits in HandRank::GetRankStringID.
std::vector<HandClassEntry> BuildHandClassList() {
    std::vector<HandClassEntry> list;
    list.reserve(kNumHandClasses);
    auto add = [&list](int32_t key) {
        list.push_back({key, static_cast<int32_t>(list.size()) + 1});
    };
    const std::array<int, 10> straights = StraightMasks();
    const std::vector<int> plain = NonStraightMasks(straights);

    // Straight flushes take classes 1 to 10, then four of a kind 11 to 166 and full houses 167 to
    // 322.
    for (int mask : straights) add(-ProductOfMask(mask));
    for (int q = 12; q >= 0; --q)
        for (int k = 12; k >= 0; --k)
            if (k != q) add(Product({q, q, q, q, k}));
    for (int t = 12; t >= 0; --t)
        for (int p = 12; p >= 0; --p)
            if (p != t) add(Product({t, t, t, p, p}));
    // The same masks serve twice: negated here as flushes, 323 to 1599, and positive at the end as
    // high-card hands, 6186 to 7462.
    for (int mask : plain) add(-ProductOfMask(mask));
    for (int mask : straights) add(ProductOfMask(mask));
    // Keeping b below a lists each pair of side cards once: 13 * 66 = 858 classes, 1610 to 2467.
    for (int t = 12; t >= 0; --t)
        for (int a = 12; a >= 0; --a)
            for (int b = a - 1; b >= 0; --b)
                if (a != t && b != t) add(Product({t, t, t, a, b}));
    for (int hi = 12; hi >= 0; --hi)
        for (int lo = hi - 1; lo >= 0; --lo)
            for (int k = 12; k >= 0; --k)
                if (k != hi && k != lo) add(Product({hi, hi, lo, lo, k}));
    for (int p = 12; p >= 0; --p)
        for (int a = 12; a >= 0; --a)
            for (int b = a - 1; b >= 0; --b)
                for (int c = b - 1; c >= 0; --c)
                    if (a != p && b != p && c != p) add(Product({p, p, a, b, c}));
    for (int mask : plain) add(ProductOfMask(mask));

    assert(list.size() == kNumHandClasses);
    return list;
}

// Each prime is divided out at most once, so a repeated rank leaves a remainder above 1 and the
// result is -1, as it is for product 0.
int RankMaskOfProduct(int64_t product) {
    int mask = 0;
    for (int r = 0; r < 13 && product > 1; ++r) {
        if (product % kRankPrimes[r] == 0) {
            product /= kRankPrimes[r];
            mask |= 1 << r;
        }
    }
    return product == 1 ? mask : -1;
}

bool HandTables::Build() {
    std::fill(std::begin(flush), std::end(flush), int16_t{0});
    std::fill(std::begin(displacement), std::end(displacement), uint16_t{0});
    std::fill(std::begin(slotClass), std::end(slotClass), int16_t{0});
    std::fill(std::begin(slotKey), std::end(slotKey), 0);

    constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;
    const std::vector<HandClassEntry> list = BuildHandClassList();

    // Suited keys go to the direct table; the rest are grouped by bucket.
    std::vector<HandClassEntry> hashed;
    hashed.reserve(list.size());
    // Counts are stored one place ahead, so that the running sum turns them into bucket starts:
    // sizes 2, 0, 3 become 0, 2, 2, 5, and bucket b spans start[b] up to start[b + 1].
    std::array<std::size_t, kBuckets + 1> start{};
    for (const HandClassEntry& e : list) {
        if (e.key < 0) {
            flush[RankMaskOfProduct(-int64_t{e.key})] = static_cast<int16_t>(e.handClass);
        } else {
            hashed.push_back(e);
            ++start[Bucket(static_cast<uint32_t>(e.key)) + 1];
        }
    }
    for (std::size_t b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
    std::vector<HandClassEntry> byBucket(hashed.size());
    {
        std::array<std::size_t, kBuckets> fill{};
        for (const HandClassEntry& e : hashed) {
            const std::size_t b = Bucket(static_cast<uint32_t>(e.key));
            byBucket[start[b] + fill[b]++] = e;
        }
    }

    // Largest buckets first, while the slot table is still nearly empty.
    std::array<std::size_t, kBuckets> order{};
    for (std::size_t b = 0; b < kBuckets; ++b) order[b] = b;
    std::stable_sort(order.begin(), order.end(), [&start](std::size_t x, std::size_t y) {
        return start[x + 1] - start[x] > start[y + 1] - start[y];
    });

    std::vector<bool> used(std::size(slotClass), false);
    std::array<std::size_t, 32> slots{};
    for (std::size_t b : order) {
        const std::size_t first = start[b];
        const std::size_t count = start[b + 1] - first;
        // The order is by falling size, so the buckets from here on are empty too and keep
        // displacement 0.
        if (count == 0) break;
        if (count > slots.size()) return false;
        bool placed = false;
        // The search stops at 0xFFFF because displacements are stored in 16 bits.
        for (uint32_t d = 0; d <= 0xFFFF && !placed; ++d) {
            placed = true;
            for (std::size_t i = 0; i < count && placed; ++i) {
                // Slot() is below 1 << kSlotBits: never negative.
                const auto s = static_cast<std::size_t>(
                    Slot(static_cast<uint32_t>(byBucket[first + i].key), d));
                // A slot must be free of earlier buckets and also differ from those this bucket's
                // previous keys took under the same d.
                placed =
                    !used[s] && std::find(slots.begin(), slots.begin() + i, s) == slots.begin() + i;
                slots[i] = s;
            }
            if (!placed) continue;
            // Nothing is written until the whole bucket fits, so a failed d leaves no marks in the
            // tables.
            displacement[b] = static_cast<uint16_t>(d);
            for (std::size_t i = 0; i < count; ++i) {
                used[slots[i]] = true;
                slotClass[slots[i]] = static_cast<int16_t>(byBucket[first + i].handClass);
                // The key is kept beside the class so that HandRank::GetClass can turn down keys
                // no hand has.
                slotKey[slots[i]] = byBucket[first + i].key;
            }
        }
        if (!placed) return false;
    }
    return true;
}

const HandTables& HandTables::Shared() {
    static HandTables tables;
    // Being static as well, this runs Build a single time, after tables exists and before the
    // first caller gets the reference.
    [[maybe_unused]] static const bool built = tables.Build();
    assert(built && "no perfect hash for the class table");
    return tables;
}
