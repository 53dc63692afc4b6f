// The betting round and the single entry points of every action.
#include <algorithm>
#include <optional>

#include "engine/random.h"
#include "engine/time.h"
#include "lang/language_pack.h"
#include "table/game_manager.h"
#include "table/player.h"
#include "table/settlement.h"

// An ordinary action passes no blind, so PutIn names the move from the amounts.
void GameManager::BetAction(int val) {
    PutIn(val, std::nullopt);
}

// Takes a bet for the current seat: limits it to the seat's chips, announces and records it, asks
// the callers again on a raise, and hands it to the player. The listeners and the record come
// before p.Bet, so they see the table as it was before the action.
void GameManager::PutIn(int val, std::optional<Player::Move> blind) {
    Player& p = seat(currPlayer);
    val = std::min(val, p.currChips);
    Emit(&TableListener::OnAction, *this, currPlayer, val, false);
    RecordEvent(currPlayer, val, false);
    const int highest = GetCurrBet();
    if (p.currBet + val > highest) {
        // The largest raise of the round is the least the next one should add. With 20 to match
        // and minRaise at 20, a bet standing at 60 makes it 40, while an all-in to 25 leaves it at
        // 20.
        minRaise = std::max(minRaise, p.currBet + val - highest);
        // Everyone who had matched must answer the raise.
        for (Player* other : players) {
            if (other->isCalling()) other->SetReady();
        }
    }
    // Judged against the highest bet before this action. With 20 to match and nothing in yet, 20
    // is a call, 60 a raise, and an all-in of 15 still a call.
    Player::Move move = Player::Move::Check;
    if (blind)
        move = *blind;
    else if (val > 0 && p.currBet + val <= highest)
        move = Player::Move::Call;
    else if (val > 0)
        move = highest == 0 ? Player::Move::Bet : Player::Move::RaiseTo;
    p.Bet(val, move);
}

void GameManager::FoldAction() {
    Emit(&TableListener::OnAction, *this, currPlayer, 0, true);
    RecordEvent(currPlayer, 0, true);
    seat(currPlayer).Fold();
    if (currPlayer != 0 || seatInput == nullptr || Scripted()) return;
    int playing = 0;
    for (const Player* p : players) playing += p->isActive() && !p->isFolding() ? 1 : 0;
    if (playing >= 2) seatInput->OfferPlayOut(true);
}

void GameManager::PlayOut() {
    if (playingOut_ || (seat(0).isActive() && !seat(0).isFolding())) return;
    // Game time runs fast to the settlement, which is shown at the usual pace.
    playingOut_ = true;
    eng::Time::SetTimeScale(kPlayOutScale);
    if (seatInput != nullptr) seatInput->OfferPlayOut(false);
}

void GameManager::EndPlayOut() {
    if (!playingOut_) return;
    playingOut_ = false;
    // Unless a panel has stopped the table meanwhile.
    if (eng::Time::timeScale() == kPlayOutScale) eng::Time::SetTimeScale(1);
}

int GameManager::GetCurrBet() const {
    int highest = 0;
    for (const Player* p : players) highest = std::max(highest, p->currBet);
    return highest;
}

// Counts the bets already collected; those of the running round stay in currBet until BetToPot.
int GameManager::GetPot() const {
    int pot = 0;
    for (const Player* p : players) pot += p->totalBet;
    return pot;
}

int GameManager::GetTotalPot() const {
    int pot = 0;
    for (const Player* p : players) pot += p->totalBet + p->currBet;
    return pot;
}

// Gives the most that may be added on top of a call. Under pot limit, with 100 in the pot, one bet
// of 50 and nothing from this seat, it is 100 + 50 + 50 = 200. Without the limit it is the whole
// stack; TurnOffer adds the call, and PutIn cuts the sum to the chips held.
int GameManager::GetMaxBet() const {
    const Player& actor = seat(currPlayer);
    if (!settings_.potLimit) return actor.currChips;
    int bets = 0;
    for (const Player* p : players) bets += p->currBet;
    // The pot as it would stand once this seat had called.
    return GetPot() + bets + GetCurrBet() - actor.currBet;
}

bool GameManager::CanRaise() const {
    for (int i = 0; i < SeatCount(); ++i) {
        // Another seat must be calling or ready to answer a raise; without one, TurnOffer allows
        // nothing beyond the call.
        if (i != currPlayer && (seat(i).isCalling() || seat(i).isReady())) return true;
    }
    return false;
}

GameManager::Offer GameManager::TurnOffer(int toCall, bool bot) const {
    if (!CanRaise()) return {toCall, toCall};
    // With 20 to call, minRaise at 20 and 150 on the table, a person may start at 40 and a bot at
    // 55.
    return {toCall + minRaise + (bot ? GetTotalPot() / 10 : 0), toCall + GetMaxBet()};
}

std::vector<int> GameManager::PotLayers() const {
    std::vector<PotShare> shares;
    shares.reserve(players.size());
    for (const Player* p : players)
        shares.push_back({p->totalBet, 0, p->isActive() && !p->isFolding()});
    std::vector<int> layers;
    for (const Pot& pot : SplitPots(shares, 0, false).pots) layers.push_back(pot.amount);
    return layers;
}

int GameManager::ShownPot() const {
    int pot = 0;
    for (const int layer : PotLayers()) pot += layer;
    return pot;
}

