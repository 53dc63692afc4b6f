/*
 * Drives the gameplay scene frame by frame without a display and turns what happens at the table
 * into win rates, style figures and timings. The table keeps control of the hand and calls back:
 * the deal script supplies cards, the brain passes each decision to the seat's strategy, and the
 * listener books chips and actions. The table options are static, so they are set before the scene
 * is loaded, and the hooks are attached after each load because they belong to the current
 * GameManager. Full matches attach only the brain and check the chip count instead of keeping
 * style figures.
 */
#include "match/match_runner.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "match/opponents.h"
#include "os/headless/headless.h"
#include "os/log.h"
#include "scenes/gameplay.h"
#include "table/game_manager.h"
#include "table/player.h"

namespace {

// RunMatch's stacks are the depth times this, and chip results are divided by it: 350 chips won
// are 3.5 big blinds.
constexpr int kBigBlind = 100;

// Deals the cards of the current duplicate block by position from the button.
class DuplicateDeal : public TableScript {
public:
    std::array<int, 23> cards{};  // two per position, then the board

    bool Running() const override { return false; }
    ScriptedDeal Deal() const override {
        const GameManager& g = *GameManager::instance;
        ScriptedDeal d;
        const int n = static_cast<int>(g.players.size());
        int position = 0;
        // Position 0 is the first active seat after the dealer, and inactive seats use up no
        // position, so the cards travel with the button. With six active seats and the dealer at
        // 2, seat 3 gets cards[0] and cards[1]; with the dealer at 3, seat 4 gets them.
        for (int step = 1; step <= n; ++step) {
            const int s = (g.dealer + step) % n;
            if (!g.players[static_cast<std::size_t>(s)]->isActive()) continue;
            ScriptedDeal::Hole h;
            h.seat = s;
            for (std::size_t k = 0; k < 2; ++k) {
                // Card numbers run from 0 to 51; 30, for example, becomes {4, 2}.
                const int id = cards[static_cast<std::size_t>(2 * position) + k];
                h.cards[k] = {id % 13, id / 13};
            }
            d.hole.push_back(h);
            ++position;
        }
        // The board starts at 18, behind two cards for each of nine positions, so its place does
        // not depend on how many seats are dealt in.
        for (std::size_t i = 0; i < 5; ++i) {
            const int id = cards[18 + i];
            d.board.push_back({id % 13, id / 13});
        }
        return d;
    }
    std::optional<BotMove> Move(int, const BotInput&) const override { return std::nullopt; }
};

// Each seat's opponent, asked through the table's bot port, timed.
class SeatBrains : public BotBrain {
public:
    // Indexed by seat. Choose reads the entry unchecked, so every seat the table asks about must
    // have one.
    std::vector<std::unique_ptr<Strategy>> seats;
    // Starts empty; both runners resize it to 2 before the first decision, since Choose pushes
    // into it by side.
    std::vector<std::vector<float>> micros;  // per side (0 A, 1 B)
    std::array<std::array<std::array<long, 4>, Style::kHandClasses>, 2> classActs{};
    BotRandom random{1};

    BotMove Decide(const BotInput& in, int) const override { return {in.callAmount > 0, 0}; }
    BotChoice Choose(const SeatView& view, int, unsigned) override {
        // The clock covers Act alone; sorting the hand into its class below does not count as
        // thinking time.
        const auto start = std::chrono::steady_clock::now();
        const BotMove move = seats[static_cast<std::size_t>(view.seat)]->Act(view, random);
        const float us =
            std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        const std::size_t side = view.seat == 0 ? 0 : 1;
        micros[side].push_back(us);
        if (view.street >= 1 && view.street <= 3) {
            const int made = MadeClass(view.hole[0], view.hole[1], view.board, view.boardCount);
            // Street, then facing a bet or not, then what the cards have made, six classes wide.
            // On the turn, facing a bet, with made 3: ((2 - 1) * 2 + 1) * 6 + 3 = 21. ClassName
            // takes this number apart again, so the two must change together.
            const int k = ((view.street - 1) * 2 + (view.toCall > 0 ? 1 : 0)) * 6 + made;
            // The order of the tests matters: a fold is caught before its amount is looked at, and
            // zero chips are a check. An all-in for less than toCall is still a call; only more
            // than toCall is a bet or raise.
            const int act = move.fold                    ? 0
                            : move.amount == 0           ? 1
                            : move.amount <= view.toCall ? 2
                                                         : 3;
            ++classActs[side][static_cast<std::size_t>(k)][static_cast<std::size_t>(act)];
        }
        return {move, 1};
    }
};

// Watches every hand: what each seat put in and got back, and how it played.
class Tally : public TableListener {
public:
    MatchSetup setup;
    SeatBrains* brains = nullptr;
    std::array<Style, 2> styles{};
    std::array<double, 2> net{};      // big blinds, per side
    std::vector<double> blockTotals;  // side A's big blinds per duplicate block
    std::array<double, 9> positionNet{};
    std::array<long, 9> positionHands{};
    long hands = 0;
    double blockNet = 0;

