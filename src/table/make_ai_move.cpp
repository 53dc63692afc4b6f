// A bot's turn: the script's move while one runs, the bot port's decision otherwise.
#include "engine/random.h"
#include "table/game_manager.h"
#include "table/player.h"

namespace {

// Without a wired decision a bot checks when that is free and folds otherwise.
BotMove NeutralMove(const BotInput& in) {
    return {in.callAmount > 0, 0};
}

}  // namespace

// Describes the seat at currPlayer, which must hold both its cards, since their ranks are read
// without a test.
BotInput GameManager::ClassicInput(int callAmount, int minBet, int maxBet) const {
    const Player& p = *players[static_cast<std::size_t>(currPlayer)];
    BotInput in;
    in.callAmount = callAmount;
    in.minBet = minBet;
    in.maxBet = maxBet;
    in.rank = p.currRank;
    in.holeRankA = p.cards[0]->GetCard()->rank;
    in.holeRankB = p.cards[1]->GetCard()->rank;
    in.ownBet = p.currBet;
    in.chips = p.currChips;
    in.totalPot = GetTotalPot();
    in.seatsToAct = GetReadyPlayers();
    in.stage = static_cast<int>(state);
    in.aggression = settings_.aiAggro;
    return in;
}

void GameManager::MakeAIMove(int callAmount, int minBet, int maxBet) {
    // The set-up screen's values are read at every decision, so a change counts at the next turn.
    settings_.aiBluff = GetAIBluff();
    settings_.aiAggro = GetAIAggro();
    // Built after the two settings are refreshed, because ClassicInput copies aiAggro.
    const BotInput in = ClassicInput(callAmount, minBet, maxBet);
    // An empty move from the script hands the decision on to the brain. The random number is drawn
    // only then, so a scripted move uses none up.
    std::optional<BotMove> move = script != nullptr ? script->Move(currPlayer, in) : std::nullopt;
    if (!move) {
        const int r = eng::Random::Range(0, settings_.aiBluff);
        move = brain != nullptr ? brain->Decide(in, r) : NeutralMove(in);
    }
    if (move->fold)
        FoldAction();
    else
        BetAction(move->amount);
}

// Collects what one seat may base its decision on. Card values come from its own hand and the
// board; for the other seats only whether a first card is dealt is noted.
SeatView GameManager::ViewOf(int seatIndex, int toCall, const Offer& offer) const {
    SeatView v;
    v.seat = seatIndex;
    v.seatCount = SeatCount();
    const Player& me = seat(seatIndex);
    for (std::size_t k = 0; k < 2; ++k) {
        if (me.cards[k]->GetCard()) v.hole[k] = *me.cards[k]->GetCard();
    }
    for (CardPlace* c : communityCards) {
        // Empty places are skipped, so the dealt cards fill the board from index 0 without gaps.
        if (c->GetCard() && v.boardCount < 5)
            v.board[static_cast<std::size_t>(v.boardCount++)] = *c->GetCard();
    }
    for (int i = 0; i < SeatCount() && i < SeatView::kMaxSeats; ++i) {
        const Player& p = seat(i);
        SeatView::Seat& s = v.seats[static_cast<std::size_t>(i)];
        s.dealt = p.isActive() && !p.cards.empty() && p.cards[0]->GetCard().has_value();
        s.folded = p.isFolding();
        s.allIn = p.isAllIn();
        s.chips = p.currChips;
        s.bet = p.currBet;
        s.totalBet = p.totalBet;
    }
    v.dealer = dealer;
    v.smallBlindSeat = SBid;
    v.bigBlindSeat = BBid;
    v.bigBlind = settings_.bigBlind;
    v.potLimit = settings_.potLimit;
    v.street = static_cast<int>(state);
    v.toCall = toCall;
    const bool canRaise = CanRaise();
    // Both limits include the call: with 200 to call and a minRaise of 400, the least is 600. When
    // no raise is allowed both equal the call.
    v.minRaise = canRaise ? toCall + minRaise : toCall;
    v.maxRaise = canRaise ? toCall + GetMaxBet() : toCall;
    v.pot = GetTotalPot();
    v.handNumber = handsDealt_;
    v.actions = actions_;
    // ClassicInput reads currPlayer, not seatIndex, so for another seat classic stays at its
    // defaults.
    if (seatIndex == currPlayer) v.classic = ClassicInput(toCall, offer.minBet, offer.maxBet);
    return v;
}

// Decides first and waits afterwards, because the choice itself says how long to think. The move
// belongs to the seat that was current before the wait, so currPlayer must still be that seat when
// the coroutine resumes.
eng::Sequence GameManager::LevelMove(int toCall) {
    const Offer offer = TurnOffer(toCall, true);
    const SeatView view = ViewOf(currPlayer, toCall, offer);
    std::optional<BotMove> move =
        script != nullptr ? script->Move(currPlayer, view.classic) : std::nullopt;
    // Scripted moves keep this one second of thinking.
    float think = 1;
    if (!move) {
        const auto seed = static_cast<unsigned>(eng::Random::Range(0, 2147483647));
        const BotChoice choice = brain != nullptr ? brain->Choose(view, settings_.botLevel, seed)
                                                  : BotChoice{NeutralMove(view.classic), 1};
        move = choice.move;
        think = choice.thinkSeconds;
    }
    // Fast play thinks a third as long, as the Classic bots' 0.5-1 s against 2-3 s.
    co_await eng::Wait(settings_.fastGame ? think / 3.f : think);
    // Names the acting seat just for the length of the action call, and goes back to -1 once it
    // returns.
    awaitedSeat_ = currPlayer;
    if (move->fold)
        FoldAction();
    else
        BetAction(move->amount);
    awaitedSeat_ = -1;
}