void GameManager::ShowPotLayers() {
    if (sidePotText == nullptr) return;
    const std::vector<int> layers = PotLayers();
    sidePotText->node().SetActive(layers.size() > 1);
    if (layers.size() < 2) return;
    const auto T = [](const char* id) { return LanguagePack::GetTranslatedString(id, "default"); };
    std::string text = LanguagePack::Format(T("TID_MAINPOT"), "", std::to_string(layers[0]));
    for (std::size_t i = 1; i < layers.size(); ++i) {
        text += "   " + LanguagePack::Format(T("TID_SIDEPOT"), std::to_string(i),
                                             std::to_string(layers[i]));
    }
    sidePotText->SetText(text);
}

// Lists the calling and all-in seats, best hand first: a lower currRank is better, and on equal
// ranks the smaller stake goes first. Seats 0, 1 and 2 with ranks 500, 300, 300 and stakes 100,
// 100, 40 give the order 2, 1, 0.
std::vector<int> GameManager::ContenderOrder() const {
    std::vector<int> order;
    for (int i = 0; i < SeatCount(); ++i) {
        const Player& p = seat(i);
        if (!p.isCalling() && !p.isAllIn()) continue;
        auto at = std::find_if(order.begin(), order.end(), [&](int j) {
            const Player& q = seat(j);
            return p.currRank < q.currRank || (p.currRank == q.currRank && p.totalBet < q.totalBet);
        });
        order.insert(at, i);
    }
    return order;
}

eng::Sequence GameManager::NextPlayerMove() {
    minRaise = settings_.bigBlind;
    const int n = SeatCount();
    while (true) {
        if (GetReadyPlayers() <= 0) {
            for (Player* p : players) p->SetActiveMark(false);
            co_await eng::Wait(settings_.Pace(1));
            break;
        }
        co_await eng::Wait(settings_.Pace(0.25));
        NextPlayer();
        for (int i = 0; i < n; ++i) seat(i).SetActiveMark(i == currPlayer);

        bool othersFolded = true;
        for (int i = 0; i < n; ++i) {
            if (i != currPlayer && seat(i).isActive() && !seat(i).isFolding()) othersFolded = false;
        }
        if (othersFolded) {
            // The last seat left never acts.
            seat(currPlayer).SetCalling();
            continue;
        }

        const int toCall = GetCurrBet() - seat(currPlayer).currBet;
        co_await eng::Wait(0.1);
        if (currPlayer == 0 && !autoplay) {
            const Offer offer = TurnOffer(toCall, false);
            awaitedSeat_ = 0;
            if (seatInput != nullptr) {
                seatInput->AskAction(
                    {toCall, offer.minBet, offer.maxBet, seat(0).currChips, seat(0).currBet});
            }
            ReportHint(21);
            ReportMoment(TableMoment::HumanTurn);
            // Only the action controls (input) or the turn timer end this wait.
            co_await eng::WaitUntil([this] { return !players[0]->isReady(); },
                                    eng::WaitUntil::Wake::ByEvents);
            awaitedSeat_ = -1;
        } else {
            if (tutorialstate == 0) {
                ReportHint(4);
                tutorialstate = 1;
            }
            if (settings_.botLevel != 0 && !Scripted()) {
                co_await LevelMove(toCall);
                continue;
            }
            // A Classic bot thinks 2-3 s, 0.5-1 s in a fast game (one draw either way).
            co_await eng::Wait(settings_.fastGame ? eng::Random::Range(0.5f, 1.f)
                                                  : eng::Random::Range(2.f, 3.f));
            const Offer offer = TurnOffer(toCall, true);
            awaitedSeat_ = currPlayer;
            MakeAIMove(toCall, offer.minBet, offer.maxBet);
            awaitedSeat_ = -1;
        }
    }

    if (state == State::Blind) {
        if (!seat(0).isFolding()) Emit(&TableListener::OnHumanHandPlayed);
        ReportHint(10);
        co_await eng::Wait(settings_.Pace(1));
    }

    const int potBefore = GetPot();
    for (Player* p : players) p->BetToPot();
    if (GetPot() > potBefore) ReportSound(potSound);
    co_await eng::Wait(settings_.Pace(0.25));

    if (potText != nullptr) potText->SetText(std::to_string(ShownPot()));
    ShowPotLayers();
    if (potImage != nullptr) potImage->SetSprite(ChipsPicture(GetPot()));
    if (potObj != nullptr) potObj->SetActive(true);
    co_await eng::Wait(settings_.Pace(1));

    std::vector<int> remaining = ContenderOrder();
    if (remaining.size() == 1) {
        ReportHint(14);
        Chain(Resolve(std::move(remaining)));
        co_return;
    }
    if (state != State::River) {
        Chain(NextStage());
        co_return;
    }

    ReportHint(16);
    for (int i : remaining) {
        if (i == 0) Emit(&TableListener::OnHumanShowdown);
        ShowCardsOf(i);
    }
    co_await eng::Wait(settings_.Pace(2));

    const int bestRank = seat(remaining[0]).currRank;
    if (remaining[0] == 0) {
        const int stakes = settings_.stakeLevel;
        Emit(&TableListener::OnHumanShowdownWon, stakes);
    }
    for (int i : remaining) {
        if (seat(i).currRank == bestRank) seat(i).ShowBest();
    }
    co_await eng::Wait(settings_.Pace(1));

    ReportLine(HandRank::GetRankString(bestRank));
    co_await eng::Wait(settings_.Pace(2));
    Chain(Resolve(std::move(remaining)));
}
