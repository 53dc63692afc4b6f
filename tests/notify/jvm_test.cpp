// The reminder component and the JNI bridge on a real JVM, against a
// recording stand-in of the notification plugin's classes. One JVM serves
// the whole test process; each test gets its own bridge and engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "lang/language_pack.h"
#include "notify/local_notification.h"
#include "os/headless/headless.h"
#include "os/jni/jni_bridge.h"
#include "os/log.h"

// The JVM lives until the process ends and keeps what it allocated (compiled
// code, method ids): not leaks of ours, so the leak checker skips its libraries.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker finds this function by its fixed name, hence the C linkage. Each line of
    // the string is one rule, and a leak is skipped when a frame of its allocation stack matches
    // the library name.
    return "leak:libjvm.so\nleak:libjava.so\n";
}

namespace {

using eng::JavaReturn;
using eng::JavaType;
using eng::JavaValue;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;

constexpr const char* kManager = "com.acehigh.notify.NotificationManager";
constexpr const char* kAction = "com.acehigh.notify.NotificationAction";
// The reminder has the fixed id 100, so cancelling that id is enough to take it back. This line
// and the next are what the recorder shows when the component is created and on each return to the
// game.
constexpr const char* kCancel = "CancelPendingNotification(int 100)";
constexpr const char* kClear = "ClearShowingNotifications()";

// What the plugin hears for the game's reminder with this title and text.
std::string Reminder(const std::string& title, const std::string& text) {
    // The text appears twice because the plugin takes it both as message and as a second string
    // after it. The delay is one day: 24 * 60 * 60 * 1000 = 86400000 ms. The colour is printed in
    // decimal, so 0xFF4444 reads 16729156.
    return "SetNotification(int 100, long 86400000, String \"" + title + "\", String \"" + text +
           "\", String \"" + text +
           "\", int 1, String null, int 1, int 1, String \"\", String \"notify_icon_small\", int " +
           std::to_string(0xFF4444) +
           ", String \"com.acehigh.poker\", String \"default\", ArrayList null)";
}

// The bridge is declared before the app, so even without TearDown the app would be destroyed
// first, while the bridge still exists.
struct JvmReminderTest : ::testing::Test {
    std::unique_ptr<eng::JniBridge> java;
    std::unique_ptr<eng::HeadlessApp> app;

    void SetUp() override {
        std::string error;
        java = eng::JniBridge::Embedded(ACEHIGH_STAND_IN_CLASSES, &error);
        // A failed assertion here leaves SetUp with app still null. The test body is then skipped
        // but TearDown runs, where resetting an empty pointer does nothing.
        ASSERT_TRUE(java) << error;
        // The class names are static and some tests point them elsewhere, so they are set before
        // each test and put back after it.
        LocalNotification::fullClassName = kManager;
        LocalNotification::actionClassName = kAction;
        LanguagePack::Reset();
        // The recorder lives in the JVM, which outlasts the tests. Reading it once here throws
        // away whatever an earlier test left, and it has to follow the creation of the bridge that
        // Calls() uses.
        Calls();
        app = std::make_unique<eng::HeadlessApp>();
    }
    void TearDown() override {
        // The engine goes first, so that nothing it does while shutting down finds the bridge
        // already gone.
        app.reset();
        java.reset();
        LanguagePack::Reset();
        LocalNotification::fullClassName = kManager;
        LocalNotification::actionClassName = kAction;
    }

    // The plugin calls since the last look, read back through the bridge.
    std::vector<std::string> Calls() {
        const eng::JavaRef manager = java->GetClass(kManager);
        // TakeCalls hands over the record and empties it, so two reads in a row never show the
        // same call twice. The manager is looked up by the constant name, not by the static that
        // tests may change.
        const auto all =
            java->CallStatic(manager, "TakeCalls", JavaReturn::Of(JavaType::String), {});
        std::vector<std::string> lines;
        // A call without a result gives the same empty list as a record with no calls.
        if (!all || !all->string) return lines;
        std::istringstream in(*all->string);
        // The record holds one call per line. A newline at its end adds no empty entry, because
        // getline reports nothing after it.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    void Create() {
        // Creating the component already makes two plugin calls. Checking them here also drains
        // them, so a test that starts with Create() sees only what it causes itself.
        ASSERT_NE(EnsureLocalNotification(), nullptr);
        EXPECT_THAT(Calls(), ElementsAre(kCancel, kClear));
    }

