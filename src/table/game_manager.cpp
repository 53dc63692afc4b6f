// The table controller's hand cycle: set-up, the deal and the streets.
#include "table/game_manager.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <random>
#include <utility>

#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/time.h"
#include "eval/rank_hand.h"
#include "lang/language_pack.h"
#include "table/player.h"
#include "table/record_text.h"

namespace {

// Has the plain function shape that Awake hands to HandRank::SetTranslator, which lets the ranking
// code name hands without knowing the language pack.
std::string TranslateRank(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

}  // namespace

// A name's position in this list is the bot's id. AvatarPicture gets the same number and snapshots
// store it in bots and seatBots, so reordering the list would change which name goes with which
// picture.
GameManager::GameManager()
    : botNames{"Florian", "Jack",  "Cleo",    "Siya",  "Marc", "Joe",   "Jane",
               "Sylvie",  "Peter", "Mona",    "Paul",  "Anne", "Chris", "Lisa",
               "Chad",    "Ruth",  "Matthew", "Bethy", "King", "Queen"} {}

// Takes this table off each listener's own list, since ~TableListener calls RemoveListener on
// every table it still finds there. A slot can be null when its listener left during a report.
// instance is cleared only if it still points here, because another table's Awake may have
// replaced it.
GameManager::~GameManager() {
    for (TableListener* l : listeners_) {
        if (l != nullptr) std::erase(l->tables_, this);
    }
    if (instance == this) instance = nullptr;
}

TableListener::~TableListener() {
    // RemoveListener erases from tables_, so the loop runs over a copy to keep its iterators
    // valid.
    const std::vector<GameManager*> tables = tables_;
    for (GameManager* t : tables) t->RemoveListener(*this);
}

// Registers both ways, so whichever side is destroyed first can detach from the other. Adding a
// listener twice changes nothing. One added during a report is first called with the next one, as
// Emit fixes its count before the loop.
void GameManager::AddListener(TableListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) return;
    listeners_.push_back(&listener);
    listener.tables_.push_back(this);
}

void GameManager::RemoveListener(TableListener& listener) {
    // Emit walks the list by index up to a count taken beforehand. Erasing in the middle of that
    // would shift the later listeners down, so one would be skipped and the last index would lie
    // past the end.
    const auto at = std::find(listeners_.begin(), listeners_.end(), &listener);
    if (at == listeners_.end()) return;
    // While a call goes round, the slot is only emptied; the sweep after it closes the gap.
    if (emitting_ > 0)
        *at = nullptr;
    else
        listeners_.erase(at);
    std::erase(listener.tables_, this);
}

void GameManager::SweepListeners() {
    std::erase(listeners_, nullptr);
}

void GameManager::ReportHint(int id) {
    Emit(&TableListener::OnHint, id);
}

void GameManager::ReportLine(const std::string& line) {
    Emit(&TableListener::OnLine, line);
}

void GameManager::ReportSound(const eng::AudioClipRef& clip) {
    Emit(&TableListener::OnSound, clip);
}

void GameManager::ReportMoment(TableMoment moment) {
    const int street = static_cast<int>(state);
    Emit(&TableListener::OnMoment, moment, street);
}

// Integer division drops the part blind: with a big blind of 100, 250 chips ask for picture 2 and
// 99 chips for picture 0.
eng::SpriteRef GameManager::ChipsPicture(int amount) const {
    const int bigBlind = settings_.bigBlind;
    return art != nullptr ? art->ChipsSprite(bigBlind == 0 ? 0 : amount / bigBlind) : nullptr;
}

eng::SpriteRef GameManager::AvatarPicture(int id) const {
    return art != nullptr ? art->AvatarSprite(id) : nullptr;
}

