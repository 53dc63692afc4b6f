#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/prefs.h"
#include "engine/widgets.h"
#include "eval/card.h"
#include "eval/deck.h"
#include "eval/hand_rank.h"
#include "table/hand_history.h"
#include "table/match_settings.h"
#include "table/match_snapshot.h"
#include "table/player.h"
#include "table/settlement.h"
#include "table/table_ports.h"

class Player;

// A count one higher, staying at the largest int: a counter continued from a
// stored value at its limit must not wrap.
constexpr int CountOneMore(int count) {
    return count < 2147483647 ? count + 1 : count;
}

// The table controller: seats the human and the bots, moves the button,
// posts the blinds, deals, turns the streets, runs the betting rounds and
// settles the pot, as one chain of timed sequences (start-up, then per hand
// DealCards, NextPlayerMove and NextStage per street, Resolve) that loops
// until the match is over. All waits are in game time. It talks outward only
// through the ports of table_ports.h, which the scene wires.
class GameManager : public eng::Component {
public:
    enum class State : int32_t { Blind = 0, Flop = 1, Turn = 2, River = 3 };

    // Seats of the table scene; the largest player count a match may ask for.
    static constexpr int kSeatCount = 9;
    // The most chips a stack starts with, and the most a table holds (nine such
    // stacks), so that no bet or pot made of them overflows an int.
    static constexpr int kMaxStartingChips = 100000000;
    static constexpr int kMaxTableChips = kSeatCount * kMaxStartingChips;

    static inline GameManager* instance = nullptr;
    // True in a quick-play match: every match value reads its default.
    static inline bool isDefaultGame = true;
    // A bot plays seat 0 (the --autoplay option); set before the scene loads.
    static inline bool autoplay = false;
    // The match the next gameplay scene continues instead of starting one.
    static inline std::optional<MatchSnapshot> resumeFrom;
    // Makes the snapshot's settings the ones in force and has the next
    // gameplay scene continue it (the caller loads the scene).
    static void ContinueMatch(const MatchSnapshot& snapshot);

    std::vector<Player*> players;
    CardPlace* communityCards[5] = {};
    eng::Text* potText = nullptr;
    eng::Text* sidePotText = nullptr;  // the main pot and the side pots, shown while there are any
    eng::Image* potImage = nullptr;
    eng::AudioClipRef potSound, cardSound, winSound, shuffleSound;
    // The hand's deck: every card on the table, hole and board, comes out of it.
    ::Deck Deck;
    int dealer = 0;
    int currPlayer = 0;
    State state = State::Blind;
    eng::Node* potObj = nullptr;
    int minRaise = 0;
    int BBid = -1;
    int SBid = -1;
    HandRank handRank;
    int32_t communityRank = 0;
    float totalTime = 0;
    int gameOver = 0;
    int botID = 0;
    std::vector<int> bots;
    int tutorialstate = 0;
    int playerWonRound = 0;
    int playersLose = 0;
    // The human's lifetime counters when the match started (the scene sets them;
    // a continued match has them from its snapshot).
    ResultBaseline resultBaseline;
    std::vector<std::string> botNames;
    // Per seat: the index of its bot's name, -1 for the human and empty seats.
    std::vector<int> seatBots;

    // The ports; each may stay unset (see table_ports.h).
    SeatInput* seatInput = nullptr;
    const TableScript* script = nullptr;
    BotBrain* brain = nullptr;
    const TableArt* art = nullptr;

    GameManager();

