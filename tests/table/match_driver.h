#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "os/headless/headless.h"
#include "table/game_manager.h"
#include "tableui/hud.h"

// How seat 0 answers its turns.
enum class Policy { Fold, Call, Raise, AllIn, Random, Bot };

struct MatchConfig {
    std::uint64_t seed = 1;
    Policy policy = Policy::Bot;
    bool defaultGame = true;  // false: the values below are stored and used
    int players = 6;
    int startingChips = 10000;
    int bigBlind = 200;
    bool openTable = false;
    bool potLimit = false;
    int timeLimit = 0;
    bool fastGame = false;        // the settings screen's Fast game speed
    eng::Vec2 canvas{1280, 720};  // 1280x960 is a 4:3 screen, 1680x720 a 21:9 one
    // Game time per frame: longer than any single wait, so each wait costs one frame.
    float frameTime = 4.f;
    // Checks after every frame that no card is twice on the table or also in
    // the deck; benchmarks that time the table alone turn it off.
    bool checkCards = true;
    // The settings file; empty: an in-memory store.
    std::string storePath;
    // A quick-play match on a fresh profile: the tutorial's pages come and are
    // answered by onPage (OK when it is unset).
    bool tutorial = false;
    // When set, runs on the driver's app instead of storing the values above
    // and must leave the app at the table (a set-up screen whose Play is pressed).
    std::function<void(eng::HeadlessApp&)> setUp;
    // When set, the table continues this match (as Continue on the main screen).
    std::optional<MatchSnapshot> resume;
};

// Plays the real gameplay scene headless: seat 0 by a policy, game time
// fast-forwarded, and after every step the table's invariants checked: chips
// neither made nor lost (fresh stacks of replacement bots counted), no
// negative stack, payouts equal to the pot, no action out of turn, no card
// twice on the table or both on the table and in the deck, no hand without
// end and no stalled sequence chain. Broken invariants are collected in
// failures. Every deal, action and payout goes to an event log.
class MatchDriver : public TableListener {
public:
    explicit MatchDriver(const MatchConfig& config);
    ~MatchDriver() override;

    // Plays until this many more hands have ended or the match is over.
    // Returns the hands that ended. A hand that never ends (a turn of seat 0
    // nobody answers, a page nobody closes) stops it with a test failure.
    int Play(int hands);
    // No hand takes more frames than this, whatever the policies.
    int maxFramesPerHand() const;
    // Starts a new match in the same app, so the stored career carries on.
    void NextMatch();
    bool over() const { return gm().gameOver != 0; }

    GameManager& gm() const { return *GameManager::instance; }
    Player& seat(int i) const { return *gm().players[static_cast<std::size_t>(i)]; }
    eng::HeadlessApp& app() { return *app_; }
    int handsEnded() const { return handsEnded_; }
    const std::vector<std::string>& failures() const { return failures_; }
    const std::string& eventLog() const { return log_; }
    std::uint64_t LogHash() const;
    long long tableChips() const;

    // Called after every frame (tests watch for their moment here).
    std::function<void(MatchDriver&)> afterFrame;
    // Called as a hand starts, right after its snapshot is saved.
    std::function<void(MatchDriver&)> onHandStart;
    // Called once the hole cards are dealt, and at the end of every hand.
    std::function<void(MatchDriver&)> onDealt;
    std::function<void(MatchDriver&)> onHandEnd;
    // Replaces the policy for seat 0's turns when set.
    std::function<void(MatchDriver&, const HUD::Turn&)> onTurn;
    // Answers a tutorial page once it has faded in; by default its OK.
    std::function<void(MatchDriver&, int page)> onPage;
    // The page's buttons as a player presses them.
    void PressOK();
    void PressSKIP();

    void OnHandStart(const GameManager&) override;
    void OnDealt(const GameManager&) override;
    void OnAction(const GameManager&, int seat, int amount, bool fold) override;
    void OnPayout(const GameManager&, const std::vector<int>& payouts) override;
    void OnRefill(const GameManager&, int seat, int chips) override;
    void OnHandEnd(const GameManager&) override;

private:
    void Step();
    void TakeTurn(const HUD::Turn& turn);
    // The tutorial page shown, or -1.
    int PageUp() const;
    void CheckCards();
    void Fail(const std::string& what);
    // A failure that ends Play: reported to the running test as well.
    void Stop(const std::string& why);

    MatchConfig config_;
    std::unique_ptr<eng::HeadlessApp> app_;
    std::mt19937 policyRandom_;
    std::vector<std::string> failures_;
    std::string log_;
    long long expectedChips_ = 0;
    double handStartTime_ = 0;
    int handsEnded_ = 0;
    bool handOpen_ = false;
    int framesSinceHandEnd_ = 0;
    bool stopped_ = false;
};
