#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/widgets.h"
#include "eval/card.h"
#include "table/table_lines.h"
#include "table/table_ports.h"

// One seat at the table: the participant's stack, bets and hand value, its
// place in the betting cycle, and every view of the seat (name, avatar,
// stack, chips in front, action label, dealer button, turn marker, countdown
// bar, win overlay). The table decides; the seat carries it out and keeps its
// numbers consistent. Seat 0 is the human.
class Player : public eng::Component {
public:
    enum class State : int32_t { Ready = 0, Fold = 1, Call = 2, AllIn = 3, Inactive = 4 };
    // What a bet means at the table, for the seat's pill and the hint line.
    // A bet that empties the stack always reads as all-in.
    enum class Move { SmallBlind, BigBlind, Check, Call, Bet, RaiseTo };

    // A card slides into place from this far below its rest position (canvas units).
    static constexpr float kDealDrop = 100.f;

    std::vector<CardPlace*> cards;
    std::vector<eng::Text*> nameText;
    eng::Text* betText = nullptr;
    eng::Image* betImage = nullptr;
    eng::Text* chipsText = nullptr;
    eng::Text* actionText = nullptr;
    eng::Node* dealerButton = nullptr;
    eng::Node* activeMark = nullptr;
    eng::Image* timeBar = nullptr;  // the human's seat only
    eng::Image* avatar = nullptr;
    eng::Animator* winAnimator = nullptr;
    eng::Image* winAvatar = nullptr;
    eng::AudioClipRef allInSound, checkSound, betSound, foldSound;

    State state = State::Inactive;
    int32_t currBet = 0;   // this betting round; during settlement also the winnings
    int32_t totalBet = 0;  // swept into the pot this hand
    int32_t currChips = 0;
    int32_t currRank = 2147483647;
    eng::Node* betObj = nullptr;
    eng::Node* actionObj = nullptr;
    float timeLimit = 0;  // 0 or less: no countdown
    float currTime = -1;  // -1 while not counting
    bool isHuman = false;
    std::array<CardPlace*, 5> bestCards{};
    std::string name;
    std::vector<eng::Vec3> cardPos;
    eng::Vec3 betPos;

    void Init(bool active, int startingChips, const std::string& newName,
              const eng::SpriteRef& avatarSprite, float newTimeLimit, bool human);
    void SetActive(bool val);
    void Reset();
    void SetDealer(bool val);
    void AddCard(std::optional<Card> card);
    void SetActiveMark(bool val);

    // Precondition 0 <= val <= currChips (the betting round caps every bet).
    // move names the bet; without it a 0 is a check and anything else a bet.
    void Bet(int val);
    void Bet(int val, Move move);
    void Fold();
    void BetToPot();
    void PotToBet(int val);
    void ReturnBet();

    void ShowCards();
    // best: five views to copy, or nullptr before the flop.
    void SetRank(int val, CardPlace* const* best);
    void ShowBest();
    void PlayWinAnimation();

    bool isReady() const { return state == State::Ready; }
    bool isCalling() const { return state == State::Call; }
    bool isFolding() const { return state == State::Fold; }
    bool isAllIn() const { return state == State::AllIn; }
    bool isActive() const { return state != State::Inactive; }
    void SetCalling() { state = State::Call; }
    void SetReady() { state = State::Ready; }
    int GetRank() const { return currRank; }
    const std::string& GetName() const { return name; }
    int GetBet() const { return currBet; }
    int GetTotalBet() const { return totalBet; }
    int GetChips() const { return currChips; }

    void Awake() override;
    void Update() override;

private:
    // A length of the table's animations at the match's game speed.
    static float Paced(float seconds);
    // Shows the action's pill for a second and posts its line; added is what
    // the action put in (the seat's whole bet of the round is currBet).
    eng::Sequence ShowAction(ActionKind kind, int added);
    eng::Sequence PotToBetAnim();
    eng::Sequence BetToPotAnim();
    eng::Sequence FlyChips(bool toPot);
    void ShowBetPicture();
    eng::SequenceHandle flight_;
    // Per card view: its world version when it was last seen at its place;
    // while that holds, nothing moved it and the glide has nothing to do.
    std::vector<std::uint64_t> settledAt_;
};