void GameManager::TimeOut() {
    // BetAction and FoldAction act for currPlayer, so a late timer must find seat 0 both awaited
    // and current, or it would move for another seat.
    if (awaitedSeat_ != 0 || currPlayer != 0 || !seat(0).isReady()) return;
    if (seatInput != nullptr) seatInput->EndAsk();
    // With a highest bet of 100 and 40 put in by the human this folds; with 100 already in, it
    // checks.
    if (GetCurrBet() > seat(0).currBet)
        FoldAction();
    else
        BetAction(0);
}

void GameManager::Awake() {
    instance = this;
    HandRank::SetTranslator(&TranslateRank);
    // The parent node is kept so that hiding it hides the text together with whatever else hangs
    // under it.
    if (potText != nullptr) potObj = potText->node().parent();
}

void GameManager::Start() {
    Chain(StartUp());
}

void GameManager::ContinueMatch(const MatchSnapshot& snapshot) {
    // In a default game the match values read as their defaults, so the stored ones are left as
    // the player set them. Otherwise they are written back here, because StartUp reads its
    // settings from the store and not from the snapshot.
    isDefaultGame = snapshot.defaultGame;
    if (!snapshot.defaultGame) {
        // The set-up screen may have changed the stored values since.
        SetNumPlayers(snapshot.numPlayers);
        SetStartingChips(snapshot.startingChips);
        SetBigBlind(snapshot.bigBlind);
        SetOpenTable(snapshot.openTable);
        SetPotLimit(snapshot.potLimit);
        SetTimeLimit(snapshot.timeLimit);
        SetAIBluff(snapshot.aiBluff);
        SetAIAggro(snapshot.aiAggro);
        eng::Prefs::SetInt("DifficultyLevel", snapshot.difficultyLevel);
        eng::Prefs::SetInt("BlindsLevel", snapshot.blindsLevel);
    }
    resumeFrom = snapshot;
}

MatchSnapshot GameManager::Snapshot() const {
    MatchSnapshot s;
    s.matchId = matchId_;
    const MatchSettings& m = settings_;
    s.defaultGame = m.defaultGame;
    s.numPlayers = m.numPlayers;
    s.startingChips = m.startingChips;
    s.bigBlind = m.bigBlind;
    s.timeLimit = m.timeLimit;
    s.aiBluff = m.aiBluff;
    s.aiAggro = m.aiAggro;
    s.botLevel = m.botLevel;
    s.openTable = m.openTable;
    s.potLimit = m.potLimit;
    s.difficultyLevel = m.difficultyLevel;
    s.blindsLevel = m.blindsLevel;
    for (int i = 0; i < SeatCount(); ++i) {
        const Player& p = seat(i);
        MatchSnapshot::Seat out;
        out.inPlay = p.isActive();
        out.chips = out.inPlay ? p.currChips : 0;
        out.bot = i == 0 ? -1 : seatBots[static_cast<std::size_t>(i)];
        out.name = out.inPlay ? p.name : std::string();
        out.avatar = std::max(i == 0 ? humanAvatar_ : out.bot, 0);
        s.seats.push_back(std::move(out));
    }
    s.dealer = dealer;
    s.smallBlindSeat = SBid;
    s.bigBlindSeat = BBid;
    s.bots = bots;
    s.botID = botID;
    s.handsDealt = handsDealt_;
    s.matchTime = totalTime;
    s.statShowdownsPlayed = resultBaseline.showdowns;
    s.statShowdownsWon = resultBaseline.showdownsWon;
    s.statFolds = resultBaseline.folds;
    s.statAllIns = resultBaseline.allIns;
    s.winStreak = playerWonRound;
    s.knockOuts = playersLose;
    s.deal = dealOrder_;
    return s;
}

