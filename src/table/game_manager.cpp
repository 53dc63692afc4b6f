// The table controller's hand cycle: set-up, the deal and the streets.
#include "table/game_manager.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <random>
#include <utility>

#include "bots/advanced.h"
#include "eval/rank_hand.h"
#include "guide/hints.h"
#include "guide/tutorial.h"
#include "lang/language_pack.h"
#include "platform/random.h"
#include "platform/store.h"
#include "platform/time.h"
#include "progress/avatar.h"
#include "progress/stat_manager.h"
#include "shell/audio_manager.h"
#include "table/player.h"
#include "tableui/card_object.h"

namespace {

std::string TranslateRank(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

// The tutorial's scripted cards as (rank, suit): the won hand's hole cards
// (seat 0's two, then seat 2's) and its board by community view, and the
// lost hand's hole cards of seat 0.
constexpr int kWinHole[4][2] = {{12, 0}, {11, 1}, {9, 2}, {9, 3}};
constexpr int kWinBoard[5][2] = {{9, 0}, {11, 3}, {5, 2}, {12, 3}, {11, 0}};
constexpr int kLoseHole[2][2] = {{0, 2}, {5, 3}};

}  // namespace

GameManager::GameManager()
    : botNames{"Florian", "Jack",  "Cleo",    "Siya",  "Marc", "Joe",   "Jane",
               "Sylvie",  "Peter", "Mona",    "Paul",  "Anne", "Chris", "Lisa",
               "Chad",    "Ruth",  "Matthew", "Bethy", "King", "Queen"} {}

GameManager::~GameManager() {
    if (instance == this) instance = nullptr;
}

void GameManager::Awake() {
    instance = this;
    HandRank::SetTranslator(&TranslateRank);
    if (potText != nullptr) potObj = potText->node().parent();
    stat_ShowdownPlayed = StatManager::GetShowdownsPlayed();
    stat_ShowdownWon = StatManager::GetShowdownsWon();
    stat_Folds = StatManager::GetNumFolds();
    stat_AllIns = StatManager::GetNumAllIns();
}

void GameManager::Start() {
    Chain(StartUp());
}

void GameManager::ContinueMatch(const MatchSnapshot& snapshot) {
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
    s.defaultGame = isDefaultGame;
    s.numPlayers = GetNumPlayers();
    s.startingChips = GetStartingChips();
    s.bigBlind = GetBigBlind();
    s.timeLimit = GetTimeLimit();
    s.aiBluff = GetAIBluff();
    s.aiAggro = GetAIAggro();
    s.openTable = GetOpenTable();
    s.potLimit = GetPotLimit();
    s.difficultyLevel = std::clamp(eng::Prefs::GetInt("DifficultyLevel", 2), 0, 4);
    s.blindsLevel = std::clamp(eng::Prefs::GetInt("BlindsLevel", 1), 0, 2);
    for (int i = 0; i < SeatCount(); ++i) {
        const Player& p = seat(i);
        MatchSnapshot::Seat out;
        out.inPlay = p.isActive();
        out.chips = out.inPlay ? p.currChips : 0;
        out.bot = i == 0 ? -1 : seatBots[static_cast<std::size_t>(i)];
        out.name = out.inPlay ? p.name : std::string();
        out.avatar = i == 0 ? Avatar::GetAvatar() : std::max(out.bot, 0);
        s.seats.push_back(std::move(out));
    }
    s.dealer = dealer;
    s.smallBlindSeat = SBid;
    s.bigBlindSeat = BBid;
    s.bots = bots;
    s.botID = botID;
    s.handsDealt = handsDealt_;
    s.matchTime = totalTime;
    s.statShowdownsPlayed = stat_ShowdownPlayed;
    s.statShowdownsWon = stat_ShowdownWon;
    s.statFolds = stat_Folds;
    s.statAllIns = stat_AllIns;
    s.winStreak = playerWonRound;
    s.knockOuts = playersLose;
    return s;
}

void GameManager::Restore(const MatchSnapshot& s) {
    matchId_ = s.matchId;
    bots = s.bots;
    botID = s.botID;
    const auto timeLimit = static_cast<float>(GetTimeLimit());
    for (int i = 0; i < SeatCount(); ++i) {
        const MatchSnapshot::Seat& in = s.seats[static_cast<std::size_t>(i)];
        seatBots[static_cast<std::size_t>(i)] = in.bot;
        seat(i).Init(in.inPlay, in.chips, in.name, Avatar::GetAvatarSprite(in.avatar), timeLimit,
                     i == 0);
        seat(i).SetDealer(false);
    }
    dealer = s.dealer;
    SBid = s.smallBlindSeat;
    BBid = s.bigBlindSeat;
    handsDealt_ = s.handsDealt;
    totalTime = s.matchTime;
    stat_ShowdownPlayed = s.statShowdownsPlayed;
    stat_ShowdownWon = s.statShowdownsWon;
    stat_Folds = s.statFolds;
    stat_AllIns = s.statAllIns;
    playerWonRound = s.winStreak;
    playersLose = s.knockOuts;
}

void GameManager::ShowCardsOf(int i) {
    seat(i).ShowCards();
    if (!recording_) return;
    for (HandRecord::Seat& s : hand_.seats) {
        if (s.seat == i && s.shownAfter < 0) s.shownAfter = static_cast<int>(hand_.events.size());
    }
}

void GameManager::RecordEvent(int seatIndex, int amount, bool fold) {
    if (recording_) hand_.events.push_back({seatIndex, static_cast<int>(state), amount, fold});
}

void GameManager::Update() {
    if (gameOver == 0) totalTime += eng::Time::unscaledDeltaTime();
}

void GameManager::OnDestroy() {
    StatManager::SetTimeTotal(StatManager::GetTimeTotal() + totalTime);
    if (totalTime > StatManager::GetTimeLongest()) StatManager::SetTimeLongest(totalTime);
}

void GameManager::Chain(eng::Sequence next) {
    // A sequence that chains its successor before its own first wait has
    // already ended here; the successor's handle is then the one to keep.
    const eng::SequenceHandle started = StartSequence(std::move(next));
    if (IsRunning(started)) tableSequence_ = started;
}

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
    botID = (botID + 1) % static_cast<int>(bots.size());
}

