#pragma once

#include <cstdint>
#include <span>
#include <string>

// The translated texts of the game: a binary pack of text IDs and, for each
// language, one text per ID. All state is process-wide; load once at
// start-up with Create, then look texts up by ID in the current language.
//
// Pack layout (every int32 and every UTF-16 unit big-endian):
//   N; N x { skipped int32, L, L bytes of UTF-8 ID, skipped int32 };
//   K; K x { n, 2n skipped bytes, N x { c, c UTF-16 units },
//            m, m x { b, b skipped bytes } }
// Texts are kept as UTF-8: a surrogate pair becomes one character and a lone
// surrogate becomes U+FFFD. Invalid UTF-8 in an ID becomes one U+FFFD per
// maximal invalid subsequence. Every step of a load and every failure goes to
// the log; nothing is ever thrown or reported to the caller.
class LanguagePack {
public:
    static constexpr std::int32_t MAX_STRING_LETTERS = 1536;

    // Sets the current language, then loads the pack under baseID unless a
    // pack was already registered there. A pack that fails half-way keeps
    // what was read so far.
    static void Create(std::span<const std::uint8_t> langPack, std::int32_t selectedLanguage,
                       const std::string& baseID);
    // The same, keeping the current language.
    static void Create(std::span<const std::uint8_t> langPack, const std::string& baseID);

    // The text of stringID in the current language, or stringID itself when
    // the base, the language or the ID is missing (the miss is logged).
    static std::string GetTranslatedString(const std::string& stringID, const std::string& baseID);

    // Moves to the next language, wrapping after the last; from -1 to 0.
    static void nextLanguage();

    static std::int32_t current() { return currentLanguageID(); }
    static std::int32_t currentLanguageID();
    static std::int32_t numLanguages();

    // Replaces every "{0}" in text by arg0; the rest of text is unchanged.
    static std::string Format(const std::string& text, const std::string& arg0);
    // Replaces "{0}" by arg0 and "{1}" by arg1; the arguments are not searched again.
    static std::string Format(const std::string& text, const std::string& arg0,
                              const std::string& arg1);

    // Back to the state before the first load (tests start from it).
    static void Reset();
};