void GameManager::Restore(const MatchSnapshot& s) {
    matchId_ = s.matchId;
    bots = s.bots;
    botID = s.botID;
    const auto timeLimit = static_cast<float>(settings_.timeLimit);
    for (int i = 0; i < SeatCount(); ++i) {
        const MatchSnapshot::Seat& in = s.seats[static_cast<std::size_t>(i)];
        seatBots[static_cast<std::size_t>(i)] = in.bot;
        seat(i).Init(in.inPlay, in.chips, in.name, AvatarPicture(in.avatar), timeLimit, i == 0);
        seat(i).SetDealer(false);
    }
    dealer = s.dealer;
    SBid = s.smallBlindSeat;
    BBid = s.bigBlindSeat;
    handsDealt_ = s.handsDealt;
    totalTime = s.matchTime;
    resultBaseline = {s.statShowdownsPlayed, s.statShowdownsWon, s.statFolds, s.statAllIns};
    playerWonRound = s.winStreak;
    playersLose = s.knockOuts;
    restoredDeal_ = !s.deal.empty();
    if (restoredDeal_) dealOrder_ = s.deal;
}

// Only the first showing is noted, as the number of events recorded by then: cards turned up after
// five events get 5, and a replay shows them from step 5. Later calls for the same seat, as in a
// run-out, leave that number alone.
void GameManager::ShowCardsOf(int i) {
    seat(i).ShowCards();
    if (!recording_) return;
    for (HandRecord::Seat& s : hand_.seats) {
        if (s.seat == i && s.shownAfter < 0) s.shownAfter = static_cast<int>(hand_.events.size());
    }
}

void GameManager::RecordEvent(int seatIndex, int amount, bool fold) {
    if (seatIndex >= 0) actions_.push_back({seatIndex, static_cast<int>(state), amount, fold});
    if (recording_) hand_.events.push_back({seatIndex, static_cast<int>(state), amount, fold});
}

void GameManager::Update() {
    if (gameOver == 0) totalTime += eng::Time::unscaledDeltaTime();
}

void GameManager::OnDestroy() {
    EndPlayOut();
    // The time played counts even when the hand in play is played again.
    handOpen_ = false;
    const float played = totalTime;
    Emit(&TableListener::OnMatchTime, played);
}

void GameManager::Chain(eng::Sequence next) {
    // A sequence that chains its successor before its own first wait has
    // already ended here; the successor's handle is then the one to keep.
    const eng::SequenceHandle started = StartSequence(std::move(next));
    // StartUp without a script is such a case: it reaches Chain(DealCards()) without waiting, and
    // that inner call stores the handle of DealCards. When the outer call returns, StartUp has
    // ended, and storing its handle would make the table look stopped.
    if (IsRunning(started)) tableSequence_ = started;
}

// Always moves at least one seat and wraps at the end: of nine seats, 8 is followed by 0, and -1
// also leads to 0. At least one seat must be ready, since only a ready seat ends the loop.
void GameManager::NextPlayer() {
    const int n = SeatCount();
    do {
        currPlayer = (currPlayer + 1) % n;
    } while (!seat(currPlayer).isReady());
}

int GameManager::GetReadyPlayers() const {
    int ready = 0;
    for (const Player* p : players) ready += p->isReady() ? 1 : 0;
    return ready;
}

void GameManager::NextBot() {
    // The next identity in the cycle that no seat in play has, so a new bot
    // at an open table never shares a name with one still seated.
    const int count = static_cast<int>(bots.size());
    for (int tries = 0; tries < count; ++tries) {
        botID = (botID + 1) % count;
        bool seated = false;
        for (int s = 1; s < SeatCount() && !seated; ++s) {
            seated = seat(s).isActive() && s < static_cast<int>(seatBots.size()) &&
                     seatBots[static_cast<std::size_t>(s)] == bots[static_cast<std::size_t>(botID)];
        }
        if (!seated) return;
    }
}

// Added up in 64 bits and capped, so the sum cannot wrap to a negative number and pass for a small
// table in CheckGameOver.
int GameManager::TableChips() const {
    long long chips = 0;
    for (const Player* p : players) chips += p->currChips;
    return static_cast<int>(std::min<long long>(chips, INT_MAX));
}

