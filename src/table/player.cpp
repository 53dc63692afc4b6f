/*
 * Carries out what the table decides for one seat: moves chips between stack, bet and pot, sets
 * the betting state, and drives the seat's pictures, sounds and reports. Chips pass from currChips
 * to currBet in Bet, to totalBet in BetToPot, and come back through PotToBet and ReturnBet when
 * the hand is settled. The numbers change at once, while pills and flying chips run as sequences
 * over later frames, and Update glides cards to their places and counts down the turn. Awake must
 * run first, since it records the rest positions these movements aim at.
 */
#include "table/player.h"

#include <algorithm>
#include <utility>

#include "engine/markup.h"
#include "engine/time.h"
#include "eval/hand_rank.h"
#include "lang/language_pack.h"
#include "table/game_manager.h"

namespace {

std::string T(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default");
}

void Show(eng::Node* node, bool val) {
    if (node != nullptr) node->SetActive(val);
}

void SetLabel(eng::Text* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

// The seat reports through the table it sits at; a seat without one reports nothing.
template <class... Params, class... Args>
void Report(void (TableListener::*report)(Params...), const Args&... args) {
    if (GameManager* table = GameManager::instance) table->Emit(report, args...);
}

void Sound(const eng::AudioClipRef& clip) {
    if (GameManager* table = GameManager::instance) table->ReportSound(clip);
}

}  // namespace

void Player::Awake() {
    if (betText != nullptr) betObj = betText->node().parent();
    if (actionText != nullptr) actionObj = actionText->node().parent();
    // The layout's positions become the rest places, one per entry of cards. AddCard and Update
    // index both lists together, so cards must not grow afterwards without cardPos.
    cardPos.clear();
    for (CardPlace* c : cards) cardPos.push_back(c->node().GetPosition());
    if (betImage != nullptr) betPos = betImage->node().GetPosition();
}

void Player::Init(bool active, int startingChips, const std::string& newName,
                  const eng::SpriteRef& avatarSprite, float newTimeLimit, bool human) {
    isHuman = human;
    if (active) {
        name = newName;
        // A name is shown as typed: markup in it never styles the plate.
        for (eng::Text* label : nameText) {
            label->richText = false;
            label->SetText(name);
        }
        if (avatar != nullptr) avatar->SetSprite(avatarSprite);
        if (winAvatar != nullptr) winAvatar->SetSprite(avatarSprite);
        currChips = startingChips;
        if (isHuman) Report(&TableListener::OnHumanChips, currChips);
        timeLimit = newTimeLimit;
        // The bar (with its frame) is there only when the match has a time limit.
        if (timeBar != nullptr && timeBar->node().parent() != nullptr)
            timeBar->node().parent()->SetActive(timeLimit > 0);
        SetLabel(chipsText, std::to_string(currChips));
        SetActive(true);
    } else {
        currChips = 0;
        SetActive(false);
    }
    Reset();
}

void Player::SetActive(bool val) {
    state = val ? State::Ready : State::Inactive;
    node().SetActive(val);
}

// Clears the hand but keeps the stack, so it can run between hands. An inactive seat stays
// inactive, which is why Init may call it for an empty seat too.
void Player::Reset() {
    if (state != State::Inactive) state = State::Ready;
    for (CardPlace* c : cards) c->Reset();
    currBet = 0;
    totalBet = 0;
    currRank = 2147483647;
    Show(betObj, false);
    Show(actionObj, false);
    Show(activeMark, false);
    if (timeBar != nullptr) timeBar->SetFill(0);
}

void Player::SetDealer(bool val) {
    Show(dealerButton, val);
}

// Fills the first empty place and does nothing when all are taken. The card starts kDealDrop away
// from its place, and Update slides it home.
void Player::AddCard(std::optional<Card> card) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]->IsEmpty()) continue;
        cards[i]->SetCard(card);
        cards[i]->node().SetPosition(cardPos[i] + eng::Vec3{0, kDealDrop, 0});
        return;
    }
}