    void OnHandStart(const GameManager& g) override {
        put_ = {};
        bets_ = {};
        dealt_ = {};
        start_ = {};
        street_ = 0;
        highest_ = 0;
        posted_ = 0;
        raises_ = 0;
        played_ = {};
        raised_ = {};
        saw_ = {};
        for (std::size_t i = 0; i < g.players.size(); ++i) {
            // Kept for the whole hand: the later callbacks go by this, not by isActive, to tell
            // who took part.
            dealt_[i] = g.players[i]->isActive();
            start_[i] = g.players[i]->currChips;
        }
    }

    void OnAction(const GameManager& g, int seat, int amount, bool fold) override {
        const auto s = static_cast<std::size_t>(seat);
        const int street = static_cast<int>(g.state);
        // The street's first action clears its bets and marks the dealt seats that have not folded
        // as having seen the flop. A hand with no action after the flop marks nobody, so it enters
        // neither sawFlop nor showdowns.
        if (street != street_) {
            street_ = street;
            bets_ = {};
            highest_ = 0;
            raises_ = 0;
            for (std::size_t i = 0; i < dealt_.size(); ++i) {
                if (dealt_[i] && !g.players[i]->isFolding()) saw_[i] = true;
            }
        }
        Style& st = styles[seat == 0 ? 0 : 1];
        // The first two actions before the flop that are not folds are taken as the blinds. Their
        // chips count, but not as playing or raising by choice: blinds of 50 and 100 leave
        // highest_ at 100 and raises_ at 0.
        if (street == 0 && posted_ < 2 && !fold) {
            ++posted_;
            put_[s] += amount;
            bets_[s] += amount;
            highest_ = std::max(highest_, bets_[s]);
            return;
        }
        // Measured before this action's chips are booked. With the blinds kept out of raises_, a
        // value of 1 means one raise has been made, so a seat facing it has the chance to 3-bet.
        const bool facing = highest_ > bets_[s];
        if (street == 0 && raises_ == 1 && facing) ++st.threeBetChances;
        if (street > 0 && facing) {
            ++st.facedBet;
            if (fold) ++st.foldedToBet;
        }
        if (fold) return;
        // amount is what this action adds, to the seat's total on the street. With highest_ at 300
        // and 100 already in, adding 200 reaches 300 and is a call; adding 500 reaches 600 and is
        // a raise.
        const int to = bets_[s] + amount;
        const bool raise = to > highest_;
        if (street == 0) {
            if (amount > 0) played_[s] = true;
            if (raise) {
                raised_[s] = true;
                // Must be tested before raises_ goes up, or the first raise would be counted as
                // the 3-bet.
                if (raises_ == 1) ++st.threeBets;
                ++raises_;
            }
        } else if (raise) {
            // Counts opening bets too: highest_ is 0 at the start of a street, so the first chips
            // in lie above it.
            ++st.aggressive;
        } else if (amount > 0) {
            ++st.calls;
        }
        put_[s] += amount;
        bets_[s] = to;
        highest_ = std::max(highest_, to);
    }