// Returns 0 while the match goes on, 1 when the human is out and 2 when no other seat is left in
// play. The human is tested first, so an open table ends too once seat 0 is out.
int GameManager::CheckGameOver() const {
    if (!seat(0).isActive()) return 1;
    // An open table goes on while it has room for a new bot's chips.
    if (settings_.openTable && TableChips() < kMaxTableChips) return 0;
    for (int i = 1; i < SeatCount(); ++i) {
        if (seat(i).isActive()) return 0;
    }
    return 2;
}

// The first card of the hand's order still in the deck and not kept for the
// script: as random as a draw at a random position, and fixed from the hand's
// start, so a continued hand deals the same cards.
std::optional<Card> GameManager::DrawCard() {
    return Deck.DrawFirst(dealOrder_);
}

std::optional<Card> GameManager::ScriptedCard(CardSpec spec) {
    const std::optional<Card> card = Deck.Take(spec.rank, spec.suit);
    // Only reachable if the script and the deal disagree; a fresh card would be a second copy.
    return card ? card : DrawCard();
}

// Seats the bot that botID points at without moving on. The caller has to call NextBot before each
// seat, or two seats would get the same bot.
void GameManager::SeatBot(int s, bool inPlay, int chips) {
    const int id = bots[static_cast<std::size_t>(botID)];
    seatBots[static_cast<std::size_t>(s)] = id;
    seat(s).Init(inPlay, chips, botNames[static_cast<std::size_t>(id)], AvatarPicture(id),
                 static_cast<float>(settings_.timeLimit), false);
}

void GameManager::RankHand(Player& p) {
    ::RankHand<Player, CardPlace>(handRank, static_cast<int>(state), p, communityCards,
                                  communityRank);
}

eng::Sequence GameManager::StartUp() {
    const std::optional<MatchSnapshot> resume = std::exchange(resumeFrom, std::nullopt);
    // A new match ends the one that was left behind.
    if (!resume) {
        MatchSnapshot::Remove();
        // Not from the game's random source, so seeded matches deal as before.
        matchId_ = static_cast<long long>(std::random_device{}() >> 1) << 31 ^
                   static_cast<long long>(
                       std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);
    }
    settings_ = MatchSettings::Read();
    // A continued match keeps the level it was started at.
    if (resume) settings_.botLevel = resume->botLevel;
    const int stakes = settings_.stakeLevel;
    Emit(&TableListener::OnStakesPlayed, stakes);
    humanAvatar_ = art != nullptr ? art->PlayerAvatar() : -1;
    bots.clear();
    for (int i = 0; i < static_cast<int>(botNames.size()); ++i) {
        if (i == humanAvatar_) continue;
        const int at = eng::Random::Range(0, static_cast<int>(bots.size()) + 1);
        bots.insert(bots.begin() + at, i);
    }
    dealer = -1;
    const int n = SeatCount();
    seatBots.assign(static_cast<std::size_t>(n), -1);
    if (resume) {
        Restore(*resume);
    } else {
        const int inPlay = std::min(settings_.numPlayers, n);
        seat(0).Init(true, settings_.startingChips,
                     art != nullptr ? FitName(art->PlayerName()) : "", AvatarPicture(humanAvatar_),
                     static_cast<float>(settings_.timeLimit), true);
        for (int s = 1; s < n; ++s) {
            NextBot();
            SeatBot(s, s < inPlay, settings_.startingChips);
            seat(s).SetDealer(false);
        }
    }
    for (Player* p : players) p->Reset();
    for (CardPlace* c : communityCards) c->Reset();
    if (potObj != nullptr) potObj->SetActive(false);

    if (Scripted()) {
        ReportMoment(TableMoment::Intro1);
        co_await eng::Wait(0.1);
        if (Scripted()) {
            ReportMoment(TableMoment::Intro2);
            co_await eng::Wait(0.1);
            ReportMoment(TableMoment::Intro3);
            co_await eng::Wait(0.1);
        }
    }
    Chain(DealCards());
}