void Player::SetActiveMark(bool val) {
    if (val && avatar != nullptr) avatar->node().localScale = {1.1f, 1.1f, 1.1f};
    Show(activeMark, val);
    if (timeBar != nullptr) {
        // A bot playing the human's seat (autoplay) answers its own turns: no countdown.
        const bool countDown = val && !GameManager::autoplay;
        timeBar->SetFill(countDown ? 1.f : 0.f);
        // A negative currTime keeps Update from counting, so ending the turn here also stops the
        // clock.
        currTime = countDown ? timeLimit : -1.f;
    }
}

// Bet casts a Move straight to an ActionKind, so a kind inserted before RaiseTo must not shift the
// numbers unnoticed.
static_assert(static_cast<int>(Player::Move::RaiseTo) == static_cast<int>(ActionKind::RaiseTo),
              "the moves are the first kinds of action, in the same order");

void Player::Bet(int val) {
    Bet(val, val < 1 ? Move::Check : Move::Bet);
}

void Player::Bet(int val, Move move) {
    SetActiveMark(false);
    state = State::Call;
    currChips -= val;
    currBet += val;
    if (val < 1) {
        StartSequence(ShowAction(ActionKind::Check, 0));
        Sound(checkSound);
        return;
    }
    // The label shows the whole bet of the round, the pill's line also what was just added: after
    // a bet of 100, a further 200 gives currBet 300 and added 200.
    SetLabel(betText, std::to_string(currBet));
    ShowBetPicture();
    Show(betObj, true);
    if (isHuman) Report(&TableListener::OnHumanBet);
    if (currChips != 0) {
        SetLabel(chipsText, std::to_string(currChips));
        // The moves are the first kinds of action, in the same order.
        StartSequence(ShowAction(static_cast<ActionKind>(move), val));
        Sound(betSound);
    } else {
        // Replaces the Call state set above, whatever move was passed: 500 chips and Bet(500,
        // Move::Call) ends as AllIn. The stack label then shows the word until ReturnBet writes a
        // number again.
        state = State::AllIn;
        SetLabel(chipsText, T("TID_ALLIN"));
        StartSequence(ShowAction(ActionKind::AllIn, val));
        Sound(allInSound);
        if (isHuman) Report(&TableListener::OnHumanAllIn);
    }
}

// Leaves currBet and totalBet alone: chips already put in still go to the pot and count when it is
// divided.
void Player::Fold() {
    SetActiveMark(false);
    if (isHuman) Report(&TableListener::OnHumanFold);
    state = State::Fold;
    for (CardPlace* c : cards) c->Reset();
    Sound(foldSound);
    StartSequence(ShowAction(ActionKind::Fold, 0));
}

// The sum moves to totalBet before the flight starts, so the table can go on without waiting for
// it. betText is left as it was and shows the old amount while the chips fly.
void Player::BetToPot() {
    if (currBet <= 0) return;
    totalBet += currBet;
    currBet = 0;
    if (flight_) StopSequence(flight_);
    flight_ = StartSequence(BetToPotAnim());
}

void Player::PotToBet(int val) {
    currBet += val;
    SetLabel(betText, std::to_string(currBet));
    ShowBetPicture();
    Show(betObj, currBet > 0);
    if (currBet > 0) {
        // A sweep still running would end by hiding betObj, and with it the winnings shown here.
        if (flight_) StopSequence(flight_);
        flight_ = StartSequence(PotToBetAnim());
    }
}

// Takes all of currBet as won, so the round's own bets must have been swept by BetToPot before
// PotToBet adds the payout.
void Player::ReturnBet() {
    const int won = currBet;
    if (isHuman) Report(&TableListener::OnHumanChipsWon, won);
    currChips += currBet;
    currBet = 0;
    Show(betObj, false);
    SetLabel(chipsText, std::to_string(currChips));
    if (isHuman) Report(&TableListener::OnHumanChips, currChips);
}

void Player::ShowCards() {
    for (CardPlace* c : cards) c->Flip();
}

void Player::SetRank(int val, CardPlace* const* best) {
    currRank = val;
    const GameManager* table = GameManager::instance;
    if (isHuman && table != nullptr && !table->Scripted()) {
        const std::string hand = HandRank::GetHandString();
        Report(&TableListener::OnHumanBestHand, val, hand);
    }
    // A null best leaves the earlier five views in bestCards.
    if (best != nullptr) std::copy(best, best + 5, bestCards.begin());
}

