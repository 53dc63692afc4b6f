/*
 * Runs a whole poker table one frame at a time and checks it while it plays. The constructor
 * writes the settings and the table's static switches, seeds chance, loads the scene and then
 * joins the table as a listener. From there Play repeats Step, which advances the app a frame,
 * tests the time limits, stacks and cards, and answers a page or seat 0's turn. The listener
 * methods are called by the table: they write the event log and keep the chip count that each
 * hand's end is compared with. Broken rules gather in failures_, and Play gives up once 20 are
 * stored or Stop has run.
 */
#include "table/match_driver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "guide/tutorial.h"
#include "scenes/gameplay.h"
#include "shell/generic_panel.h"
#include "table/player.h"
#include "table/test_texts.h"

namespace {

// No hand of this table lasts this long in game time, whatever the policies.
constexpr double kLongestHand = 2000;
// Frames a hand may take besides its game time: pages and fades run on real time.
constexpr int kFrameAllowance = 2000;

// A missing place and an empty one both give "--", so a log line keeps its number of fields when a
// hand ends before the whole board is dealt.
std::string CardText(const CardPlace* view) {
    if (view == nullptr || !view->GetCard()) return "--";
    return std::to_string(view->GetCard()->id());
}

}  // namespace

MatchDriver::MatchDriver(const MatchConfig& config)
    : config_(config), policyRandom_(static_cast<unsigned>(config.seed)) {
    InstallTableTexts();
    eng::HeadlessApp::Options options;
    options.frameTime = config.frameTime;
    options.canvas = config.canvas;
    options.storePath = config.storePath;
    app_ = std::make_unique<eng::HeadlessApp>(options);
    eng::Prefs::SetInt("TutorialCompleted", config.tutorial ? 0 : 1);
    if (config.fastGame) eng::Prefs::SetInt("GameSpeed", 1);
    eng::Time::SetTimeScale(1);
    // These are statics of the table, not state of this driver, so they are set before the scene
    // loads and put back by the destructor.
    GameManager::isDefaultGame = config.defaultGame;
    GameManager::autoplay = config.policy == Policy::Bot;
    if (!config.defaultGame && !config.setUp) {
        GameManager::SetNumPlayers(config.players);
        GameManager::SetStartingChips(config.startingChips);
        GameManager::SetBigBlind(config.bigBlind);
        GameManager::SetOpenTable(config.openTable);
        GameManager::SetPotLimit(config.potLimit);
        GameManager::SetTimeLimit(config.timeLimit);
    }
    // Cleared first, so a match left over from earlier use is not continued when this config has
    // none to resume.
    GameManager::resumeFrom.reset();
    if (config.resume) GameManager::ContinueMatch(*config.resume);
    // Seeded before the scene loads, so a run repeats from its first draw. Seat 0's random policy
    // draws from policyRandom_ instead and does not shift this sequence.
    eng::Random::Seed(config.seed);
    app_->engine().RegisterScene("Gameplay", BuildGameplayScene);
    if (config.setUp)
        config.setUp(*app_);
    else
        app_->engine().LoadScene("Gameplay");
    // Needs GameManager::instance, so a setUp function must have brought the table up by the time
    // it returns.
    gm().AddListener(*this);
}

MatchDriver::~MatchDriver() {
    app_.reset();
    GameManager::autoplay = false;
    GameManager::isDefaultGame = true;
    GameManager::resumeFrom.reset();
}

int MatchDriver::Play(int hands) {
    // handsEnded_ runs on across calls, so the goal is relative. With 5 hands ended, Play(3) aims
    // at 8; if the match is over after 7, it returns 3 - (8 - 7) = 2.
    const int target = handsEnded_ + hands;
    while (handsEnded_ < target && !over() && failures_.size() < 20 && !stopped_) Step();
    return hands - (target - handsEnded_);
}

int MatchDriver::maxFramesPerHand() const {
    // With the default 4 s frame this is 2000 + 2000 / 4 = 2500 frames. A smaller frameTime raises
    // the limit; it must be above zero.
    return kFrameAllowance + static_cast<int>(kLongestHand / config_.frameTime);
}

void MatchDriver::Stop(const std::string& why) {
    GameManager& g = gm();
    const std::string waiting =
        g.awaitedSeat() >= 0 ? "waiting for seat " + std::to_string(g.awaitedSeat()) + "'s turn"
                             : "no turn open";
    const std::string what =
        "hand " + std::to_string(g.handsDealt()) + " " + why + " (" + waiting + ")";
    Fail(what);
    // ADD_FAILURE does not leave the function, so this flag is what ends Play's loop. It is not
    // cleared again, so later calls to Play return 0.
    stopped_ = true;
    ADD_FAILURE() << "MatchDriver stopped: " << what;
}

