// The engine's command line with switches the executable adds to it.
#include "platform/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds an argc and argv pair from plain strings. The program name goes in before any pointer is
// taken, because inserting moves the strings and would leave earlier pointers dangling.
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

// A switch given twice is stored once, and the engine's own --headless between the two is still
// read.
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

// The help text starts at column 22: two spaces, then the name padded to 20 characters, so
// --autoplay gets 10 spaces after it and --custom-game 7.
TEST(OptionsTest, UsageListsOwnSwitchesInTheColumnOfTheOthers) {
    const std::string usage = eng::Options::Usage("acehigh", kOwn);
    EXPECT_NE(usage.find("  --autoplay          a bot plays\n"), std::string::npos) << usage;
    EXPECT_NE(usage.find("  --custom-game       stored set-up\n"), std::string::npos) << usage;
    EXPECT_EQ(eng::Options::Usage("acehigh").find("--autoplay"), std::string::npos);
}
