/*
 * Drives the widget library through a headless app: each test builds nodes under the scene root,
 * feeds input, and reads back layout, component state or listener results. Tap, Type and
 * DragSlider take a node path and act as one user gesture, while events queued by hand take effect
 * when Frames runs, so a test can stop between press and release. Coordinates grow rightwards and
 * downwards from the top-left corner.
 */
#include "engine/widgets.h"

#include <gtest/gtest.h>

#include "os/headless/headless.h"

namespace eng {
namespace {

// gtest builds a new fixture for each test, so every test starts with its own app and scene.
struct WidgetsTest : ::testing::Test {
    HeadlessApp app;
    Node& root() { return app.engine().sceneRoot(); }
    // The listener keeps the raw clicks pointer, so the counter must outlive every click on the
    // button. Anchor and pivot {0, 0} make pos the top-left corner relative to the parent.
    Node* MakeButton(Node& parent, const std::string& name, Vec2 pos, int* clicks) {
        Node* n = parent.CreateChild(name);
        n->Place({0, 0}, {0, 0}, pos, {200, 80});
        n->AddComponent<Image>();
        n->AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
        return n;
    }
};

TEST_F(WidgetsTest, LayoutAnchorsPivotsScaleAndWorldPosition) {
    Node* panel = root().CreateChild("Panel");
    panel->Stretch(100, 50, 100, 50);  // 1080 x 620 at (100, 50)
    EXPECT_FLOAT_EQ(panel->WorldRect().x, 100);
    EXPECT_FLOAT_EQ(panel->WorldRect().w, 1080);
    Node* corner = panel->CreateChild("Corner");
    corner->Place({1, 1}, {1, 1}, {-10, -10}, {40, 20});  // bottom-right, inset 10
    const Rect r = corner->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 100 + 1080 - 10 - 40);
    EXPECT_FLOAT_EQ(r.y, 50 + 620 - 10 - 20);

    panel->localScale = {0.5f, 0.5f, 1};  // scales about the panel's centre
    const Rect half = corner->WorldRect();
    EXPECT_FLOAT_EQ(half.w, 20);
    // The panel's centre is x = 100 + 540 = 640. The corner's left edge lies 1030 into the panel,
    // 490 right of the centre, so half scale puts it at 640 + 245 = 885.
    EXPECT_FLOAT_EQ(half.x, 640 + (1080 - 10 - 40 - 540) * 0.5f);