    void LoadGameTexts(int language) {
        const auto bytes = eng::Resources::LoadBytes("gameTexts");
        // A fatal assertion in a helper only returns from the helper; the calling test carries on.
        ASSERT_TRUE(bytes);
        eng::LogCapture quiet;  // a load logs every text
        // The index picks the language: the tests below get English for 0, German for 2 and
        // Portuguese for 5. Calling this again replaces the current pack, even while the component
        // is alive.
        LanguagePack::Create(*bytes, language, "default");
    }
};

// No language pack is loaded here, so the plugin receives the text keys themselves, which makes
// the drawn index visible.
TEST_F(JvmReminderTest, LeavingSchedulesOneReminderAndComingBackTakesItBack) {
    eng::LogCapture quiet;
    Create();
    app->engine().SendPause(true);
    const auto left = Calls();
    ASSERT_THAT(left, SizeIs(1));
    const std::size_t at = left[0].find("TID_PUSHTEXT_");
    ASSERT_NE(at, std::string::npos);
    // The prefix has 13 characters and the index is one digit, hence 14. Only the first occurrence
    // is cut out; the comparison with Reminder() then requires the same key in the second place
    // too.
    const std::string text = left[0].substr(at, 14);
    EXPECT_THAT(text, MatchesRegex("TID_PUSHTEXT_[0-4]"));
    EXPECT_EQ(left[0], Reminder("TID_PUSHTITLE", text));

    app->engine().SendPause(false);
    EXPECT_THAT(Calls(), ElementsAre(kCancel, kClear));
}

TEST_F(JvmReminderTest, APauseThenAQuitScheduleTwiceEachWithAFreshlyDrawnText) {
    LoadGameTexts(0);
    Create();
    app->engine().SendPause(true);
    // Quitting takes effect at the end of a frame, so one frame has to run before the second
    // reminder is recorded. The pause was delivered at once, which makes two calls in total.
    eng::Application::Quit();
    app->Frames(1);
    const auto calls = Calls();
    ASSERT_THAT(calls, SizeIs(2));
    for (const std::string& c : calls)
        EXPECT_THAT(c, HasSubstr("String \"Your seat is waiting!\""));

    // Every leaving draws again, from the five texts and never a sixth.
    const std::string texts[] = {
        "The cards are shuffled and the chips are stacked. Come back for a hand!",
        "Your opponents are getting bold. Time to show them who is boss!",
        "Feeling lucky today? A new hand is waiting for you.",
        "There are achievements left to win. Come and earn some gold!",
        "Just one more hand? The table misses you.",
    };
    std::set<std::string> seen;
    // The fixed seed makes the draws the same on every run. With 60 draws from five texts, the
    // chance that a given one never comes up is 0.8^60, about 1.5 in a million.
    eng::Random::Seed(11);
    // The component is called directly and never resumed in between, so the record holds reminders
    // only and no cancel lines.
    for (int k = 0; k < 60; ++k) LocalNotification::instance->OnApplicationPause(true);
    for (const std::string& c : Calls()) {
        bool known = false;
        for (const std::string& t : texts) {
            // The whole line is compared, so a text that differs between its two places, or any
            // other changed argument, counts as unknown.
            if (c == Reminder("Your seat is waiting!", t)) {
                seen.insert(t);
                known = true;
            }
        }
        EXPECT_TRUE(known) << c;
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(JvmReminderTest, TheTextsAreInTheLanguageCurrentWhenThePlayerLeaves) {
    LoadGameTexts(0);
    Create();
    eng::LogCapture quiet;
    // The pack changes after the component was created. German in the next call therefore shows
    // that the texts are looked up at the pause and not kept from creation.
    LoadGameTexts(2);  // the settings' language button: German from now on
    app->engine().SendPause(true);
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("String \"Dein Platz wartet auf dich!\"")));
    LoadGameTexts(5);
    // This second pause comes without a resume and still schedules. The previous Calls() took the
    // German line away, so exactly one line is expected.
    app->engine().SendPause(true);
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("String \"O teu lugar está à tua espera!\"")));
}

