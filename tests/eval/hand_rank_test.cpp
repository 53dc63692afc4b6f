/*
 * Checks HandRank against poker rules worked out separately, over each five-card hand and each
 * two-card hand of the deck. ReferenceStrength gives a hand a number that grows with its strength,
 * while HandRank's classes run the other way, with 1 the strongest. The big test ties the two
 * together, and the smaller ones pin argument order, keys, sample rows and rank names. The hand
 * string and the translator are static state in HandRank, so the checks on them depend on which
 * call came last.
 */
#include "eval/hand_rank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <numeric>
#include <random>

#include "eval/hand_tables.h"
#include "eval/test_cards.h"

namespace {

// Poker strength computed from scratch, higher is stronger: category in the
// top bits, then the ranks that break ties (grouped ranks first).
int ReferenceStrength(const Card& a, const Card& b, const Card& c, const Card& d, const Card& e) {
    // The five cards must be distinct cards of one deck: the loops below look for at most four of
    // a rank.
    const Card* hand[5] = {&a, &b, &c, &d, &e};
    int count[13] = {};
    int mask = 0;
    bool flush = true;
    for (const Card* card : hand) {
        ++count[card->rank];
        mask |= 1 << card->rank;
        flush = flush && card->suit == hand[0]->suit;
    }
    // Distinct ranks, the most repeated first and higher ranks first among equals. Kings full of
    // twos gives {11, 0} with n = 2, and five different ranks give n = 5.
    int order[5];
    int n = 0;
    for (int copies = 4; copies >= 1; --copies)
        for (int r = 12; r >= 0; --r)
            if (count[r] == copies) order[n++] = r;
    int straightTop = -1;
    // 0x100F has bit 12 and bits 0 to 3 set: ace, two, three, four, five. The ace plays low, so
    // the top is the five, rank 3. The spread test below would miss it, since 12 - 0 isn't 4.
    if (n == 5 && mask == 0x100F) straightTop = 3;
    // Five different ranks spanning exactly four steps must be consecutive.
    if (n == 5 && order[0] - order[4] == 4) straightTop = order[0];

    const int first = count[order[0]];
    const int second = n > 1 ? count[order[1]] : 0;
    int category;
    if (straightTop >= 0 && flush)
        category = 8;
    else if (first == 4)
        category = 7;
    else if (first == 3 && second == 2)
        category = 6;
    else if (flush)
        category = 5;
    else if (straightTop >= 0)
        category = 4;
    else if (first == 3)
        category = 3;
    else if (first == 2 && second == 2)
        category = 2;
    else if (first == 2)
        category = 1;
    else
        category = 0;

    // The top rank alone orders straights. Using all five ranks would put the ace of A-2-3-4-5
    // first and place it above a six-high straight.
    int tiebreak = 0;
    if (straightTop >= 0) {
        tiebreak = straightTop;
    } else {
        // Four bits per rank, the first at bits 16 to 19, just under the category. Aces and kings
        // with a queen give 0xCBA00, and the full strength is 0x2CBA00.
        for (int i = 0; i < n; ++i) tiebreak |= order[i] << (4 * (4 - i));
    }
    return category << 20 | tiebreak;
}

// The classes first to last, both included, that make up one kind of hand.
struct Category {
    const char* name;
    int32_t first;
    int32_t last;
    int64_t hands;  // published number of five-card hands
};

// The ranges follow on without a gap from 1 to 7462, and the hand counts add up to the 2598960
// hands of the deck.
constexpr Category kCategories[] = {
    {"straight flush", 1, 10, 40},      {"four of a kind", 11, 166, 624},
    {"full house", 167, 322, 3744},     {"flush", 323, 1599, 5108},
    {"straight", 1600, 1609, 10200},    {"three of a kind", 1610, 2467, 54912},
    {"two pair", 2468, 3325, 123552},   {"one pair", 3326, 6185, 1098240},
    {"high card", 6186, 7462, 1302540},
};

// Builds the same text as HandRank::GetHandString, ids joined by semicolons in the order given, so
// it also serves as the expected value.
std::string Ids(std::initializer_list<const Card*> cards) {
    std::string s;
    for (const Card* c : cards) s += (s.empty() ? "" : ";") + std::to_string(c->id());
    return s;
}

TEST(FiveCardClass, EveryHandOfTheDeck) {
    const HandRank eval;
    const std::vector<Card> deck = FullDeck();
    // One extra slot lets the class be the index; slot 0 stays unused.
    std::vector<int64_t> handsOfClass(kNumHandClasses + 1, 0);
    // -1 marks a class not met yet, which works because no strength is negative.
    std::vector<int> strengthOfClass(kNumHandClasses + 1, -1);
    // Mismatches are counted and checked once after the loops, so a broken table gives a few
    // failures instead of millions.
    int64_t reorderMismatches = 0;
    int64_t strengthMismatches = 0;
    int64_t keyMismatches = 0;
    int64_t total = 0;
    for (std::size_t a = 0; a < 52; ++a)
        for (std::size_t b = a + 1; b < 52; ++b)
            for (std::size_t c = b + 1; c < 52; ++c)
                for (std::size_t d = c + 1; d < 52; ++d)
                    for (std::size_t e = d + 1; e < 52; ++e) {
                        const Card &A = deck[a], &B = deck[b], &C = deck[c], &D = deck[d],
                                   &E = deck[e];
                        const int32_t cls = eval.GetRank(A, B, C, D, E);
                        ++total;
                        // Must come before the class is used as an index below. ADD_FAILURE
                        // doesn't stop the test, so the return does.
                        if (cls < 1 || cls > kNumHandClasses) {
                            ADD_FAILURE()
                                << "class " << cls << " for " << Ids({&A, &B, &C, &D, &E});
                            return;
                        }
                        const auto slot = static_cast<std::size_t>(cls);
                        ++handsOfClass[slot];
                        // Two other orders are enough here; the next test tries all 120 on a
                        // sample of hands.
                        if (eval.GetRank(E, D, C, B, A) != cls ||
                            eval.GetRank(C, E, A, D, B) != cls)
                            ++reorderMismatches;
                        // The same class must come out in two steps, from the cards to a key and
                        // from the key to a class.
                        if (eval.GetClass(HandRank::GetKey(A, B, C, D, E)) != cls) ++keyMismatches;
                        const int strength = ReferenceStrength(A, B, C, D, E);
                        // The first hand seen sets the strength of its class, and each later one
                        // must equal it.
                        if (strengthOfClass[slot] < 0) strengthOfClass[slot] = strength;
                        if (strengthOfClass[slot] != strength) ++strengthMismatches;
                    }
    EXPECT_EQ(total, 2598960);
    EXPECT_EQ(reorderMismatches, 0);
    EXPECT_EQ(keyMismatches, 0);
    EXPECT_EQ(strengthMismatches, 0) << "hands of one class differ in poker strength";

    for (std::size_t cls = 1; cls <= kNumHandClasses; ++cls) {
        ASSERT_GT(handsOfClass[cls], 0) << "class " << cls << " never occurs";
        if (cls > 1) {
            // Strictly weaker at each step. As hands within a class have equal strength, this
            // makes classes and strengths match one to one, in opposite order.
            ASSERT_LT(strengthOfClass[cls], strengthOfClass[cls - 1])
                << "class " << cls << " is not weaker than class " << cls - 1;
        }
    }
    for (const Category& category : kCategories) {
        // The + 1 is there because accumulate stops before its end iterator.
        const int64_t hands = std::accumulate(handsOfClass.begin() + category.first,
                                              handsOfClass.begin() + category.last + 1, int64_t{0});
        EXPECT_EQ(hands, category.hands) << category.name;
    }
}

TEST(FiveCardClass, AnyArgumentOrderGivesTheSameClass) {
    const HandRank eval;
    const std::vector<Card> deck = FullDeck();
    std::mt19937 rng(2024);
    for (int sample = 0; sample < 2000; ++sample) {
        std::array<std::size_t, 52> ids{};
        std::iota(ids.begin(), ids.end(), std::size_t{0});
        // The first five steps of a shuffle: each swap picks from the places not yet fixed, so the
        // five cards are distinct.
        for (std::size_t i = 0; i < 5; ++i) std::swap(ids[i], ids[i + rng() % (52 - i)]);
        std::array<std::size_t, 5> hand = {ids[0], ids[1], ids[2], ids[3], ids[4]};
        // next_permutation reaches all 120 orders only when it starts from the sorted one.
        std::sort(hand.begin(), hand.end());
        const int32_t expected =
            eval.GetRank(deck[hand[0]], deck[hand[1]], deck[hand[2]], deck[hand[3]], deck[hand[4]]);
        do {
            const Card &A = deck[hand[0]], &B = deck[hand[1]], &C = deck[hand[2]],
                       &D = deck[hand[3]], &E = deck[hand[4]];
            ASSERT_EQ(eval.GetRank(A, B, C, D, E), expected);
            // Reads the string left by the GetRank call just above, so no other ranking may come
            // between them.
            ASSERT_EQ(HandRank::GetHandString(), Ids({&A, &B, &C, &D, &E}));
        } while (std::next_permutation(hand.begin(), hand.end()));
    }
}

struct SampleRow {
    const char* cards;
    int32_t key;
    int32_t handClass;
};

TEST(FiveCardClass, SampleRowsOfTheTable) {
    // The first and last class of each category, plus class 2. Each key here is a product of one
    // prime per card, 2 for a two up to 41 for an ace, and is negative when the suits match: four
    // twos and a three give 2 * 2 * 2 * 2 * 3 = 48.
    const SampleRow rows[] = {
        {"As Ks Qs Js Ts", -31367009, 1}, {"Kh Qh Jh Th 9h", -14535931, 2},
        {"5d 4d 3d 2d Ad", -8610, 10},    {"Ac Ad Ah As Kc", 104553157, 11},
        {"2c 2d 2h 2s 3c", 48, 166},      {"Ac Ad Ah Kc Kd", 94352849, 167},
        {"2c 2d 2h 3c 3d", 72, 322},      {"Ac Kc Qc Jc 9c", -25911877, 323},
        {"7s 5s 4s 3s 2s", -2730, 1599},  {"Ac Kd Qh Js Tc", 31367009, 1600},
        {"5c 4d 3h 2s Ac", 8610, 1609},   {"Ac Ad Ah Kc Qd", 79052387, 1610},
        {"2c 2d 2h 4c 3d", 120, 2467},    {"Ac Ad Kh Ks Qc", 71339959, 2468},
        {"3c 3d 2h 2s 4c", 180, 3325},    {"Ac Ad Kh Qs Jc", 55915103, 3326},
        {"2c 2d 5h 4s 3c", 420, 6185},    {"Ac Kd Qh Js 9c", 25911877, 6186},
        {"7c 5d 4h 3s 2c", 2730, 7462},
    };
    const HandRank eval;
    for (const SampleRow& row : rows) {
        SCOPED_TRACE(row.cards);
        const std::vector<Card> c = ParseCards(row.cards);
        EXPECT_EQ(HandRank::GetKey(c[0], c[1], c[2], c[3], c[4]), row.key);
        EXPECT_EQ(eval.GetClass(row.key), row.handClass);
        EXPECT_EQ(eval.GetRank(c[0], c[1], c[2], c[3], c[4]), row.handClass);
    }
}

TEST(FiveCardClass, ClassOfKeyMatchesTheGeneratedTable) {
    const HandRank eval;
    const std::vector<HandClassEntry> list = BuildHandClassList();
    // Stops here on a wrong length, since the loop below would not notice missing entries.
    ASSERT_EQ(list.size(), static_cast<size_t>(kNumHandClasses));
    for (const HandClassEntry& e : list) ASSERT_EQ(eval.GetClass(e.key), e.handClass) << e.key;

    // Keys no five cards of one deck can have.
    const int32_t strangers[] = {0,
                                 1,
                                 32,
                                 43,
                                 -48,
                                 -32,
                                 -2 * 3 * 5 * 7,
                                 -31367009 * 2,
                                 2 * 2 * 2 * 2 * 2 * 3,
                                 INT32_MAX,
                                 INT32_MIN + 1};
    for (int32_t key : strangers) EXPECT_EQ(eval.GetClass(key), 0) << key;
}

TEST(HandString, ListsCardIdsInArgumentOrderAndEmptiesOnTwoCardScore) {
    const HandRank eval;
    const std::vector<Card> quads = ParseCards("Ac Ad Ah As Kc");
    EXPECT_EQ(eval.GetRank(quads[0], quads[1], quads[2], quads[3], quads[4]), 11);
    EXPECT_EQ(HandRank::GetHandString(), "12;25;38;51;11");

    EXPECT_EQ(eval.GetRank(quads[4], quads[0], quads[1], quads[2], quads[3]), 11);
    EXPECT_EQ(HandRank::GetHandString(), "11;12;25;38;51");

    // Called only for its effect on the string: scoring two cards must clear what the five-card
    // call left.
    eval.GetRank(quads[0], quads[4]);
    EXPECT_EQ(HandRank::GetHandString(), "");

    const std::vector<Card> low = ParseCards("2c 3c 4c 5c 7d");
    eval.GetRank(low[0], low[1], low[2], low[3], low[4]);
    EXPECT_EQ(HandRank::GetHandString(), "0;1;2;3;18");
}

TEST(TwoCardScore, SampleHands) {
    struct Row {
        const char* cards;
        int32_t score;
    };
    // Lower is better, as with the classes. Suits matter too: ace-king scores 82 suited and 922
    // unsuited.
    const Row rows[] = {
        {"Ac Ad", 0},    {"As Ks", 82},   {"Kc Kh", 156},  {"Qd Qs", 360},  {"Ah Kc", 922},
        {"Ac Qc", 1045}, {"Kd Qd", 1107}, {"Jh Th", 3027}, {"6c 6s", 3300}, {"5h 5d", 4176},
        {"2c 2s", 4198}, {"Ad 2d", 4999}, {"As 2h", 5839}, {"4c 2d", 8395},
    };
    const HandRank eval;
    for (const Row& row : rows) {
        const std::vector<Card> c = ParseCards(row.cards);
        EXPECT_EQ(eval.GetRank(c[0], c[1]), row.score) << row.cards;
        EXPECT_EQ(eval.GetRank(c[1], c[0]), row.score) << row.cards << " reversed";
    }
}

TEST(TwoCardScore, EveryPairIsSymmetricAndInRange) {
    const HandRank eval;
    const std::vector<Card> deck = FullDeck();
    // The extreme starting values make the first score replace both.
    int32_t lowest = INT32_MAX;
    int32_t highest = INT32_MIN;
    for (std::size_t a = 0; a < 52; ++a)
        for (std::size_t b = a + 1; b < 52; ++b) {
            const int32_t score = eval.GetRank(deck[a], deck[b]);
            ASSERT_EQ(eval.GetRank(deck[b], deck[a]), score) << a << " " << b;
            lowest = std::min(lowest, score);
            highest = std::max(highest, score);
        }
    EXPECT_EQ(lowest, 0);
    // 8395, the score of an unsuited four and two in the samples above.
    EXPECT_EQ(highest, 10 * 840 - 5);
}

std::string Bracketed(const std::string& id) {
    return "[" + id + "]";
}

TEST(RankNames, CategoryBoundaries) {
    struct Row {
        int32_t rank;
        const char* id;
    };
    // Both ends of each range. Class 1 has a name of its own, apart from the other straight
    // flushes in 2 to 10, so there are ten names for nine categories. INT32_MAX still falls in the
    // last one.
    const Row rows[] = {
        {1, "TID_RANKING_0"},    {2, "TID_RANKING_1"},         {10, "TID_RANKING_1"},
        {11, "TID_RANKING_2"},   {166, "TID_RANKING_2"},       {167, "TID_RANKING_3"},
        {322, "TID_RANKING_3"},  {323, "TID_RANKING_4"},       {1599, "TID_RANKING_4"},
        {1600, "TID_RANKING_5"}, {1609, "TID_RANKING_5"},      {1610, "TID_RANKING_6"},
        {2467, "TID_RANKING_6"}, {2468, "TID_RANKING_7"},      {3325, "TID_RANKING_7"},
        {3326, "TID_RANKING_8"}, {6185, "TID_RANKING_8"},      {6186, "TID_RANKING_9"},
        {7462, "TID_RANKING_9"}, {INT32_MAX, "TID_RANKING_9"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(HandRank::GetRankStringID(row.rank), row.id) << row.rank;
        // With no translator set, the string is the id itself.
        EXPECT_EQ(HandRank::GetRankString(row.rank), row.id) << row.rank;
    }

    HandRank::SetTranslator(&Bracketed);
    EXPECT_EQ(HandRank::GetRankString(167), "[TID_RANKING_3]");
    // The translator outlives this test, so it has to be cleared or later callers in the same
    // process would get bracketed names.
    HandRank::SetTranslator(nullptr);
    EXPECT_EQ(HandRank::GetRankString(167), "TID_RANKING_3");
}

}  // namespace
