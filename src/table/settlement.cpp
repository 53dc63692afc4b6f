/*
 * Cuts the chips of a hand into a main pot and side pots and, when asked, works out who is paid
 * what. DividePot is SplitPots with the division switched on, keeping only the payout. SplitPots
 * works in a fixed order: it sets unmatched chips aside, cuts layers between the contenders' bet
 * levels, then splits each pot among its best hands.
 */
#include "table/settlement.h"

#include <algorithm>
#include <cstdint>

std::vector<int> DividePot(const std::vector<PotShare>& seats, int firstSeat) {
    return SplitPots(seats, firstSeat, true).paid;
}

PotSplit SplitPots(const std::vector<PotShare>& seats, int firstSeat, bool divide) {
    const int n = static_cast<int>(seats.size());
    PotSplit out;
    out.returned.assign(seats.size(), 0);
    out.paid.assign(seats.size(), 0);
    std::vector<int> levels;
    for (const PotShare& s : seats) {
        if (s.contender) levels.push_back(s.totalBet);
    }
    // With no contender there are no pots, and both per-seat lists stay at zero.
    if (levels.empty()) return out;
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    // A bet nobody else reached is the bettor's own: it goes back unplayed.
    for (int i = 0; i < n; ++i) {
        const PotShare& s = seats[static_cast<std::size_t>(i)];
        if (!s.contender) continue;
        int others = 0;
        for (int j = 0; j < n; ++j) {
            if (j != i) others = std::max(others, seats[static_cast<std::size_t>(j)].totalBet);
        }
        // Only one seat can stand above all the others, so at most one entry is nonzero: bets of
        // 200, 120 and 80 return 80 to the first.
        out.returned[static_cast<std::size_t>(i)] = std::max(0, s.totalBet - others);
    }

    int floor = 0;
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const int top = levels[l];
        const bool last = l + 1 == levels.size();
        Pot pot;
        std::int64_t layer = 0;
        for (int i = 0; i < n; ++i) {
            const PotShare& s = seats[static_cast<std::size_t>(i)];
            // The last layer has no ceiling, so a folded seat's chips above every contender still
            // land in a pot. With contenders at 50, 120 and 200 and a folded 80, the layers hold
            // 200, 170 and 80; the last is all returned chips and drops out below.
            const int reach = last ? s.totalBet : std::min(s.totalBet, top);
            layer += std::max(0, reach - floor);
            if (s.contender && s.totalBet >= top) pot.eligible.push_back(i);
        }
        floor = top;
        // The unmatched chips lie in the top layer of the one seat that bet them.
        for (int i : pot.eligible) {
            if (last) layer -= out.returned[static_cast<std::size_t>(i)];
        }
        if (layer <= 0) continue;
        pot.amount = static_cast<int>(layer);
        out.pots.push_back(std::move(pot));
    }
    if (!divide) return out;

    for (Pot& pot : out.pots) {
        int best = 0;
        for (int i : pot.eligible) {
            const int rank = seats[static_cast<std::size_t>(i)].rank;
            // The empty check comes first because best holds no real rank until a winner is set.
            if (pot.winners.empty() || rank < best) {
                pot.winners.assign(1, i);
                best = rank;
            } else if (rank == best) {
                pot.winners.push_back(i);
            }
        }
        // Never zero: a pot has at least the contender whose bet set its level.
        const auto k = static_cast<int>(pot.winners.size());
        pot.shares.assign(pot.winners.size(), pot.amount / k);
        int odd = pot.amount % k;
        for (int step = 0; odd > 0 && step < n; ++step) {
            // Adding n keeps the index valid for a negative firstSeat: -1 at six seats starts at
            // seat 5. One lap is enough, as there are fewer odd chips than winners.
            const int seat = ((firstSeat % n) + n + step) % n;
            auto at = std::find(pot.winners.begin(), pot.winners.end(), seat);
            if (at == pot.winners.end()) continue;
            ++pot.shares[static_cast<std::size_t>(at - pot.winners.begin())];
            --odd;
        }
        for (std::size_t w = 0; w < pot.winners.size(); ++w)
            out.paid[static_cast<std::size_t>(pot.winners[w])] += pot.shares[w];
    }
    for (int i = 0; i < n; ++i)
        out.paid[static_cast<std::size_t>(i)] += out.returned[static_cast<std::size_t>(i)];
    return out;
}