eng::Sequence GameManager::DealCards() {
    ReportSound(shuffleSound);
    state = State::Blind;
    tutorialstate = 0;
    // The hand's cards are decided here, before the snapshot that keeps
    // them: a continued hand has its own order back.
    if (!std::exchange(restoredDeal_, false)) {
        dealOrder_.clear();
        for (int id = 0; id < 52; ++id) {
            const int at = eng::Random::Range(0, id + 1);
            dealOrder_.insert(dealOrder_.begin() + at, id);
        }
    }
    // The match as it stands before the blinds, to continue it from here.
    if (!Scripted()) {
        Snapshot().Save();
        handOpen_ = true;
    }
    handsDealt_ = CountOneMore(handsDealt_);

    const int n = SeatCount();
    int inPlay = 0;
    for (const Player* p : players) inPlay += p->isActive() ? 1 : 0;
    if (inPlay == 2) {
        currPlayer = BBid;
        NextPlayer();
        BBid = currPlayer;
        NextPlayer();
        SBid = dealer = currPlayer;
    } else {
        currPlayer = dealer;
        NextPlayer();
        dealer = currPlayer;
        NextPlayer();
        SBid = currPlayer;
        NextPlayer();
        BBid = currPlayer;
    }
    for (int i = 0; i < n; ++i) seat(i).SetDealer(i == dealer);
    recording_ = !Scripted();
    actions_.clear();
    hand_ = HandRecord{};
    hand_.seatCount = n;
    hand_.dealer = dealer;
    hand_.bigBlind = settings_.bigBlind;
    for (int i = 0; i < n; ++i) {
        if (seat(i).isActive()) hand_.seats.push_back({i, seat(i).name, seat(i).currChips});
    }
    Emit(&TableListener::OnHandStart, *this);
    co_await eng::Wait(settings_.Pace(0.5));

    ReportHint(2);
    ReportMoment(TableMoment::Blinds);
    co_await eng::Wait(settings_.Pace(1));

    currPlayer = SBid;
    PutIn(settings_.bigBlind / 2, Player::Move::SmallBlind);
    if (!seat(SBid).isAllIn()) seat(SBid).SetReady();
    co_await eng::Wait(settings_.Pace(1));

    currPlayer = BBid;
    PutIn(settings_.bigBlind, Player::Move::BigBlind);
    if (!seat(BBid).isAllIn()) seat(BBid).SetReady();
    co_await eng::Wait(settings_.Pace(1.5));

    ReportHint(3);
    // The scripted cards are reserved in the deck, so neither the deal nor a
    // board turned after a SKIP can show them a second time.
    Deck.Fill();
    deal_ = script != nullptr ? script->Deal() : ScriptedDeal{};
    for (const ScriptedDeal::Hole& h : deal_.hole) {
        for (const CardSpec& c : h.cards) Deck.Reserve(::Deck::Bit(c.rank, c.suit));
    }
    for (const CardSpec& c : deal_.board) Deck.Reserve(::Deck::Bit(c.rank, c.suit));

    for (int pass = 0; pass < 2; ++pass) {
        for (int a = 0; a < n; ++a) {
            Player& target = seat((dealer + 1 + a) % n);
            if (!target.isActive()) continue;
            co_await eng::Wait(settings_.Pace(0.25));
            target.AddCard(DrawCard());
            ReportSound(cardSound);
        }
    }

    // The random cards the script replaces are simply dropped.
    for (const ScriptedDeal::Hole& h : deal_.hole) {
        if (h.seat < 0 || h.seat >= n || !seat(h.seat).isActive()) continue;
        for (std::size_t k = 0; k < h.cards.size(); ++k)
            seat(h.seat).cards[k]->SetCard(ScriptedCard(h.cards[k]));
    }
    for (HandRecord::Seat& s : hand_.seats) {
        for (int k = 0; k < 2; ++k)
            s.cards[static_cast<std::size_t>(k)] =
                seat(s.seat).cards[static_cast<std::size_t>(k)]->GetCard()->id();
    }
    Emit(&TableListener::OnDealt, *this);

    for (Player* p : players) {
        if (p->isActive()) RankHand(*p);
    }
    co_await eng::Wait(settings_.Pace(0.5));

    ShowCardsOf(0);
    co_await eng::Wait(settings_.Pace(1));

    Chain(NextPlayerMove());
}

