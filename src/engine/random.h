#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one process-wide random source. Seeded from the clock unless a seed is
// given (--seed N or ACEHIGH_SEED), so a run can be reproduced.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static void SeedFromClock();
    static std::uint64_t seed() { return seed_; }

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A real in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A real in [0, 1].
    static float value() { return Range(0.f, 1.f); }

private:
    static inline std::mt19937_64 engine_{0x5eed};
    static inline std::uint64_t seed_ = 0x5eed;
};

}  // namespace eng
