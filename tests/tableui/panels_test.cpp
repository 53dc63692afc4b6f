/*
 * Checks the play-time text and the result and help panels without playing a match. The fixture
 * puts both panels beside a plain table panel, and tests switch from that panel so that going back
 * has somewhere to return to. The result panel is filled directly through Init, while the help
 * panel is worked by tapping its tabs, fold button and back button. The last test uses a small
 * scroll view of its own to check when the help menu returns to the top.
 */
#include <gtest/gtest.h>

#include "progress/skin_manager.h"
#include "scenes/loading.h"
#include "scenes/table_panels.h"
#include "scenes/ui_kit.h"
#include "tableui/help.h"
#include "tableui/result.h"
#include "ui_fixture.h"

namespace {

using uitest::Shown;
using uitest::T;
using uitest::TextOf;

TEST(PlayTimeTest, RoundsToTheMillisecondThenDropsTheFraction) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Rounding to the millisecond comes first: 59.9996 becomes 60.000 and shows a full minute,
    // while 3599.9 keeps its fraction, loses it afterwards and stays at 59:59. Hours run past 24,
    // so 90000 seconds is 25:00:00, and a negative time shows as zero.
    for (const Case& c : {Case{0, "00:00:00"}, Case{0.4f, "00:00:00"}, Case{65.4f, "00:01:05"},
                          Case{59.9996f, "00:01:00"}, Case{3599.9f, "00:59:59"},
                          Case{3725, "01:02:05"}, Case{90000, "25:00:00"}, Case{-3, "00:00:00"}}) {
        EXPECT_EQ(FormatPlayTime(c.seconds), c.shown) << c.seconds;
    }
}

// The result and help panels beside a plain table panel, with the real
// loading scene and stand-ins for the menu and the table.
class TablePanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine& e = app->engine();
        // Runs on each load of the scene and replaces the three pointers, so values copied from
        // them before a reload must not be used after it.
        e.RegisterScene("Panels", [this](eng::Node& root) {
            table = ui::ScreenPanel(root, "Table");
            result = ui::BuildResultPanel(root);
            help = ui::BuildHelpPanel(root);
            ui::AddMenuRoot(root, table);
        });
        RegisterLoadingScene(e);
        e.RegisterScene("Menu", [](eng::Node& root) { root.CreateChild("MenuScreen"); });
        e.RegisterScene("Gameplay", [](eng::Node& root) { root.CreateChild("NewTable"); });
        ASSERT_TRUE(uitest::OpenScene(*app, "Panels"));
    }
    // Works because the panel component sits on the same node as the result or help component.
    GenericPanel* PanelOf(eng::Component* c) { return c->node().GetComponent<GenericPanel>(); }
    void OpenHelp() {
        // Switching from the table is what makes back return there. The wait lets the help panel
        // fade in, so that later taps count.
        table->SwitchToPanel(PanelOf(help));
        app->RunFor(0.2);
    }
    // 1 is the top of the page, and smaller values lie further down.
    float ScrollPosition() { return help->scroll->verticalNormalizedPosition(); }

    uitest::App app;
    GenericPanel* table = nullptr;
    Result* result = nullptr;
    Help* help = nullptr;
};

