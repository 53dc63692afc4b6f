/*
 * Checks the exact equity counts against a slower count that shares none of the counting code.
 * BruteClass ranks seven cards by trying their five-card hands, and BruteCount deals each possible
 * board and scores it with BruteClass. The tests first compare the seven-card classes, then whole
 * counts for two to four players, then a count run in slices. The sliced run is compared with
 * equity::Count, since BruteCount has no way to leave out folded cards.
 */
#include "eval/equity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "eval/hand_rank.h"

namespace {

// Card ids from text: "As" "Td" "2c"; suits c d h s are 0..3.
int Id(const std::string& c) {
    // The position in this string is the rank, so "2c" is 0, "Td" is 8 + 13 = 21 and "As" is 12 +
    // 39 = 51. Both characters must be in the strings, or find returns npos and the id is
    // meaningless.
    const std::string ranks = "23456789TJQKA";
    const std::string suits = "cdhs";
    return static_cast<int>(ranks.find(c[0]) + 13 * suits.find(c[1]));
}

std::vector<int> Ids(const std::vector<std::string>& cards) {
    std::vector<int> out;
    for (const std::string& c : cards) out.push_back(Id(c));
    return out;
}

// The best of the 21 five-card hands, straight from the five-card classes.
int32_t BruteClass(const std::array<int, 7>& ids) {
    // Built once and shared by all calls, because a single count before the flop calls this
    // function millions of times.
    static const HandRank rank;
    static const std::vector<Card> cards = [] {
        std::vector<Card> c;
        for (int id = 0; id < 52; ++id) c.push_back(Card::FromId(id));
        return c;
    }();
    int32_t best = INT32_MAX;
    // a and b are the two cards left out. Keeping a < b visits each pair once, 7 * 6 / 2 = 21 in
    // all. A lower class is a stronger hand, hence the minimum.
    for (int a = 0; a < 7; ++a) {
        for (int b = a + 1; b < 7; ++b) {
            const Card* five[5];
            int k = 0;
            for (int i = 0; i < 7; ++i) {
                if (i != a && i != b)
                    five[k++] = &cards[static_cast<std::size_t>(ids[static_cast<std::size_t>(i)])];
            }
            best = std::min(best,
                            rank.GetDistinctRank(*five[0], *five[1], *five[2], *five[3], *five[4]));
        }
    }
    return best;
}

// Every remaining board dealt by nested loops, scored by BruteClass.
equity::Counts BruteCount(const std::vector<std::array<int, 2>>& holes,
                          const std::vector<int>& board) {
    std::vector<int> deck;
    for (int id = 0; id < 52; ++id) {
        bool out = std::find(board.begin(), board.end(), id) != board.end();
        for (const auto& h : holes) out |= h[0] == id || h[1] == id;
        if (!out) deck.push_back(id);
    }
    equity::Counts c;
    c.wins.assign(holes.size(), 0);
    c.splits.assign(holes.size(), 0);
    // Zero on the river, where deal scores the given board once without touching the deck.
    const int missing = 5 - static_cast<int>(board.size());
    std::vector<int> full(board);
    full.reserve(5);
    auto score = [&] {
        // Room for nine players; a longer list of holes would write past the end.
        int32_t best[9];
        const std::size_t n = holes.size();
        for (std::size_t i = 0; i < n; ++i) {
            best[i] =
                BruteClass({holes[i][0], holes[i][1], full[0], full[1], full[2], full[3], full[4]});
        }
        const int32_t top = *std::min_element(best, best + n);
        const auto atTop = std::count(best, best + n, top);
        for (std::size_t i = 0; i < holes.size(); ++i) {
            // A lone best hand is a win. When several players tie, each of them gets one split and
            // nobody gets a win.
            if (best[i] == top) ++(atTop == 1 ? c.wins[i] : c.splits[i]);
        }
        ++c.boards;
    };
    // The lambda takes itself as an argument because a lambda held in auto can't name itself.
    // Starting the next card at i + 1 deals each board in one order only, so two missing cards
    // from a deck of 44 give 946 boards, not 1892.
    auto deal = [&](auto&& self, std::size_t from, int left) -> void {
        if (left == 0) return score();
        for (std::size_t i = from; i < deck.size(); ++i) {
            full.push_back(deck[i]);
            self(self, i + 1, left - 1);
            full.pop_back();
        }
    };
    deal(deal, 0, missing);
    c.total = c.boards;
    return c;
}

TEST(EquityTest, SevenCardClassIsTheBestOfTheTwentyOneFiveCardHands) {
    // The fixed seed gives the same sequence of random numbers on every run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
    for (int n = 0; n < 60000; ++n) {
        // Half the hands from one or two suits, so flushes and straight flushes come often.
        std::shuffle(deck.begin(), n % 2 == 0 ? deck.end() : deck.begin() + 26, random);
        std::array<int, 7> seven{};
        std::copy(deck.begin(), deck.begin() + 7, seven.begin());
        ASSERT_EQ(equity::SevenCardClass(seven), BruteClass(seven))
            << seven[0] << " " << seven[1] << " " << seven[2];
    }
}

struct Case {
    const char* name;
    std::vector<std::vector<std::string>> holes;
    std::vector<std::string> board;
};

TEST(EquityTest, CountsMatchABruteForceCountOnKnownHands) {
    // Together these leave five, one, zero, two and one board cards to deal. With three players on
    // the flop, 43 cards remain, which makes 43 * 42 / 2 = 903 boards.
    const Case cases[] = {
        {"aces against kings before the flop", {{"As", "Ah"}, {"Kd", "Kc"}}, {}},
        {"a made flush against a set on the turn",
         {{"Ah", "9h"}, {"7c", "7d"}},
         {"7h", "2h", "Kh", "Js"}},
        {"a chop on the river: the board plays",
         {{"2c", "3d"}, {"4h", "5s"}},
         {"Ts", "Js", "Qd", "Kc", "Ah"}},
        {"three all-in on the flop",
         {{"Qs", "Qh"}, {"Ac", "Kc"}, {"8d", "9d"}},
         {"Td", "7c", "2d"}},
        {"four on the turn",
         {{"As", "2s"}, {"Kh", "Kd"}, {"Jc", "Tc"}, {"5h", "5d"}},
         {"Qs", "9c", "3s", "Kc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::array<int, 2>> holes;
        for (const auto& h : c.holes) holes.push_back({Id(h[0]), Id(h[1])});
        const std::vector<int> board = Ids(c.board);
        const equity::Counts got = equity::Count(holes, board);
        const equity::Counts want = BruteCount(holes, board);
        // Holds for the first case only: 48 unseen cards taken five at a time give 1712304 boards.
        if (board.empty()) {
            // The numbers every player knows.
            EXPECT_EQ(got.total, 1712304);
            EXPECT_NEAR(static_cast<double>(got.wins[0]) / static_cast<double>(got.total), 0.82,
                        0.01);
        }
        EXPECT_EQ(got.boards, want.boards);
        EXPECT_EQ(got.total, want.boards);
        EXPECT_EQ(got.wins, want.wins);
        EXPECT_EQ(got.splits, want.splits);
    }
    // Fixed numbers here, so an error shared by both counting methods would still show. The one
    // board is an ace-high straight that neither hand improves.
    const equity::Counts chop = equity::Count({{Id("2c"), Id("3d")}, {Id("4h"), Id("5s")}},
                                              Ids({"Ts", "Js", "Qd", "Kc", "Ah"}));
    EXPECT_EQ(chop.total, 1);
    EXPECT_EQ(chop.splits, (std::vector<long long>{1, 1}));
}

TEST(EquityTest, ACountInSlicesEndsWithTheSameNumbersAsOneCount) {
    const std::vector<std::array<int, 2>> holes = {{Id("Qs"), Id("Qh")}, {Id("Ac"), Id("Kc")}};
    const std::vector<int> board = Ids({"Td", "7c"});
    const std::vector<int> dead = Ids({"2h", "2s"});  // a folded hand
    equity::Job job(holes, board, dead);
    // Below any real progress, so the first comparison passes even at zero.
    float last = -1;
    int slices = 0;
    // Step returns true once the count is finished, so slices holds only the calls that left work
    // to do.
    while (!job.Step(1000)) {
        EXPECT_GE(job.progress(), last);
        last = job.progress();
        ++slices;
    }
    // Shows that the job really stopped and resumed; a job finishing in one call would pass the
    // other checks without testing that.
    EXPECT_GT(slices, 5);
    EXPECT_FLOAT_EQ(job.progress(), 1.f);
    const equity::Counts whole = equity::Count(holes, board, dead);
    EXPECT_EQ(job.counts().wins, whole.wins);
    EXPECT_EQ(job.counts().splits, whole.splits);
    // Four hole cards, two board cards and two folded cards leave 44, and three are still to come:
    // 13244 boards. With the folded pair left in, it would be 15180.
    EXPECT_EQ(whole.total, 44 * 43 * 42 / 6) << "the folded cards are out of the deck";
}

}  // namespace
