/*
 * Checks the shipped pack from two sides: that no language lacks a text of the English master, and
 * that numbers come out in each language's own style. The master is parsed from its source file to
 * get the IDs, while the texts are read from the compiled pack through LanguagePack, so a pack
 * that is out of step with its source fails. Language switches reuse the pack loaded first, and a
 * reset before and after keeps that static state from leaking between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lang/language_pack.h"
#include "lang/numbers.h"
#include "lang_source.h"
#include "os/log.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped pack: every language has a text for every ID of the master.
TEST(GameTexts, EveryLanguageTranslatesEveryMasterId) {
    std::string master = ReadFile(std::filesystem::path(LANG_SOURCE_DIR) / "en.txt");
    std::vector<std::string> errors;
    langc::ParsedSource en = langc::ParseSource({"en.txt", master}, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Also catches a master that could not be read, since that arrives here as an empty string.
    ASSERT_FALSE(en.entries.empty());

    std::string pack = ReadFile(GAME_TEXTS_PACK);
    ASSERT_FALSE(pack.empty()) << GAME_TEXTS_PACK << " is missing or empty";

    LanguagePack::Reset();
    // Has to exist before Create, because a load error is reported only in the log.
    eng::LogCapture log;
    LanguagePack::Create(std::vector<std::uint8_t>(pack.begin(), pack.end()), 0, "default");
    ASSERT_FALSE(log.contains("Error when loading lang pack!")) << log.lines().back();
    ASSERT_EQ(LanguagePack::numLanguages(), 8);
    for (std::int32_t language = 0; language < 8; ++language) {
        LanguagePack::Create({}, language, "default");
        for (const langc::Entry& e : en.entries) {
            // An ID coming back unchanged means that no text was found.
            EXPECT_NE(LanguagePack::GetTranslatedString(e.id, "default"), e.id)
                << "language " << language << ", " << e.id;
        }
    }
    EXPECT_FALSE(log.contains("Exception when taking string"));
    LanguagePack::Reset();
}

// Each language writes its numbers its own way, from its texts; without a
// pack they read the English way.
TEST(GameTexts, NumbersAreWrittenTheLocalWay) {
    // Makes sure no pack is loaded, so the next two checks see the built-in English style.
    LanguagePack::Reset();
    EXPECT_EQ(numbers::Percent(9.5, 1), "9.5%");
    EXPECT_EQ(numbers::Grouped(-250000), "-250,000");
    const std::string pack = ReadFile(GAME_TEXTS_PACK);
    eng::LogCapture quiet;
    LanguagePack::Create(std::vector<std::uint8_t>(pack.begin(), pack.end()), 0, "default");
    const std::string nb = "\u00a0";  // a no-break space: the number never breaks from its sign
    struct Case {
        std::int32_t language;
        std::string percent, grouped, small, decimal;
    };
    // The two grouped columns differ on purpose: languages 1, 3 and 5 separate the thousands of
    // 250000 but write 1000 without a separator. Language 7 puts the percent sign in front.
    const std::vector<Case> cases = {
        {0, "9.5%", "250,000", "1,000", "0.0"},
        {1, "9,5" + nb + "%", "250.000", "1000", "0,0"},
        {2, "9,5" + nb + "%", "250.000", "1.000", "0,0"},
        {3, "9,5" + nb + "%", "250" + nb + "000", "1000", "0,0"},
        {4, "9,5%", "250.000", "1.000", "0,0"},
        {5, "9,5%", "250" + nb + "000", "1000", "0,0"},
        {6, "9,5%", "250.000", "1.000", "0,0"},
        {7, "%9,5", "250.000", "1.000", "0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguagePack::Create({}, c.language, "default");
        EXPECT_EQ(numbers::Percent(9.5, 1), c.percent);
        EXPECT_EQ(numbers::Grouped(250000), c.grouped);
        EXPECT_EQ(numbers::Grouped(1000), c.small);
        EXPECT_EQ(numbers::Grouped(999), "999");
        // -0.04 rounds to zero at one decimal, and the minus sign must go with it.
        EXPECT_EQ(numbers::Decimal(-0.04, 1), c.decimal) << "no sign on a rounded zero";
    }
    EXPECT_FALSE(quiet.contains("Exception when taking string"));
    LanguagePack::Reset();
}

}  // namespace
