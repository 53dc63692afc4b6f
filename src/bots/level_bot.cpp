#include "bots/level_bot.h"

#include <algorithm>
#include <cmath>

#include "eval/hand_eval.h"

namespace {

constexpr int kSeats = SeatView::kMaxSeats;

// ---- Starting hands ----

// A starting hand's score by the Chen count: its high card, pairs doubled,
// suited and connected hands up, gaps down; the low card breaks ties.
float ChenScore(int hi, int lo, bool suited) {
    const auto cardPoints = [](int rank) {
        if (rank == 12) return 10.f;
        if (rank == 11) return 8.f;
        if (rank == 10) return 7.f;
        if (rank == 9) return 6.f;
        return static_cast<float>(rank + 2) / 2.f;
    };
    float s = cardPoints(hi);
    if (hi == lo) return std::max(5.f, 2 * s) + 0.01f * static_cast<float>(lo);
    if (suited) s += 2;
    const int gap = hi - lo - 1;
    s -= gap == 0 ? 0.f : gap == 1 ? 1.f : gap == 2 ? 2.f : gap == 3 ? 4.f : 5.f;
    if (gap <= 1 && hi < 10) s += 1;
    return s + 0.01f * static_cast<float>(lo);
}

struct StartingTable {
    // By [high rank][low rank][suited]: the share of hands better, plus half its own.
    float percentile[13][13][2] = {};