eng::Sequence GameManager::NextStage() {
    // NextPlayer begins one seat after currPlayer, so this makes the search for the next turn
    // start left of the button.
    currPlayer = dealer;
    int calling = 0;
    // All-in seats are not counted, as they cannot bet any more. With one seat calling and two
    // all-in the count is 1: no seat is made ready, and all three hands are turned up.
    for (const Player* p : players) calling += p->isCalling() ? 1 : 0;
    if (calling > 1) {
        for (Player* p : players) {
            if (p->isCalling()) p->SetReady();
        }
    } else {
        // Nobody is left to bet against: the contenders' hands stay face up for the run-out.
        for (int i = 0; i < SeatCount(); ++i) {
            if (seat(i).isCalling() || seat(i).isAllIn()) ShowCardsOf(i);
        }
    }

    // Picks the board places to fill: 0 to 2 on the flop, 3 on the turn and 4 on the river.
    // TurnStreet moves state on, and it is awaited so that the next betting turn starts only when
    // the cards lie open. After the river there is nothing to turn.
    switch (state) {
        case State::Blind:
            co_await TurnStreet(State::Flop, 11, 0, 3);
            break;
        case State::Flop:
            co_await TurnStreet(State::Turn, 13, 3, 1);
            break;
        case State::Turn:
            co_await TurnStreet(State::River, 15, 4, 1);
            break;
        case State::River:
            break;
    }
    Chain(NextPlayerMove());
}

eng::Sequence GameManager::TurnStreet(State next, int hint, int firstView, int count) {
    // Set before anything else, because RankHand and RecordEvent below both read it.
    state = next;
    tutorialstate = 0;
    ReportHint(hint);
    co_await eng::Wait(settings_.Pace(0.5));
    for (int i = firstView; i < firstView + count; ++i) {
        // A script ended since the deal gives its board cards back to chance.
        const ScriptedDeal now = script != nullptr ? script->Deal() : ScriptedDeal{};
        // The script is asked afresh for each card, not read from deal_, since it may end in the
        // wait between two cards. A scripted board shorter than five leaves its later places to
        // the draw.
        if (static_cast<int>(now.board.size()) > i) {
            communityCards[i]->SetCard(ScriptedCard(now.board[static_cast<std::size_t>(i)]));
        } else {
            // Cards still held back for the script return to the draw, otherwise they could not
            // turn up on this board.
            Deck.ReleaseAll();
            communityCards[i]->SetCard(DrawCard());
        }
        hand_.board.push_back(communityCards[i]->GetCard()->id());
        ReportSound(cardSound);
        co_await eng::Wait(settings_.Pace(0.5));
    }
    // One event stands for the whole street, however many cards it has. A replay collects the
    // round's bets at this point, so it has to come after the last bet of the old street and
    // before the first of the new one.
    RecordEvent(-1, 0, false);
    // Places 3 and 4 hold a card only by the river, so the five-card rank cannot be taken earlier.
    // It must be ready before the seats are ranked in the next loop.
    if (next == State::River) {
        const auto& c = communityCards;
        communityRank = handRank.GetRank(*c[0]->GetCard(), *c[1]->GetCard(), *c[2]->GetCard(),
                                         *c[3]->GetCard(), *c[4]->GetCard());
    }
    // All-in seats are ranked too, as they still contend for the pot; folded ones keep their old
    // value.
    for (Player* p : players) {
        if (p->isActive() && !p->isFolding()) RankHand(*p);
    }
    co_await eng::Wait(settings_.Pace(0.5));
    // The street's cards are turned together, after they have all been placed and the hands
    // ranked.
    for (int i = firstView; i < firstView + count; ++i) communityCards[i]->Flip();
}