    void OnPayout(const GameManager& g, const std::vector<int>& payouts) override {
        // With stacks reset every hand nobody goes broke: a stack this hand
        // empties keeps one chip until the reset, so the table never ends the
        // match and every duplicate deal is played from every seat.
        if (!setup.carry) {
            for (std::size_t i = 0; i < g.players.size(); ++i) {
                Player& p = *g.players[i];
                if (dealt_[i] && p.currChips == 0 && (i >= payouts.size() || payouts[i] == 0))
                    p.currChips = 1;
            }
        }
        // Held until OnHandEnd hands it to onHand, so the payout has to be reported before the
        // hand's end. Seats beyond the end of payouts count as paid nothing.
        won_.assign(g.players.size(), 0);
        for (std::size_t i = 0; i < g.players.size(); ++i)
            won_[i] = (i < payouts.size() ? payouts[i] : 0) - put_[i];
        // With a single seat left the pot was won by folds, and no showdown is counted.
        int contenders = 0;
        for (std::size_t i = 0; i < dealt_.size(); ++i) {
            if (dealt_[i] && !g.players[i]->isFolding()) ++contenders;
        }
        const int n = static_cast<int>(g.players.size());
        int position = 0;
        // Starts at step 0, so position 0 here is the dealer, whereas DuplicateDeal gives its
        // position 0 to the seat after the dealer.
        for (int step = 0; step < n; ++step) {
            const auto i = static_cast<std::size_t>((g.dealer + step) % n);
            if (!dealt_[i]) continue;
            const double won = (i < payouts.size() ? payouts[i] : 0) - put_[i];
            const double bb = won / kBigBlind;
            const int side = i == 0 ? 0 : 1;
            net[static_cast<std::size_t>(side)] += bb;
            if (i == 0) blockNet += bb;
            positionNet[static_cast<std::size_t>(position)] += bb;
            ++positionHands[static_cast<std::size_t>(position)];
            ++position;
            Style& st = styles[static_cast<std::size_t>(side)];
            ++st.hands;
            if (played_[i]) ++st.played;
            if (raised_[i]) ++st.raisedPre;
            if (saw_[i]) {
                ++st.sawFlop;
                if (contenders >= 2 && !g.players[i]->isFolding()) ++st.showdowns;
            }
        }
    }

    void OnHandEnd(const GameManager& g) override {
        if (setup.onHand) setup.onHand(g.handRecord(), won_);
        for (std::size_t i = 0; i < brains->seats.size(); ++i)
            brains->seats[i]->HandEnded(g.handRecord());
        // Every stack back at the depth for the next hand, unless stacks carry over.
        if (!setup.carry) {
            for (Player* p : g.players) {
                if (p->isActive()) p->currChips = setup.depth * kBigBlind;
            }
        }
        ++hands;
        // A block is one deal played once from each seat, and setup.seats is the clamped count
        // RunMatch stores here. Hands left over at the end of a run count in net but not in
        // blockTotals: 10000 hands at six seats give 1666 blocks and 4 hands over.
        if (hands % setup.seats == 0) {
            blockTotals.push_back(blockNet);
            blockNet = 0;
        }
    }

private:
    std::array<int, 9> put_{}, bets_{}, start_{};
    std::vector<int> won_;
    std::array<bool, 9> dealt_{}, played_{}, raised_{}, saw_{};
    int street_ = 0, highest_ = 0, posted_ = 0, raises_ = 0;
};

// Works on its own copy because it sorts it. The p99 is the sample at the rounded-down index: of
// 1000 times, 999 * 0.99 = 989.01 picks index 989. Without samples the times stay 0.
void Timing(std::vector<float> us, SideResult& out) {
    out.decisions = static_cast<long>(us.size());
    if (us.empty()) return;
    double sum = 0;
    for (float u : us) sum += u;
    out.meanMicros = sum / static_cast<double>(us.size());
    std::sort(us.begin(), us.end());
    out.p99Micros = us[static_cast<std::size_t>(static_cast<double>(us.size() - 1) * 0.99)];
    out.maxMicros = us.back();
}

}  // namespace

