/*
 * Pays a pot out layer by layer, from the smallest contender bet to the largest. The sorted
 * distinct bets give the layer tops, and floor remembers how far the pot has already been paid.
 * Each seat's winnings add up in paid across the layers. With contenders at 100 and 300 and a
 * folded seat at 300, the layers are 300 and 400.
 */
#include "table/settlement.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

std::vector<int> DividePot(const std::vector<PotShare>& seats, int firstSeat) {
    const int n = static_cast<int>(seats.size());
    std::vector<int> paid(seats.size(), 0);
    std::vector<int> levels;
    for (const PotShare& s : seats) {
        if (s.contender) levels.push_back(s.totalBet);
    }
    if (levels.empty()) return paid;
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    std::vector<int> winners;
    int floor = 0;
    for (std::size_t j = 0; j < levels.size(); ++j) {
        const int top = levels[j];
        const bool last = j + 1 == levels.size();
        // Summed in 64 bits, but shares are narrowed to int, so each must fit one.
        std::int64_t layer = 0;
        for (const PotShare& s : seats) {
            const int reach = last ? s.totalBet : std::min(s.totalBet, top);
            layer += std::max(0, reach - floor);
        }
        floor = top;
        // Happens when the lowest level is 0, a contender who put nothing in.
        if (layer == 0) continue;

        winners.clear();
        int best = 0;
        for (int i = 0; i < n; ++i) {
            const PotShare& s = seats[static_cast<std::size_t>(i)];
            if (!s.contender || s.totalBet < top) continue;
            if (winners.empty() || s.rank < best) {
                winners.assign(1, i);
                best = s.rank;
            } else if (s.rank == best) {
                winners.push_back(i);
            }
        }
        assert(!winners.empty() && "a layer's top is some contender's totalBet");
        const auto k = static_cast<std::int64_t>(winners.size());
        for (int w : winners) paid[static_cast<std::size_t>(w)] += static_cast<int>(layer / k);
        // Odd chips in seat order from firstSeat; winners are in index order.
        int odd = static_cast<int>(layer % k);
        for (int step = 0; odd > 0 && step < n; ++step) {
            const int seat = ((firstSeat % n) + n + step) % n;
            if (std::find(winners.begin(), winners.end(), seat) != winners.end()) {
                ++paid[static_cast<std::size_t>(seat)];
                --odd;
            }
        }
    }
    return paid;
}
