#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "eval/hand_rank.h"

// Stores a seat's hand value for the current street, evaluating only the
// five-card combinations that contain the newest card: the flop's one, the
// turn's five and the river's board plus fourteen cover all subsets of the
// seven cards, provided the seat is ranked on every street in order.
//
// state: 0 hole cards dealt, 1 flop, 2 turn, 3 river; other values do nothing.
// community: the five community views in dealing order (flop, turn, river);
// those of the current street must hold cards.
// communityRank: class of the five community cards in that order, used on the
// river only; the caller evaluates it right before ranking the seats, so the
// hand string still names the board when a seat keeps it.
//
// CardView must provide GetCard() returning a reference to the
// std::optional<Card> it holds (the card, or none), unchanged for the call.
//
// Cards no deck deals together (a card twice, a missing card) are reported
// once per call and stored as HandRank::kImpossibleHand, so the seat can never
// win with them, whatever combination leaves the repeated card out.
// Seat must provide cards (indexable, [0] and [1] are its hole CardView*),
// GetRank() returning the stored value, and SetRank(int value, CardView* const*
// best) taking five views to copy, or nullptr before the flop.
//
// A combination replaces the stored value only when strictly stronger, so among
// equal classes the first one offered stays, with its cards. Each combination
// is evaluated right before it is offered, so when SetRank runs the hand
// string lists exactly the five cards it receives.
template <class Seat, class CardView>
void RankHand(const HandRank& eval, int state, Seat& p, CardView* const (&community)[5],
              int32_t communityRank) {
    // Views by position: the two hole cards, then the community cards.
    enum { h0, h1, c0, c1, c2, c3, c4 };
    CardView* const views[7] = {p.cards[0],   p.cards[1],   community[0], community[1],
                                community[2], community[3], community[4]};
    static_assert(std::is_reference_v<decltype(views[0]->GetCard())>,
                  "RankHand points into the cards the views hold");
    const Card* cards[7] = {};
    // False (after one report) when the seat's cards so far are no dealable hand.
    auto fetch = [&](int upTo) {
        for (int i = 0; i <= upTo; ++i) {
            const std::optional<Card>& held = views[i]->GetCard();
            cards[i] = held ? &*held : nullptr;
        }
        if (HandRank::Distinct(cards, upTo + 1)) return true;
        p.SetRank(HandRank::ReportImpossible(cards, upTo + 1), nullptr);
        return false;
    };

    CardView* candidate[5];
    auto evaluate = [&](const int(&combo)[5]) {
        for (int i = 0; i < 5; ++i) candidate[i] = views[combo[i]];
        return eval.GetDistinctRank(*cards[combo[0]], *cards[combo[1]], *cards[combo[2]],
                                    *cards[combo[3]], *cards[combo[4]]);
    };
    auto offer = [&](const int(&combo)[5]) {
        const int32_t handClass = evaluate(combo);
        if (handClass < p.GetRank()) p.SetRank(handClass, candidate);
    };

    switch (state) {
        case 0:
            if (!fetch(h1)) break;
            p.SetRank(eval.GetRank(*cards[h0], *cards[h1]), nullptr);
            break;
        case 1: {
            if (!fetch(c2)) break;
            const int32_t handClass = evaluate({h0, h1, c0, c1, c2});
            p.SetRank(handClass, candidate);
            break;
        }
        case 2: {
            if (!fetch(c3)) break;
            static constexpr int kTurn[5][5] = {{h0, h1, c0, c1, c3},
                                                {h0, h1, c0, c3, c2},
                                                {h0, h1, c3, c1, c2},
                                                {h0, c3, c0, c1, c2},
                                                {c3, h1, c0, c1, c2}};
            for (const auto& combo : kTurn) offer(combo);
            break;
        }
        case 3: {
            if (!fetch(c4)) break;
            for (int i = 0; i < 5; ++i) candidate[i] = views[c0 + i];
            if (communityRank < p.GetRank()) p.SetRank(communityRank, candidate);
            static constexpr int kRiver[14][5] = {
                {h0, h1, c4, c0, c1}, {h0, h1, c4, c0, c2}, {h0, h1, c4, c0, c3},
                {h0, h1, c4, c1, c2}, {h0, h1, c4, c1, c3}, {h0, h1, c4, c2, c3},
                {h0, c4, c0, c1, c2}, {h0, c4, c0, c1, c3}, {h0, c4, c0, c2, c3},
                {h0, c4, c1, c2, c3}, {h1, c4, c0, c1, c2}, {h1, c4, c0, c1, c3},
                {h1, c4, c0, c2, c3}, {h1, c4, c1, c2, c3}};
            for (const auto& combo : kRiver) offer(combo);
            break;
        }
        default:
            break;
    }
}