// Plays each match in a newly loaded scene with new strategies until the game is over or handLimit
// hands have been dealt. Chip faults are noted in broken, at most 20, and do not stop the match.
FullMatches RunFullMatches(const std::string& hero, const std::string& field, int matches,
                           std::uint64_t seed, int handLimit) {
    FullMatches out;
    eng::LogCapture quiet;
    eng::HeadlessApp::Options options;
    options.frameTime = 4.f;
    eng::HeadlessApp app(options);
    eng::Prefs::SetInt("TutorialCompleted", 1);
    eng::Time::SetTimeScale(1);
    GameManager::autoplay = true;
    GameManager::resumeFrom.reset();
    GameManager::SetBotLevel(1);
    app.engine().RegisterScene("Gameplay", BuildGameplayScene);
    double chips = 0;
    for (int m = 0; m < matches; ++m) {
        GameManager::isDefaultGame = true;  // the quick-play match's values
        SeatBrains brains;
        // The factor keeps the brains' streams apart where the table's seeds coincide: seed 1 in
        // match 1 and seed 2 in match 0 both seed the table with 2, but the brains with 1000004
        // and 2000006.
        brains.random = BotRandom(seed * std::uint64_t{1000003} + static_cast<std::uint64_t>(m));
        brains.micros.resize(2);
        for (int i = 0; i < GameManager::kSeatCount; ++i)
            brains.seats.push_back(MakeStrategy(i == 0 ? hero : field));
        // Seat 1 stands for the whole field, since the seats after seat 0 are built from the same
        // name.
        if (brains.seats[0] == nullptr || brains.seats[1] == nullptr) return out;
        eng::Random::Seed(seed + static_cast<std::uint64_t>(m));
        app.engine().LoadScene("Gameplay");
        app.Frames(1);
        GameManager& g = *GameManager::instance;
        g.brain = &brains;
        long table = -1;  // taken at the first hand
        int hands = 0;
        int lastHands = g.handsDealt();
        while (g.gameOver == 0 && hands < handLimit) {
            app.Frames(1);
            for (const Player* p : g.players) {
                if (p->currChips < 0 && out.broken.size() < 20)
                    out.broken.push_back("match " + std::to_string(m) + ": a negative stack");
            }
            if (g.handsDealt() != lastHands) {
                lastHands = g.handsDealt();
                ++hands;
                // A new hand, before its blinds: chips never enter or leave a closed table.
                if (table < 0) table = g.TableChips();
                if (g.TableChips() != table && out.broken.size() < 20) {
                    out.broken.push_back("match " + std::to_string(m) + ": the table holds " +
                                         std::to_string(g.TableChips()) + " chips, not " +
                                         std::to_string(table));
                }
            }
        }
        ++out.matches;
        out.hands += hands;
        // 2 means seat 0 won and 1 that it lost; 0 means the hand limit ended the loop first.
        if (g.gameOver == 2)
            ++out.won;
        else if (g.gameOver == 1)
            ++out.lost;
        else
            ++out.unfinished;
        chips += g.players[0]->currChips;
    }
    GameManager::autoplay = false;
    out.meanChips = out.matches > 0 ? chips / out.matches : 0;
    return out;
}

std::string StyleLine(const Style& s) {
    // A share with nothing to divide by prints as 0.0%, so a zero can also mean that the chance
    // never came up.
    const auto pct = [](long a, long b) {
        std::ostringstream o;
        o.setf(std::ios::fixed);
        o.precision(1);
        o << (b > 0 ? 100.0 * static_cast<double>(a) / static_cast<double>(b) : 0.0) << "%";
        return o.str();
    };
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << "VPIP " << pct(s.played, s.hands) << "  PFR " << pct(s.raisedPre, s.hands) << "  3-bet "
      << pct(s.threeBets, s.threeBetChances) << "  AF "
      << (s.calls > 0 ? static_cast<double>(s.aggressive) / static_cast<double>(s.calls) : 0.0)
      << "  fold to bet " << pct(s.foldedToBet, s.facedBet) << "  WTSD "
      << pct(s.showdowns, s.sawFlop);
    return o.str();
}

namespace {

// These three tables are indexed by the numbers SeatBrains::Choose works out, so their order has
// to follow its street, made and act values.
constexpr const char* kClassStreets[] = {"flop", "turn", "river"};
constexpr const char* kClassMade[] = {
    "nothing", "a draw", "a weak pair", "top pair", "two pair or trips", "a set or better"};
constexpr const char* kClassActs[] = {"fold", "check", "call", "bet/raise"};

// Undoes the class number: 21 has 21 / 12 = 1, 21 % 6 = 3 and an odd 21 / 6 = 3, which reads
// "turn, top pair, facing a bet".
std::string ClassName(int k) {
    return std::string(kClassStreets[k / 12]) + ", " + kClassMade[k % 6] +
           ((k / 6) % 2 == 1 ? ", facing a bet" : ", checked to");
}

}  // namespace