    StartingTable() {
        struct Kind {
            int hi, lo;
            bool suited;
            float score;
        };
        std::vector<Kind> kinds;
        for (int hi = 0; hi < 13; ++hi) {
            for (int lo = 0; lo <= hi; ++lo) {
                if (hi == lo) {
                    kinds.push_back({hi, lo, false, ChenScore(hi, lo, false)});
                } else {
                    kinds.push_back({hi, lo, true, ChenScore(hi, lo, true)});
                    kinds.push_back({hi, lo, false, ChenScore(hi, lo, false)});
                }
            }
        }
        std::stable_sort(kinds.begin(), kinds.end(),
                         [](const Kind& a, const Kind& b) { return a.score > b.score; });
        float before = 0;
        for (const Kind& k : kinds) {
            const float combos = k.hi == k.lo ? 6.f : k.suited ? 4.f : 12.f;
            const float p = (before + combos / 2) / 1326.f;
            percentile[k.hi][k.lo][k.suited ? 1 : 0] = p;
            if (k.hi == k.lo) percentile[k.hi][k.lo][1] = p;
            before += combos;
        }
    }
};

const StartingTable& Starting() {
    static const StartingTable table;
    return table;
}

float PercentileOfIds(int a, int b);

// Every two-card hand, best first by the starting-hand order.
constexpr int kCombos = 1326;
const std::vector<std::array<int, 2>>& Combos() {
    static const std::vector<std::array<int, 2>> combos = [] {
        std::vector<std::array<int, 2>> c;
        for (int a = 0; a < 52; ++a) {
            for (int b = a + 1; b < 52; ++b) c.push_back({a, b});
        }
        std::stable_sort(c.begin(), c.end(), [](const auto& x, const auto& y) {
            return PercentileOfIds(x[0], x[1]) < PercentileOfIds(y[0], y[1]);
        });
        return c;
    }();
    return combos;
}

float PercentileOfIds(int a, int b) {
    const int ra = a % 13;
    const int rb = b % 13;
    const int hi = std::max(ra, rb);
    const int lo = std::min(ra, rb);
    const bool suited = a / 13 == b / 13;
    return Starting().percentile[hi][lo][suited ? 1 : 0];
}

// ---- What a hand has made on a board ----

// 0 nothing, 1 a draw or two overcards, 2 a weak pair, 3 top pair or an
// overpair, 4 two pair or trips, 5 a set, a straight or better.
int MadeStrength(int h0, int h1, const int* board, int boardCount) {
    int rankCount[13] = {};
    int suitCount[4] = {};
    int boardRanks[13] = {};
    int boardTop = -1;
    for (int i = 0; i < boardCount; ++i) {
        ++rankCount[board[i] % 13];
        ++boardRanks[board[i] % 13];
        ++suitCount[board[i] / 13];
        boardTop = std::max(boardTop, board[i] % 13);
    }
    const int r0 = h0 % 13;
    const int r1 = h1 % 13;
    ++rankCount[r0];
    ++rankCount[r1];
    ++suitCount[h0 / 13];
    ++suitCount[h1 / 13];

    // A flush or a straight that uses a hole card.
    for (int s = 0; s < 4; ++s) {
        if (suitCount[s] >= 5 && (h0 / 13 == s || h1 / 13 == s)) return 5;
    }
    unsigned mask = 0;
    unsigned boardMask = 0;
    for (int r = 0; r < 13; ++r) {
        if (rankCount[r] > 0) mask |= 1u << static_cast<unsigned>(r + 1);
        if (boardRanks[r] > 0) boardMask |= 1u << static_cast<unsigned>(r + 1);
    }
    if ((mask & (1u << 13)) != 0) mask |= 1u;  // the ace plays low too
    if ((boardMask & (1u << 13)) != 0) boardMask |= 1u;
    for (unsigned low = 0; low + 4 <= 13; ++low) {
        const unsigned run = 0x1fu << low;
        if ((mask & run) == run && (boardMask & run) != run) return 5;
    }
    // Sets, full houses, quads, two pair with both hole cards.
    const bool pocket = r0 == r1;
    if (pocket && boardRanks[r0] > 0) return 5;
    if (!pocket && boardRanks[r0] > 0 && boardRanks[r1] > 0) return 4;
    if (!pocket && (boardRanks[r0] >= 2 || boardRanks[r1] >= 2)) return 4;
    if (pocket && r0 > boardTop) return 3;
    if ((boardRanks[r0] > 0 && r0 == boardTop) || (boardRanks[r1] > 0 && r1 == boardTop)) return 3;
    if (pocket || boardRanks[r0] > 0 || boardRanks[r1] > 0) return 2;
    // Draws: four to a flush, four in a row, or two overcards on the flop.
    if (boardCount < 5) {
        for (int s = 0; s < 4; ++s) {
            if (suitCount[s] == 4 && (h0 / 13 == s || h1 / 13 == s)) return 1;
        }
        for (unsigned low = 0; low + 3 <= 13; ++low) {
            const unsigned run = 0xfu << low;
            if ((mask & run) == run && (boardMask & run) != run) return 1;
        }
        if (boardCount == 3 && r0 > boardTop && r1 > boardTop) return 1;
    }
    return 0;
}

// ---- Reading the hand so far ----

// What one opponent did in this hand, as the range sampler weighs it.
struct Read {
    bool live = false;
    float top = 1;        // its hands before the flop: the best share top of all hands
    float bluff = 0.25f;  // weight of a hand with nothing behind a bet or raise
    float loose = 0.2f;   // weight of a hand with nothing behind a call
    // After the flop, per street: 0 nothing yet, 1 checked, 2 called, 3 bet, 4 raised.
    std::array<int, 4> did{};
};

struct Reading {
    std::array<Read, kSeats> reads{};
    int raisesPre = 0;    // raises before the flop (the big blind is not one)
    int limpers = 0;      // seats that called the big blind before any raise
    int lastRaiser = -1;  // this street
    int raisesThisStreet = 0;
    int behind = 0;  // seats still to act after this one this street that are dealt in
    int opponents = 0;
    bool inPosition = false;  // acts last after the flop among those still in
    // The live opponents on average, as Sharp's model has them (a typical
    // player's figures for Solid): how often they play, give up to a raise
    // before the flop, re-raise, and give up to a bet after it.
    float playRate = 0.28f;
    float foldToRaise = 0.55f;
    float reraise = 0.08f;
    float foldToBet = 0.45f;
    // 0 against players who give up to bets as a typical player does, up to 1
    // against those who almost never do: there a bet is for value, and a
    // strong hand that checks or calls to hide its strength only loses chips.
    float sticky() const { return std::clamp((0.4f - foldToBet) / 0.15f, 0.f, 1.f); }
};

float Mix(float observed, int samples, float prior, float weight) {
    return (observed * static_cast<float>(samples) + prior * weight) /
           (static_cast<float>(samples) + weight);
}

Reading ReadHand(const SeatView& v, BotLevel level, const OpponentModel& model) {
    Reading r;
    const bool sharp = level == BotLevel::Sharp;
    for (int i = 0; i < v.seatCount && i < kSeats; ++i) {
        const SeatView::Seat& s = v.seats[static_cast<std::size_t>(i)];
        Read& rd = r.reads[static_cast<std::size_t>(i)];
        rd.live = i != v.seat && s.dealt && !s.folded;
        if (sharp) {
            // Weights that make the sampled hands bet and call with nothing as
            // often as this player's shown hands did.
            const float q = model.BluffShare(i);
            rd.bluff = std::clamp(1.5f * q / (1.05f - q), 0.03f, 1.f);
            const float c = model.LightCallShare(i);
            rd.loose = std::clamp(1.5f * c / (1.05f - c), 0.03f, 1.f);
        }
        if (rd.live) ++r.opponents;
    }
    if (sharp && r.opponents > 0) {
        float play = 0, folds = 0, reraise = 0, foldToBet = 0;
        for (int i = 0; i < kSeats; ++i) {
            if (!r.reads[static_cast<std::size_t>(i)].live) continue;
            play += model.PlayRate(i);
            folds += model.FoldToRaise(i);
            reraise += model.ReraiseRate(i);
            foldToBet += model.FoldToBet(i);
        }
        const auto n = static_cast<float>(r.opponents);
        r.playRate = play / n;
        r.foldToRaise = folds / n;
        r.reraise = reraise / n;
        r.foldToBet = foldToBet / n;
    }
    std::array<int, kSeats> bet{};
    int highest = 0;
    int street = 0;
    int posted = 0;
    for (const SeatView::Action& a : v.actions) {
        if (a.street != street) {
            street = a.street;
            bet = {};
            highest = 0;
            r.lastRaiser = -1;
            r.raisesThisStreet = 0;
        }
        const auto s = static_cast<std::size_t>(a.seat);
        if (a.seat < 0 || a.seat >= kSeats) continue;
        Read& rd = r.reads[s];
        if (street == 0 && posted < 2 && !a.fold) {
            // The blinds.
            ++posted;
            bet[s] += a.amount;
            highest = std::max(highest, bet[s]);
            continue;
        }
        if (a.fold) continue;
        const int to = bet[s] + a.amount;
        const bool raise = to > highest && to > (street == 0 ? v.bigBlind : 0);
        const bool calls = a.amount > 0 && !raise;
        if (street == 0) {
            const float play = sharp ? model.PlayRate(a.seat) : 0.28f;
            const float raiseRate = sharp ? model.RaiseRate(a.seat) : 0.18f;
            if (raise) {
                ++r.raisesPre;
                const float reraise = sharp ? model.ReraiseRate(a.seat) : 0.08f;
                rd.top = r.raisesPre == 1   ? std::max(0.03f, raiseRate)
                         : r.raisesPre == 2 ? std::max(0.025f, reraise)
                                            // a 4-bet is rarer than a 3-bet, except from a
                                            // player who re-raises nearly everything
                                            : std::max(0.015f, reraise * (0.5f + 0.5f * reraise));
                // A raise of the whole stack from a player who raises little is stronger.
                if (a.amount >= v.bigBlind * 30 && raiseRate < 0.5f) rd.top *= 0.7f;
            } else if (calls) {
                if (r.raisesPre == 0) {
                    ++r.limpers;
                    rd.top = std::min(rd.top, std::max(0.2f, play));
                } else {
                    rd.top =
                        std::min(rd.top, std::max(0.06f, play * (r.raisesPre == 1 ? 0.6f : 0.3f)));
                }
            }
        } else {
            const auto k = static_cast<std::size_t>(street);
            if (raise)
                rd.did[k] = highest > 0 ? 4 : 3;
            else if (calls)
                rd.did[k] = std::max(rd.did[k], 2);
            else
                rd.did[k] = std::max(rd.did[k], 1);
        }
        bet[s] = to;
        if (raise) {
            highest = to;
            r.lastRaiser = a.seat;
            ++r.raisesThisStreet;
        }
    }
    // Seats still to act after this one in this round, and position after the flop.
    const int n = v.seatCount;
    for (int step = 1; step < n; ++step) {
        const int i = (v.seat + step) % n;
        const SeatView::Seat& s = v.seats[static_cast<std::size_t>(i)];
        if (!s.dealt || s.folded || s.allIn) continue;
        if (v.street == 0) {
            // Before the flop the round ends at the big blind.
            const int toBB = (v.bigBlindSeat - v.seat + n) % n;
            if (step <= toBB) ++r.behind;
        } else {
            const int toButton = (v.dealer - v.seat + n) % n;
            if (step <= toButton) ++r.behind;
        }
    }
    int lastToAct = v.dealer;
    for (int step = 0; step < n; ++step) {
        const int i = (v.dealer - step + n) % n;
        const SeatView::Seat& s = v.seats[static_cast<std::size_t>(i)];
        if (s.dealt && !s.folded) {
            lastToAct = i;
            break;
        }
    }
    r.inPosition = lastToAct == v.seat;
    return r;
}

// How likely a hand of this strength was to do what the opponent did.
float ActionWeight(int did, int strength, const Read& rd) {
    switch (did) {
        case 1:  // checked: strong hands check less often
            return strength >= 5 ? 0.4f : strength >= 3 ? 0.6f : 1.f;
        case 2:  // called
            return strength >= 2 ? 1.f : strength == 1 ? 0.75f : rd.loose;
        case 3:  // bet
            return strength >= 3 ? 1.f : strength == 2 ? 0.5f : strength == 1 ? 0.55f : rd.bluff;
        case 4:  // raised
            return strength >= 4   ? 1.f
                   : strength == 3 ? 0.35f
                   : strength == 1 ? 0.3f
                                   : rd.bluff * 0.5f;
        default:
            return 1.f;
    }
}

// ---- Equity against the ranges ----

struct Odds {
    float equity = 1;     // share of the pot won, ties split
    float foldShare = 0;  // of the sampled deals, how often every opponent would give up to a bet
    float calledEquity = 1;  // the equity in the deals where someone would not
};

// Sampled deals: every live opponent's hand from its weighted range, then the rest of the board.
Odds EquityAgainstRanges(const SeatView& v, const Reading& r, int samples, BotRandom& rng) {
    std::array<bool, 52> used{};
    const int h0 = v.hole[0].id();
    const int h1 = v.hole[1].id();
    used[static_cast<std::size_t>(h0)] = used[static_cast<std::size_t>(h1)] = true;
    int board[5] = {};
    for (int i = 0; i < v.boardCount; ++i) {
        board[i] = v.board[static_cast<std::size_t>(i)].id();
        used[static_cast<std::size_t>(board[i])] = true;
    }
    std::vector<int> opponents;
    for (int i = 0; i < kSeats; ++i) {
        if (r.reads[static_cast<std::size_t>(i)].live) opponents.push_back(i);
    }
    if (opponents.empty()) return {};
    const HandEval& eval = HandEval::Seven();
    // The board as each earlier street showed it: 3 cards on the flop, 4 on the turn.
    const int streetCards[4] = {0, 3, 4, 5};
    float won = 0;
    float folds = 0;
    float calledWon = 0;
    for (int t = 0; t < samples; ++t) {
        std::array<bool, 52> taken = used;
        float gives = 1;  // the chance every opponent gives up to a bet in this deal
        const auto draw = [&]() {
            int c = 0;
            do {
                c = rng.Below(52);
            } while (taken[static_cast<std::size_t>(c)]);
            taken[static_cast<std::size_t>(c)] = true;
            return c;
        };
        std::array<std::array<int, 2>, kSeats> holes{};
        for (std::size_t o = 0; o < opponents.size(); ++o) {
            const Read& rd = r.reads[static_cast<std::size_t>(opponents[o])];
            int a = 0;
            int b = 0;
            const auto inRange = static_cast<int>(std::ceil(rd.top * static_cast<float>(kCombos)));
            for (int attempt = 0; attempt < 24; ++attempt) {
                // A hand of the range (now and then any hand), best hands first.
                const int pick = rng.Unit() < 0.03f ? rng.Below(kCombos)
                                                    : rng.Below(std::clamp(inRange, 1, kCombos));
                const std::array<int, 2>& combo = Combos()[static_cast<std::size_t>(pick)];
                a = combo[0];
                b = combo[1];
                if (taken[static_cast<std::size_t>(a)] || taken[static_cast<std::size_t>(b)]) {
                    if (attempt < 23) continue;
                    a = draw();
                    b = draw();
                } else {
                    taken[static_cast<std::size_t>(a)] = taken[static_cast<std::size_t>(b)] = true;
                }
                float w = 1;
                for (int s = 1; s <= 3 && s <= v.street; ++s) {
                    const int did = rd.did[static_cast<std::size_t>(s)];
                    if (did != 0)
                        w *= ActionWeight(did, MadeStrength(a, b, board, streetCards[s]), rd);
                }
                if (attempt == 23 || rng.Unit() < w) break;
                taken[static_cast<std::size_t>(a)] = taken[static_cast<std::size_t>(b)] = false;
            }
            holes[o] = {a, b};
            if (v.boardCount >= 3) {
                const int now = MadeStrength(a, b, board, v.boardCount);
                gives *= now == 0 ? 0.8f : now == 1 ? 0.35f : now == 2 ? 0.15f : 0.f;
            } else {
                gives = 0;
            }
        }
        int full[5];
        for (int i = 0; i < 5; ++i) full[i] = i < v.boardCount ? board[i] : draw();
        const auto id = [](int c) { return static_cast<CardId>(c); };
        const int32_t mine = eval.Rank7(id(h0), id(h1), id(full[0]), id(full[1]), id(full[2]),
                                        id(full[3]), id(full[4]));
        int ties = 1;
        bool lost = false;
        for (std::size_t o = 0; o < opponents.size() && !lost; ++o) {
            const int32_t theirs = eval.Rank7(id(holes[o][0]), id(holes[o][1]), id(full[0]),
                                              id(full[1]), id(full[2]), id(full[3]), id(full[4]));
            if (theirs < mine) lost = true;
            if (theirs == mine) ++ties;
        }
        const float share = lost ? 0.f : 1.f / static_cast<float>(ties);
        won += share;
        folds += gives;
        calledWon += share * (1 - gives);
    }
    Odds o;
    o.equity = won / static_cast<float>(samples);
    o.foldShare = folds / static_cast<float>(samples);
    const float called = static_cast<float>(samples) - folds;
    o.calledEquity = called > 0.5f ? calledWon / called : o.equity;
    return o;
}

// ---- Amounts ----

struct Amounts {
    const SeatView& v;
    int smallBlind() const { return std::max(1, v.bigBlind / 2); }
    int highest() const {
        int h = 0;
        for (const SeatView::Seat& s : v.seats) h = std::max(h, s.bet);
        return h;
    }
    bool canRaise() const { return v.maxRaise > v.toCall; }
    // What to add to make the seat's bet this total, rounded to the small
    // blind and kept legal; the whole stack once most of it would go in.
    int RaiseTo(float total) const {
        const int own = v.self().bet;
        const int chips = v.self().chips;
        const int sb = smallBlind();
        int add = static_cast<int>(std::lround(total / static_cast<float>(sb))) * sb - own;
        add = std::max(add, v.minRaise);
        if (add * 10 >= chips * 7) add = chips;  // most of the stack: all of it
        return std::min(std::max(add, v.minRaise), v.maxRaise);
    }
    int Call() const { return std::min(v.toCall, v.self().chips); }
};

BotChoice Fold(float think) {
    return {{true, 0}, think};
}
BotChoice Put(int amount, float think) {
    return {{false, amount}, think};
}

float Between(BotRandom& rng, float a, float b) {
    return a + (b - a) * rng.Unit();
}

// ---- Before the flop ----

// How many seats dealt into the hand a seat sits before the button: 0 the
// button itself, 1 the cutoff.
int SeatsBeforeButton(const SeatView& v, int seat) {
    int steps = 0;
    for (int i = seat; i != v.dealer; i = (i + 1) % v.seatCount) {
        if (v.seats[static_cast<std::size_t>(i)].dealt) ++steps;
        if (steps > kSeats) break;
    }
    return steps;
}

BotChoice PreFlop(const SeatView& v, BotLevel level, const Reading& r, BotRandom& rng) {
    const Amounts amt{v};
    const float p = PercentileOfIds(v.hole[0].id(), v.hole[1].id());
    const bool sharp = level == BotLevel::Sharp;
    const float bb = static_cast<float>(v.bigBlind);
    const int highest = amt.highest();
    const int chips = v.self().chips;
    const bool headsUp = r.opponents == 1 && r.raisesPre == 0 && r.limpers == 0 && r.behind <= 1;
    const float jitter = Between(rng, -0.03f, 0.03f);

    if (r.raisesPre == 0) {
        // Nobody has raised: open (or raise the limpers) with a range by position.
        static constexpr float kOpen[] = {0.45f, 0.45f, 0.5f,  0.3f, 0.2f,
                                          0.15f, 0.13f, 0.12f, 0.11f};
        float open = kOpen[std::min(r.behind, 8)];
        if (headsUp || (r.behind == 1 && v.seat == v.smallBlindSeat && r.opponents == 1))
            open = 0.8f;
        if (v.seat == v.bigBlindSeat) open = 0.14f;  // raising the limpers from the big blind
        if (r.limpers > 0) open *= sharp ? 1.1f : 0.8f;
        // Loose players who seldom re-raise: many hands are worth a small
        // raise to play against their weaker ranges, and a strong one is worth
        // the whole of a short stack, which they call too often.
        const bool loose = sharp && r.playRate > 0.35f;
        const float meek = std::clamp(1.f - (r.reraise - 0.12f) / 0.15f, 0.f, 1.f);
        if (sharp) {
            // Players behind who give up to raises make every hand an open.
            if (r.foldToRaise > 0.8f) open += (r.foldToRaise - 0.8f) * 5.f;
            if (loose && !headsUp) open += (r.playRate - 0.35f) * (1.5f + 4.5f * meek);
        } else {
            open *= 0.85f;
        }
        if (loose && r.foldToRaise < 0.5f && chips <= v.bigBlind * 60 && p + jitter < 0.1f &&
            amt.canRaise())
            return Put(v.maxRaise, Between(rng, 1.6f, 2.8f));
        if (p + jitter < open && amt.canRaise()) {
            const float base = v.seat == v.smallBlindSeat && !headsUp ? 3.f
                               : loose                                ? 2.f
                                                                      : Between(rng, 2.f, 3.f);
            const float size = base + static_cast<float>(r.limpers);
            const int add = amt.RaiseTo(size * bb);
            return Put(add, add * 3 >= chips ? Between(rng, 1.6f, 2.8f) : Between(rng, 0.8f, 1.8f));
        }
        if (v.toCall == 0) return Put(0, Between(rng, 0.6f, 1.1f));
        // The small blind completes with a hand near its range.
        if (v.seat == v.smallBlindSeat && v.toCall * 2 <= v.bigBlind + 1 && p < open * 1.5f &&
            rng.Unit() < 0.25f)
            return Put(amt.Call(), Between(rng, 0.7f, 1.3f));
        return Fold(Between(rng, 0.6f, 1.1f));
    }

    // Facing a raise: equity against the raiser's range, compared with the price.
    const int samples = sharp ? 90 : 70;
    const float e = EquityAgainstRanges(v, r, samples, rng).equity;
    const float need = static_cast<float>(v.toCall) / static_cast<float>(v.pot + v.toCall);
    const bool bigPrice = v.toCall * 3 >= chips;
    const float think = bigPrice ? Between(rng, 1.8f, 3.f) : Between(rng, 0.9f, 2.f);
    // Deep stacks make every later mistake dearer, so the seats without
    // position fight an open from the cutoff or the button with a re-raise
    // rather than a call, and the button calls opens in position more.
    const bool deep = chips + v.self().bet >= v.bigBlind * 80;
    const bool lateOpen = r.raisesPre == 1 && r.limpers == 0 && r.lastRaiser >= 0 &&
                          SeatsBeforeButton(v, r.lastRaiser) <= 1;
    const bool blind = v.seat == v.bigBlindSeat || v.seat == v.smallBlindSeat;
    // A value re-raise: well ahead of the raiser's range.
    float valueEdge = r.opponents > 1 ? 0.54f : 0.58f;
    if (deep && blind && lateOpen) valueEdge -= 0.08f;
    if (e + jitter > valueEdge && amt.canRaise() && rng.Unit() < 0.85f) {
        const float to = static_cast<float>(highest) * (r.inPosition ? 3.f : 3.5f) +
                         static_cast<float>(v.pot - highest) * 0.3f;
        return Put(amt.RaiseTo(to), think);
    }
    // A light 3-bet now and then, with hands that play well when called.
    const float bluff3 = sharp ? 0.2f : 0.15f;
    if (r.raisesPre == 1 && p > 0.06f && p < 0.3f && amt.canRaise() && !bigPrice &&
        rng.Unit() < bluff3) {
        return Put(amt.RaiseTo(static_cast<float>(highest) * 3.f), think);
    }
    // A call that ends the betting (all-in either way) realises all its equity.
    const bool closes = v.toCall >= chips || v.maxRaise <= v.toCall;
    float margin = closes ? 0.04f : (r.inPosition ? 0.03f : 0.06f) + (sharp ? 0.f : 0.02f);
    if (deep && v.seat == v.dealer && r.raisesPre == 1 && !closes) margin -= 0.08f;
    // The big blind against an open from before the blinds plays the rest of
    // the hand out of position against a range that chose to raise: its call
    // must win more than the price (deep against a late open, where it
    // re-raises more instead, more still).
    if (v.seat == v.bigBlindSeat && r.lastRaiser != v.smallBlindSeat && !closes)
        margin += deep && lateOpen ? 0.1f : 0.06f;
    // Loose players who give up to bets after the flop far too seldom pay off
    // the hands that hit it: against them a call that leaves play behind is
    // worth more than its equity now, and Sharp, which reads them, calls
    // their raises wider.
    if (sharp && !closes) {
        const float loose = std::clamp((r.playRate - 0.3f) / 0.1f, 0.f, 1.f);
        margin -= 0.3f * r.sticky() * loose;
    }
    if (e + jitter >= need + margin) return Put(amt.Call(), think);
    if (v.toCall == 0) return Put(0, Between(rng, 0.6f, 1.1f));
    return Fold(bigPrice ? think : Between(rng, 0.6f, 1.3f));
}

// ---- After the flop ----

// One of several moves, each by its expected chips: the best most often, the
// others in proportion to how close they come (temperature in chips), and
// any within `close` chips of the best at least now and then, so that no
// simple rule reads the bot from one spot.
int Pick(const std::vector<float>& ev, float temperature, float close, BotRandom& rng) {
    const float best = *std::max_element(ev.begin(), ev.end());
    std::vector<float> w(ev.size());
    float sum = 0;
    for (std::size_t i = 0; i < ev.size(); ++i) {
        w[i] = std::exp(std::max(-30.f, (ev[i] - best) / temperature));
        sum += w[i];
    }
    const float floor = 0.1f * sum;
    for (std::size_t i = 0; i < ev.size(); ++i) {
        if (ev[i] >= best - close && w[i] < floor) {
            sum += floor - w[i];
            w[i] = floor;
        }
    }
    float x = rng.Unit() * sum;
    for (std::size_t i = 0; i < w.size(); ++i) {
        x -= w[i];
        if (x <= 0) return static_cast<int>(i);
    }
    return static_cast<int>(w.size()) - 1;
}

BotChoice PostFlop(const SeatView& v, BotLevel level, const OpponentModel& model, const Reading& r,
                   BotRandom& rng) {
    const Amounts amt{v};
    const bool sharp = level == BotLevel::Sharp;
    const int opponents = std::max(1, r.opponents);
    const int samples = (sharp ? 140 : 100) / std::min(opponents, 3);
    const Odds odds = EquityAgainstRanges(v, r, std::max(samples, 40), rng);
    const float e = odds.equity;
    const float pot = static_cast<float>(v.pot);
    const int chips = v.self().chips;
    const int highest = amt.highest();
    const bool river = v.street == 3;
    // How often a bet takes the pot: what the ranges hold, and for Sharp what
    // these players did when bet at.
    float fold = odds.foldShare;
    if (sharp) {
        float seen = 1;
        for (int i = 0; i < kSeats; ++i) {
            if (r.reads[static_cast<std::size_t>(i)].live) seen *= model.FoldToBet(i);
        }
        fold *= 0.8f * std::clamp(seen / 0.45f, 0.2f, 1.6f);
    } else {
        // Solid counts on fewer folds and so bluffs less, and checks more hands down.
        fold *= 0.32f;
    }
    // Equity left unrealised out of position and with cards to come.
    const float realise = (r.inPosition ? 1.f : 0.95f) * (river ? 1.f : 0.97f);
    // Sharp keeps closer to the best move; Solid strays further from it.
    // Against players who never give up it plays closer still to the best move.
    const float sticky = r.sticky();
    const float temperature = pot * (sharp ? 0.05f * (1 - 0.6f * sticky) : 0.2f);
    // Options within this many chips of the best are still taken now and then.
    const float close = pot * (sharp ? 0.2f * (1 - 0.7f * sticky) : 0.15f);
    // How often a strong hand hides its strength.
    const float slow = 1 - sticky;
    int board[5] = {};
    for (int i = 0; i < v.boardCount; ++i) board[i] = v.board[static_cast<std::size_t>(i)].id();
    const int made = MadeStrength(v.hole[0].id(), v.hole[1].id(), board, v.boardCount);
    // Expected chips of betting b more into the pot now standing at pot.
    const auto betValue = [&](float b, float foldFactor) {
        const float f =
            std::clamp(fold * foldFactor * (0.85f + 0.3f * b / std::max(pot, 1.f)), 0.f, 0.95f);
        return f * pot + (1 - f) * (odds.calledEquity * (pot + 2 * b) - b);
    };

    // A player keeps some respect for going broke: a move that risks most of
    // the stack must win a little more than it would otherwise.
    const auto risk = [chips, slow](int add) {
        const float share = static_cast<float>(add) / static_cast<float>(std::max(1, chips));
        return 0.04f * slow * static_cast<float>(add) * std::min(1.f, share);
    };

    if (v.toCall == 0) {
        if (!amt.canRaise()) return Put(0, Between(rng, 0.6f, 1.2f));
        std::vector<float> shares = {0.33f, 0.5f, 0.66f, 1.f};
        if (sharp || river || static_cast<float>(chips) < pot * 2) shares.push_back(1.5f);
        std::vector<float> ev = {e * pot * realise};
        std::vector<int> adds = {0};
        for (float share : shares) {
            const int add = amt.RaiseTo(pot * share);
            adds.push_back(add);
            ev.push_back(betValue(static_cast<float>(add), 1.f) - risk(add));
        }
        int k = Pick(ev, temperature, close, rng);
        // Slow-plays: a strong hand checks now and then (on the river only when
        // someone may still bet), so a check does not mean weakness; and Sharp
        // bets a weak pair on the river thinly now and then, so a bet does not
        // mean strength.
        if (k > 0 && made >= 4 && (!river || !r.inPosition) && rng.Unit() < 0.3f * slow) k = 0;
        if (k > 0 && made == 3 && !river && rng.Unit() < 0.15f * slow) k = 0;
        if (k == 0 && made == 2 && river && sharp && rng.Unit() < 0.08f) k = 1;
        const int add = adds[static_cast<std::size_t>(k)];
        if (add == 0) return Put(0, Between(rng, 0.6f, 1.5f));
        return Put(add, add * 3 >= chips ? Between(rng, 1.8f, 3.f) : Between(rng, 1.f, 2.2f));
    }

    // Facing a bet: fold, call, or raise to about three times it or (Sharp) by the pot.
    const float call = static_cast<float>(amt.Call());
    // A call sees the next card or the showdown and keeps the bettor's bluffs
    // in: worth a share of the pot on top of the counted equity. Sharp counts
    // it by how often this bettor's shown bets held nothing; Solid, which
    // does not read the model, calls down more loosely.
    float boost = sharp ? 0.04f : 0.07f;
    if (sharp && r.lastRaiser >= 0)
        boost *= std::clamp(model.BluffShare(r.lastRaiser) / 0.2f, 0.f, 1.5f);
    std::vector<float> ev = {0.f, (e * realise + boost) * (pot + call) - call - risk(amt.Call())};
    const bool raiseOk = amt.canRaise() && chips > v.toCall;
    int raiseAdd = 0;
    int potAdd = 0;
    if (raiseOk) {
        raiseAdd = amt.RaiseTo(static_cast<float>(highest) * 3.f +
                               (pot - static_cast<float>(highest)) * 0.3f);
        // A bettor gives up to a raise less often than a checker to a bet.
        ev.push_back(betValue(static_cast<float>(raiseAdd), 0.55f) - risk(raiseAdd));
        if (sharp) {
            // A raise by the pot: the call, then the pot as it would stand after it.
            potAdd = amt.RaiseTo(static_cast<float>(highest) + pot + call -
                                 static_cast<float>(v.self().bet));
            if (potAdd > raiseAdd)
                ev.push_back(betValue(static_cast<float>(potAdd), 0.55f) - risk(potAdd));
        }
    }
    const bool big = v.toCall * 3 >= chips || call >= pot * 0.5f;
    const float think = big ? Between(rng, 1.6f, 3.f) : Between(rng, 0.9f, 2.f);
    int k = Pick(ev, temperature, close, rng);
    if (k >= 2 && made >= 4 && !river && rng.Unit() < 0.3f * slow) k = 1;  // a slow-play: call
    if (k == 0) return Fold(big ? think : Between(rng, 0.6f, 1.4f));
    if (k == 1) return Put(amt.Call(), think);
    return Put(k == 2 ? raiseAdd : potAdd, think);
}

}  // namespace

