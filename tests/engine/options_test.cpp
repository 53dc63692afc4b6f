// The engine's command line with switches the executable adds to it.
#include "engine/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

eng::Options ParseLine(std::vector<std::string> args,
                       const std::vector<eng::Options::Switch>& own) {
    args.insert(args.begin(), "acehigh");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return eng::Options::Parse(static_cast<int>(argv.size()), argv.data(), own);
}

const std::vector<eng::Options::Switch> kOwn = {{"--autoplay", "a bot plays"},
                                                {"--custom-game", "stored set-up"}};

}  // namespace

TEST(OptionsTest, OwnSwitchesAreReadOnlyWhenTheExecutableAddsThem) {
    const eng::Options both = ParseLine({"--autoplay", "--headless", "--autoplay"}, kOwn);
    EXPECT_TRUE(both.error.empty()) << both.error;
    EXPECT_TRUE(both.Has("--autoplay"));
    EXPECT_FALSE(both.Has("--custom-game"));
    EXPECT_TRUE(both.headless);
    EXPECT_EQ(both.switches.size(), 1u);

    // A tool that adds none refuses the game's switches like any unknown option.
    const eng::Options none = ParseLine({"--autoplay"}, {});
    EXPECT_EQ(none.error, "unknown option --autoplay");
}

TEST(OptionsTest, UsageListsOwnSwitchesInTheColumnOfTheOthers) {
    const std::string usage = eng::Options::Usage("acehigh", kOwn);
    EXPECT_NE(usage.find("  --autoplay          a bot plays\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("  --custom-game       stored set-up\n"), std::string::npos) << usage;
    EXPECT_EQ(eng::Options::Usage("acehigh").find("--autoplay"), std::string::npos);
}

// A value that is missing, empty or the next option stops the line with an
// error naming it: "--data-dir ''" would otherwise use the real profile.
TEST(OptionsTest, MissingOrEmptyValuesAreErrorsNotTheNextOption) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        {{"--scene", "--data-dir", "x"}, "--scene needs a value before --data-dir"},
        {{"--screenshot", "--headless"}, "--screenshot needs a value before --headless"},
        {{"--script", ""}, "--script needs a value, not an empty one"},
        {{"--seed"}, "--seed needs a value"},
    };
    for (const Case& c : cases) {
        const eng::Options o = ParseLine(c.args, kOwn);
        EXPECT_EQ(o.error, c.error);
    }
    const eng::Options ok = ParseLine({"--scene", "gallery", "--data-dir", "-d"}, kOwn);
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.scene, "gallery");
    EXPECT_EQ(ok.dataDir, "-d") << "one dash is a value";
}
