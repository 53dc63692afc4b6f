/*
 * Checks that script text becomes a list of timed commands, and that a player then carries them
 * out against a headless engine. The parse tests look at command fields and error text. The player
 * tests share a fixture that builds a new app for each test and steps it frame by frame, handing
 * the player the real-time clock first. Effects are read back through widgets, a recording
 * component, the log or the screenshot callback, so a test must step past a command's time before
 * it looks.
 */
#include "engine/script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/time.h"
#include "engine/widgets.h"
#include "os/headless/headless.h"
#include "os/log.h"

namespace eng {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParseTest, EveryCommandWithCommentsAndBlankLines) {
    const Script s = Script::Parse(
        "# warm-up\n"
        "\n"
        "0.5 tap 640 360\n"
        "1 tap-node Gallery/Next   # the next page\n"
        "1.5 key back\n"
        "2.0 drag 100 300 400.5 300\n"
        "2.5 text Alice Smith\n"
        "3 screenshot out.png\r\n"
        "4.0 quit");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.commands.size(), 7u);
    const std::vector<Kind> kinds = {Kind::Tap,  Kind::TapNode,    Kind::Key, Kind::Drag,
                                     Kind::Text, Kind::Screenshot, Kind::Quit};
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(s.commands[i].kind, kinds[i]) << i;
    EXPECT_DOUBLE_EQ(s.commands[0].at, 0.5);
    EXPECT_EQ(s.commands[0].from, (Vec2{640, 360}));
    EXPECT_EQ(s.commands[1].arg, "Gallery/Next");
    EXPECT_EQ(s.commands[1].line, 4);
    EXPECT_EQ(s.commands[2].key, Key::Back);
    EXPECT_EQ(s.commands[3].to, (Vec2{400.5f, 300}));
    EXPECT_EQ(s.commands[4].arg, "Alice Smith");
    EXPECT_EQ(s.commands[5].arg, "out.png");
}

TEST(ScriptParseTest, BadLinesAreReportedWithTheirNumberAndNothingRuns) {
    struct Case {
        const char* text;
        const char* error;  // start of the message
    };
    const Case cases[] = {
        {"soon tap 1 2", "line 1: a line starts with its time"},
        {"-1 tap 1 2", "line 1: a line starts with its time"},
        {"1 tap 1", "line 1: bad arguments for tap"},
        {"1 tap 1 2 3", "line 1: bad arguments for tap"},
        {"1 tap x 2", "line 1: bad arguments for tap"},
        {"1 drag 1 2 3", "line 1: bad arguments for drag"},
        {"0 quit\n1 key escape\n2 key shift", "line 3: bad arguments for key"},
        {"1 text", "line 1: bad arguments for text"},
        {"1 tap-node", "line 1: bad arguments for tap-node"},
        {"1 screenshot", "line 1: bad arguments for screenshot"},
        {"1 quit now", "line 1: bad arguments for quit"},
        {"1 jump 3", "line 1: unknown command 'jump'"},
        {"2 tap 1 1\n1 tap 1 1", "line 2: times must not go backwards"},
        {"nan quit", "line 1: a line starts with its time"},
        {"inf quit", "line 1: a line starts with its time"},
        {"1e400 quit", "line 1: a line starts with its time"},
        {"1e300 quit", "line 1: a time is at most 3600000 seconds (1000 hours)"},
        {"3600000.5 quit", "line 1: a time is at most 3600000 seconds"},
        {"1 tap nan 2", "line 1: bad arguments for tap"},
        {"1 drag 0 0 inf 0", "line 1: bad arguments for drag"},
    };
    for (const Case& c : cases) {
        const Script s = Script::Parse(c.text);
        EXPECT_EQ(s.error.rfind(c.error, 0), 0u) << c.text << " gave: " << s.error;
        EXPECT_TRUE(s.commands.empty()) << c.text;
    }
    EXPECT_EQ(Script::Load("no/such/script.txt").error,
              "cannot read no/such/script.txt: no such file");
    // A folder reads as an error, not as an empty script that never ends.
    EXPECT_EQ(Script::Load(::testing::TempDir()).error.rfind("cannot read ", 0), 0u);
}

struct ScriptPlayerTest : ::testing::Test {
    HeadlessApp app;
    Node& root() { return app.engine().sceneRoot(); }

    // Steps the engine, feeding the player before each frame, for this many seconds.
    void Play(ScriptPlayer& player, double seconds) {
        // Rounding to the nearest count matters because the division may land just below a whole
        // number. At 60 frames a second 0.45 s is 27 frames and 0.1 s is 6; truncating could lose
        // one.
        const int frames = static_cast<int>(std::lround(seconds / app.frameTime()));
        for (int i = 0; i < frames && app.engine().running(); ++i) {
            // The player goes first so that the input it injects is there for the frame that
            // follows.
            player.Update(app.engine(), Time::realtimeSinceStartup());
            app.Frames(1);
        }
    }
};