TEST_F(TablePanelsTest, ResultShowsTheBackgroundOfTheOutcomeAndTheFiveFigures) {
    table->SwitchToPanel(PanelOf(result));
    // The arguments after the outcome follow the order of the rows, and all differ so that two
    // swapped rows would be noticed.
    result->Init(true, 7, 3, 12, 2, 3725);
    app->Frames(1);
    EXPECT_TRUE(Shown(*app, "Result/BgWin"));
    EXPECT_FALSE(Shown(*app, "Result/BgLose"));
    const char* expected[5] = {"7", "3", "12", "2", "01:02:05"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(TextOf(*app, "Result/Stats/Row" + std::to_string(i) + "/Value"), expected[i]);
    EXPECT_EQ(TextOf(*app, "Result/Stats/Row4/Caption"), T("TID_PLAYTIME"));

    // Filling the same panel again with the other outcome must hide the first background as well
    // as show the second. Counts of zero are written out, not left blank.
    result->Init(false, 0, 0, 0, 0, 0.4f);
    EXPECT_FALSE(Shown(*app, "Result/BgWin"));
    EXPECT_TRUE(Shown(*app, "Result/BgLose"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TextOf(*app, "Result/Stats/Row" + std::to_string(i) + "/Value"), "0");
    EXPECT_EQ(TextOf(*app, "Result/BgLose/Title"), T("TID_YOULOSE"));
}

TEST_F(TablePanelsTest, ResultButtonsLeaveThroughTheLoadingScene) {
    struct Case {
        const char* button;
        const char* scene;
    };
    for (const Case& c : {Case{"Result/ToMenu", "Menu"}, Case{"Result/PlayAgain", "Gameplay"}}) {
        SCOPED_TRACE(c.button);
        // The previous case left this scene, so it is opened again and the panel pointers are
        // fresh.
        ASSERT_TRUE(uitest::OpenScene(*app, "Panels"));
        table->SwitchToPanel(PanelOf(result));
        app->RunFor(0.2);
        // Taken before the tap, because the loading scene may already be current when Tap returns.
        // It is then added by hand below, ahead of the scenes ScenesUntil reports.
        const int generation = app->engine().sceneGeneration();
        ASSERT_TRUE(app->Tap(c.button));
        std::vector<std::string> seen;
        if (app->engine().sceneGeneration() != generation)
            seen.push_back(app->engine().currentScene());
        for (const std::string& s : uitest::ScenesUntil(*app, c.scene)) seen.push_back(s);
        EXPECT_EQ(seen, (std::vector<std::string>{"Loading", c.scene}));
    }
}

TEST_F(TablePanelsTest, HelpDrawsTheExampleHandsWithTheSelectedDeck) {
    // Two decks in turn show that the cards are drawn at each opening and not just once when the
    // panel is built.
    for (int deck : {0, 3}) {
        SCOPED_TRACE(deck);
        SkinManager::SetDeck(deck);
        OpenHelp();
        for (int row = 0; row < 10; ++row) {
            for (int c = 0; c < 5; ++c) {
                const std::string path = "Help/Scroll/Content/Rankings/" + std::to_string(row) +
                                         "/Cards/" + std::to_string(c);
                const Card e = Help::kExamples[row][c];
                const eng::SpriteRef expected = SkinManager::GetCardSprite(e.rank, e.suit);
                // A missing picture on both sides would otherwise count as a match.
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(app->Find(path)->GetComponent<eng::Image>()->sprite, expected) << path;
            }
        }
        PanelOf(help)->Back();
        app->Frames(1);
    }
}

TEST_F(TablePanelsTest, HelpLabelsNumberTheCategoriesAndNameTheActions) {
    OpenHelp();
    // The size is checked with an assertion because the loop below indexes ten labels.
    ASSERT_EQ(help->rankingLabels.size(), 10u);
    // T gives back the id itself for an unknown text, so without this check the labels could match
    // while showing bare ids.
    EXPECT_NE(T("TID_RANKING_0"), "TID_RANKING_0") << "the game texts are not loaded";
    for (int i = 0; i < 10; ++i) {
        // Categories are counted from 0 in the text ids but from 1 on screen: index 0 is labelled
        // "1. ".
        EXPECT_EQ(help->rankingLabels[static_cast<std::size_t>(i)]->text(),
                  std::to_string(i + 1) + ". " + T("TID_RANKING_" + std::to_string(i)));
    }
    EXPECT_EQ(help->CallText->text(), T("TID_CHECK") + " / " + T("TID_CALL"));
    EXPECT_EQ(help->BetText->text(), T("TID_BET") + " / " + T("TID_RAISE"));
}

TEST_F(TablePanelsTest, TabsShowOnePageAndOnlyTheRulesTabScrollsToTheTop) {
    OpenHelp();
    EXPECT_TRUE(Shown(*app, "Help/Scroll/Content/Rankings"));
    struct Case {
        const char* tab;
        const char* page;
        bool toTop;
    };
    // Pages and tabs are matched by position, so the two arrays must keep the same order.
    const char* pages[3] = {"Rankings", "Actions", "Rules"};
    const char* tabs[3] = {"RankingButton", "ActionsButton", "RulesButton"};
    // Rules comes up twice, reached from a different page each time, so the jump to the top cannot
    // depend on where the player was.
    for (const Case& c :
         {Case{"ActionsButton", "Actions", false}, Case{"RulesButton", "Rules", true},
          Case{"RankingButton", "Rankings", false}, Case{"RulesButton", "Rules", true},
          Case{"ActionsButton", "Actions", false}}) {
        SCOPED_TRACE(c.tab);
        app->Frames(1);
        // Starting from the middle makes a jump to the top distinguishable from a position that
        // was left alone.
        help->scroll->SetVerticalNormalizedPosition(0.5f);
        const float before = ScrollPosition();
        ASSERT_LT(before, 1.f) << "the page is too short to scroll";
        ASSERT_TRUE(app->Tap(std::string("Help/Bottom/") + c.tab));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Shown(*app, std::string("Help/Scroll/Content/") + pages[i]),
                      pages[i] == std::string(c.page));
            // The tab of the open page is hidden and the other two stay, so exactly one is missing
            // after each tap. One operand is a std::string, so the texts are compared and not
            // their addresses.
            EXPECT_EQ(Shown(*app, std::string("Help/Bottom/") + tabs[i]),
                      tabs[i] != std::string(c.tab));
        }
        if (c.toTop)
            EXPECT_EQ(ScrollPosition(), 1.f);
        else
            EXPECT_NE(ScrollPosition(), 1.f);
    }
}

