#pragma once

// What the table needs of the world around it, declared here and implemented
// above it: the table owns its rules and never names the components that
// show, store or script them. Each port is optional: with none wired the
// table still plays (the human's turns wait for BetAction or FoldAction, or
// the time-out; bots decide by the neutral rule; no hints, sounds, pictures
// or statistics).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "eval/card.h"
#include "table/bot_turn.h"
#include "table/seat_view.h"

class GameManager;

// The moments the tutorial's pages hang on.
enum class TableMoment {
    Intro1,     // the match starts under a script
    Intro2,     // 0.1 s later, while the script still runs
    Intro3,     // 0.1 s after that, whether or not the script still runs
    Blinds,     // the blinds are about to be posted
    HumanTurn,  // the controls are up for the human (street in the call)
    HandEnd,    // the hand is settled and the next deal comes
};

// Hears what the table reports. Every call has an empty default, so a
// listener overrides only what it cares about. A listener leaves every table
// it was added to when it dies; it may be added or removed during a call.
class TableListener {
public:
    TableListener() = default;
    TableListener(const TableListener&) = delete;
    TableListener& operator=(const TableListener&) = delete;
    virtual ~TableListener();

    // The match driver's moments.
    // The blinds are chosen and about to be posted.
    virtual void OnHandStart(const GameManager&) {}
    // The hole cards (scripted ones included) are on the seats.
    virtual void OnDealt(const GameManager&) {}
    // Before a bet (blinds included) or a fold of the seat currPlayer is applied.
    virtual void OnAction(const GameManager&, int /*seat*/, int /*amount*/, bool /*fold*/) {}
    // What DividePot gave each seat, before it is shown.
    virtual void OnPayout(const GameManager&, const std::vector<int>& /*payouts*/) {}
    // A busted bot's seat was given a new bot with this stack.
    virtual void OnRefill(const GameManager&, int /*seat*/, int /*chips*/) {}
    // The hand is over: chips collected, busts removed, refills seated.
    virtual void OnHandEnd(const GameManager&) {}

    // Narration: a numbered hint, and a line (an action, the winners, the hand's name).
    virtual void OnHint(int /*id*/) {}
    virtual void OnLine(const std::string& /*line*/) {}
    // A table sound to play once.
    virtual void OnSound(const eng::AudioClipRef& /*clip*/) {}
    // A moment a script may show a page at; street is the betting round (0 pre-flop).
    virtual void OnMoment(TableMoment /*moment*/, int /*street*/) {}

    // The human's record, each as it happens (none while a script runs where noted).
    virtual void OnHumanHandPlayed() {}
    virtual void OnHumanShowdown() {}
    virtual void OnHumanShowdownWon(int /*stakeLevel*/) {}
    virtual void OnHumanBet() {}
    virtual void OnHumanAllIn() {}
    virtual void OnHumanFold() {}
    // A won hand: the experience it earns, whether the human was all-in, the streak.
    virtual void OnHumanHandWon(int /*experience*/, bool /*allIn*/, int /*streak*/) {}
    // The human's stack seen at this size; chips won in one hand.
    virtual void OnHumanChips(int /*total*/) {}
    virtual void OnHumanChipsWon(int /*amount*/) {}
    // A ranked hand of the human's (not while a script runs): its class and card string.
    virtual void OnHumanBestHand(int /*rank*/, const std::string& /*hand*/) {}
    // Bots the human has knocked out in this match so far.
    virtual void OnPlayersRemoved(int /*count*/) {}
    // The match was started or continued at this stake level.
    virtual void OnStakesPlayed(int /*level*/) {}
    // The table leaves with this much match time played.
    virtual void OnMatchTime(float /*seconds*/) {}

private:
    friend class GameManager;
    std::vector<GameManager*> tables_;
};

// The five values the human's controls are set up with.
struct TurnAsk {
    int callAmount = 0;
    int minBet = 0;
    int maxBet = 0;
    int chips = 0;
    int currBet = 0;
};

// The lifetime counters at the start of the match, kept in the snapshot, so
// the result screen can show what this match added.
struct ResultBaseline {
    int showdowns = 0;
    int showdownsWon = 0;
    int folds = 0;
    int allIns = 0;
};

// The human's seat: asked for an action, answered through
// GameManager::BetAction or FoldAction.
class SeatInput {
public:
    virtual ~SeatInput() = default;
    // The human's turn: show the controls for these amounts.
    virtual void AskAction(const TurnAsk& turn) = 0;
    // The turn ended without an answer (the time ran out): close the controls.
    virtual void EndAsk() = 0;
    // The match is over (won: every bot out).
    virtual void ShowResult(bool won, const ResultBaseline& baseline, float matchTime) = 0;
    // The human has folded and the bots play on: offer to play the rest of the
    // hand out at once (GameManager::PlayOut); false when the hand is settled.
    virtual void OfferPlayOut(bool offered) { (void)offered; }
};

// Cards by rank (0 = two .. 12 = ace) and suit.
struct CardSpec {
    int rank = 0;
    int suit = 0;
};

// What a script deals: hole cards for some seats, and the board by view.
struct ScriptedDeal {
    struct Hole {
        int seat = 0;
        std::array<CardSpec, 2> cards;
    };
    std::vector<Hole> hole;
    std::vector<CardSpec> board;  // empty: the board is left to chance
};

// A script that plays the table (the tutorial). While it runs the hand is
// neither recorded, snapshotted nor counted toward the best hand.
class TableScript {
public:
    virtual ~TableScript() = default;
    virtual bool Running() const = 0;
    // The cards the script deals now. Asked at the deal and again at each
    // board card, so a script that ended since gives the rest back to chance.
    virtual ScriptedDeal Deal() const = 0;
    // A scripted bot's move, or nothing to let the bot decide.
    virtual std::optional<BotMove> Move(int seat, const BotInput& turn) const = 0;
};

// How a bot decides its turn. At Classic (bot level 0) Decide runs, r being
// the bluff draw, 0 <= r < bluff; at the other levels Choose gets what the
// seat sees, its level and a seed drawn from the table's random source, and
// answers the move with the time to appear thinking.
class BotBrain {
public:
    virtual ~BotBrain() = default;
    virtual BotMove Decide(const BotInput& in, int r) const = 0;
    virtual BotChoice Choose(const SeatView& view, int level, unsigned seed) = 0;
};

// One place on the table that holds a card (a hole card or a board card).
// The place is shown exactly while it holds a card.
class CardPlace : public eng::Component {
public:
    virtual void Reset() = 0;
    virtual void SetGlow(bool val) = 0;
    // An empty card (none) empties the place, as Reset does.
    virtual void SetCard(std::optional<Card> newCard) = 0;
    virtual const std::optional<Card>& GetCard() const = 0;
    // Turns the card face up; nothing when it already is.
    virtual void Flip() = 0;
    virtual bool IsEmpty() const = 0;
    // Face up, or turning face up.
    virtual bool IsFaceUp() const = 0;
};

// The pictures the table puts up (card pictures are the card places' own
// business), and the human at its seat 0.
class TableArt {
public:
    virtual ~TableArt() = default;
    // A chip stack of this many big blinds.
    virtual eng::SpriteRef ChipsSprite(int level) const = 0;
    virtual eng::SpriteRef AvatarSprite(int id) const = 0;
    virtual std::string PlayerName() const = 0;
    // The human's avatar, which no bot then wears.
    virtual int PlayerAvatar() const = 0;
};
