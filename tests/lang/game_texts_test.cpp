/*
 * Checks the shipped pack against the English master source. The master is parsed for its IDs, the
 * pack is loaded once, and each ID is then looked up in all eight languages, where getting the ID
 * itself back means there is no text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lang/language_pack.h"
#include "lang_source.h"
#include "platform/log.h"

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
    ASSERT_FALSE(en.entries.empty());

    std::string pack = ReadFile(GAME_TEXTS_PACK);
    ASSERT_FALSE(pack.empty()) << GAME_TEXTS_PACK << " is missing or empty";

    LanguagePack::Reset();
    // The capture has to start before Create, or a loading error would not be seen.
    eng::LogCapture log;
    LanguagePack::Create(std::vector<std::uint8_t>(pack.begin(), pack.end()), 0, "default");
    ASSERT_FALSE(log.contains("Error when loading lang pack!")) << log.lines().back();
    ASSERT_EQ(LanguagePack::numLanguages(), 8);
    for (std::int32_t language = 0; language < 8; ++language) {
        // Only selects the language; the pack loaded above stays in use.
        LanguagePack::Create({}, language, "default");
        for (const langc::Entry& e : en.entries) {
            EXPECT_NE(LanguagePack::GetTranslatedString(e.id, "default"), e.id)
                << "language " << language << ", " << e.id;
        }
    }
    // Covers all the lookups above, since the capture has been running since the load.
    EXPECT_FALSE(log.contains("Exception when taking string"));
    LanguagePack::Reset();
}

}  // namespace
