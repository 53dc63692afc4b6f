#pragma once

#include <optional>

#include "engine/audio.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "eval/card.h"
#include "table/table_ports.h"

// One card place on the table (a hole card or a community card). It holds
// the dealt card, shows it face down when placed, flips it face up with a
// short narrowing and widening of the picture, and lights a glow for the
// cards of a winning hand. The node is shown exactly while it holds a card.
// The face and back pictures come from the chosen deck and back when the card
// is placed, so a deck chosen in the shop shows from the next card dealt.
class CardObject : public CardPlace {
public:
    eng::Image* cardRenderer = nullptr;
    eng::Node* glow = nullptr;
    eng::AudioClipRef flipSound;
    std::optional<Card> card;
    eng::Vec3 currScale{1, 1, 1};

    void Reset() override;
    void SetGlow(bool val) override;
    // An empty card (none) empties the place, as Reset does.
    void SetCard(std::optional<Card> newCard) override;
    const std::optional<Card>& GetCard() const override { return card; }
    void Flip() override;
    bool IsEmpty() const override { return !card.has_value(); }
    bool IsFaceUp() const override { return faceUp_; }

private:
    eng::Sequence FlipAnimation();
    eng::SequenceHandle flip_;
    eng::SpriteRef face_;
    eng::SpriteRef back_;
    // Kept apart from the picture so a missing deck (no pictures) still flips once.
    bool faceUp_ = false;
};
