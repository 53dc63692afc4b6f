/*
 * Checks the panel that lists past hints. The fixture registers a scene with a hint line, the
 * history panel and a table panel as the menu root. Each test sends lines through the static Hints
 * calls, switches from the table to the history and reads its text or scroll position. The text is
 * taken when the panel is shown and the scroll settles a frame later, so Open runs one frame after
 * the switch.
 */
#include "guide/hints_history.h"

#include <gtest/gtest.h>

#include "guide/hints.h"
#include "scenes/table_panels.h"
#include "scenes/ui_kit.h"
#include "tableui/ui_fixture.h"

namespace {

// A hint line and its history panel over a plain table panel.
class HintsHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        app->engine().RegisterScene("S", [this](eng::Node& root) {
            table = ui::ScreenPanel(root, "Table");
            eng::Node* line = root.CreateChild("Hint");
            auto* hints = line->AddComponent<Hints>();
            hints->text = line->AddComponent<eng::Text>();
            history = ui::BuildHintsHistoryPanel(root);
            ui::AddMenuRoot(root, table);
        });
        ASSERT_TRUE(uitest::OpenScene(*app, "S"));
    }
    void Open() {
        table->SwitchToPanel(history->node().GetComponent<GenericPanel>());
        app->Frames(1);
    }
    void Close() {
        app->RunFor(0.2);  // past the fade-in, which ignores Back
        history->node().GetComponent<GenericPanel>()->Back();
        app->Frames(1);
    }
    float Position() const { return history->scroll->verticalNormalizedPosition(); }

    uitest::App app;
    GenericPanel* table = nullptr;
    HintsHistory* history = nullptr;
};

TEST_F(HintsHistoryTest, EmptyHistoryShowsAnEmptyList) {
    Open();
    EXPECT_TRUE(history->node().activeInHierarchy());
    EXPECT_EQ(history->text->text(), "");
}

TEST_F(HintsHistoryTest, ListsEveryLineWithItsColourSeparatedByABlankLine) {
    Hints::ShowHint(3);
    Hints::ShowHint("Anna : Fold");
    Hints::ShowHint(18);
    Open();
    // Hints given by number are blue and those given as text are red. Hint 18 also puts a "---"
    // entry before itself, so three calls make four entries.
    const std::string blue = "<color=#6cc4f0ff>", red = "<color=#ff8a7aff>", end = "</color>";
    EXPECT_EQ(history->text->text(), blue + uitest::T("HINT_ID_3") + end + "\n\n" + red +
                                         "Anna : Fold" + end + "\n\n---\n\n" + blue +
                                         uitest::T("HINT_ID_18") + end);
}

TEST_F(HintsHistoryTest, OpensScrolledToTheNewestLineAfterTheFrame) {
    for (int i = 0; i < 60; ++i) Hints::ShowHint("Line " + std::to_string(i));
    // Switches directly instead of calling Open, because Open's extra frame would hide the
    // position before the scroll.
    table->SwitchToPanel(history->node().GetComponent<GenericPanel>());
    EXPECT_EQ(Position(), 1.f) << "a long list starts at the top until the frame ends";
    app->Frames(1);
    EXPECT_EQ(Position(), 0.f);
    history->scroll->SetVerticalNormalizedPosition(0.5f);
    app->Frames(3);
    EXPECT_FLOAT_EQ(Position(), 0.5f) << "only showing the panel scrolls it";
}

TEST_F(HintsHistoryTest, LinesArrivingWhileOpenWaitForTheNextShowing) {
    Hints::ShowHint("first");
    Open();
    const std::string shown = history->text->text();
    Hints::ShowHint("second");
    app->Frames(2);
    EXPECT_EQ(history->text->text(), shown);
    Close();
    // The panel must really be hidden first, otherwise the second Open would not count as a new
    // showing.
    ASSERT_FALSE(history->node().activeInHierarchy());
    Open();
    EXPECT_NE(history->text->text().find("second"), std::string::npos);
}

}  // namespace