TEST_F(JvmReminderTest, EveryOperationMakesItsPluginCallWithTheArgumentsInOrder) {
    Create();
    using LN = LocalNotification;
    // Half intensity is 0.5 * 255 = 127.5, which rounds up to 128 or 0x80. The plugin receives
    // 0x008080, printed as 32896.
    const eng::Color teal{0.f, 0.5f, 0.5f, 0.25f};  // 0x008080, alpha dropped
    const std::string teal808 = "int " + std::to_string(0x008080);
    // One action has an icon and the other an empty one, and their foreground flags differ, so the
    // expected list shows each field in its own place.
    LN::Action accept{"accept", "Play", "icon_play", false, "Menu", "OnAction"};
    LN::Action later{"later", "Later", "", true, "Menu", "OnLater"};
    struct Case {
        const char* name;
        // The calls are stored and run later in the loop. They capture teal and the actions by
        // reference, which works because both live as long as the table.
        std::function<void()> call;
        std::string expected;
    };
    const Case cases[] = {
        {"milliseconds",
         [&] {
             // The plugin's order differs from this one. The flags false, true, false become 0, 1,
             // 0, and the sound name, given here after "big", moves directly behind the first
             // flag.
             LN::SendNotification(7, 1500, "T", "M", teal, false, true, false, "big",
                                  std::string("snd"), "chan");
         },
         "SetNotification(int 7, long 1500, String \"T\", String \"M\", String \"M\", int 0, "
         "String \"snd\", int 1, "
         "int 0, String \"big\", String \"notify_icon_small\", " +
             teal808 + ", String \"com.acehigh.poker\", String \"chan\", ArrayList null)"},
        {"duration in whole seconds",
         [&] { LN::SendNotification(8, LN::Duration(2.9), "T", "M", teal); },
         "SetNotification(int 8, long 2000, String \"T\", String \"M\", String \"M\", int 1, "
         "String null, int 1, "
         "int 1, String \"\", String \"notify_icon_small\", " +
             teal808 + ", String \"com.acehigh.poker\", String \"default\", ArrayList null)"},
        {"actions",
         [&] {
             // A missing sound arrives as a Java null, while an empty icon stays an empty string.
             // The list is an ArrayList only when there are actions; the other cases expect null.
             LN::SendNotification(9, 0, "T", "M", teal, true, true, true, "", std::nullopt,
                                  "default", {accept, later});
         },
         "SetNotification(int 9, long 0, String \"T\", String \"M\", String \"M\", int 1, String "
         "null, int 1, int 1, "
         "String \"\", String \"notify_icon_small\", " +
             teal808 +
             ", String \"com.acehigh.poker\", String \"default\", ArrayList "
             "[Action{identifier=accept title=Play "
             "icon=icon_play foreground=false gameObject=Menu handlerMethod=OnAction}; "
             "Action{identifier=later "
             "title=Later icon= foreground=true gameObject=Menu handlerMethod=OnLater}])"},
        {"repeating",
         [&] {
             // The delay keeps its place behind the id, but the interval of 60000 moves behind the
             // three text strings.
             LN::SendRepeatingNotification(10, 1000, 60000, "T", "M", teal, true, false, true, "b",
                                           std::nullopt, "c");
         },
         "SetRepeatingNotification(int 10, long 1000, String \"T\", String \"M\", String \"M\", "
         "long 60000, int 1, "
         "String null, int 0, int 1, String \"b\", String \"notify_icon_small\", " +
             teal808 + ", String \"com.acehigh.poker\", String \"c\", ArrayList null)"},
        {"repeating durations",
         [&] {
             // Durations are cut to whole seconds before they become milliseconds: 1.5 s gives
             // 1000 and 61.99 s gives 61000, with no rounding up.
             LN::SendRepeatingNotification(11, LN::Duration(1.5), LN::Duration(61.99), "T", "M",
                                           teal);
         },
         "SetRepeatingNotification(int 11, long 1000, String \"T\", String \"M\", String \"M\", "
         "long 61000, int 1, "
         "String null, int 1, int 1, String \"\", String \"notify_icon_small\", " +
             teal808 + ", String \"com.acehigh.poker\", String \"default\", ArrayList null)"},
        {"cancel", [] { LN::CancelNotification(5); }, "CancelPendingNotification(int 5)"},
        {"clear", [] { LN::ClearNotifications(); }, "ClearShowingNotifications()"},
        {"channel",
         [] {
             // The hex colour carries alpha in its lowest byte, so 0x00ff00ff leaves 0x00ff00.
             // High importance arrives as 4, ahead of the sound, and the colour moves behind the
             // first flag.
             LN::CreateChannel("news", "News", "Daily news", eng::Color::Hex(0x00ff00ff), true,
                               std::nullopt, LN::Importance::High, false, {100, 200, 300});
         },
         "CreateChannel(String \"news\", String \"News\", String \"Daily news\", int 4, String "
         "null, int 1, int " +
             std::to_string(0x00ff00) +
             ", int 0, long[] {100,200,300}, String \"com.acehigh.poker\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        // Reading after every case leaves the record empty for the next, so a call made twice
        // would fail in the case that made it.
        EXPECT_THAT(Calls(), ElementsAre(c.expected));
    }

    // Without an id, a random non-negative one is drawn and returned.
    const int id = LN::SendNotification(std::chrono::minutes(1), "T", "M", teal);
    EXPECT_GE(id, 0);
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("SetNotification(int " + std::to_string(id) +
                                               ", long 60000,")));
    // With no id given, the two leading numbers are delay and interval, so 500 must follow the
    // drawn id.
    const int rid = LN::SendRepeatingNotification(500, 1000, "T", "M", teal);
    EXPECT_GE(rid, 0);
    EXPECT_THAT(Calls(), ElementsAre(HasSubstr("SetRepeatingNotification(int " +
                                               std::to_string(rid) + ", long 500,")));
}

