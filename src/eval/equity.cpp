#include "eval/equity.h"

#include <algorithm>
#include <climits>

#include "eval/hand_rank.h"

namespace equity {
namespace {

long long Choose(int n, int k) {
    if (k < 0 || k > n) return 0;
    long long r = 1;
    for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
    return r;
}

}  // namespace

namespace {

// Seven cards scored by lookup, from tables built once out of the five-card
// classes: without a flush the best hand depends only on the ranks, so each
// multiset of seven ranks has its class; with five or more of a suit the
// best hand is the best flush of that suit (seven cards with five of a suit
// can make no four of a kind and no full house). A rank multiset is indexed
// perfectly by its counts of ranks 0..6 and 7..12 written in base 5.
class SevenCardTables {
public:
    static SevenCardTables& Shared() {
        static SevenCardTables tables;
        return tables;
    }

    bool ready() const { return nextHigh_ >= kHighCodes; }
    // Fills the rank table for up to `codes` more high codes; true once whole.
    // The table takes some 25 ms to fill, so a screen fills it over frames.
    bool Build(int codes) {
        const HandRank eval;
        for (int end = std::min(kHighCodes, nextHigh_ + codes); nextHigh_ < end; ++nextHigh_) {
            const int high = nextHigh_;
            int counts[13];
            const int h = Digits(high, kHighRanks, counts + kLowRanks);
            if (h > 7) continue;
            for (int low : lowOfCount_[static_cast<std::size_t>(7 - h)]) {
                Digits(low, kLowRanks, counts);
                ranks_[static_cast<std::size_t>(base_[static_cast<std::size_t>(high)] +
                                                lowIndex_[static_cast<std::size_t>(low)])] =
                    BestOfRanks(eval, counts);
            }
        }
        if (ready()) lowOfCount_.clear();
        return ready();
    }

    int32_t Class(const std::array<int, 7>& ids) {
        if (!ready()) Build(kHighCodes);
        uint32_t low = 0, high = 0;
        int suits[4] = {};
        uint32_t masks[4] = {};
        for (int id : ids) {
            low += lowCode_[static_cast<std::size_t>(id)];
            high += highCode_[static_cast<std::size_t>(id)];
            ++suits[id / 13];
            masks[id / 13] |= 1u << (id % 13);
        }
        for (int s = 0; s < 4; ++s) {
            if (suits[s] >= 5) return flush_[masks[s]];
        }
        return ranks_[static_cast<std::size_t>(base_[high] + lowIndex_[low])];
    }

private:
    static constexpr int kLowRanks = 7, kHighRanks = 6;
    static constexpr int kLowCodes = 78125, kHighCodes = 15625;  // 5^7, 5^6

    // The sum of the base-5 digits of code (n of them), written to out.
    static int Digits(int code, int n, int* out) {
        int sum = 0;
        for (int i = 0; i < n; ++i, code /= 5) sum += out[i] = code % 5;
        return sum;
    }

    // Everything but the rank table's classes, which Build fills.
    SevenCardTables() {
        const HandRank eval;
        int pow5[13];
        for (int r = 0; r < 13; ++r) pow5[r] = r == 0 || r == kLowRanks ? 1 : pow5[r - 1] * 5;
        for (int id = 0; id < 52; ++id) {
            const int r = id % 13;
            lowCode_[static_cast<std::size_t>(id)] =
                r < kLowRanks ? static_cast<uint32_t>(pow5[r]) : 0;
            highCode_[static_cast<std::size_t>(id)] =
                r >= kLowRanks ? static_cast<uint32_t>(pow5[r]) : 0;
        }
        // Index of each low code among the low codes of the same card count.
        lowOfCount_.resize(8);
        lowIndex_.assign(kLowCodes, 0);
        for (int code = 0; code < kLowCodes; ++code) {
            int d[kLowRanks];
            const int n = Digits(code, kLowRanks, d);
            if (n > 7) continue;
            auto& same = lowOfCount_[static_cast<std::size_t>(n)];
            lowIndex_[static_cast<std::size_t>(code)] = static_cast<int32_t>(same.size());
            same.push_back(code);
        }
        base_.assign(kHighCodes, 0);
        int total = 0;
        for (int code = 0; code < kHighCodes; ++code) {
            int d[kHighRanks];
            const int n = Digits(code, kHighRanks, d);
            if (n > 7) continue;
            base_[static_cast<std::size_t>(code)] = total;
            total += static_cast<int>(lowOfCount_[static_cast<std::size_t>(7 - n)].size());
        }
        ranks_.assign(static_cast<std::size_t>(total), 0);
        // The best flush of every set of five or more ranks of one suit.
        flush_.assign(8192, 0);
        for (uint32_t mask = 0; mask < 8192; ++mask) {
            const int bits = __builtin_popcount(mask);
            if (bits < 5) continue;
            if (bits == 5) {
                int32_t product = 1;
                for (int r = 0; r < 13; ++r) {
                    if ((mask >> r) & 1) product *= kRankPrimes[r];
                }
                flush_[mask] = eval.GetClass(-product);
                continue;
            }
            int32_t best = INT32_MAX;
            for (int r = 0; r < 13; ++r) {
                if ((mask >> r) & 1) best = std::min(best, flush_[mask & ~(1u << r)]);
            }
            flush_[mask] = best;
        }
    }

