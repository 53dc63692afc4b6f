#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Exact chances of the hands at a table: every board the remaining cards can
// still make is dealt once, and each hand counts the boards it wins outright
// and the boards on which it shares the best hand. Cards are ids 0..51
// (rank + 13 * suit).
namespace equity {

// The class of the best five of seven distinct cards (lower is stronger, as
// HandRank's classes). The one place the enumeration scores a hand, so a
// faster seven-card evaluator can take its place.
int32_t SevenCardClass(const std::array<int, 7>& ids);
// SevenCardClass works from tables filled on first use (some 25 ms); this
// fills up to `slice` more parts of them (of 15625), true once they are whole.
bool PrepareSevenCardClass(int slice);

struct Counts {
    std::vector<long long> wins;    // per hand: boards it wins alone
    std::vector<long long> splits;  // per hand: boards it ties for the best
    long long boards = 0;           // boards dealt so far
    long long total = 0;            // boards there are to deal
};

// An enumeration that can be run a slice at a time (a few thousand boards a
// frame), so a screen never stalls while it counts.
class Job {
public:
    // holes: each hand's two cards; board: the 0 to 5 cards already out; dead:
    // other cards known to be out of the deck (folded hands). All distinct.
    Job(std::vector<std::array<int, 2>> holes, std::vector<int> board,
        const std::vector<int>& dead = {});

    // Deals up to maxBoards more boards; true once every board is counted.
    bool Step(long long maxBoards);
    bool done() const { return done_; }
    const Counts& counts() const { return counts_; }
    // Share of the boards dealt, 0..1.
    float progress() const;

private:
    void Score();

    std::vector<std::array<int, 2>> holes_;
    std::vector<int> known_;  // the board so far
    std::vector<int> rest_;   // cards still in the deck
    std::vector<int> pick_;   // indices into rest_ of the cards being dealt
    std::vector<int32_t> best_;
    Counts counts_;
    bool done_ = false;
};

// The whole count at once.
Counts Count(const std::vector<std::array<int, 2>>& holes, const std::vector<int>& board,
             const std::vector<int>& dead = {});

}  // namespace equity