void PrepareLevelBots() {
    (void)HandEval::Seven();
    (void)Starting();
    (void)Combos();
}

int MadeClass(Card a, Card b, const std::array<Card, 5>& board, int boardCount) {
    int ids[5] = {};
    const int n = std::clamp(boardCount, 0, 5);
    for (int i = 0; i < n; ++i) ids[i] = board[static_cast<std::size_t>(i)].id();
    return MadeStrength(a.id(), b.id(), ids, n);
}

float StartingPercentile(Card a, Card b) {
    return PercentileOfIds(a.id(), b.id());
}

// ---- The model ----

void OpponentModel::AddHand(const HandRecord& hand) {
    std::array<int, kSeats> bet{};
    std::array<int, kSeats> left{};
    std::array<bool, kSeats> played{}, raised{};
    // After the flop, per seat and street: 1 called, 2 bet or raised.
    std::array<std::array<int, 4>, kSeats> did{};
    int highest = 0;
    int street = 0;
    int posted = 0;
    int raises = 0;
    for (const HandRecord::Seat& s : hand.seats) {
        if (s.seat < 0 || s.seat >= kSeats) continue;
        ++seats_[static_cast<std::size_t>(s.seat)].hands;
        left[static_cast<std::size_t>(s.seat)] = s.startChips;
    }
    for (const HandRecord::Event& a : hand.events) {
        if (a.seat < 0 || a.seat >= kSeats) continue;
        const auto s = static_cast<std::size_t>(a.seat);
        Seat& st = seats_[s];
        if (a.street != street) {
            street = a.street;
            bet = {};
            highest = 0;
            raises = 0;
        }
        if (street == 0 && posted < 2 && !a.fold) {
            ++posted;
            bet[s] += a.amount;
            left[s] -= a.amount;
            highest = std::max(highest, bet[s]);
            continue;
        }
        const bool facing = highest > bet[s];
        if (street == 0) {
            if (facing && raises > 0) {
                ++st.facedRaise;
                if (a.fold) ++st.foldedToRaise;
            }
        } else if (facing) {
            ++st.facedBet;
            if (a.fold) ++st.foldedToBet;
        }
        if (a.fold) continue;
        const int to = bet[s] + a.amount;
        const bool raise = to > highest;
        if (street == 0) {
            if (a.amount > 0) played[s] = true;
            if (raise) {
                raised[s] = true;
                if (facing && raises > 0) ++st.reraised;
                ++raises;
            }
        } else {
            if (raise)
                ++st.aggressive;
            else
                ++st.passive;
            if (a.street >= 1 && a.street <= 3) {
                auto& d = did[s][static_cast<std::size_t>(a.street)];
                d = std::max(d, raise ? 2 : a.amount > 0 ? 1 : 0);
            }
        }
        if (a.amount > 0 && a.amount >= left[s]) ++st.shoves;
        left[s] -= a.amount;
        bet[s] = to;
        highest = std::max(highest, to);
    }
    for (std::size_t i = 0; i < seats_.size(); ++i) {
        if (played[i]) ++seats_[i].played;
        if (raised[i]) ++seats_[i].raised;
    }
    // What the shown hands held when they bet and called.
    int board[5] = {};
    const int boardCount = std::min(5, static_cast<int>(hand.board.size()));
    for (int i = 0; i < boardCount; ++i) board[i] = hand.board[static_cast<std::size_t>(i)];
    const int streetCards[4] = {0, 3, 4, 5};
    for (const HandRecord::Seat& s : hand.seats) {
        // Only hands shown down: the human's own cards lie face up to the human alone.
        if (s.seat < 0 || s.seat >= kSeats || s.handClass == HandRecord::kNoClass || s.cards[0] < 0)
            continue;
        Seat& st = seats_[static_cast<std::size_t>(s.seat)];
        for (int k = 1; k <= 3 && streetCards[k] <= boardCount; ++k) {
            const int d = did[static_cast<std::size_t>(s.seat)][static_cast<std::size_t>(k)];
            if (d == 0) continue;
            const int strength = MadeStrength(s.cards[0], s.cards[1], board, streetCards[k]);
            if (d == 2) {
                ++st.shownBets;
                if (strength == 0) ++st.shownBluffs;
            } else {
                ++st.shownCalls;
                if (strength == 0) ++st.shownLightCalls;
            }
        }
    }
}