    const Vec3 before = corner->GetPosition();
    // The panel is still at half scale here, so a world step of 30 must become 60 units in the
    // panel's own space.
    corner->SetPosition(before + Vec3{30, -12, 0});
    const Vec3 after = corner->GetPosition();
    EXPECT_NEAR(after.x, before.x + 30, 1e-3);
    EXPECT_NEAR(after.y, before.y - 12, 1e-3);
}

TEST_F(WidgetsTest, FindByPathUsesNamesThenIndices) {
    Node* seats = root().CreateChild("Seats");
    for (int i = 0; i < 3; ++i)
        seats->CreateChild("Seat")->CreateChild("Cards")->CreateChild("Card" + std::to_string(i));
    // All three seats share the name "Seat", so "2" matches no name and counts as an index from 0:
    // the third seat, whose only card is Card2.
    EXPECT_EQ(app.Find("Seats/2/Cards/0")->name, "Card2");
    EXPECT_EQ(app.Find("Seats/1/Cards/Card1")->name, "Card1");
    EXPECT_EQ(app.Find("Seats/3"), nullptr);
    // A part that is neither a child's name nor a number ends the search with null, just like the
    // index past the end above.
    EXPECT_EQ(app.Find("Seats/x/Cards"), nullptr);
}

TEST_F(WidgetsTest, TapClicksTheTopmostButtonAndOverlaysBlockWhatIsBeneath) {
    int under = 0, over = 0;
    MakeButton(root(), "Under", {100, 100}, &under);
    ASSERT_TRUE(app.Tap("Under"));
    EXPECT_EQ(under, 1);

    Node* overlay = root().CreateChild("Overlay");
    overlay->Stretch();
    overlay->AddComponent<Image>()->raycastTarget = true;
    app.Tap("Under");
    EXPECT_EQ(under, 1) << "a full-screen picture on top takes the touch";

    MakeButton(*overlay, "Over", {100, 100}, &over);
    // Over has the same rectangle as Under, so a touch aimed at Under lands on Over, a child drawn
    // above the overlay's own picture.
    app.Tap("Under");
    EXPECT_EQ(over, 1);
    // Turning off the overlay's picture is not enough, as Over still covers the spot. The
    // CanvasGroup lets touches through the whole subtree.
    overlay->GetComponent<Image>()->raycastTarget = false;
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    app.Tap("Under");
    EXPECT_EQ(under, 2);

    overlay->SetActive(false);
    EXPECT_FALSE(app.Tap("Overlay/Over"));
}

TEST_F(WidgetsTest, ButtonIgnoresTouchesWhenNotInteractableAndReleaseOutsideCancels) {
    int clicks = 0;
    Node* b = MakeButton(root(), "B", {0, 0}, &clicks);
    auto* button = b->GetComponent<Button>();
    button->interactable = false;
    app.Tap("B");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->tint(), button->colors.disabled);
    button->interactable = true;
    // Down and Up go into separate frames so that the pressed state and its tint can be seen in
    // between. (10, 10) is inside the 200 x 80 button, (600, 600) is outside.
    app.engine().events().QueuePointer({PointerEvent::Type::Down, {10, 10}});
    app.Frames(1);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(button->tint(), button->colors.pressed);
    app.engine().events().QueuePointer({PointerEvent::Type::Up, {600, 600}});
    app.Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pressed());
}

TEST_F(WidgetsTest, SliderClampsInTheOrderMaxMinValueAndDragsToAValue) {
    Node* n = root().CreateChild("Slider");
    n->Place({0, 0}, {0, 0}, {100, 300}, {400, 40});
    auto* s = n->AddComponent<Slider>();
    s->wholeNumbers = true;
    int changes = 0;
    float last = -1;
    s->onValueChanged.AddListener([&](float v) {
        ++changes;
        last = v;
    });

    struct Case {
        float max, min, value, expect;
    };
    // The cases run on one slider, each starting from the state the last one left. They cover a
    // value below the range, one above it, rounding of 399.6 to 400, and a max of 100 under a min
    // of 200, where the min wins.
    for (const Case& c : {Case{1000, 200, 50, 200}, Case{1000, 200, 5000, 1000},
                          Case{600, 200, 399.6f, 400}, Case{100, 200, 150, 200}}) {
        s->SetMaxValue(c.max);
        s->SetMinValue(c.min);
        s->SetValue(c.value);
        EXPECT_FLOAT_EQ(s->value(), c.expect) << c.max << " " << c.min << " " << c.value;
    }
    EXPECT_EQ(last, s->value());
    s->SetMinValue(0);
    s->SetMaxValue(100);
    // Forget the notifications from the range changes, so that only the drag is counted. A drag
    // may report values on its way, hence at least one below.
    changes = 0;
    ASSERT_TRUE(app.DragSlider("Slider", 75));
    EXPECT_FLOAT_EQ(s->value(), 75);
    EXPECT_GE(changes, 1);
}

TEST_F(WidgetsTest, InputFieldTypingLimitAndEndEdit) {
    Node* n = root().CreateChild("Name");
    n->Place({0, 0}, {0, 0}, {0, 0}, {300, 60});
    auto* label = n->CreateChild("Text")->AddComponent<Text>();
    Node* placeholder = n->CreateChild("Placeholder");
    auto* field = n->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = placeholder;
    // The limit counts characters, not bytes: "Zoë S" is five characters but six bytes in UTF-8,
    // because ë takes two.
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended = t; });
    field->SetText("");
    ASSERT_TRUE(app.Type("Name", "Zoë Smith"));
    EXPECT_EQ(field->text(), "Zoë S");
    EXPECT_EQ(ended, "Zoë S");
    EXPECT_EQ(label->text(), "Zoë S");
    EXPECT_FALSE(placeholder->activeSelf());
    // Type also finishes the edit, which is why onEndEdit has fired and the focus is gone.
    EXPECT_FALSE(field->isFocused());
}