// A class counted 5, 90, 3, 2 has a top share of 0.90 and adds to above. Classes met fewer than
// minCount times are passed over, as a handful of decisions easily looks one-sided. On equal
// shares the earlier class is kept.
std::string HandClassLine(const Style& s, long minCount) {
    double worst = 0;
    int worstClass = -1;
    int worstAct = 0;
    long worstCount = 0;
    int above = 0;
    int counted = 0;
    for (int k = 0; k < Style::kHandClasses; ++k) {
        const auto& acts = s.classActs[static_cast<std::size_t>(k)];
        long total = 0;
        for (long n : acts) total += n;
        if (total < minCount) continue;
        ++counted;
        const auto most = std::max_element(acts.begin(), acts.end());
        const double share = static_cast<double>(*most) / static_cast<double>(total);
        if (share > 0.85) ++above;
        if (share > worst) {
            worst = share;
            worstClass = k;
            worstAct = static_cast<int>(most - acts.begin());
            worstCount = total;
        }
    }
    if (worstClass < 0) return "hand classes: too few decisions after the flop";
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(1);
    o << "hand classes: " << above << " of " << counted
      << " above 85 %; most one-sided: " << ClassName(worstClass) << ": " << kClassActs[worstAct]
      << " " << 100 * worst << " % of " << worstCount;
    return o.str();
}

// Unlike HandClassLine it has no minimum count, so a class met once shows 100 % for its one
// action.
std::string HandClassTable(const Style& s) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(1);
    for (int k = 0; k < Style::kHandClasses; ++k) {
        const auto& acts = s.classActs[static_cast<std::size_t>(k)];
        long total = 0;
        for (long n : acts) total += n;
        if (total == 0) continue;
        o << "  " << ClassName(k) << " (" << total << "):";
        for (std::size_t a = 0; a < acts.size(); ++a) {
            if (acts[a] > 0)
                o << " " << kClassActs[a] << " "
                  << 100.0 * static_cast<double>(acts[a]) / static_cast<double>(total) << " %";
        }
        o << "\n";
    }
    return o.str();
}

