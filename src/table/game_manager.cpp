// The table controller's hand cycle: set-up, the deal and the streets.
#include "table/game_manager.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "bots/advanced.h"
#include "eval/rank_hand.h"
#include "guide/hints.h"
#include "guide/tutorial.h"
#include "lang/language_pack.h"
#include "platform/random.h"
#include "platform/time.h"
#include "progress/avatar.h"
#include "progress/skin_manager.h"
#include "progress/stat_manager.h"
#include "shell/audio_manager.h"
#include "table/player.h"
#include "tableui/card_object.h"

namespace {

std::string TranslateRank(const std::string& id) { return LanguagePack::GetTranslatedString(id, "default"); }

// The tutorial's scripted cards as (rank, suit): the won hand's hole cards
// (seat 0's two, then seat 2's) and its board by community view, and the
// lost hand's hole cards of seat 0.
constexpr int kWinHole[4][2] = {{12, 0}, {11, 1}, {9, 2}, {9, 3}};
constexpr int kWinBoard[5][2] = {{9, 0}, {11, 3}, {5, 2}, {12, 3}, {11, 0}};
constexpr int kLoseHole[2][2] = {{0, 2}, {5, 3}};

}  // namespace

GameManager::GameManager()
    : botNames{"Florian", "Jack", "Cleo",  "Siya", "Marc",    "Joe",   "Jane", "Sylvie", "Peter", "Mona",
               "Paul",    "Anne", "Chris", "Lisa", "Chad",    "Ruth",  "Matthew", "Bethy", "King", "Queen"} {}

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

void GameManager::Start() { Chain(StartUp()); }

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

void GameManager::NextBot() { botID = (botID + 1) % static_cast<int>(bots.size()); }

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

CardRef GameManager::NewCard(int rank, int suit) const {
    return std::make_shared<const Card>(
        Card{rank, suit, SkinManager::GetCardSprite(rank, suit), SkinManager::GetBackSprite()});
}

CardRef GameManager::DrawCard() { return Deck.Draw(eng::Random::Range(0, Deck.drawable())); }

CardRef GameManager::ScriptedCard(int rank, int suit) {
    CardRef card = Deck.Take(rank, suit);
    // Only reachable if the script and the deal disagree; a fresh card would be a second copy.
    return card != nullptr ? card : DrawCard();
}

void GameManager::RankHand(Player& p) {
    ::RankHand<Player, CardObject>(handRank, static_cast<int>(state), p, communityCards, communityRank);
}

eng::Sequence GameManager::StartUp() {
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
    const int inPlay = std::min(GetNumPlayers(), n);
    const auto timeLimit = static_cast<float>(GetTimeLimit());
    seat(0).Init(true, GetStartingChips(), Avatar::GetPlayerName(), Avatar::GetAvatarSprite(), timeLimit, true);
    for (int s = 1; s < n; ++s) {
        NextBot();
        const int id = bots[static_cast<std::size_t>(botID)];
        seat(s).Init(s < inPlay, GetStartingChips(), botNames[static_cast<std::size_t>(id)],
                     Avatar::GetAvatarSprite(id), timeLimit, false);
        seat(s).SetDealer(false);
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
    Deck.Fill([this](int rank, int suit) { return NewCard(rank, suit); });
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
            seat(i < 2 ? 0 : 2).cards[static_cast<std::size_t>(i % 2)]->SetCard(
                ScriptedCard(kWinHole[i][0], kWinHole[i][1]));
        }
    } else if (Tutorial::IsLoseTutorial()) {
        for (int i = 0; i < 2; ++i) {
            seat(0).cards[static_cast<std::size_t>(i)]->SetCard(ScriptedCard(kLoseHole[i][0], kLoseHole[i][1]));
        }
    }
    if (observer != nullptr) observer->OnDealt(*this);

    for (Player* p : players) {
        if (p->isActive()) RankHand(*p);
    }
    co_await eng::Wait(Pace(0.5));

    seat(0).ShowCards();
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
        for (Player* p : players) {
            if (p->isCalling() || p->isAllIn()) p->ShowCards();
        }
    }

    switch (state) {
        case State::Blind: co_await TurnStreet(State::Flop, 11, 0, 3); break;
        case State::Flop: co_await TurnStreet(State::Turn, 13, 3, 1); break;
        case State::Turn: co_await TurnStreet(State::River, 15, 4, 1); break;
        case State::River: break;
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
        AudioManager::PlayUI(cardSound);
        co_await eng::Wait(Pace(0.5));
    }
    if (next == State::River) {
        const auto& c = communityCards;
        communityRank = handRank.GetRank(*c[0]->GetCard(), *c[1]->GetCard(), *c[2]->GetCard(), *c[3]->GetCard(),
                                         *c[4]->GetCard());
    }
    for (Player* p : players) {
        if (p->isActive() && !p->isFolding()) RankHand(*p);
    }
    co_await eng::Wait(Pace(0.5));
    for (int i = firstView; i < firstView + count; ++i) communityCards[i]->Flip();
}