    // Listeners hear every report in the order they were added.
    void AddListener(TableListener& listener);
    void RemoveListener(TableListener& listener);
    // Makes one report to every listener, e.g. Emit(&TableListener::OnHint, 3);
    // safe against listeners added or removed meanwhile.
    template <class... Params, class... Args>
    void Emit(void (TableListener::*report)(Params...), const Args&... args) {
        // What the listeners write for a hand in play reaches the file with
        // the next hand's snapshot, never before it: Continue plays this hand
        // again from its own snapshot, and must not count it twice.
        const eng::Prefs::Provisional held(handOpen_);
        ++emitting_;
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (TableListener* l = listeners_[i]) (l->*report)(args...);
        }
        if (--emitting_ == 0) SweepListeners();
    }
    // After the human has folded: the bots play the rest of the hand out at
    // once (game time runs kPlayOutScale times faster until the settlement).
    void PlayOut();
    bool playingOut() const { return playingOut_; }
    static constexpr float kPlayOutScale = 30;
    // A script runs the match (the tutorial).
    bool Scripted() const { return script != nullptr && script->Running(); }
    // The match's values, read when it started.
    const MatchSettings& settings() const { return settings_; }
    // The chip picture for an amount: whole big blinds, 0 when there is no blind.
    eng::SpriteRef ChipsPicture(int amount) const;
    // An avatar's picture; none without the art port.
    eng::SpriteRef AvatarPicture(int id) const;
    // What the table reports, to every listener.
    void ReportHint(int id);
    void ReportLine(const std::string& line);
    void ReportSound(const eng::AudioClipRef& clip);
    // The human's turn ran out: checks when that is free, folds otherwise, and
    // closes the controls first. Nothing unless the table waits on the human.
    void TimeOut();

    void NextPlayer();
    int GetReadyPlayers() const;
    void NextBot();
    int CheckGameOver() const;
    // The chips in every seat's stack.
    int TableChips() const;

    // The only ways chips and folds enter the table, both for seat currPlayer.
    void BetAction(int val);
    void FoldAction();

    int GetCurrBet() const;
    int GetPot() const;
    int GetTotalPot() const;
    int GetMinBet() const { return minRaise; }
    int GetMaxBet() const;
    bool CanRaise() const;
    // The pot in the amounts that different seats can win: the main pot, then
    // one side pot per all-in level above it (folded chips in it included,
    // even where one seat is left to win it). A bet nobody matched is no pot:
    // it goes back to its seat.
    std::vector<int> PotLayers() const;
    // The pot as the table shows it: the sum of PotLayers.
    int ShownPot() const;
    // The settlement's line: each pot's winners with their share, the main
    // pot first, then every bet nobody matched as given back.
    std::string Announcement(const PotSplit& split) const;

    // What the seat to act is offered to add: the smallest and largest raise
    // (both toCall when nobody could answer one). A bot's smallest raise is a
    // tenth of the chips on the table above the human's.
    struct Offer {
        int minBet;
        int maxBet;
    };
    Offer TurnOffer(int toCall, bool bot) const;
    // The seats still in the hand, best hand first, then smallest totalBet, then seat.
    std::vector<int> ContenderOrder() const;

    // Seat whose turn the betting round is waiting for; -1 between turns.
    int awaitedSeat() const { return awaitedSeat_; }
    // A table sequence is running (false only once the match is over).
    bool sequenceRunning() const { return IsRunning(tableSequence_); }
    // Hands dealt so far.
    int handsDealt() const { return handsDealt_; }
    // The match as it stands between hands.
    MatchSnapshot Snapshot() const;
    // What the seat sees now (its own cards only), with the offer of its turn.
    SeatView ViewOf(int seatIndex, int toCall, const Offer& offer) const;
    // Every blind, bet and fold of the hand being played so far, in order.
    const std::vector<SeatView::Action>& handActions() const { return actions_; }
    // The hand being played as recorded so far.
    const HandRecord& handRecord() const { return hand_; }

    // Match values (the settings store, or the defaults in a default game).
    static int GetNumPlayers();
    static void SetNumPlayers(int val);
    static int GetStartingChips();
    static void SetStartingChips(int val);
    static int GetBigBlind();
    static void SetBigBlind(int val);
    static bool GetOpenTable();
    static void SetOpenTable(bool val);
    static bool GetPotLimit();
    static void SetPotLimit(bool val);
    static int GetTimeLimit();
    static void SetTimeLimit(int val);
    static int GetAIBluff();
    static void SetAIBluff(int val);
    static int GetAIAggro();
    static void SetAIAggro(int val);
    // "BotLevel": 0 Classic, 1 Solid, 2 Sharp; quick play uses it too. A value
    // outside the levels reads as Classic.
    static int GetBotLevel();
    static void SetBotLevel(int val);
    // "GameSpeed": 0 normal (every wait as written), 1 fast (bots think 0.5-1 s,
    // the table's waits between streets and hands are halved).
    static bool IsFastGame();
    static void ToggleGameSpeed();
    // A wait of the table at the current game speed.
    static float Pace(float seconds);
    // Switched from the pause menu, so read whenever a winner is shown.
    static bool IsWinCheer();
    static void ToggleWinCheer();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    ~GameManager() override;

private:
    eng::Sequence StartUp();
    eng::Sequence DealCards();
    eng::Sequence NextStage();
    // Deals count community cards from firstView on, ranks the contenders, flips the cards.
    eng::Sequence TurnStreet(State next, int hint, int firstView, int count);
    eng::Sequence NextPlayerMove();
    eng::Sequence Resolve(std::vector<int> list);
    // Ends the running sequence by starting the next of the chain.
    void Chain(eng::Sequence next);

    // Fills sidePotText from PotLayers, shown only while there is a side pot.
    void ShowPotLayers();
    // BetAction's work; a blind is named as such unless it empties the stack.
    void PutIn(int val, std::optional<Player::Move> blind);
    void RankHand(Player& p);
    // Seats the match of a snapshot; the button moves on from its dealer.
    void Restore(const MatchSnapshot& s);
    // Turns a seat's cards up and notes when for the hand's record.
    void ShowCardsOf(int seat);
    void RecordEvent(int seat, int amount, bool fold);
    void MakeAIMove(int callAmount, int minBet, int maxBet);
    // The Classic rule's inputs for the seat to act.
    BotInput ClassicInput(int callAmount, int minBet, int maxBet) const;
    // A bot above Classic: decides, waits its think time, then acts.
    eng::Sequence LevelMove(int toCall);
    std::optional<Card> DrawCard();
    // The scripted card (rank, suit) out of the deck, where the script keeps it reserved.
    std::optional<Card> ScriptedCard(CardSpec spec);
    // Seats a bot at a seat with a stack.
    void SeatBot(int seat, bool inPlay, int chips);
    void SweepListeners();
    void ReportMoment(TableMoment moment);
    int SeatCount() const { return static_cast<int>(players.size()); }
    Player& seat(int i) const { return *players[static_cast<std::size_t>(i)]; }

    eng::SequenceHandle tableSequence_;
    int awaitedSeat_ = -1;
    int handsDealt_ = 0;
    HandRecord hand_;
    // Every blind, bet and fold of the hand being played, scripted or not.
    std::vector<SeatView::Action> actions_;
    bool recording_ = false;
    long long matchId_ = 0;
    MatchSettings settings_;
    int humanAvatar_ = -1;
    ScriptedDeal deal_;
    // The order in which this hand takes its cards from the deck, drawn at
    // its start and kept in its snapshot; restoredDeal_ when it came from one.
    std::vector<int> dealOrder_;
    bool restoredDeal_ = false;
    std::vector<TableListener*> listeners_;
    int emitting_ = 0;
    // From the snapshot of a hand until the next snapshot or the match's end:
    // the hand's writes wait for that save point.
    bool handOpen_ = false;
    bool playingOut_ = false;
    void EndPlayOut();
};