MatchResult RunMatch(const MatchSetup& setup, const std::function<void(long)>& progress) {
    PrepareLevelBots();  // as the table's scene does when it starts
    MatchResult result;
    result.a.name = setup.a;
    result.b.name = setup.b;
    // Used below in place of setup.seats, for the table, the blocks and the averages alike.
    const int seats = std::clamp(setup.seats, 2, GameManager::kSeatCount);
    auto brains = std::make_unique<SeatBrains>();
    brains->random = BotRandom(setup.seed * 0x9e3779b97f4a7c15ULL + 7);
    brains->micros.resize(2);
    // Fills every seat the table can have, even when fewer play. An unknown name returns before
    // the engine starts, with hands still 0.
    for (int i = 0; i < GameManager::kSeatCount; ++i) {
        auto s = MakeStrategy(i == 0 ? setup.a : setup.b);
        if (s == nullptr) return result;
        brains->seats.push_back(std::move(s));
    }

    // The table's scene logs the pictures and sounds it lacks here; keep the console quiet.
    eng::LogCapture quiet;
    eng::HeadlessApp::Options options;
    options.frameTime = 4.f;  // longer than any wait of the table: one frame each
    eng::HeadlessApp app(options);
    eng::Prefs::SetInt("TutorialCompleted", 1);
    eng::Time::SetTimeScale(1);
    GameManager::isDefaultGame = false;
    GameManager::autoplay = true;
    GameManager::resumeFrom.reset();
    GameManager::SetNumPlayers(seats);
    GameManager::SetStartingChips(setup.depth * kBigBlind);
    GameManager::SetBigBlind(kBigBlind);
    GameManager::SetOpenTable(true);
    GameManager::SetPotLimit(setup.potLimit);
    GameManager::SetTimeLimit(0);
    GameManager::SetBotLevel(1);  // every seat through the level port, answered below
    eng::Random::Seed(setup.seed);
    app.engine().RegisterScene("Gameplay", BuildGameplayScene);

    DuplicateDeal deal;
    Tally tally;
    tally.setup = setup;
    tally.setup.seats = seats;
    tally.brains = brains.get();
    // The deck has a generator of its own, which the brains' draws do not disturb: with stacks
    // reset, one seed deals the same blocks whichever opponents play.
    BotRandom cards(setup.seed ^ 0x5eedcafeULL);
    const auto newBlock = [&] {
        std::array<int, 52> deck{};
        for (int i = 0; i < 52; ++i) deck[static_cast<std::size_t>(i)] = i;
        // A shuffle stopped after the 23 cards a block needs. Each step swaps a card from the part
        // not yet used into place i, so no card comes up twice.
        for (std::size_t i = 0; i < deal.cards.size(); ++i) {
            const auto j = i + static_cast<std::size_t>(cards.Below(static_cast<int>(52 - i)));
            std::swap(deck[i], deck[j]);
            deal.cards[i] = deck[i];
        }
    };
    newBlock();
    // Looks up the manager anew each time, so it has to run after every scene load, or the new
    // table would play without these brains, cards and counts.
    const auto wire = [&] {
        GameManager& g = *GameManager::instance;
        g.brain = brains.get();
        g.script = &deal;
        g.AddListener(tally);
    };
    app.engine().LoadScene("Gameplay");
    wire();
    result.matches = 1;
    long lastHands = 0;
    while (tally.hands < setup.hands) {
        app.Frames(1);
        // Many frames pass within one hand. Without this test the modulo below would hold on each
        // of them after a finished block, and the cards would be redrawn over and over.
        if (tally.hands != lastHands) {
            if (tally.hands % seats == 0) newBlock();
            if (progress && tally.hands % 1000 == 0) progress(tally.hands);
            lastHands = tally.hands;
        }
        if (GameManager::instance->gameOver != 0) {
            // Seat 0 went broke (stacks carried): a new match, and fresh cards,
            // so no deal is played twice from the same seat.
            app.engine().LoadScene("Gameplay");
            app.Frames(1);
            wire();
            newBlock();
            ++result.matches;
        }
    }
    GameManager::autoplay = false;
    GameManager::isDefaultGame = true;

    result.hands = tally.hands;
    const double hands = static_cast<double>(tally.hands);
    result.a.bbPer100 = tally.net[0] / hands * 100;
    // net[1] sums all of B's seats, so it is divided by their number: at six seats, 500 big blinds
    // lost over 10000 hands are -1.0 for each seat.
    result.b.bbPer100 = tally.net[1] / hands / (seats - 1) * 100;
    // The interval from the duplicate blocks' totals.
    const auto& blocks = tally.blockTotals;
    // Hands of one block share their cards and are not independent, so the spread is taken between
    // blocks. Heads-up, 5000 blocks with a deviation of 20 big blinds give sqrt(400 / 5000) / 2 =
    // 0.141 per hand, or about 27.7 bb/100 either way. With fewer than two blocks ci95 stays 0.
    if (blocks.size() > 1) {
        double mean = 0;
        for (double b : blocks) mean += b;
        mean /= static_cast<double>(blocks.size());
        double var = 0;
        for (double b : blocks) var += (b - mean) * (b - mean);
        var /= static_cast<double>(blocks.size() - 1);
        const double perHand = std::sqrt(var / static_cast<double>(blocks.size())) / seats;
        result.a.ci95 = 1.96 * perHand * 100;
        // What A wins the B seats lose together, so the width for one of them shrinks by the same
        // divisor as its rate.
        result.b.ci95 = result.a.ci95 / (seats - 1);
    }
    result.a.style = tally.styles[0];
    result.b.style = tally.styles[1];
    // The class counts are gathered in the brains, not the tally, so they are joined to the styles
    // here, after those have been copied.
    result.a.style.classActs = brains->classActs[0];
    result.b.style.classActs = brains->classActs[1];
    Timing(brains->micros[0], result.a);
    Timing(brains->micros[1], result.b);
    for (int p = 0; p < seats; ++p) {
        const auto i = static_cast<std::size_t>(p);
        result.seatBbPer100.push_back(tally.positionHands[i] > 0
                                          ? tally.positionNet[i] /
                                                static_cast<double>(tally.positionHands[i]) * 100
                                          : 0);
    }
    return result;
}