// A label's runs are those of its latest text, read as rich text or not as
// the label was when the text was set.
TEST_F(WidgetsTest, LabelRunsFollowTheLatestTextAndTheStyleItWasSetWith) {
    auto* label = root().CreateChild("Label")->AddComponent<Text>();
    const int start = label->revision();
    label->SetText("<b>first</b>");
    label->SetText("a <i>b</i>");
    // Both SetText calls count, even though nobody read the runs of the first text.
    EXPECT_EQ(label->revision(), start + 2);
    const std::vector<TextRun> rich = {{"a ", false, {}, false, false},
                                       {"b", false, {}, true, false}};
    EXPECT_EQ(label->runs(), rich);
    EXPECT_EQ(label->plainText(), "a b");
    // Changing the flag alone does not parse the text again; it matters at the next SetText with a
    // different text.
    label->richText = false;
    EXPECT_EQ(label->runs(), rich) << "set while rich";
    label->SetText("<i>as typed</i>");
    EXPECT_EQ(label->plainText(), "<i>as typed</i>");
    label->richText = true;
    label->SetText("<i>as typed</i>");  // the same text: kept as it was
    EXPECT_EQ(label->runs().size(), 1u);
    EXPECT_FALSE(label->runs()[0].italic);
    // Empty text yields no runs at all, not one empty run.
    label->SetText("");
    EXPECT_TRUE(label->runs().empty());
    EXPECT_EQ(Text("<b>x</b>").runs(), (std::vector<TextRun>{{"x", false, {}, false, true}}));
}

TEST_F(WidgetsTest, ScrollViewPositionOneIsTopAndDragsStayInRange) {
    Node* view = root().CreateChild("View");
    view->Place({0, 0}, {0, 0}, {0, 0}, {400, 300});
    Node* content = view->CreateChild("Content");
    content->Place({0, 0}, {0, 0}, {0, 0}, {400, 1300});
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = content;
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 1);
    sr->SetVerticalNormalizedPosition(0);
    // The content is 1300 high in a 300 high view, so it can travel 1000: position 0 puts it at y
    // = -1000, position 1 at y = 0.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -1000);
    sr->SetVerticalNormalizedPosition(1);
    app.engine().events().QueuePointer({PointerEvent::Type::Down, {200, 250}});
    // Dragging up by 200 moves the content by the same amount, to y = -200, which is position 0.8.
    app.engine().events().QueuePointer({PointerEvent::Type::Move, {200, 50}});
    app.engine().events().QueuePointer({PointerEvent::Type::Up, {200, 50}});
    app.Frames(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -200);
    app.engine().input().QueueWheel(-100);
    app.Frames(1);
    // The wheel covers the remaining 800 and must end exactly at the bottom, not beyond it.
    EXPECT_FLOAT_EQ(sr->verticalNormalizedPosition(), 0);
}

TEST_F(WidgetsTest, AnimatorPlaysAStateInGameTime) {
    Node* n = root().CreateChild("Win");
    auto* anim = n->AddComponent<Animator>();
    anim->AddState(
        {"win_open", 0.5f, false, {{"", Animator::Property::Scale, {{0, 0}, {0.5f, 1}}, {}}}});
    // An unknown state name leaves the animator stopped.
    anim->Play("nope");
    EXPECT_FALSE(anim->isPlaying());
    anim->Play("win_open");
    app.Frames(15);
    // Scale runs from 0 to 1 over 30 frames, about 0.033 a frame, so the tolerance of 0.02 notices
    // an animation that is one frame off.
    EXPECT_NEAR(n->localScale.x, 0.5f, 0.02f);
    // 45 frames in all run past the end of the state, which does not loop: the last key's value
    // stays and playing stops.
    app.Frames(30);
    EXPECT_FLOAT_EQ(n->localScale.x, 1);
    EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
}  // namespace eng
