#include "tableui/card_object.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/headless/headless.h"
#include "platform/time.h"

namespace {

struct CardView : ::testing::Test {
    eng::HeadlessApp app;
    CardObject* view = nullptr;
    std::shared_ptr<eng::Sprite> face = std::make_shared<eng::Sprite>();
    std::shared_ptr<eng::Sprite> back = std::make_shared<eng::Sprite>();

    void SetUp() override {
        eng::Time::SetTimeScale(1);
        eng::Node* n = app.engine().sceneRoot().CreateChild("Card");
        view = n->AddComponent<CardObject>();
        view->cardRenderer = n->CreateChild("Face")->AddComponent<eng::Image>();
        view->glow = n->CreateChild("Glow");
        view->Reset();
    }
    CardRef Make(int rank) { return std::make_shared<const Card>(Card{rank, 0, face, back}); }
    eng::SpriteRef shown() const { return view->cardRenderer->sprite; }
};

TEST_F(CardView, PlacesFaceDownAndEmptiesOnReset) {
    EXPECT_TRUE(view->IsEmpty());
    EXPECT_FALSE(view->node().activeSelf());
    view->SetGlow(true);
    view->SetCard(Make(3));
    EXPECT_FALSE(view->IsEmpty());
    EXPECT_TRUE(view->node().activeSelf());
    EXPECT_EQ(shown(), back);
    EXPECT_TRUE(view->glow->activeSelf()) << "placing a card leaves the glow";
    view->Reset();
    EXPECT_TRUE(view->IsEmpty());
    EXPECT_FALSE(view->glow->activeSelf());
    EXPECT_FALSE(view->node().activeSelf());
}

TEST_F(CardView, FlipsThroughASliverToTheFaceOnGameTime) {
    view->SetCard(Make(3));
    view->Flip();
    float narrowest = 1;
    for (int i = 0; i < 3; ++i) {
        app.Frames(1);
        narrowest = std::min(narrowest, view->cardRenderer->node().localScale.x);
    }
    eng::Time::SetTimeScale(0);
    const float paused = view->cardRenderer->node().localScale.x;
    app.Frames(30);
    EXPECT_EQ(view->cardRenderer->node().localScale.x, paused)
        << "a flip stands still while time is stopped";
    eng::Time::SetTimeScale(1);
    app.Frames(10);
    EXPECT_EQ(shown(), face);
    EXPECT_FLOAT_EQ(view->cardRenderer->node().localScale.x, 1.f);
    EXPECT_GT(narrowest, 0.f) << "the card never becomes 0 wide";
    EXPECT_LT(narrowest, 0.9f);

    view->Flip();  // already face up: nothing
    app.Frames(1);
    EXPECT_FLOAT_EQ(view->cardRenderer->node().localScale.x, 1.f);

    view->SetCard(Make(5));
    EXPECT_EQ(shown(), back) << "a new card starts face down";
    EXPECT_FALSE(view->IsFaceUp());
}

}  // namespace
