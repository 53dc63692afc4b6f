/*
 * Builds the table opponents that the match tool can seat and finds them by name. A strategy gets
 * a SeatView, and most of the fixed rules turn it into a move through small helpers: some judge
 * the cards or the betting, others make a legal fold, call or raise. Entries() pairs each name
 * with a factory; Strategies() exposes just the descriptions, and MakeStrategy() runs a factory.
 * Only the level opponents carry knowledge from hand to hand, so they need HandEnded after each
 * hand.
 */
#include "match/opponents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "bots/advanced.h"
#include "bots/bot_rule.h"
#include "eval/hand_eval.h"

namespace {

// ---- What the simple rules look at ----

int HighestBet(const SeatView& v) {
    int h = 0;
    // Walks all of v.seats and not just the first seatCount entries, so a slot without a player
    // must hold no bet.
    for (const SeatView::Seat& s : v.seats) h = std::max(h, s.bet);
    return h;
}

// maxRaise, minRaise and toCall all count chips added by this move, not the seat's total bet. When
// the most the seat may add does not exceed the call, no raise is possible.
bool CanRaise(const SeatView& v) {
    return v.maxRaise > v.toCall;
}

int Chips(const SeatView& v) {
    return v.self().chips;
}

// The first field of a BotMove folds; the second is the number of chips to put in now. Not folding
// and adding 0 is a check.
BotMove Check() {
    return {false, 0};
}
// One move covers both cases, because a toCall of 0 gives an amount of 0. A short stack calls for
// what it has: with 80 to call and 50 chips the amount is 50.
BotMove CallOrCheck(const SeatView& v) {
    return {false, std::min(v.toCall, Chips(v))};
}
// Folds only when there is something to call, so a free card is never given up.
BotMove CheckOrFold(const SeatView& v) {
    return {v.toCall > 0, 0};
}
// Falls back to a call when no raise is possible, so the rules can ask for all-in without checking
// first.
BotMove AllIn(const SeatView& v) {
    return {false, CanRaise(v) ? v.maxRaise : CallOrCheck(v).amount};
}
// A raise that makes the seat's bet this total, rounded to the small blind, kept legal.
BotMove RaiseTo(const SeatView& v, double total) {
    if (!CanRaise(v)) return CallOrCheck(v);
    // At least 1, so a big blind of 0 or 1 does not lead to a division by zero below.
    const int sb = std::max(1, v.bigBlind / 2);
    // The target is a total, while a move holds only the chips to add, so the seat's own bet comes
    // off after rounding. With a big blind of 20, a total of 60 and 10 already bet, this gives 60
    // - 10 = 50.
    const int add = static_cast<int>(std::lround(total / sb)) * sb - v.self().bet;
    // The cap at maxRaise comes last on purpose: if a short stack makes minRaise larger than
    // maxRaise, the result is still maxRaise. std::clamp would not allow bounds in that order.
    return {false, std::min(std::max(add, v.minRaise), v.maxRaise)};
}
// A bet or raise of this share of the pot (after calling).
BotMove PotShare(const SeatView& v, double share) {
    // The pot is measured as if the call had been made, and the raise goes on top of the highest
    // bet. With a pot of 150, 50 to call and a highest bet of 50, a share of 0.5 gives a total of
    // 50 + 200 * 0.5 = 150.
    const double after = v.pot + v.toCall;
    return RaiseTo(v, HighestBet(v) + after * share);
}

// The class of the seat's best hand on the board (lower is stronger), or
// 7463 before the flop.
int HandClass(const SeatView& v) {
    // 7463 is one past the weakest real class, 7462, so before the flop every "or better" test
    // built on this fails.
    if (v.boardCount < 3) return 7463;
    const HandEval& five = HandEval::Five();
    // Two hole cards and at most five board cards: the array has no room for more.
    std::array<CardId, 7> ids{};
    int n = 0;
    ids[static_cast<std::size_t>(n++)] = static_cast<CardId>(v.hole[0].id());
    ids[static_cast<std::size_t>(n++)] = static_cast<CardId>(v.hole[1].id());
    for (int i = 0; i < v.boardCount; ++i)
        ids[static_cast<std::size_t>(n++)] =
            static_cast<CardId>(v.board[static_cast<std::size_t>(i)].id());
    if (n == 7) return HandEval::Seven().Rank7(ids.data());
    int best = 7463;
    // Every five of the five or six cards.
    for (int skip = 0; skip < (n == 6 ? 6 : 1); ++skip) {
        std::array<CardId, 5> f{};
        int k = 0;
        for (int i = 0; i < n; ++i) {
            if (n == 6 && i == skip) continue;
            f[static_cast<std::size_t>(k++)] = ids[static_cast<std::size_t>(i)];
        }
        best = std::min(best, five.Rank5(f[0], f[1], f[2], f[3], f[4]));
    }
    return best;
}
// In the usual 7462-class ranking 6185 is the weakest pair. Board cards count too: 9-7 on K-K-4
// passes.
bool PairOrBetter(const SeatView& v) {
    return HandClass(v) <= 6185;
}
// 3325 is the weakest two pair in the same ranking.
bool TwoPairOrBetter(const SeatView& v) {
    return HandClass(v) <= 3325;
}
// One pair counts if a hole card matches the highest board rank or a pocket pair beats it. On
// K-8-3, A-K and A-A pass and 9-9 does not. Call it only after the flop, since an empty board
// leaves top at 0, which is no board card.
bool TopPairOrBetter(const SeatView& v) {
    if (TwoPairOrBetter(v)) return true;
    int top = 0;
    for (int i = 0; i < v.boardCount; ++i)
        top = std::max(top, v.board[static_cast<std::size_t>(i)].rank);
    const int a = v.hole[0].rank;
    const int b = v.hole[1].rank;
    return a == top || b == top || (a == b && a > top);
}
// True for exactly four cards of one suit or four ranks in a row, over hole and board cards
// together. Straights with a gap do not count, nor do runs that wrap from the highest rank to the
// lowest.
bool HasDraw(const SeatView& v) {
    std::array<int, 4> suits{};
    unsigned mask = 0;
    const auto add = [&](Card c) {
        ++suits[static_cast<std::size_t>(c.suit)];
        mask |= 1u << static_cast<unsigned>(c.rank);
    };
    add(v.hole[0]);
    add(v.hole[1]);
    for (int i = 0; i < v.boardCount; ++i) add(v.board[static_cast<std::size_t>(i)]);
    for (int s : suits)
        if (s == 4) return true;
    // Slides a four-bit window over the 13 rank bits, with low going from 0 to 9. Ranks 3, 4, 5
    // and 6 set bits 0x78, which is 0xf << 3, so they match at low = 3.
    for (unsigned low = 0; low + 4 <= 13; ++low)
        if ((mask & (0xfu << low)) == (0xfu << low)) return true;
    return false;
}
// Smaller is stronger: callers play hands below a limit, such as 0.15 for the top 15 %.
float Percentile(const SeatView& v) {
    return StartingPercentile(v.hole[0], v.hole[1]);
}
int LiveOpponents(const SeatView& v) {
    int n = 0;
    for (int i = 0; i < v.seatCount; ++i) {
        const SeatView::Seat& s = v.seats[static_cast<std::size_t>(i)];
        if (i != v.seat && s.dealt && !s.folded) ++n;
    }
    return n;
}
// Equity against random hands, sampled.
float RandomEquity(const SeatView& v, int opponents, int samples, BotRandom& rng) {
    const HandEval& eval = HandEval::Seven();
    // Cards this seat can see. Each sample starts from a fresh copy, so unknown cards are dealt
    // without repeats and never duplicate a known one.
    std::array<bool, 52> used{};
    used[static_cast<std::size_t>(v.hole[0].id())] =
        used[static_cast<std::size_t>(v.hole[1].id())] = true;
    for (int i = 0; i < v.boardCount; ++i)
        used[static_cast<std::size_t>(v.board[static_cast<std::size_t>(i)].id())] = true;
    float won = 0;
    for (int t = 0; t < samples; ++t) {
        std::array<bool, 52> taken = used;
        const auto draw = [&] {
            int c = 0;
            // Draws again until the card is free, so every remaining card stays equally likely.
            do {
                c = rng.Below(52);
            } while (taken[static_cast<std::size_t>(c)]);
            taken[static_cast<std::size_t>(c)] = true;
            return static_cast<CardId>(c);
        };
        std::array<CardId, 5> board{};
        std::vector<std::array<CardId, 2>> holes(static_cast<std::size_t>(opponents));
        // A braced list is evaluated left to right, so the cards come off the generator in a fixed
        // order and the same generator state gives the same deal.
        for (auto& h : holes) h = {draw(), draw()};
        for (int i = 0; i < 5; ++i)
            board[static_cast<std::size_t>(i)] =
                i < v.boardCount ? static_cast<CardId>(v.board[static_cast<std::size_t>(i)].id())
                                 : draw();
        const int32_t mine =
            eval.Rank7(static_cast<CardId>(v.hole[0].id()), static_cast<CardId>(v.hole[1].id()),
                       board[0], board[1], board[2], board[3], board[4]);
        // Counts the seats sharing the pot, this one included. A tie with one opponent earns 1/2
        // and with two 1/3, but a single better hand makes the sample worth 0.
        int ties = 1;
        bool lost = false;
        for (const auto& h : holes) {
            const int32_t theirs =
                eval.Rank7(h[0], h[1], board[0], board[1], board[2], board[3], board[4]);
            // Lower ranks are stronger, as in HandClass.
            if (theirs < mine) lost = true;
            if (theirs == mine) ++ties;
        }
        if (!lost) won += 1.f / static_cast<float>(ties);
    }
    // samples must be above zero.
    return won / static_cast<float>(samples);
}

// ---- The opponents ----

class Rule : public Strategy {
public:
    // Turns a plain function into a Strategy. HandEnded stays the empty base version, so a rule
    // learns nothing from finished hands.
    explicit Rule(std::function<BotMove(const SeatView&, BotRandom&)> act) : act_(std::move(act)) {}
    BotMove Act(const SeatView& v, BotRandom& r) override { return act_(v, r); }

private:
    std::function<BotMove(const SeatView&, BotRandom&)> act_;
};

// Keeps one OpponentModel for its whole life: HandEnded adds to it and Act reads it. The same
// object must therefore stay seated from hand to hand for the learning to carry over.
class Level : public Strategy {
public:
    explicit Level(BotLevel level) : level_(level) {}
    BotMove Act(const SeatView& v, BotRandom& r) override {
        return DecideLevelMove(v, level_, model_, r).move;
    }
    void HandEnded(const HandRecord& hand) override { model_.AddHand(hand); }

private:
    BotLevel level_;
    OpponentModel model_;
};

class Classic : public Strategy {
public:
    // The preset is an unchecked index into kStakes; Entries() passes 0 to 4.
    explicit Classic(int preset) : preset_(Advanced::kStakes[preset]) {}
    BotMove Act(const SeatView& v, BotRandom& r) override {
        // A copy, because the view is const and the preset has to replace the aggression.
        BotInput in = v.classic;
        in.aggression = preset_.aiAggro;
        // Asks for a random number only when the range is not empty; with an aiBluff of 0 the draw
        // is 0 and the generator does not advance.
        const int draw = preset_.aiBluff > 0 ? r.Below(preset_.aiBluff) : 0;
        return DecideBotMove(in, draw);
    }

private:
    Advanced::Preset preset_;
};

// The tight rule: the top 15 % of hands, opens 3 big blinds, bets two thirds
// of the pot with a pair or better, folds otherwise.
BotMove Tight(const SeatView& v, BotRandom&) {
    if (v.street == 0) {
        if (Percentile(v) > 0.15f) return CheckOrFold(v);
        // A highest bet no larger than the big blind means that nobody has raised yet, so this is
        // an opening raise. Against an earlier raise the rule only calls. Many rules below use the
        // same test.
        if (HighestBet(v) <= v.bigBlind) return RaiseTo(v, 3.0 * v.bigBlind);
        return CallOrCheck(v);
    }
    if (!PairOrBetter(v)) return CheckOrFold(v);
    return v.toCall == 0 ? PotShare(v, 2.0 / 3) : CallOrCheck(v);
}

// The equity rule: before the flop by position against random hands, after
// it by sampled equity; bets of half or three quarters of the pot; calls on
// pot odds.
BotMove Equity(const SeatView& v, BotRandom& r) {
    // At least one opponent, so that equity and the fair share below never become a certain win.
    const int opponents = std::max(1, LiveOpponents(v));
    const float e = RandomEquity(v, opponents, v.street == 0 ? 150 : 250, r);
    const float fair = 1.f / static_cast<float>(opponents + 1);
    // The share of the final pot that the call pays for: 50 to call into 150 needs 50 / 200 =
    // 0.25. It is used only when there is something to call.
    const float need = static_cast<float>(v.toCall) / static_cast<float>(v.pot + v.toCall);
    // Needs both 1.6 times the fair share and more than half. Against one opponent the bar is 0.8,
    // so the bet is always three quarters of the pot; against two it is about 0.53; against three
    // 1.6 * 0.25 = 0.4, and the 0.5 floor decides.
    if (e > fair * 1.6f && e > 0.5f) return PotShare(v, e > 0.75f ? 0.75 : 0.5);
    if (v.toCall == 0) {
        // A free option before the flop has a lower bar: about 0.42 against two opponents.
        if (v.street == 0 && e > fair * 1.25f) return PotShare(v, 0.5);
        return Check();
    }
    return e >= need ? CallOrCheck(v) : CheckOrFold(v);
}

// The shove rule: all-in with two pair or better, otherwise check or fold;
// before the flop it sees every flop it can for the call.
BotMove Shove(const SeatView& v, BotRandom&) {
    if (v.street == 0) return HighestBet(v) <= v.bigBlind ? CallOrCheck(v) : CheckOrFold(v);
    return TwoPairOrBetter(v) ? AllIn(v) : CheckOrFold(v);
}

// Stores a factory rather than a strategy, so every opponent made has its own state.
struct Entry {
    StrategyInfo info;
    std::function<std::unique_ptr<Strategy>()> make;
};

std::unique_ptr<Strategy> R(std::function<BotMove(const SeatView&, BotRandom&)> f) {
    return std::make_unique<Rule>(std::move(f));
}

// Built once, on the first call, and kept until the program ends. The order here is the order
// Strategies() reports, and names must be unique, because a lookup stops at the first match.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        e.push_back({{"sharp", "the Sharp level", false},
                     [] { return std::make_unique<Level>(BotLevel::Sharp); }});
        e.push_back({{"solid", "the Solid level", false},
                     [] { return std::make_unique<Level>(BotLevel::Solid); }});
        for (int p = 0; p < 5; ++p) {
            // p is captured by value because the factory runs long after this loop has ended.
            e.push_back({{"classic" + std::to_string(p),
                          "Classic at stakes preset " + std::to_string(p), false},
                         [p] { return std::make_unique<Classic>(p); }});
        }
        e.push_back({{"call", "always call, check when free", false}, [] {
                         return R([](const SeatView& v, BotRandom&) { return CallOrCheck(v); });
                     }});
        e.push_back({{"potraise", "always raise the pot", false}, [] {
                         return R([](const SeatView& v, BotRandom&) { return PotShare(v, 1.0); });
                     }});
        e.push_back({{"tight", "top 15 %, opens 3 bb, bets 2/3 pot with a pair or better", false},
                     [] { return R(Tight); }});
        e.push_back({{"equity", "Monte Carlo equity, half or 3/4 pot bets, pot-odds calls", false},
                     [] { return R(Equity); }});
        e.push_back({{"shove", "all-in with two pair or better, else check or fold", false},
                     [] { return R(Shove); }});
        // The probes: fixed rules written to attack the levels.
        const auto probe = [&e](const std::string& name, const std::string& what,
                                std::function<BotMove(const SeatView&, BotRandom&)> f) {
            // The factory keeps its own copy of f, since the parameter is gone when probe returns;
            // R(f) then copies it again for each opponent.
            e.push_back({{name, what, true}, [f] { return R(f); }});
        };
        probe("shoveall", "all-in every hand before the flop",
              [](const SeatView& v, BotRandom&) { return AllIn(v); });
        probe("shove30", "all-in with the top 30 % before the flop, else fold",
              [](const SeatView& v, BotRandom&) {
                  // The flop can be reached with a weak hand by checking for free, and from there
                  // any bet is called. After an all-in no chips are left, so the amount comes out
                  // as 0.
                  if (v.street > 0) return CallOrCheck(v);
                  return Percentile(v) < 0.3f ? AllIn(v) : CheckOrFold(v);
              });
        probe("shove10", "all-in with the top 10 % before the flop, else fold",
              [](const SeatView& v, BotRandom&) {
                  if (v.street > 0) return CallOrCheck(v);
                  return Percentile(v) < 0.1f ? AllIn(v) : CheckOrFold(v);
              });
        probe("raiseall", "raises to three times every bet, bets the pot when checked to",
              [](const SeatView& v, BotRandom&) {
                  // A highest bet of 40 makes the target 120; with 20 already in, the seat adds
                  // 100.
                  return v.toCall == 0 ? PotShare(v, 1.0) : RaiseTo(v, 3.0 * HighestBet(v));
              });
        probe("minraise", "min-raise every street, call any raise",
              [](const SeatView& v, BotRandom&) {
                  // Raises only while it has no bet of its own, so a posted blind or an earlier
                  // raise turns it into a caller.
                  return CanRaise(v) && v.self().bet == 0 ? BotMove{false, v.minRaise}
                                                          : CallOrCheck(v);
              });
        probe("foldtoraise", "calls and checks, folds to any bet or raise beyond the blind",
              [](const SeatView& v, BotRandom&) {
                  if (v.toCall == 0) return Check();
                  // Before the flop the blind itself leaves an amount to call, so this test tells
                  // matching it from facing a raise.
                  if (v.street == 0 && HighestBet(v) <= v.bigBlind) return CallOrCheck(v);
                  return BotMove{true, 0};
              });
        probe("potbet", "bets the pot when checked to, folds to a raise",
              [](const SeatView& v, BotRandom&) {
                  if (v.toCall == 0) return PotShare(v, 1.0);
                  return v.street == 0 && HighestBet(v) <= v.bigBlind ? CallOrCheck(v)
                                                                      : BotMove{true, 0};
              });
        probe("barrel", "limps and calls before the flop, bets half the pot on every street",
              [](const SeatView& v, BotRandom&) {
                  if (v.street == 0) return CallOrCheck(v);
                  return v.toCall == 0 ? PotShare(v, 0.5) : CallOrCheck(v);
              });
        probe("openany", "opens 3 bb with any two, then plays on only with a pair",
              [](const SeatView& v, BotRandom&) {
                  if (v.street == 0)
                      return HighestBet(v) <= v.bigBlind ? RaiseTo(v, 3.0 * v.bigBlind)
                                                         : CallOrCheck(v);
                  return PairOrBetter(v) ? CallOrCheck(v) : CheckOrFold(v);
              });
        probe("threebet", "re-raises every raise before the flop, folds after it without a pair",
              [](const SeatView& v, BotRandom&) {
                  // Answers every raise, including one made over its own: facing 60 it goes to
                  // 180. Without a raise it just calls the blind.
                  if (v.street == 0)
                      return HighestBet(v) > v.bigBlind ? RaiseTo(v, 3.0 * HighestBet(v))
                                                        : CallOrCheck(v);
                  return PairOrBetter(v) ? CallOrCheck(v) : CheckOrFold(v);
              });
        probe("minbet", "bets the smallest amount when checked to, folds to a raise",
              [](const SeatView& v, BotRandom&) {
                  // minRaise is not limited to the stack here, so CanRaise is asked first.
                  if (v.toCall == 0) return CanRaise(v) ? BotMove{false, v.minRaise} : Check();
                  return v.street == 0 && HighestBet(v) <= v.bigBlind ? CallOrCheck(v)
                                                                      : BotMove{true, 0};
              });
        probe("overbet", "bets twice the pot with a pair or better, folds otherwise",
              [](const SeatView& v, BotRandom&) {
                  if (v.street == 0)
                      return HighestBet(v) <= v.bigBlind ? CallOrCheck(v) : CheckOrFold(v);
                  if (!PairOrBetter(v)) return CheckOrFold(v);
                  return v.toCall == 0 ? PotShare(v, 2.0) : CallOrCheck(v);
              });
        probe("random", "a third each of fold, call and a pot raise",
              [](const SeatView& v, BotRandom& r) {
                  const int k = r.Below(3);
                  // When checking is free, the first two outcomes are both checks, so it then bets
                  // one time in three.
                  return k == 0 ? CheckOrFold(v) : k == 1 ? CallOrCheck(v) : PotShare(v, 1.0);
              });
        probe("nit", "the top 5 % all-in, every other hand folded",
              [](const SeatView& v, BotRandom&) {
                  if (v.street > 0) return AllIn(v);
                  return Percentile(v) < 0.05f ? AllIn(v) : CheckOrFold(v);
              });
        probe("station", "calls everything, raises the river with top pair or better",
              [](const SeatView& v, BotRandom&) {
                  // Street 3 is the river, counting from 0 before the flop. If no raise is
                  // possible, PotShare turns into a call.
                  if (v.street == 3 && TopPairOrBetter(v)) return PotShare(v, 1.0);
                  return CallOrCheck(v);
              });
        probe("drawshove", "all-in after the flop with any pair or draw, check or fold otherwise",
              [](const SeatView& v, BotRandom&) {
                  if (v.street == 0)
                      return HighestBet(v) <= v.bigBlind ? CallOrCheck(v) : CheckOrFold(v);
                  // The draw test matters only for hands without a pair, because the pair test
                  // comes first.
                  return PairOrBetter(v) || HasDraw(v) ? AllIn(v) : CheckOrFold(v);
              });
        probe("passive", "checks and calls with a pair or better, folds otherwise",
              [](const SeatView& v, BotRandom&) {
                  if (v.street == 0) return CallOrCheck(v);
                  return PairOrBetter(v) ? CallOrCheck(v) : CheckOrFold(v);
              });
        probe("bluffer", "bets two thirds of the pot whenever checked to, folds to a raise",
              [](const SeatView& v, BotRandom&) {
                  if (v.toCall == 0) return PotShare(v, 2.0 / 3);
                  return v.street == 0 ? CallOrCheck(v) : BotMove{true, 0};
              });
        probe("checkraise", "checks, then raises the pot with a pair or better, calls with a draw",
              [](const SeatView& v, BotRandom&) {
                  if (v.street == 0) return CallOrCheck(v);
                  // Always checks when it can, so the pot raise below only ever answers another
                  // seat's bet.
                  if (v.toCall == 0) return Check();
                  if (PairOrBetter(v)) return PotShare(v, 1.0);
                  return HasDraw(v) ? CallOrCheck(v) : BotMove{true, 0};
              });
        probe("tightaggro", "the top 20 %, 3 bb opens and pot bets on every street",
              [](const SeatView& v, BotRandom&) {
                  if (v.street == 0) {
                      if (Percentile(v) > 0.2f) return CheckOrFold(v);
                      return PotShare(v, 1.0);
                  }
                  return PotShare(v, 1.0);
              });
        probe("limpshove", "limps, then all-in on the flop with any pair",
              [](const SeatView& v, BotRandom&) {
                  if (v.street == 0) return CallOrCheck(v);
                  return PairOrBetter(v) ? AllIn(v) : CheckOrFold(v);
              });
        probe("riverbluff", "calls to the river, then bets the pot when checked to",
              [](const SeatView& v, BotRandom&) {
                  if (v.street < 3) return CallOrCheck(v);
                  return v.toCall == 0 ? PotShare(v, 1.0) : CheckOrFold(v);
              });
        probe("topdown", "calls down with top pair or better, folds anything less to a bet",
              [](const SeatView& v, BotRandom&) {
                  if (v.street == 0) return CallOrCheck(v);
                  // The street test above ensures that there is a board to compare with.
                  return TopPairOrBetter(v) ? CallOrCheck(v) : CheckOrFold(v);
              });
        return e;
    }();
    return entries;
}

}  // namespace

// Copies the descriptions once, in table order, so callers can list the opponents without creating
// one. The reference stays valid until the program ends.
const std::vector<StrategyInfo>& Strategies() {
    static const std::vector<StrategyInfo> infos = [] {
        std::vector<StrategyInfo> v;
        for (const Entry& e : Entries()) v.push_back(e.info);
        return v;
    }();
    return infos;
}

// Needs an exact match, case included. The caller owns the result, and two calls with the same
// name give separate opponents that share no learned model.
std::unique_ptr<Strategy> MakeStrategy(const std::string& name) {
    for (const Entry& e : Entries()) {
        if (e.info.name == name) return e.make();
    }
    // An unknown name is not an error here; the caller has to test for null.
    return nullptr;
}
