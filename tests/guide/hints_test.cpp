/*
 * Drives the hint line's static calls on a headless engine and reads the outcome back from the
 * stored history, the text component and the node's active flag. The fixture builds the node by
 * hand in the order the tests rely on: texts installed, text component attached, then Awake. The
 * last test leaves the fixture out, to see what the same calls do with no hint line at all.
 */
#include "guide/hints.h"

#include <gtest/gtest.h>

#include "os/headless/headless.h"
#include "table/test_texts.h"

namespace {

struct HintLine : ::testing::Test {
    eng::HeadlessApp app;
    Hints* hints = nullptr;
    void SetUp() override {
        InstallTableTexts();
        eng::Node* n = app.engine().sceneRoot().CreateChild("Hint");
        auto* text = n->CreateChild("Text")->AddComponent<eng::Text>();
        hints = n->AddComponent<Hints>();
        hints->text = text;
        hints->Awake();
    }
};

TEST_F(HintLine, ColoursAndKeepsEveryLine) {
    EXPECT_FALSE(hints->node().activeSelf()) << "hidden until the first hint";
    Hints::ShowHint(3);
    Hints::ShowHint(std::string("Jack : Fold"));
    Hints::ShowHint(99);
    EXPECT_TRUE(hints->node().activeSelf());
    // A number is looked up as HINT_ID_ plus that number, so 99, which has no text, shows its own
    // ID. Strings are kept as given, in a second colour.
    const std::deque<std::string> expected = {"<color=#6cc4f0ff>Hint 3</color>",
                                              "<color=#ff8a7aff>Jack : Fold</color>",
                                              "<color=#6cc4f0ff>HINT_ID_99</color>"};
    EXPECT_EQ(Hints::GetHistory(), expected);
    EXPECT_EQ(hints->text->text(), expected.back());
}

TEST_F(HintLine, TrimsTheHistoryByOneEntryPerCall) {
    for (int i = 0; i < 100; ++i) Hints::ShowHint(std::to_string(i));
    Hints::ShowHint(std::string("one more"));
    ASSERT_EQ(Hints::GetHistory().size(), 100u);
    // The loop stores "0" to "99". The next string makes 101 entries, so "0" is dropped and "1"
    // leads.
    EXPECT_EQ(Hints::GetHistory().front(), "<color=#ff8a7aff>1</color>");
    Hints::ShowHint(18);
    // A numbered hint adds two entries but drops one: 100 + 2 - 1 = 101. The separator lands at
    // index 99 and the hint at 100.
    ASSERT_EQ(Hints::GetHistory().size(), 101u) << "the separator and the hint, one entry dropped";
    EXPECT_EQ(Hints::GetHistory()[99], "---");
}

TEST(HintLineAbsent, DoesNothing) {
    Hints::ShowHint(2);
    Hints::ShowHint(std::string("x"));
    EXPECT_TRUE(Hints::GetHistory().empty());
}

}  // namespace
