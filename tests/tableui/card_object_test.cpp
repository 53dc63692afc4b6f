/*
 * Drives a single CardObject in an otherwise bare scene and checks what it shows as cards are
 * placed, flipped and removed. The fixture builds a node with a face image and a glow child, and
 * the tests read the image's sprite and width after stepping frames. Expected pictures come from
 * SkinManager, whose deck and back choice is static and so shared between tests, as is the time
 * scale.
 */
#include "tableui/card_object.h"

#include <gtest/gtest.h>

#include "engine/time.h"
#include "os/headless/headless.h"
#include "progress/skin_manager.h"

namespace {

struct CardView : ::testing::Test {
    eng::HeadlessApp app;
    CardObject* view = nullptr;

    void SetUp() override {
        // The scale is static and outlives the fixture, so a test that stopped time could
        // otherwise leave the next card unable to flip.
        eng::Time::SetTimeScale(1);
        eng::Node* n = app.engine().sceneRoot().CreateChild("Card");
        view = n->AddComponent<CardObject>();
        // The image and the glow are wired by hand before Reset, which switches the glow and the
        // card's node off.
        view->cardRenderer = n->CreateChild("Face")->AddComponent<eng::Image>();
        view->glow = n->CreateChild("Glow");
        view->Reset();
    }
    eng::SpriteRef shown() const { return view->cardRenderer->sprite; }
    // Flips the card and lets the animation finish.
    void FlipFully() {
        view->Flip();
        // Twenty frames are ample: the flip test below expects the face after thirteen.
        app.Frames(20);
    }
};

TEST_F(CardView, PlacesFaceDownAndEmptiesOnReset) {
    EXPECT_TRUE(view->IsEmpty());
    EXPECT_FALSE(view->node().activeSelf());
    view->SetGlow(true);
    view->SetCard(Card{3, 0});
    EXPECT_FALSE(view->IsEmpty());
    EXPECT_TRUE(view->node().activeSelf());
    ASSERT_NE(SkinManager::GetBackSprite(), nullptr) << "the card pictures are not loaded";
    EXPECT_EQ(shown(), SkinManager::GetBackSprite());
    EXPECT_TRUE(view->glow->activeSelf()) << "placing a card leaves the glow";
    view->Reset();
    EXPECT_TRUE(view->IsEmpty());
    EXPECT_FALSE(view->glow->activeSelf());
    EXPECT_FALSE(view->node().activeSelf());

    view->SetCard(Card{3, 0});
    view->SetCard(std::nullopt);
    EXPECT_TRUE(view->IsEmpty()) << "placing no card empties the place";
    EXPECT_FALSE(view->node().activeSelf());
}

TEST_F(CardView, FlipsThroughASliverToTheFaceOnGameTime) {
    view->SetCard(Card{3, 0});
    view->Flip();
    // Starts at full width, so the minimum over the first three frames drops under 0.9 only if the
    // picture really shrank.
    float narrowest = 1;
    for (int i = 0; i < 3; ++i) {
        app.Frames(1);
        narrowest = std::min(narrowest, view->cardRenderer->node().localScale.x);
    }
    eng::Time::SetTimeScale(0);
    // Read after time stops and before another frame runs, so the thirty idle frames must give
    // back exactly this width.
    const float paused = view->cardRenderer->node().localScale.x;
    app.Frames(30);
    EXPECT_EQ(view->cardRenderer->node().localScale.x, paused)
        << "a flip stands still while time is stopped";
    eng::Time::SetTimeScale(1);
    app.Frames(10);
    ASSERT_NE(SkinManager::GetCardSprite(3, 0), nullptr) << "the card pictures are not loaded";
    EXPECT_EQ(shown(), SkinManager::GetCardSprite(3, 0));
    EXPECT_FLOAT_EQ(view->cardRenderer->node().localScale.x, 1.f);
    EXPECT_GT(narrowest, 0.f) << "the card never becomes 0 wide";
    EXPECT_LT(narrowest, 0.9f);

    view->Flip();  // already face up: nothing
    app.Frames(1);
    EXPECT_FLOAT_EQ(view->cardRenderer->node().localScale.x, 1.f);

    view->SetCard(Card{5, 0});
    EXPECT_EQ(shown(), SkinManager::GetBackSprite()) << "a new card starts face down";
    EXPECT_FALSE(view->IsFaceUp());
}

// The pictures are those of the deck and back chosen when the card is
// placed: a choice made in the shop shows from the next card dealt, while a
// card already on the table keeps its looks.
TEST_F(CardView, ShowsTheDeckAndBackChosenWhenTheCardIsPlaced) {
    SkinManager::SetDeck(0);
    SkinManager::SetBack(0);
    const eng::SpriteRef oldFace = SkinManager::GetCardSprite(12, 3);
    const eng::SpriteRef oldBack = SkinManager::GetBackSprite();
    view->SetCard(Card{12, 3});

    SkinManager::SetDeck(3);
    SkinManager::SetBack(2);
    const eng::SpriteRef newFace = SkinManager::GetCardSprite(12, 3);
    const eng::SpriteRef newBack = SkinManager::GetBackSprite();
    // If the two decks or backs shared a picture, the checks below could not tell old from new, so
    // the test stops here.
    ASSERT_NE(newFace, oldFace);
    ASSERT_NE(newBack, oldBack);
    EXPECT_EQ(shown(), oldBack);
    FlipFully();
    EXPECT_EQ(shown(), oldFace) << "a card on the table keeps the deck it was placed with";

    view->SetCard(Card{12, 3});
    EXPECT_EQ(shown(), newBack);
    FlipFully();
    EXPECT_EQ(shown(), newFace);
}

}  // namespace