void MatchDriver::NextMatch() {
    app_->engine().LoadScene("Gameplay");
    app_->Frames(1);  // the scene switches at the end of the frame
    // The new table has its own chips: zero makes the next OnHandStart count them afresh. The log,
    // the failures and handsEnded_ carry on from the match before.
    expectedChips_ = 0;
    handOpen_ = false;
    gm().AddListener(*this);
}

void MatchDriver::Step() {
    app_->Frames(1);
    ++framesSinceHandEnd_;
    GameManager& g = gm();
    if (g.gameOver == 0 && !g.sequenceRunning()) Fail("the table's sequence chain stalled");
    // Game time catches a turn left open. The frame count below also catches a page that holds
    // game time still, and a table that starts no hand.
    if (handOpen_ && eng::Time::time() - handStartTime_ > kLongestHand) {
        Stop("did not end in " + std::to_string(static_cast<int>(kLongestHand)) +
             " s of game time");
    } else if (framesSinceHandEnd_ > maxFramesPerHand()) {
        Stop("did not end in " + std::to_string(maxFramesPerHand()) + " frames");
    }
    for (const Player* p : g.players) {
        if (p->currChips < 0) Fail(p->name + " has a negative stack");
    }
    if (config_.checkCards) CheckCards();
    if (const int page = PageUp(); page >= 0) {
        // A page lies over the controls: the player answers it, once it has
        // faded in, and cannot reach the controls meanwhile.
        if (Tutorial::instance->panel->cg->alpha >= 1) {
            if (onPage)
                onPage(*this, page);
            else
                PressOK();
        }
        if (afterFrame) afterFrame(*this);
        return;
    }
    if (HUD::instance != nullptr && HUD::instance->buttonsShown && g.awaitedSeat() == 0) {
        // Cleared before answering, so each showing of the buttons is answered once. If onTurn
        // does nothing, it is not asked again and the time limit ends the run.
        HUD::instance->buttonsShown = false;
        const HUD::Turn turn = HUD::instance->turn;
        if (onTurn)
            onTurn(*this, turn);
        else
            TakeTurn(turn);
    }
    if (afterFrame) afterFrame(*this);
}

void MatchDriver::TakeTurn(const HUD::Turn& turn) {
    GameManager& g = gm();
    switch (config_.policy) {
        case Policy::Fold:
            g.FoldAction();
            break;
        case Policy::Call:
            g.BetAction(turn.callAmount);
            break;
        case Policy::Raise:
            g.BetAction(turn.minBet);
            break;
        case Policy::AllIn:
            g.BetAction(turn.chips);
            break;
        case Policy::Random: {
            // Of ten equally likely picks, 0 and 1 fold, 2 to 6 call and 7 to 9 bet a random
            // amount. Without room above minBet those last three call too, which also keeps the
            // distribution's lower bound from exceeding its upper one.
            const int pick = static_cast<int>(policyRandom_() % 10);
            if (pick < 2) {
                g.FoldAction();
            } else if (pick < 7 || turn.maxBet <= turn.minBet) {
                g.BetAction(turn.callAmount);
            } else {
                std::uniform_int_distribution<int> amount(turn.minBet, turn.maxBet);
                g.BetAction(amount(policyRandom_));
            }
            break;
        }
        case Policy::Bot:
            break;  // autoplay: the table plays seat 0 itself
    }
}

int MatchDriver::PageUp() const {
    const Tutorial* t = Tutorial::instance;
    if (t == nullptr || t->panel == nullptr || t->panel->cg == nullptr) return -1;
    return GenericPanel::CurrentPanel() == t->panel && t->node().activeInHierarchy() ? t->state
                                                                                     : -1;
}

void MatchDriver::PressOK() {
    Tutorial& t = *Tutorial::instance;
    t.panel->Back();
    t.OKButton();
}

void MatchDriver::PressSKIP() {
    Tutorial::instance->SKIPButton();
}

void MatchDriver::CheckCards() {
    const GameManager& g = gm();
    // One bit per card id, 0 to 51, shared by all seats and the board. The range check comes
    // before the shift, since shifting by a negative or too large count is undefined.
    std::uint64_t seen = 0;
    auto check = [&](const CardPlace* view, int seatIndex) {
        if (view == nullptr || !view->GetCard()) return;
        const int id = view->GetCard()->id();
        auto where = [&] {
            return seatIndex < 0 ? std::string("the board") : "seat " + std::to_string(seatIndex);
        };
        if (id < 0 || id > 51) {
            Fail("a card with id " + std::to_string(id) + " on " + where());
            return;
        }
        const std::uint64_t bit = std::uint64_t{1} << id;
        if ((seen & bit) != 0)
            Fail("card " + std::to_string(id) + " twice on the table, again on " + where());
        if (g.Deck.Contains(id))
            Fail("card " + std::to_string(id) + " on " + where() + " and still in the deck");
        seen |= bit;
    };
    for (std::size_t i = 0; i < g.players.size(); ++i) {
        for (const CardPlace* c : g.players[i]->cards) check(c, static_cast<int>(i));
    }
    for (const CardPlace* c : g.communityCards) check(c, -1);
}