void Player::ShowBest() {
    for (CardPlace* c : bestCards) {
        if (c != nullptr) c->SetGlow(true);
    }
}

void Player::PlayWinAnimation() {
    if (GameManager::IsWinCheer() && winAnimator != nullptr) winAnimator->Play("win_open");
}

void Player::Update() {
    const float dt = eng::Time::deltaTime();
    if (timeBar != nullptr && timeLimit > 0 && currTime > 0) {
        currTime -= dt;
        timeBar->SetFill(currTime / timeLimit);
        // The time-out answers only a turn the table is waiting on the player for.
        GameManager* table = GameManager::instance;
        // Reached once per countdown: currTime is then 0 or less, and the test above fails until
        // SetActiveMark starts it again.
        if (currTime <= 0 && table != nullptr && table->awaitedSeat() == 0 &&
            !GameManager::autoplay) {
            table->TimeOut();
        }
    }
    // The share of the remaining way a card covers this frame: at 60 frames a second 12 / 60 =
    // 0.2, in a fast game 0.4. The cap at 1 keeps a long frame from overshooting.
    const float cardStep = std::min(1.f, 12.f * dt / Paced(1));
    settledAt_.resize(cards.size(), 0);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        eng::Node& view = cards[i]->node();
        if (!view.activeSelf() || view.worldVersion() == settledAt_[i]) continue;
        const eng::Vec3 at = view.GetPosition();
        if (at == cardPos[i]) {
            settledAt_[i] = view.worldVersion();
            continue;
        }
        view.SetPosition(eng::Lerp(at, cardPos[i], cardStep));
    }
    if (avatar != nullptr) {
        // Eases the 1.1 that SetActiveMark gives the avatar back to 1, a sixth of the difference
        // per frame at 60 frames a second.
        eng::Vec3& scale = avatar->node().localScale;
        const float s = eng::Lerp(scale.x, 1.f, std::min(1.f, 10.f * dt));
        scale = {s, s, s};
    }
}

float Player::Paced(float seconds) {
    const GameManager* table = GameManager::instance;
    return table != nullptr ? table->settings().Pace(seconds) : seconds;
}

void Player::ShowBetPicture() {
    const GameManager* table = GameManager::instance;
    if (betImage != nullptr)
        betImage->SetSprite(table != nullptr ? table->ChipsPicture(currBet) : nullptr);
}

eng::Sequence Player::ShowAction(ActionKind kind, int added) {
    Show(actionObj, true);
    SetLabel(actionText, T(WordsOf(kind).pill));
    if (GameManager* table = GameManager::instance)
        table->ReportLine(ActionLine(kind, name, added, currBet));
    co_await eng::Wait(Paced(1));
    Show(actionObj, false);
}

// The chips fly between the seat and the pot picture's current place in
// 0.25 s of game time (less in a fast game).
eng::Sequence Player::FlyChips(bool toPot) {
    // 1 / 0.25 = 4 per second, so t goes from 0 to 1 in a quarter second; a fast game doubles the
    // rate.
    const float rate = 1 / Paced(0.25f);
    float t = 0;
    while (t < 1) {
        t = eng::MoveTowards(t, 1, rate * eng::Time::deltaTime());
        // Read anew each frame, so the flight still meets the pot picture if it moves meanwhile.
        const eng::Vec3 pot = GameManager::instance->potImage->node().GetPosition();
        betImage->node().SetPosition(toPot ? eng::Lerp(betPos, pot, t) : eng::Lerp(pot, betPos, t));
        co_await eng::NextFrame();
    }
}

eng::Sequence Player::PotToBetAnim() {
    co_await FlyChips(false);
}

eng::Sequence Player::BetToPotAnim() {
    co_await FlyChips(true);
    // Bet shows the picture without placing it, so it has to be back at the seat before the next
    // bet.
    betImage->node().SetPosition(betPos);
    Show(betObj, false);
}