// A typical player's figures, worth this many hands until the seat's own take over.
constexpr float kPriorHands = 12;

float OpponentModel::PlayRate(int seat) const {
    const Seat& s = of(seat);
    return Mix(static_cast<float>(s.played) / static_cast<float>(std::max(1, s.hands)), s.hands,
               0.28f, kPriorHands);
}
float OpponentModel::RaiseRate(int seat) const {
    const Seat& s = of(seat);
    return Mix(static_cast<float>(s.raised) / static_cast<float>(std::max(1, s.hands)), s.hands,
               0.18f, kPriorHands);
}
float OpponentModel::FoldToRaise(int seat) const {
    const Seat& s = of(seat);
    return Mix(static_cast<float>(s.foldedToRaise) / static_cast<float>(std::max(1, s.facedRaise)),
               s.facedRaise, 0.55f, 6);
}
float OpponentModel::ReraiseRate(int seat) const {
    const Seat& s = of(seat);
    return Mix(static_cast<float>(s.reraised) / static_cast<float>(std::max(1, s.facedRaise)),
               s.facedRaise, 0.08f, 6);
}
float OpponentModel::Aggression(int seat) const {
    const Seat& s = of(seat);
    const int acts = s.aggressive + s.passive;
    return Mix(static_cast<float>(s.aggressive) / static_cast<float>(std::max(1, acts)), acts,
               0.35f, 8);
}
float OpponentModel::BluffShare(int seat) const {
    const Seat& s = of(seat);
    return Mix(static_cast<float>(s.shownBluffs) / static_cast<float>(std::max(1, s.shownBets)),
               s.shownBets, 0.2f, 5);
}
float OpponentModel::LightCallShare(int seat) const {
    const Seat& s = of(seat);
    return Mix(
        static_cast<float>(s.shownLightCalls) / static_cast<float>(std::max(1, s.shownCalls)),
        s.shownCalls, 0.15f, 5);
}
float OpponentModel::FoldToBet(int seat) const {
    const Seat& s = of(seat);
    return Mix(static_cast<float>(s.foldedToBet) / static_cast<float>(std::max(1, s.facedBet)),
               s.facedBet, 0.45f, 6);
}

BotChoice DecideLevelMove(const SeatView& view, BotLevel level, const OpponentModel& model,
                          BotRandom& random) {
    if (level == BotLevel::Classic) level = BotLevel::Solid;
    const Reading r = ReadHand(view, level, model);
    BotChoice c = view.street == 0 ? PreFlop(view, level, r, random)
                                   : PostFlop(view, level, model, r, random);
    // Never an amount the table would not take: a check or call when no raise
    // fits, nothing above the stack, no fold when checking is free.
    if (c.move.fold && view.toCall == 0) c.move = {false, 0};
    if (!c.move.fold) {
        const int chips = view.self().chips;
        int& a = c.move.amount;
        if (a > view.toCall && a < view.minRaise && a < chips) a = view.minRaise;
        if (a > view.maxRaise) a = view.maxRaise;
        if (a < view.toCall) a = std::min(view.toCall, chips);
        if (a > view.toCall && a < view.minRaise) a = std::min(view.toCall, chips);
        a = std::min(a, std::max(chips, view.toCall));
    }
    return c;
}