void MatchDriver::Fail(const std::string& what) {
    failures_.push_back(what);
}

long long MatchDriver::tableChips() const {
    long long sum = 0;
    // Bets count along with the stacks, so the sum holds in mid-hand: a stack of 10000 that bets
    // 200 still adds 9800 + 200.
    for (const Player* p : gm().players) sum += p->currChips + p->currBet + p->totalBet;
    return sum;
}

std::uint64_t MatchDriver::LogHash() const {
    std::uint64_t h = 1469598103934665603ull;
    for (const char c : log_) {
        // Through unsigned char, so a negative char does not spread its sign over the upper bits.
        // The multiplication wraps modulo 2^64. SeededMatch compares the result with a fixed
        // number, so a change to this loop or to the log's format changes that number.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

void MatchDriver::OnHandStart(const GameManager& g) {
    // Zero means not counted yet. Only the first hand of a match sets the total; later hands are
    // held to it.
    if (expectedChips_ == 0) expectedChips_ = tableChips();
    handOpen_ = true;
    handStartTime_ = eng::Time::time();
    log_ += "H" + std::to_string(g.handsDealt()) + " d" + std::to_string(g.dealer) + " s" +
            std::to_string(g.SBid) + " b" + std::to_string(g.BBid) + "\n";
    if (onHandStart) onHandStart(*this);
}

void MatchDriver::OnDealt(const GameManager& g) {
    for (std::size_t i = 0; i < g.players.size(); ++i) {
        const Player& p = *g.players[i];
        if (!p.isActive()) continue;
        log_ += "D" + std::to_string(i) + ":" + CardText(p.cards[0]) + "," + CardText(p.cards[1]) +
                "\n";
    }
    if (onDealt) onDealt(*this);
}

void MatchDriver::OnAction(const GameManager& g, int seatIndex, int amount, bool fold) {
    const Player& p = seat(seatIndex);
    // With no turn open, only the blinds may bet, and only from their own seats in the Blind
    // state.
    if (g.awaitedSeat() == -1) {
        const bool blind = g.state == GameManager::State::Blind &&
                           (seatIndex == g.SBid || seatIndex == g.BBid) && !fold;
        if (!blind) Fail("seat " + std::to_string(seatIndex) + " acted while no turn was open");
    } else if (g.awaitedSeat() != seatIndex || !p.isReady()) {
        Fail("seat " + std::to_string(seatIndex) + " acted out of turn");
    }
    // Compares with the stack before the bet is taken: all-in with 500 of 500 passes, 501 fails.
    if (amount < 0 || amount > p.currChips)
        Fail("bet of " + std::to_string(amount) + " beyond the stack");
    log_ += "A" + std::to_string(seatIndex) + (fold ? "F" : ":" + std::to_string(amount)) + "\n";
}

void MatchDriver::OnPayout(const GameManager& g, const std::vector<int>& payouts) {
    long long paid = 0;
    log_ += "P";
    for (int v : payouts) {
        paid += v;
        if (v < 0) Fail("negative payout");
        log_ += " " + std::to_string(v);
    }
    log_ += " |";
    for (const CardPlace* c : g.communityCards) log_ += " " + CardText(c);
    log_ += "\n";
    // Relies on the pot still being whole when the table reports the payouts.
    if (paid != g.GetPot())
        Fail("payouts " + std::to_string(paid) + " differ from the pot " +
             std::to_string(g.GetPot()));
}

void MatchDriver::OnRefill(const GameManager&, int, int chips) {
    // Chips that come from outside the hand: six stacks of 10000 and one refill of 10000 make
    // 70000 expected.
    expectedChips_ += chips;
}

void MatchDriver::OnHandEnd(const GameManager& g) {
    ++handsEnded_;
    handOpen_ = false;
    framesSinceHandEnd_ = 0;
    if (tableChips() != expectedChips_) {
        Fail("hand " + std::to_string(g.handsDealt()) + ": " + std::to_string(tableChips()) +
             " chips on the table, " + std::to_string(expectedChips_) + " expected");
    }
    for (const Player* p : g.players) {
        // Busted seats must have been refilled or made inactive before the table reports the
        // hand's end.
        if (p->isActive() && p->currChips <= 0) Fail(p->name + " stays seated without chips");
    }
    if (onHandEnd) onHandEnd(*this);
}