// Remembers the keys and text of each frame.
class KeyRecorder : public Component {
public:
    std::vector<Key> keys;
    std::string text;
    void Update() override {
        // Keys pressed in the same frame are recorded in the order of this list, not of the
        // script, and a key outside the list goes unnoticed.
        for (Key k : {Key::Back, Key::Enter, Key::Left, Key::F}) {
            if (Input::GetKeyDown(k)) keys.push_back(k);
        }
        // Appended every frame, so text that stayed in the input for a second frame would show up
        // twice.
        text += Engine::instance()->input().text();
    }
};

TEST_F(ScriptPlayerTest, TouchesKeysAndTextArriveAtTheirTimes) {
    int clicks = 0;
    Node* button = root().CreateChild("Next");
    // The button covers x 100 to 300 and y 100 to 180, so the scripted tap at 150, 120 falls
    // inside it.
    button->Place({0, 0}, {0, 0}, {100, 100}, {200, 80});
    button->AddComponent<Image>();
    button->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto* rec = root().CreateChild("Keys")->AddComponent<KeyRecorder>();

    ScriptPlayer player(
        Script::Parse("0.5 tap-node Next\n0.5 tap 150 120\n1 key back\n1 key f\n1.2 text Al\n"));
    // The Play calls add up to 27, 33, 39, 63 and 81 frames, or 0.45, 0.55, 0.65, 1.05 and 1.35 s,
    // so no check lands on a command's own time.
    Play(player, 0.45);
    EXPECT_EQ(clicks, 0);
    Play(player, 0.1);
    EXPECT_EQ(clicks, 1);  // the second tap waits for the first to lift
    Play(player, 0.1);
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(rec->keys.empty());
    Play(player, 0.4);
    EXPECT_EQ(rec->keys, (std::vector<Key>{Key::Back, Key::F}));
    EXPECT_EQ(rec->text, "");
    Play(player, 0.3);
    EXPECT_EQ(rec->text, "Al");
    EXPECT_TRUE(player.finished());
}

TEST_F(ScriptPlayerTest, DragMovesASliderAndQuitEndsTheRun) {
    Node* s = root().CreateChild("Slider");
    s->Place({0, 0}, {0, 0}, {100, 300}, {400, 40});
    auto* slider = s->AddComponent<Slider>();
    // The slider spans x 100 to 500 and the drag ends at 400, hence (400 - 100) / 400 = 0.75. Its
    // y of 320 is the middle of the 40 high track.
    ScriptPlayer player(Script::Parse("0 drag 100 320 400 320\n2 quit\n"));
    Play(player, 0.5);
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    EXPECT_FALSE(player.touching());
    EXPECT_DOUBLE_EQ(player.nextAt(), 2.0);
    Play(player, 2);
    EXPECT_FALSE(app.engine().running());
}

TEST_F(ScriptPlayerTest, ScreenshotsGoToTheBackendAndMissingNodesAreSkippedWithALogLine) {
    std::vector<std::string> shots;
    ScriptPlayer player(Script::Parse("0.1 tap-node Nowhere\n0.2 screenshot a.png\n"));
    player.onScreenshot = [&](const std::string& file) { shots.push_back(file); };
    LogCapture log;
    Play(player, 0.5);
    EXPECT_TRUE(log.contains("Script line 1: no visible node Nowhere"));
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
    EXPECT_TRUE(player.finished());
}

// A slow machine shows a screen late: the script waits for it and every later
// command moves on by the time it waited.
TEST_F(ScriptPlayerTest, WaitNodeHoldsTheScriptUntilTheNodeShowsAndShiftsLaterCommands) {
    std::vector<std::string> shots;
    Node* page = root().CreateChild("Page");
    page->SetActive(false);
    ScriptPlayer player(Script::Parse("0.2 wait-node Page\n0.5 screenshot a.png\n"));
    player.onScreenshot = [&](const std::string& file) { shots.push_back(file); };
    Play(player, 1.0);
    EXPECT_TRUE(shots.empty()) << "nothing runs while the node is hidden";
    EXPECT_FALSE(player.finished());
    EXPECT_DOUBLE_EQ(player.nextAt(), 0) << "frames keep coming while it waits";
    page->SetActive(true);
    // The 0.3 s between the two commands is kept from the moment the node is seen. Shown at about
    // 1.0 s, the page puts the screenshot near 1.3: the first 0.2 s stops at 1.2 and the second
    // passes it. Two frames of slack cover the delay until an update notices the node.
    const double shownAt = Time::realtimeSinceStartup();
    Play(player, 0.2);
    EXPECT_TRUE(shots.empty()) << "0.3 s after the wait, not at 0.5";
    EXPECT_NEAR(player.nextAt(), shownAt + 0.3, 2 * app.frameTime());
    Play(player, 0.2);
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
    EXPECT_TRUE(player.finished());
}

}  // namespace
}  // namespace eng