TEST_F(JvmReminderTest, AMissingClassOrMethodLogsOneLineAndTheGameGoesOn) {
    Create();
    struct Case {
        const char* manager;
        const char* line;
    };
    // The first class does not exist. The second is a real class without the plugin's method, so
    // the lookup fails one step later.
    const Case cases[] = {
        {"com.acehigh.notify.Missing", "Java class not found: com.acehigh.notify.Missing"},
        {"java.util.ArrayList", "Java method not found: java.util.ArrayList.SetNotification("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manager);
        LanguagePack::Reset();
        LocalNotification::fullClassName = c.manager;
        eng::LogCapture log;
        app->engine().SendPause(true);
        std::vector<std::string> bridgeLines;
        for (const std::string& l : log.lines()) {
            // Searching backwards from position 0 matches only at the start of the line. Other log
            // lines are ignored, and exactly one from the bridge must remain.
            if (l.rfind("Java", 0) == 0) bridgeLines.push_back(l);
        }
        EXPECT_THAT(bridgeLines, ElementsAre(HasSubstr(c.line)));
        app->Frames(2);
        EXPECT_TRUE(app->engine().running());
    }
    LocalNotification::fullClassName = kManager;
    // Calls() asks the recorder by its constant name, so the empty result shows that neither
    // attempt reached it.
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(JvmReminderTest, TheBridgeMakesObjectsCallsThemAndReportsWhatJavaThrows) {
    // The device country the way the start-up language choice reads it.
    const eng::JavaRef locale = java->GetClass("java.util.Locale");
    const eng::JavaRef brazil =
        java->New(locale, {JavaValue::String("pt"), JavaValue::String("BR")});
    ASSERT_TRUE(brazil);
    // The object is passed together with the parameter type that setDefault declares. The default
    // locale belongs to the whole JVM, not to this bridge.
    java->CallStatic(locale, "setDefault", JavaReturn::Void(),
                     {JavaValue::Object(brazil, "java.util.Locale")});
    EXPECT_EQ(eng::JavaDefaultCountry(*java), "BR");

    // An empty reference stands for null, which an ArrayList accepts as an element, so the size
    // becomes 1.
    const eng::JavaRef list = java->New(java->GetClass("java.util.ArrayList"), {});
    java->Call(list, "add", JavaReturn::Of(JavaType::Boolean),
               {JavaValue::Object({}, "java.lang.Object")});
    const auto size = java->Call(list, "size", JavaReturn::Of(JavaType::Int), {});
    ASSERT_TRUE(size);
    EXPECT_EQ(size->i, 1);
    const eng::JavaRef string = java->GetClass("java.lang.String");
    // valueOf declares its parameter as Object, so the locale is passed under that type and not
    // its own. The result is the locale's toString, language and country joined by an underscore.
    const auto echoed = java->CallStatic(string, "valueOf", JavaReturn::Of(JavaType::String),
                                         {JavaValue::Object(brazil, "java.lang.Object")});
    ASSERT_TRUE(echoed && echoed->string);
    EXPECT_EQ(*echoed->string, "pt_BR");
    eng::LogCapture log;
    // Reading index 0 of an empty list throws. The bridge logs that and returns no value, and the
    // string calls that follow show it remains usable.
    EXPECT_FALSE(java->Call(java->New(java->GetClass("java.util.ArrayList"), {}), "get",
                            JavaReturn::Object("java.lang.Object"), {JavaValue::Int(0)}));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("threw java.lang.IndexOutOfBoundsException")));
    // The six UTF-8 bytes become three UTF-16 units: D83C DCA1 for the card and 00E9 for the
    // letter. JNI's own UTF-8 form encodes such a card differently, so the round trip checks the
    // conversion both ways.
    const std::string ace = "\xF0\x9F\x82\xA1\xC3\xA9";  // U+1F0A1 and é
    const eng::JavaRef text = java->New(string, {JavaValue::String(ace)});
    const auto units = java->Call(text, "length", JavaReturn::Of(JavaType::Int), {});
    ASSERT_TRUE(units);
    EXPECT_EQ(units->i, 3);  // a surrogate pair and one unit
    const auto back = java->Call(text, "toString", JavaReturn::Of(JavaType::String), {});
    ASSERT_TRUE(back && back->string);
    EXPECT_EQ(*back->string, ace);
}

}  // namespace
