/*
 * Ties the text IDs used in the game's sources to the shipped language pack, so that an ID without
 * a text fails here and does not appear on screen as a raw ID. One test scans the sources for the
 * IDs and looks each up in all eight languages; IDs that are completed at run time can only be
 * checked by prefix, against the English master. The second test closes that gap with a hand-kept
 * list of numbered families. Both work on LanguagePack's static state: load the pack once, switch
 * language by index, reset at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "lang/language_pack.h"
#include "lang_source.h"
#include "os/log.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so callers that
// need the file check for that.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct CodeIds {
    std::set<std::string> full;      // literal IDs: "TID_FOLD"
    std::set<std::string> prefixes;  // IDs built from a prefix and a number: "TID_RANKING_"
};

// Spelled out as ASCII ranges, so the answer does not depend on the locale.
bool IdChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Every text ID the game's code names, by scanning its sources for string
// literals that start with an ID prefix, and for hint numbers.
CodeIds CollectCodeIds() {
    CodeIds ids;
    for (const auto& entry : fs::recursive_directory_iterator(ACEHIGH_SOURCE_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        const std::string text = ReadFile(entry.path());
        // The opening quote is part of the search, so an ID in the middle of a longer literal is
        // not picked up.
        for (const char* prefix : {"\"TID_", "\"HINT_ID_"}) {
            for (std::size_t at = text.find(prefix); at != std::string::npos;
                 at = text.find(prefix, at + 1)) {
                // For "TID_FOLD" with its opening quote at 0, end starts at 1 and stops on the
                // closing quote at 9, and substr(1, 8) gives TID_FOLD. A last character of '_'
                // files the ID under prefixes.
                std::size_t end = at + 1;
                while (end < text.size() && IdChar(text[end])) ++end;
                if (end >= text.size() || text[end] != '"') continue;  // not a whole literal
                const std::string id = text.substr(at + 1, end - at - 1);
                (id.back() == '_' ? ids.prefixes : ids.full).insert(id);
            }
        }
        const std::string call = "ShowHint(";
        for (std::size_t at = text.find(call); at != std::string::npos;
             at = text.find(call, at + 1)) {
            std::size_t end = at + call.size();
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            // Accepts digits followed directly by the closing bracket: ShowHint(18) yields
            // HINT_ID_18, while a call with a variable or a string yields nothing.
            if (end > at + call.size() && end < text.size() && text[end] == ')') {
                ids.full.insert("HINT_ID_" + text.substr(at + call.size(), end - at - call.size()));
            }
        }
    }
    return ids;
}

// Returns void because the ASSERT macros need it; a failed one leaves this helper, not the test
// that called it.
void LoadShippedPack() {
    const std::string pack = ReadFile(GAME_TEXTS_PACK);
    ASSERT_FALSE(pack.empty()) << GAME_TEXTS_PACK << " is missing";
    LanguagePack::Reset();
    LanguagePack::Create(std::vector<std::uint8_t>(pack.begin(), pack.end()), 0, "default");
    ASSERT_EQ(LanguagePack::numLanguages(), 8);
}

// A lookup that fails hands back the ID itself, so a text identical to its ID would count as
// missing.
bool Has(const std::string& id) {
    return LanguagePack::GetTranslatedString(id, "default") != id;
}

TEST(GameTexts, EveryIdTheCodeAsksForExistsInEveryLanguage) {
    eng::LogCapture quiet;
    LoadShippedPack();
    const CodeIds ids = CollectCodeIds();
    // With a wrong source path the loops below would have nothing to check and would pass.
    ASSERT_GT(ids.full.size(), 20u)
        << "the source scan found almost nothing: is the source path right?";
    for (int language = 0; language < 8; ++language) {
        // Empty data keeps the loaded pack and only switches the language.
        LanguagePack::Create({}, language, "default");
        for (const std::string& id : ids.full)
            EXPECT_TRUE(Has(id)) << "language " << language << ": " << id;
    }
    // Names built at run time from a prefix: the master must have some of them
    // (the other languages have every master ID, checked elsewhere).
    std::vector<std::string> errors;
    const langc::ParsedSource en =
        langc::ParseSource({"en.txt", ReadFile(fs::path(LANG_SOURCE_DIR) / "en.txt")}, errors);
    ASSERT_TRUE(errors.empty());
    for (const std::string& prefix : ids.prefixes) {
        // rfind with start 0 can match only at the beginning, so this asks whether an entry's ID
        // starts with the prefix.
        const bool found =
            std::any_of(en.entries.begin(), en.entries.end(),
                        [&](const langc::Entry& e) { return e.id.rfind(prefix, 0) == 0; });
        EXPECT_TRUE(found) << "no text is named after " << prefix;
    }
    LanguagePack::Reset();
}

// The numbered families the game builds at run time, complete in every language.
TEST(GameTexts, NumberedFamiliesAreComplete) {
    eng::LogCapture quiet;
    LoadShippedPack();
    struct Family {
        std::string prefix;
        std::vector<int> numbers;
    };
    // Both ends are included: range(0, 2) gives 0, 1 and 2.
    auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    // Must be extended by hand when a family grows. The hint numbers have gaps, so they are listed
    // one by one.
    const std::vector<Family> families = {
        {"TID_RANKING_", range(0, 9)},
        {"TID_ACHI_HEADER_", range(0, 39)},
        {"TID_ACHI_", range(0, 39)},
        {"TID_PUSHTEXT_", range(0, 4)},
        {"TID_BOTLEVEL_", range(0, 2)},
        {"TID_BOTLEVEL_INFO_", range(0, 2)},
        {"TID_TUT_TITLE_", range(0, 10)},
        {"TID_TUT_TEXT_", range(0, 10)},
        {"HINT_ID_", {2, 3, 4, 10, 11, 13, 14, 15, 16, 18, 19, 21}},
    };
    for (int language = 0; language < 8; ++language) {
        LanguagePack::Create({}, language, "default");
        for (const Family& f : families) {
            for (int n : f.numbers) {
                EXPECT_TRUE(Has(f.prefix + std::to_string(n)))
                    << "language " << language << ": " << f.prefix << n;
            }
        }
    }
    LanguagePack::Reset();
}

}  // namespace
