// The desktop's own reminder service, run against stand-in commands, and the
// reminder component's rules on top of it.
#include "os/desktop_notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/engine.h"
#include "engine/random.h"
#include "lang/language_pack.h"
#include "notify/local_notification.h"
#include "notify/stand_in_commands.h"
#include "os/headless/headless.h"
#include "os/java_bridge.h"
#include "os/log.h"

namespace {

using notifytest::StandInCommands;
using Argv = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The command expected for each cancel and ahead of each schedule. It stops the timer and the
// service it starts, because systemd-run refuses a unit name that is still loaded.
Argv StopTimer(int id) {
    const std::string unit = "acehigh-reminder-" + std::to_string(id);
    return {"systemctl", "--user", "--quiet", "stop", unit + ".timer", unit + ".service"};
}

// Builds the whole expected command line, and the order counts because calls are compared argument
// by argument. Title and text are given as systemd-run must receive them, so a caller expecting a
// $ passes it doubled. An empty repeat means a one-time reminder.
Argv StartTimer(const StandInCommands& cmds, int id, const std::string& onActive,
                const std::string& title, const std::string& text, const std::string& repeat = "",
                bool printId = true) {
    Argv a = {"systemd-run",
              "--user",
              "--quiet",
              "--collect",
              "--unit=acehigh-reminder-" + std::to_string(id),
              "--description=Ace High reminder",
              "--on-active=" + onActive};
    if (!repeat.empty()) a.push_back("--on-unit-active=" + repeat);
    a.push_back("--timer-property=AccuracySec=1min");
    const std::string idFile = (cmds.state() / ("reminder-" + std::to_string(id) + ".id")).string();
    // notify-send prints the id of the shown notification, and the service manager writes that
    // output to this file. This property and --print-id belong together, so both depend on
    // printId.
    if (printId) a.push_back("--property=StandardOutput=file:" + idFile);
    a.insert(a.end(), {"--", (cmds.bin() / "notify-send").string(), "--app-name=Ace High"});
    if (printId) a.push_back("--print-id");
    // The second "--" ends the options of notify-send, as the first ended those of systemd-run, so
    // a text such as "-n" is shown and not parsed.
    a.insert(a.end(), {"--", title, text});
    return a;
}

// The id is passed as text, and the "u" before it tells busctl to send it as an unsigned 32-bit
// number.
Argv CloseShown(const std::string& id) {
    return {"busctl",
            "--user",
            "call",
            "org.freedesktop.Notifications",
            "/org/freedesktop/Notifications",
            "org.freedesktop.Notifications",
            "CloseNotification",
            "u",
            id};
}

// Stands for the service manager having stored what notify-send printed. The stream is a
// temporary, so the file is closed and complete when the function returns.
void WriteIdFile(const StandInCommands& cmds, int reminder, const std::string& content) {
    std::ofstream(cmds.state() / ("reminder-" + std::to_string(reminder) + ".id")) << content;
}

TEST(DesktopNotifierTest, SchedulesReplacesAndCancelsATransientTimerWithEveryTextAsItsOwnArgument) {
    StandInCommands cmds;
    cmds.AddAll();
    cmds.StartUserSession();
    eng::LogCapture log;
    eng::DesktopNotifier desktop(cmds.Config());
    ASSERT_TRUE(desktop.available());
    // The constructor registers the notifier, which is how the reminder component finds it without
    // being handed a pointer.
    EXPECT_EQ(eng::NotificationService::instance, &desktop);
    // Whether notify-send can tell the shown notification's id is asked once.
    desktop.WaitIdle();
    // The help text shows whether --print-id is supported. The exact lists after the later
    // requests prove that the question is not repeated.
    EXPECT_THAT(cmds.Calls(), ElementsAre(Argv{"notify-send", "--help"}));
    cmds.ForgetCalls();

    // Texts that a shell or the service manager would take apart: quotes,
    // a leading dash, ; and $ (systemd expands $ in a unit's command line).
    const std::string title = "Don't \"wait\"; $HOME";
    const std::string text = "-n `id` $(reboot) ${X} 100%";
    // 86'400'000 ms is 24 hours. The commands run on a worker, so the recorded calls are complete
    // only after WaitIdle.
    desktop.Schedule(100, 86'400'000, 0, title, text);
    desktop.WaitIdle();
    // Each $ arrives doubled, which systemd turns back into one. Quotes, backquotes and the % pass
    // unchanged, since no shell reads the arguments.
    EXPECT_THAT(
        cmds.Calls(),
        ElementsAre(StopTimer(100), StartTimer(cmds, 100, "86400000ms", "Don't \"wait\"; $$HOME",
                                               "-n `id` $$(reboot) $${X} 100%")));
    cmds.ForgetCalls();
    // A repeat of 60'000 ms adds --on-unit-active: first shown after 1.5 seconds, then again each
    // minute.
    desktop.Schedule(7, 1500, 60'000, "T", "M");
    desktop.WaitIdle();
    EXPECT_THAT(cmds.Calls(),
                ElementsAre(StopTimer(7), StartTimer(cmds, 7, "1500ms", "T", "M", "60000ms")));
    cmds.ForgetCalls();
    desktop.Cancel(100);
    desktop.WaitIdle();
    // Cancel stops the pending timer and nothing more; closing a shown notification is left to
    // ClearShown.
    EXPECT_THAT(cmds.Calls(), ElementsAre(StopTimer(100)));
    EXPECT_THAT(log.lines(), IsEmpty());
}

TEST(DesktopNotifierTest, AnOlderNotifySendWithoutPrintIdStillShowsTheReminder) {
    StandInCommands cmds;
    cmds.AddAll();
    cmds.Add("notify-send", 0, "  -u, --urgency=LEVEL");
    cmds.StartUserSession();
    eng::DesktopNotifier desktop(cmds.Config());
    ASSERT_TRUE(desktop.available());
    desktop.WaitIdle();
    cmds.ForgetCalls();
    desktop.Schedule(100, 86'400'000, 0, "T", "M");
    desktop.WaitIdle();
    EXPECT_THAT(cmds.Calls(), ElementsAre(StopTimer(100), StartTimer(cmds, 100, "86400000ms", "T",
                                                                     "M", "", false)));
    EXPECT_TRUE(std::filesystem::is_empty(cmds.state()));
}

TEST(DesktopNotifierTest, ClearingClosesEveryShownReminderByItsDesktopIdAndForgetsIt) {
    StandInCommands cmds;
    cmds.AddAll();
    cmds.StartUserSession();
    eng::DesktopNotifier desktop(cmds.Config());
    desktop.WaitIdle();
    cmds.ForgetCalls();
    // The trailing newline is what notify-send prints; it must not end up in the argument for
    // busctl.
    WriteIdFile(cmds, 100, "42\n");
    WriteIdFile(cmds, 7, "");           // still pending: nothing shown yet
    WriteIdFile(cmds, 8, "garbage\n");  // never run as an argument
    desktop.ClearShown();
    desktop.WaitIdle();
    EXPECT_THAT(cmds.Calls(), ElementsAre(CloseShown("42")));
    // All three files go, including the empty and the unreadable one, so the second ClearShown
    // finds nothing to close.
    EXPECT_TRUE(std::filesystem::is_empty(cmds.state()));
    cmds.ForgetCalls();
    desktop.ClearShown();
    desktop.WaitIdle();
    EXPECT_THAT(cmds.Calls(), IsEmpty());
}

TEST(DesktopNotifierTest, WithoutItsCommandsOrAUserSessionItSaysOnceThatRemindersAreOff) {
    struct Case {
        const char* name;
        std::vector<std::string> commands;
        bool session;
        const char* line;
    };
    const Case cases[] = {
        {"no systemd",
         {"notify-send", "busctl"},
         true,
         "Reminders are off: systemd-run and systemctl are not installed"},
        {"no notify-send",
         {"systemd-run", "systemctl", "busctl"},
         true,
         "Reminders are off: notify-send is not installed"},
        {"no session",
         {"systemd-run", "systemctl", "notify-send", "busctl"},
         false,
         "Reminders are off: no systemd user session is running"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInCommands cmds;
        for (const std::string& name : c.commands) cmds.Add(name);
        if (c.session) cmds.StartUserSession();
        // Opened before the notifier is built, so a line logged by the constructor is caught too.
        eng::LogCapture log;
        eng::DesktopNotifier desktop(cmds.Config());
        EXPECT_FALSE(desktop.available());
        // With a valid id on disk, ClearShown would have something to close; it still must not run
        // busctl.
        WriteIdFile(cmds, 100, "42");
        desktop.Schedule(100, 86'400'000, 0, "T", "M");
        desktop.Cancel(100);
        desktop.ClearShown();
        EXPECT_THAT(cmds.Calls(), IsEmpty());
        // One line in total, although three requests follow the construction.
        EXPECT_THAT(log.lines(), ElementsAre(c.line));
    }
}

TEST(DesktopNotifierTest, AFailedScheduleIsLoggedAndTheGameGoesOn) {
    StandInCommands cmds;
    cmds.AddAll();
    cmds.Add("systemd-run", 1);
    cmds.StartUserSession();
    eng::DesktopNotifier desktop(cmds.Config());
    desktop.WaitIdle();
    cmds.ForgetCalls();
    eng::LogCapture log;
    desktop.Schedule(100, 86'400'000, 0, "T", "M");
    desktop.WaitIdle();
    // No frame runs in this test, so WaitIdle itself has to bring the worker's line to the log.
    EXPECT_THAT(log.lines(), ElementsAre("Reminder not scheduled: systemd-run failed (exit 1)"));
    // The stop and the failed start: the schedule is not tried a second time.
    EXPECT_EQ(cmds.Calls().size(), 2u);
}

// True once the process is gone (or only a zombie waiting for its reaper).
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The name in parentheses may itself hold spaces or a ")", so the last one is searched. The
    // state letter is two characters on: in "123 (sleep) Z" the ")" is at 10 and the Z at 12.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

// Waits (up to 10 s) for the condition: processes killed by a signal take a moment to go.
template <class F>
bool Eventually(F condition) {
    // A steady clock, so a change of the system time neither shortens nor stretches the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

pid_t ReadPid(const std::filesystem::path& file) {
    std::ifstream in(file);
    // Stays -1 when the file is missing or still empty, and text that is not a number gives 0, so
    // callers accept only values above 0.
    pid_t pid = -1;
    in >> pid;
    return pid;
}

// The requests return at once: a command that waits (here until the test
// lets it go) holds up neither the caller nor the requests after it, which
// still run in order. Blocked for the command's whole time, the caller would
// only come back once the command had been stopped for taking too long.
TEST(DesktopNotifierTest, NoRequestWaitsForItsCommands) {
    StandInCommands cmds;
    cmds.AddAll();
    const std::filesystem::path gate = cmds.root() / "gate";
    // Holds each systemctl call until the gate file exists. Once it does, later calls pass at
    // once.
    cmds.AddScript("systemctl", "while [ ! -e '" + gate.string() + "' ]; do sleep 0.01; done\n");
    cmds.StartUserSession();
    eng::DesktopNotifier::Config config = cmds.Config();
    // Far longer than the test needs, so the held command is not stopped for taking too long.
    config.commandSeconds = 30;
    eng::LogCapture log;
    eng::DesktopNotifier desktop(config);
    desktop.WaitIdle();
    cmds.ForgetCalls();
    desktop.Schedule(100, 86'400'000, 0, "T", "M");
    desktop.Cancel(100);
    desktop.ClearShown();
    desktop.Poll();
    EXPECT_FALSE(std::filesystem::exists(gate));
    // Zero is possible too, if the worker has not started the first stop yet. More than one would
    // mean that a later command overtook it.
    EXPECT_LE(cmds.Calls().size(), 1u) << "the first stop is still running";
    std::ofstream(gate) << "";
    desktop.WaitIdle();
    // ClearShown adds no call because no id file was written.
    EXPECT_THAT(
        cmds.Calls(),
        ElementsAre(StopTimer(100), StartTimer(cmds, 100, "86400000ms", "T", "M"), StopTimer(100)));
    EXPECT_THAT(log.lines(), IsEmpty());
}

// A command that hangs is killed once its time is up, with every process it
// started; so is what a command that ended left running. The game's end
// waits for the last requests only as long as one command may take.
TEST(DesktopNotifierTest, ACommandPastItsTimeIsKilledWithItsWholeProcessGroup) {
    StandInCommands cmds;
    cmds.AddAll();
    const std::filesystem::path hung = cmds.root() / "hung.pid";
    const std::filesystem::path left = cmds.root() / "left.pid";
    // The script notes the pid of its background child and then hangs itself, so killing the
    // script alone would leave that child running.
    cmds.AddScript("systemd-run", "sleep 1000 &\necho $! > '" + hung.string() + "'\nsleep 1000\n");
    // This one ends at once with success but leaves a child behind, so cleaning up must not depend
    // on a timeout.
    cmds.AddScript("systemctl", "sleep 1000 &\necho $! > '" + left.string() + "'\nexit 0\n");
    cmds.StartUserSession();
    eng::DesktopNotifier::Config config = cmds.Config();
    config.commandSeconds = 0.3;
    eng::LogCapture log;
    {
        eng::DesktopNotifier desktop(config);
        desktop.Schedule(100, 86'400'000, 0, "T", "M");
        desktop.WaitIdle();
        // A command stopped for its time counts as exit -1, so the schedule is reported as failed
        // as well. The stop before it succeeded and adds no line.
        EXPECT_THAT(log.lines(),
                    ElementsAre("Reminder command took too long and was stopped: " +
                                    (cmds.bin() / "systemd-run").string(),
                                "Reminder not scheduled: systemd-run failed (exit -1)"));
        // Without these two checks a missing pid file would read as -1, for which there is no
        // process, and Gone would pass without proving anything.
        ASSERT_GT(ReadPid(hung), 0);
        ASSERT_GT(ReadPid(left), 0);
        EXPECT_TRUE(Eventually([&] { return Gone(ReadPid(hung)); })) << "the hung command's child";
        EXPECT_TRUE(Eventually([&] { return Gone(ReadPid(left)); })) << "left behind by systemctl";
        log.clear();
        // Asked at the end: stopped once the time of one command is up.
        std::filesystem::remove(hung);
        // No WaitIdle here: the destructor has to deal with a request that is still queued or
        // running.
        desktop.Schedule(100, 86'400'000, 0, "T", "M");
    }
    EXPECT_TRUE(log.contains("Reminder command"));
    // No pid is fine too, since the script may have been stopped before it wrote the file, or
    // never started.
    EXPECT_TRUE(Eventually([&] { return ReadPid(hung) <= 0 || Gone(ReadPid(hung)); }));
}

// The service manager runs notify-send elsewhere: a relative folder is made
// absolute. An id file that is not the game's is left alone and the
// reminder is shown without it; clearing skips it (a FIFO would block the read).
TEST(DesktopNotifierTest, PathsAreAbsoluteAndOnlyTheGamesOwnIdFilesAreWrittenOrRead) {
    StandInCommands cmds;
    cmds.AddAll();
    cmds.StartUserSession();
    const std::filesystem::path before = std::filesystem::current_path();
    // The relative folder has to be resolved in the constructor, because the working directory is
    // set back right after it.
    std::filesystem::current_path(cmds.root());
    eng::DesktopNotifier::Config config = cmds.Config();
    config.stateDir = "./state";
    eng::DesktopNotifier desktop(config);
    std::filesystem::current_path(before);
    desktop.WaitIdle();
    cmds.ForgetCalls();
    desktop.Schedule(100, 86'400'000, 0, "T", "M");
    desktop.WaitIdle();
    // StartTimer expects the id file under the full state path, without the "./" from the
    // configuration.
    EXPECT_THAT(cmds.Calls(),
                ElementsAre(StopTimer(100), StartTimer(cmds, 100, "86400000ms", "T", "M")));

    const std::filesystem::path outside = cmds.root() / "outside.txt";
    std::ofstream(outside) << "not the game's";
    const std::filesystem::path link = cmds.state() / "reminder-100.id";
    // Output sent to this name would go through the link and overwrite the file outside the
    // folder.
    std::filesystem::create_symlink(outside, link);
    // Opening a FIFO for reading blocks until somebody writes, so a ClearShown that opened it
    // would hang the worker.
    ASSERT_EQ(mkfifo((cmds.state() / "reminder-7.id").c_str(), 0644), 0);
    cmds.ForgetCalls();
    eng::LogCapture log;
    desktop.Schedule(100, 86'400'000, 0, "T", "M");
    desktop.ClearShown();
    desktop.WaitIdle();
    // The reminder is scheduled without the id file and --print-id, and neither special file leads
    // to a CloseNotification call.
    EXPECT_THAT(cmds.Calls(), ElementsAre(StopTimer(100), StartTimer(cmds, 100, "86400000ms", "T",
                                                                     "M", "", false)));
    EXPECT_EQ(log.count("Reminder shown without its id"), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_fifo(cmds.state() / "reminder-7.id"));
    std::ifstream in(outside);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "not the game's");
}

// What the worker logs reaches the log on the main thread, at the next frame.
TEST(DesktopNotifierTest, TheWorkersLinesReachTheLogAtTheNextFrame) {
    StandInCommands cmds;
    cmds.AddAll();
    cmds.Add("systemd-run", 1);
    cmds.StartUserSession();
    eng::NoJavaBridge noJava;
    eng::DesktopNotifier desktop(cmds.Config());
    LanguagePack::Reset();
    {
        eng::HeadlessApp app;
        // Takes the lines logged while the component starts and the pause is sent.
        eng::LogCapture quiet;
        ASSERT_NE(EnsureLocalNotification(), nullptr);
        app.engine().SendPause(true);
        // Opened after the pause and without WaitIdle, so the line has to arrive during one of the
        // frames run below.
        eng::LogCapture log;
        EXPECT_TRUE(Eventually([&] {
            app.Frames(1);
            return log.contains("Reminder not scheduled: systemd-run failed (exit 1)");
        }));
    }
    LanguagePack::Reset();
}

TEST(LocalNotificationTest, ToIntKeepsRedGreenAndBlueAndDropsAlpha) {
    EXPECT_EQ(LocalNotification::ToInt(eng::Color::Hex(0xff4444ff)), 0xFF4444);
    // An alpha of 0 does not blank the color: 0x12345600 still gives 0x123456.
    EXPECT_EQ(LocalNotification::ToInt(eng::Color::Hex(0x12345600)), 0x123456);
    EXPECT_EQ(LocalNotification::ToInt(eng::Color::White()), 0xFFFFFF);
    EXPECT_EQ(LocalNotification::ToInt(eng::Color::Black()), 0);
}

TEST(LocalNotificationTest, WithNowhereToSendItLeavingDrawsNothingAndLogsNothing) {
    LanguagePack::Reset();
    eng::HeadlessApp app;
    eng::NoJavaBridge noJava;
    ASSERT_NE(EnsureLocalNotification(), nullptr);
    eng::Random::Seed(5);
    // The first number after seed 5. Seeding again and leaving must give the same number at the
    // end, which proves that no reminder text was picked at random in between.
    const int expected = eng::Random::Range(0, 1000);
    eng::Random::Seed(5);
    eng::LogCapture log;
    app.engine().SendPause(true);
    eng::Application::Quit();
    // Quit takes effect in the next frame, so one has to run before the checks.
    app.Frames(1);
    EXPECT_EQ(eng::Random::Range(0, 1000), expected);
    EXPECT_THAT(log.lines(), IsEmpty());
}

// The component on the desktop: no Java, so the desktop service hears the
// same three requests the plugin would.
struct DesktopReminderTest : ::testing::Test {
    // Declared first and so destroyed last: the notifier may still run its last commands from this
    // folder while it shuts down.
    StandInCommands cmds;
    eng::NoJavaBridge noJava;
    std::unique_ptr<eng::DesktopNotifier> desktop;
    std::unique_ptr<eng::HeadlessApp> app;

    void SetUp() override {
        cmds.AddAll();
        cmds.StartUserSession();
        desktop = std::make_unique<eng::DesktopNotifier>(cmds.Config());
        // Waits for the --help question and forgets it, so the tests see only the calls that the
        // component causes.
        desktop->WaitIdle();
        cmds.ForgetCalls();
        LanguagePack::Reset();
        app = std::make_unique<eng::HeadlessApp>();
    }
    void TearDown() override {
        // The engine and its component go first, while the desktop service they talk to still
        // exists.
        app.reset();
        LanguagePack::Reset();
    }
};

TEST_F(DesktopReminderTest, LeavingSchedulesTheReminderAndReturningTakesItBackWithTheShownOne) {
    eng::LogCapture log;  // no pack loaded: the lookups log and answer their IDs
    ASSERT_NE(EnsureLocalNotification(), nullptr);
    EXPECT_EQ(EnsureLocalNotification(), LocalNotification::instance);
    desktop->WaitIdle();
    // Creating the component already takes back a reminder that an earlier run may have left. No
    // id file exists, so there is nothing to close.
    EXPECT_THAT(cmds.Calls(), ElementsAre(StopTimer(100)));
    cmds.ForgetCalls();

    eng::Random::Seed(3);
    app->engine().SendPause(true);
    desktop->WaitIdle();
    const auto calls = cmds.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], StopTimer(100));
    const std::string text = calls[1].back();
    // The title is fixed and the text is one of five picked at random. With no pack loaded the IDs
    // themselves arrive, which shows which ones were looked up.
    EXPECT_THAT(text, ::testing::MatchesRegex("TID_PUSHTEXT_[0-4]"));
    EXPECT_EQ(calls[1], StartTimer(cmds, 100, "86400000ms", "TID_PUSHTITLE", text));
    cmds.ForgetCalls();

    WriteIdFile(cmds, 100, "17");  // the desktop showed it meanwhile
    app->engine().SendPause(false);
    desktop->WaitIdle();
    // Returning sends both requests: the stop covers a timer still pending, the close a
    // notification already on screen.
    EXPECT_THAT(cmds.Calls(), ElementsAre(StopTimer(100), CloseShown("17")));
}

TEST_F(DesktopReminderTest, TheComponentSurvivesSceneChangesAndSchedulesAgainOnQuit) {
    eng::LogCapture quiet;
    app->engine().RegisterScene("A", [](eng::Node& root) {
        root.CreateChild("X");
        // Runs on each load of scene A, so the second load asks for the component while the first
        // one still exists.
        EnsureLocalNotification();
    });
    app->engine().RegisterScene("B", [](eng::Node& root) { root.CreateChild("Y"); });
    app->engine().LoadScene("A");
    LocalNotification* reminder = LocalNotification::instance;
    ASSERT_NE(reminder, nullptr);
    app->engine().LoadScene("B");
    app->Frames(1);
    app->engine().LoadScene("A");  // asks again: still the same component
    app->Frames(1);
    EXPECT_EQ(LocalNotification::instance, reminder);
    // The component lives under the persistent root, outside the scenes. A count of 1 shows that
    // the second load of A added no copy.
    EXPECT_EQ(app->engine().persistentRoot().childCount(), 1u);
    desktop->WaitIdle();
    cmds.ForgetCalls();
    eng::Application::Quit();
    app->Frames(1);
    desktop->WaitIdle();
    const auto calls = cmds.Calls();
    // Quitting schedules just as pausing does: the stop of the old timer, then the new start.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1][0], "systemd-run");
}

}  // namespace