int GameManager::TableChips() const {
    long long chips = 0;
    for (const Player* p : players) chips += p->currChips;
    return static_cast<int>(std::min<long long>(chips, INT_MAX));
}

int GameManager::CheckGameOver() const {
    if (!seat(0).isActive()) return 1;
    // An open table goes on while it has room for a new bot's chips.
    if (GetOpenTable() && TableChips() < kMaxTableChips) return 0;
    for (int i = 1; i < SeatCount(); ++i) {
        if (seat(i).isActive()) return 0;
    }
    return 2;
}

std::optional<Card> GameManager::DrawCard() {
    return Deck.Draw(eng::Random::Range(0, Deck.drawable()));
}

std::optional<Card> GameManager::ScriptedCard(int rank, int suit) {
    const std::optional<Card> card = Deck.Take(rank, suit);
    // Only reachable if the script and the deal disagree; a fresh card would be a second copy.
    return card ? card : DrawCard();
}

void GameManager::RankHand(Player& p) {
    ::RankHand<Player, CardObject>(handRank, static_cast<int>(state), p, communityCards,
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
    StatManager::SetStakesPlayed(Advanced::StakeLevel());
    const int ownAvatar = Avatar::GetAvatar();
    bots.clear();
    for (int i = 0; i < static_cast<int>(botNames.size()); ++i) {
        if (i == ownAvatar) continue;
        const int at = eng::Random::Range(0, static_cast<int>(bots.size()) + 1);
        bots.insert(bots.begin() + at, i);
    }
    dealer = -1;
    const int n = SeatCount();
    seatBots.assign(static_cast<std::size_t>(n), -1);
    if (resume) {
        Restore(*resume);
    } else {
        const int inPlay = std::min(GetNumPlayers(), n);
        const auto timeLimit = static_cast<float>(GetTimeLimit());
        seat(0).Init(true, GetStartingChips(), Avatar::GetPlayerName(), Avatar::GetAvatarSprite(),
                     timeLimit, true);
        for (int s = 1; s < n; ++s) {
            NextBot();
            const int id = bots[static_cast<std::size_t>(botID)];
            seatBots[static_cast<std::size_t>(s)] = id;
            seat(s).Init(s < inPlay, GetStartingChips(), botNames[static_cast<std::size_t>(id)],
                         Avatar::GetAvatarSprite(id), timeLimit, false);
            seat(s).SetDealer(false);
        }
    }
    for (Player* p : players) p->Reset();
    for (CardObject* c : communityCards) c->Reset();
    if (potObj != nullptr) potObj->SetActive(false);

    if (Tutorial::IsTutorial()) {
        Tutorial::ShowTutorial(Tutorial::tutIntro1);
        co_await eng::Wait(0.1);
        if (Tutorial::IsTutorial()) {
            Tutorial::ShowTutorial(Tutorial::tutIntro2);
            co_await eng::Wait(0.1);
            Tutorial::ShowTutorial(Tutorial::tutIntro3);
            co_await eng::Wait(0.1);
        }
    }
    Chain(DealCards());
}

eng::Sequence GameManager::DealCards() {
    AudioManager::PlayUI(shuffleSound);
    state = State::Blind;
    tutorialstate = 0;
    // The match as it stands before the blinds, to continue it from here.
    if (!Tutorial::IsTutorial()) Snapshot().Save();
    ++handsDealt_;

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
    recording_ = !Tutorial::IsTutorial();
    hand_ = HandRecord{};
    hand_.seatCount = n;
    hand_.dealer = dealer;
    hand_.bigBlind = GetBigBlind();
    for (int i = 0; i < n; ++i) {
        if (seat(i).isActive()) hand_.seats.push_back({i, seat(i).name, seat(i).currChips});
    }
    if (observer != nullptr) observer->OnHandStart(*this);
    co_await eng::Wait(Pace(0.5));

    Hints::ShowHint(2);
    if (Tutorial::IsWinTutorial()) Tutorial::ShowTutorial(Tutorial::tutBlinds);
    co_await eng::Wait(Pace(1));

    currPlayer = SBid;
    PutIn(GetBigBlind() / 2, Player::Move::SmallBlind);
    if (!seat(SBid).isAllIn()) seat(SBid).SetReady();
    co_await eng::Wait(Pace(1));

    currPlayer = BBid;
    PutIn(GetBigBlind(), Player::Move::BigBlind);
    if (!seat(BBid).isAllIn()) seat(BBid).SetReady();
    co_await eng::Wait(Pace(1.5));

    Hints::ShowHint(3);
    // The scripted cards are reserved in the deck, so neither the deal nor a
    // board turned after a SKIP can show them a second time.
    Deck.Fill();
    if (Tutorial::IsWinTutorial()) {
        for (const auto& [rank, suit] : kWinHole) Deck.Reserve(::Deck::Bit(rank, suit));
        for (const auto& [rank, suit] : kWinBoard) Deck.Reserve(::Deck::Bit(rank, suit));
    } else if (Tutorial::IsLoseTutorial()) {
        for (const auto& [rank, suit] : kLoseHole) Deck.Reserve(::Deck::Bit(rank, suit));
    }

    for (int pass = 0; pass < 2; ++pass) {
        for (int a = 0; a < n; ++a) {
            Player& target = seat((dealer + 1 + a) % n);
            if (!target.isActive()) continue;
            co_await eng::Wait(Pace(0.25));
            target.AddCard(DrawCard());
            AudioManager::PlayUI(cardSound);
        }
    }

    // The random cards the script replaces are simply dropped.
    if (Tutorial::IsWinTutorial()) {
        for (int i = 0; i < 4; ++i) {
            seat(i < 2 ? 0 : 2)
                .cards[static_cast<std::size_t>(i % 2)]
                ->SetCard(ScriptedCard(kWinHole[i][0], kWinHole[i][1]));
        }
    } else if (Tutorial::IsLoseTutorial()) {
        for (int i = 0; i < 2; ++i) {
            seat(0).cards[static_cast<std::size_t>(i)]->SetCard(
                ScriptedCard(kLoseHole[i][0], kLoseHole[i][1]));
        }
    }
    for (HandRecord::Seat& s : hand_.seats) {
        for (int k = 0; k < 2; ++k)
            s.cards[static_cast<std::size_t>(k)] =
                seat(s.seat).cards[static_cast<std::size_t>(k)]->GetCard()->id();
    }
    if (observer != nullptr) observer->OnDealt(*this);

    for (Player* p : players) {
        if (p->isActive()) RankHand(*p);
    }
    co_await eng::Wait(Pace(0.5));

    ShowCardsOf(0);
    co_await eng::Wait(Pace(1));

    Chain(NextPlayerMove());
}

eng::Sequence GameManager::NextStage() {
    currPlayer = dealer;
    int calling = 0;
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
    state = next;
    tutorialstate = 0;
    Hints::ShowHint(hint);
    co_await eng::Wait(Pace(0.5));
    for (int i = firstView; i < firstView + count; ++i) {
        // A tutorial skipped since the deal gives its board cards back to chance.
        if (Tutorial::IsWinTutorial()) {
            communityCards[i]->SetCard(ScriptedCard(kWinBoard[i][0], kWinBoard[i][1]));
        } else {
            Deck.ReleaseAll();
            communityCards[i]->SetCard(DrawCard());
        }
        hand_.board.push_back(communityCards[i]->GetCard()->id());
        AudioManager::PlayUI(cardSound);
        co_await eng::Wait(Pace(0.5));
    }
    RecordEvent(-1, 0, false);
    if (next == State::River) {
        const auto& c = communityCards;
        communityRank = handRank.GetRank(*c[0]->GetCard(), *c[1]->GetCard(), *c[2]->GetCard(),
                                         *c[3]->GetCard(), *c[4]->GetCard());
    }
    for (Player* p : players) {
        if (p->isActive() && !p->isFolding()) RankHand(*p);
    }
    co_await eng::Wait(Pace(0.5));
    for (int i = firstView; i < firstView + count; ++i) communityCards[i]->Flip();
}
