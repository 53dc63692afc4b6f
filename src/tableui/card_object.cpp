/*
 * Keeps a card place's data, picture and visibility in step. SetCard puts a card face down, Flip
 * turns it once through a frame-by-frame sequence, and Reset empties the place. The sequence and
 * the setters share currScale and the renderer, so a running flip is stopped before either setter
 * resets them.
 */
#include "tableui/card_object.h"

#include "engine/math.h"
#include "engine/time.h"
#include "progress/skin_manager.h"
#include "shell/audio_manager.h"

void CardObject::Reset() {
    card.reset();
    face_ = nullptr;
    back_ = nullptr;
    faceUp_ = false;
    if (flip_) StopSequence(flip_);
    flip_ = {};
    currScale = {1, 1, 1};
    if (cardRenderer != nullptr) cardRenderer->node().localScale = currScale;
    SetGlow(false);
    node().SetActive(false);
}

void CardObject::SetGlow(bool val) {
    if (glow != nullptr) glow->SetActive(val);
}

void CardObject::SetCard(std::optional<Card> newCard) {
    if (!newCard) {
        Reset();
        return;
    }
    card = newCard;
    face_ = SkinManager::GetCardSprite(card->rank, card->suit);
    back_ = SkinManager::GetBackSprite();
    faceUp_ = false;
    // A flip left running would go on scaling the new card and then show its face.
    if (flip_) StopSequence(flip_);
    flip_ = {};
    currScale = {1, 1, 1};
    if (cardRenderer != nullptr) {
        cardRenderer->node().localScale = currScale;
        cardRenderer->SetSprite(back_);
    }
    node().SetActive(true);
}

void CardObject::Flip() {
    if (!card || cardRenderer == nullptr || faceUp_) return;
    // Set before the animation starts, so a second Flip during the turn does nothing.
    faceUp_ = true;
    AudioManager::PlayUI(flipSound);
    currScale = {1, 1, 1};
    flip_ = StartSequence(FlipAnimation());
}

eng::Sequence CardObject::FlipAnimation() {
    // The picture narrows to a sliver (never 0 wide), turns to the face and widens again.
    while (currScale.x > 0.001f) {
        // At 15 units a second each half takes about 0.07 seconds.
        currScale.x = eng::MoveTowards(currScale.x, 0.001f, 15.f * eng::Time::deltaTime());
        cardRenderer->node().localScale = currScale;
        co_await eng::NextFrame();
    }
    // The pictures are swapped at the narrowest point, where the change can't be seen.
    cardRenderer->SetSprite(face_);
    while (currScale.x < 1.f) {
        currScale.x = eng::MoveTowards(currScale.x, 1.f, 15.f * eng::Time::deltaTime());
        cardRenderer->node().localScale = currScale;
        co_await eng::NextFrame();
    }
}
