/*
 * Checks small services that have little to do with each other: markup parsing, locale names, the
 * data folder, headless audio, random numbers and log capture. The locale and random tests go
 * through static calls that keep state for the whole process, so they set that state before
 * reading it. The data folder test also moves the working directory and has to put it back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/markup.h"
#include "engine/random.h"
#include "os/device.h"
#include "os/headless/headless.h"
#include "os/log.h"

namespace eng {
namespace {

TEST(MarkupTest, StyledRunsAndBrokenTagsShownAsText) {
    const Color blue = Color::Hex(0x329bcbff);
    struct Case {
        std::string in;
        std::vector<TextRun> out;
    };
    // A tag styles text only when it is known, well formed and paired; otherwise it stays in the
    // text. In "<i>open <i>twice</i>" the closing tag pairs with the nearer opening one, so the
    // first "<i>" is shown. Neighbours of equal style merge into one run, as the noparse case
    // shows with the space after it. Six colour digits mean full opacity, which is why #329bcb
    // equals blue.
    const std::vector<Case> cases = {
        {"plain", {{"plain", false, {}, false, false}}},
        {"a <color=#329bcbff>b</color> c",
         {{"a ", false, {}, false, false},
          {"b", true, blue, false, false},
          {" c", false, {}, false, false}}},
        {"<i>x<color=#329bcb>y</color></i>",
         {{"x", false, {}, true, false}, {"y", true, blue, true, false}}},
        {"<b>B</b>", {{"B", false, {}, false, true}}},
        {"<color=#329bcbff>never closed",
         {{"<color=#329bcbff>never closed", false, {}, false, false}}},
        {"stray </color> and </i>", {{"stray </color> and </i>", false, {}, false, false}}},
        {"<color=#zz>bad</color>", {{"<color=#zz>bad</color>", false, {}, false, false}}},
        {"<u>unknown</u> 3 < 4", {{"<u>unknown</u> 3 < 4", false, {}, false, false}}},
        {"<i>open <i>twice</i>",
         {{"<i>open ", false, {}, false, false}, {"twice", false, {}, true, false}}},
        {"", {}},
        {"<noparse><i>as typed</i></noparse> <i>x</i>",
         {{"<i>as typed</i> ", false, {}, false, false}, {"x", false, {}, true, false}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseMarkup(c.in), c.out) << c.in;
    EXPECT_EQ(StripMarkup("Bot : <color=#329bcbff>Call</color> 200"), "Bot : Call 200");
}

TEST(MarkupTest, EscapedTextDrawsAsTypedInsideStyledText) {
    for (const std::string name :
         {"</color><i>Eve", "<noparse>", "a</noparse>b<", "<<color=#ff0000ff>>", "plain"}) {
        // The names hold closing tags, an unpaired noparse and a trailing "<" that could join with
        // what follows. A single run proves that nothing in the name ended the outer colour or
        // began a style of its own.
        const auto runs = ParseMarkup("<color=#cb3232ff>" + EscapeMarkup(name) + " : Fold</color>");
        ASSERT_EQ(runs.size(), 1u) << name;
        EXPECT_EQ(runs[0].text, name + " : Fold");
        EXPECT_EQ(runs[0].color, Color::Hex(0xcb3232ff)) << name;
        EXPECT_FALSE(runs[0].italic);
    }
}

TEST(DeviceTest, LocaleNamesGiveLanguageAndCountry) {
    struct Case {
        const char* locale;
        const char* language;
        const char* country;
    };
    // Encoding and "@" suffixes are dropped, "-" separates like "_", and the country comes out in
    // capitals: "es-mx" gives "es" and "MX". "C", "POSIX" and an empty name fall back to "en" with
    // no country.
    for (const Case& c : {Case{"pt_BR.UTF-8", "pt", "BR"}, Case{"pt_PT.UTF-8", "pt", "PT"},
                          Case{"de_DE@euro", "de", "DE"}, Case{"tr", "tr", ""}, Case{"C", "en", ""},
                          Case{"POSIX", "en", ""}, Case{"es-mx", "es", "MX"}, Case{"", "en", ""}}) {
        Device::SetLocaleFromName(c.locale);
        EXPECT_EQ(Device::systemLanguage(), c.language) << c.locale;
        EXPECT_EQ(Device::country(), c.country) << c.locale;
    }
}

// A relative data folder becomes absolute: the reminder's service and the
// log get paths that mean the same folder from anywhere.
TEST(DeviceTest, TheDataFolderIsAlwaysAbsolute) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("acehigh-datadir-" + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    const std::string dir = Paths::DataDir("rel/data/");
    // Restored before the checks, so that is_directory below runs from another folder and would
    // fail on a relative result.
    std::filesystem::current_path(before);
    // The temporary folder may be reached through a symbolic link while the working directory is
    // reported resolved, hence canonical. The trailing slash of "rel/data/" is expected to go.
    EXPECT_EQ(dir, (std::filesystem::canonical(scratch) / "rel" / "data").string());
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(scratch);
}

// Hours of headless play start sounds all the time: the backend keeps how
// often each clip played and a bounded window of calls, never every call.
TEST(HeadlessAudioTest, KeepsCountsAndTheLatestCallsNotEveryCall) {
    HeadlessApp app;
    HeadlessAudio& audio = app.audio();
    AudioClip card;
    card.name = "sounds/card";
    card.length = 0.1f;
    AudioClip music;
    music.name = "music/1";
    music.length = 100;
    const int track = audio.Play(music, 1, true);
    for (int i = 0; i < 20000; ++i) {
        audio.Play(card, 0.5f, false);
        if (i % 100 == 0) app.Frames(12);  // the earlier sounds end
    }
    EXPECT_EQ(audio.PlayCount("sounds/card"), 20000);
    EXPECT_EQ(audio.PlayCount("music/1"), 1);
    EXPECT_EQ(audio.calls.size(), HeadlessAudio::kRecentCalls);
    EXPECT_EQ(audio.played().back(), "sounds/card");
    // The last run of frames comes at i = 19900. The 99 cards played after it and the looping
    // music make 100 voices, within the bound of 102.
    EXPECT_LE(audio.voicesKept(), 102u) << "ended voices are forgotten";
    EXPECT_TRUE(audio.IsPlaying(track)) << "a loop plays on";
    audio.Stop(track);
    EXPECT_FALSE(audio.IsPlaying(track));
}

// The integer range leaves out its upper end, so Range(1, 4) gives 1 to 3, while the float range
// may return it. An empty integer range returns its lower end.
TEST(RandomTest, RangesStayInBoundsAndASeedReplays) {
    Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) {
        const int v = Random::Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        first.push_back(v);
        const float f = Random::Range(2.f, 3.f);
        ASSERT_GE(f, 2.f);
        ASSERT_LE(f, 3.f);
    }
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(7);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Random::Range(1, 4), first[static_cast<std::size_t>(i)]);
        // The result is unused, but the draw must be made: the first pass took a float after each
        // integer, and skipping it here would shift the sequence.
        Random::Range(2.f, 3.f);
    }
}

// Every test build, the sanitizer one too, keeps its assertions.
TEST(BuildTest, AssertionsAreOn) {
#ifdef NDEBUG
    FAIL() << "NDEBUG is defined: assertions are compiled out";
#endif
}

// Captures nest: the inner one holds only lines logged during its own life, and the outer one goes
// on receiving them meanwhile.
TEST(LogTest, CaptureSeesEveryLine) {
    LogCapture outer;
    Log("one");
    {
        LogCapture inner;
        Log("two");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"two"});
    }
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"one", "two"}));
}

}  // namespace
}  // namespace eng