TEST_F(TablePanelsTest, FrameFoldsAwayAndBackAndEveryOpeningStartsAfresh) {
    OpenHelp();
    const char* frame[3] = {"Help/Top", "Help/Bottom", "Help/Back"};
    ASSERT_TRUE(app->Tap("Help/FoldFrame"));
    for (const char* p : frame) EXPECT_FALSE(Shown(*app, p)) << p;
    // Folding leaves the background at a tenth of its opacity; unfolding must bring back full
    // white.
    EXPECT_FLOAT_EQ(help->bg->color.a, 0.1f);
    // The fold button has to stay, as it is the control that brings the frame back.
    EXPECT_TRUE(Shown(*app, "Help/FoldFrame"));
    ASSERT_TRUE(app->Tap("Help/FoldFrame"));
    for (const char* p : frame) EXPECT_TRUE(Shown(*app, p)) << p;
    EXPECT_EQ(help->bg->color, eng::Color::White());

    // The panel is left on another tab and with its frame folded, so the reopening below has both
    // to undo.
    ASSERT_TRUE(app->Tap("Help/Bottom/RulesButton"));
    ASSERT_TRUE(app->Tap("Help/FoldFrame"));
    PanelOf(help)->Back();
    EXPECT_EQ(GenericPanel::CurrentPanel(), table);
    OpenHelp();
    EXPECT_TRUE(Shown(*app, "Help/Scroll/Content/Rankings"));
    EXPECT_FALSE(Shown(*app, "Help/Scroll/Content/Rules"));
    for (const char* p : frame) EXPECT_TRUE(Shown(*app, p)) << p;
}

TEST_F(TablePanelsTest, HelpBackButtonReturnsToWhereItWasOpenedFrom) {
    OpenHelp();
    ASSERT_TRUE(app->Tap("Help/Back"));
    EXPECT_EQ(GenericPanel::CurrentPanel(), table);
    EXPECT_FALSE(Shown(*app, "Help"));
    EXPECT_TRUE(Shown(*app, "Table"));
}

TEST(HelpMenuTest, ComesBackToTheTopWheneverShown) {
    uitest::App app;
    HelpMenu* menu = nullptr;
    app->engine().RegisterScene("S", [&](eng::Node& root) {
        eng::Node* view = root.CreateChild("View");
        view->sizeDelta = {400, 200};
        eng::Node* content = view->CreateChild("Content");
        // The content is 1000 high in a view of 200, which leaves 800 to scroll. Without that
        // room, the positions set below would mean nothing.
        content->sizeDelta = {400, 1000};
        auto* scroll = view->AddComponent<eng::ScrollRect>();
        scroll->content = content;
        menu = view->AddComponent<HelpMenu>();
        menu->scroll = scroll;
    });
    app->engine().LoadScene("S");
    app->Frames(2);
    // The second round shows that the reset belongs to each showing, not just the first.
    for (int round = 0; round < 2; ++round) {
        menu->scroll->SetVerticalNormalizedPosition(0.25f);
        // Switching the node off and on is what counts as showing the menu again.
        menu->node().SetActive(false);
        menu->node().SetActive(true);
        EXPECT_FLOAT_EQ(menu->scroll->verticalNormalizedPosition(), 0.25f)
            << "moved before the end of the frame";
        app->Frames(1);
        EXPECT_FLOAT_EQ(menu->scroll->verticalNormalizedPosition(), 1.f);
    }
}

}  // namespace