    // The best class of five of the ranks counted (no flush).
    static int32_t BestOfRanks(const HandRank& eval, const int* counts) {
        int32_t best = INT32_MAX;
        // Every way to take five cards' ranks out of the counts.
        auto walk = [&](auto&& self, int rank, int left, int32_t product) -> void {
            if (left == 0) {
                best = std::min(best, eval.GetClass(product));
                return;
            }
            if (rank == 13) return;
            for (int k = std::min(left, counts[rank]); k >= 0; --k) {
                int32_t p = product;
                for (int i = 0; i < k; ++i) p *= kRankPrimes[rank];
                self(self, rank + 1, left - k, p);
            }
        };
        walk(walk, 0, 5, 1);
        return best;
    }

    std::array<uint32_t, 52> lowCode_{}, highCode_{};
    std::vector<int32_t> lowIndex_, base_, ranks_, flush_;
    std::vector<std::vector<int>> lowOfCount_;  // the low codes of each card count, while building
    int nextHigh_ = 0;
};

}  // namespace

int32_t SevenCardClass(const std::array<int, 7>& ids) {
    return SevenCardTables::Shared().Class(ids);
}

bool PrepareSevenCardClass(int slice) {
    return SevenCardTables::Shared().Build(slice);
}

Job::Job(std::vector<std::array<int, 2>> holes, std::vector<int> board,
         const std::vector<int>& dead)
    : holes_(std::move(holes)), known_(std::move(board)) {
    uint64_t out = 0;
    for (const auto& h : holes_) out |= (uint64_t{1} << h[0]) | (uint64_t{1} << h[1]);
    for (int c : known_) out |= uint64_t{1} << c;
    for (int c : dead) out |= uint64_t{1} << c;
    for (int id = 0; id < 52; ++id) {
        if (((out >> id) & 1) == 0) rest_.push_back(id);
    }
    const int missing = 5 - static_cast<int>(known_.size());
    for (int i = 0; i < missing; ++i) pick_.push_back(i);
    counts_.wins.assign(holes_.size(), 0);
    counts_.splits.assign(holes_.size(), 0);
    counts_.total = Choose(static_cast<int>(rest_.size()), missing);
    best_.resize(holes_.size());
    done_ = holes_.empty() || counts_.total == 0;
}

void Job::Score() {
    std::array<int, 7> seven{};
    std::size_t k = 2;
    for (int c : known_) seven[k++] = c;
    for (int i : pick_) seven[k++] = rest_[static_cast<std::size_t>(i)];
    int32_t top = INT32_MAX;
    int atTop = 0;
    for (std::size_t h = 0; h < holes_.size(); ++h) {
        seven[0] = holes_[h][0];
        seven[1] = holes_[h][1];
        best_[h] = SevenCardClass(seven);
        if (best_[h] < top) {
            top = best_[h];
            atTop = 1;
        } else if (best_[h] == top) {
            ++atTop;
        }
    }
    for (std::size_t h = 0; h < holes_.size(); ++h) {
        if (best_[h] != top) continue;
        if (atTop == 1)
            ++counts_.wins[h];
        else
            ++counts_.splits[h];
    }
    ++counts_.boards;
}

bool Job::Step(long long maxBoards) {
    // The lookup tables are filled first, a part per slice.
    if (!PrepareSevenCardClass(static_cast<int>(std::clamp<long long>(maxBoards / 8, 1, 1 << 20))))
        return false;
    const int n = static_cast<int>(rest_.size());
    const int k = static_cast<int>(pick_.size());
    for (long long dealt = 0; !done_ && dealt < maxBoards; ++dealt) {
        Score();
        // The next combination of k of the n remaining cards, in order.
        int i = k - 1;
        while (i >= 0 && pick_[static_cast<std::size_t>(i)] == n - k + i) --i;
        if (i < 0) {
            done_ = true;
            break;
        }
        ++pick_[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < k; ++j)
            pick_[static_cast<std::size_t>(j)] = pick_[static_cast<std::size_t>(j - 1)] + 1;
    }
    return done_;
}

float Job::progress() const {
    if (done_ || counts_.total == 0) return 1.f;
    return static_cast<float>(static_cast<double>(counts_.boards) /
                              static_cast<double>(counts_.total));
}

Counts Count(const std::vector<std::array<int, 2>>& holes, const std::vector<int>& board,
             const std::vector<int>& dead) {
    Job job(holes, board, dead);
    job.Step(LLONG_MAX);
    return job.counts();
}

}  // namespace equity
