#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reading the translators' text sources and writing the binary language pack.
//
// Source format, one UTF-8 file per language: blank lines are ignored, a line
// whose first non-space character is '#' is a comment, every other line is
// "ID = text". The ID (ASCII letters, digits, underscores) and the text are
// trimmed of surrounding spaces; in the text "\n" is a line break, "\\" a
// backslash and "\s" a space. The first file is the master: every other file
// must hold exactly its IDs, each with the same set of {n} placeholders.
//
// The glossary: a line "GLOSSARY_<TERM> = word" states the language's one word
// for a poker action (FOLD, CHECK, CALL, BET, RAISE, ALLIN) or a pot term (POT,
// MAINPOT, SIDEPOT, BLIND), written as the part every form of the word shares
// ("relanc" for relancer, relance, relancé); a word whose forms share no part
// lists them separated by commas ("apost, apuest"). Glossary lines are checked
// and left out of the pack. Once any file has a glossary, every file needs the
// whole of it, and its action texts must keep to it: an action text holds a
// form of its own term's word and no form of another action's word (a fold
// text saying "check" is the fault this catches). Action texts are known by
// their ID family: the table's own texts (TID_), the seat pills (TID_PILL_),
// the hint line's action and settlement lines (TID_LINE_), the hand history
// (TID_HISTORY_) and the replay (TID_REPLAY_), each followed by a stem naming
// an action or pot term (FOLD, FOLDED, RAISETO, BIGBLIND, MAINPOT, WINS_SIDE...:
// kStems). Blind texts are held to the action words too (posting a blind is
// no call or bet); pot texts only to the pot terms (a main pot text must not
// say side pot, and back).
namespace langc {

struct Entry {
    std::string id;
    std::string text;  // escapes resolved
    int line = 0;
};

struct Source {
    std::string name;  // used in messages as "name:line"
    std::string content;
};

struct ParsedSource {
    std::string name;
    std::vector<Entry> entries;
    std::vector<Entry> glossary;  // the GLOSSARY_ lines, ID without the prefix
};

// Parses one source; every problem is appended to errors as
// "name:line: ID: what is wrong". Entries with errors are left out.
ParsedSource ParseSource(const Source& source, std::vector<std::string>& errors);

// Checks every translation against the master (files[0]).
void CheckTranslations(const std::vector<ParsedSource>& files, std::vector<std::string>& errors);

// Checks every file's glossary and its action texts against it.
void CheckGlossary(const std::vector<ParsedSource>& files, std::vector<std::string>& errors);

// The pack: the master's IDs in order, then one block per file in the given
// order. Skipped fields are zeros, skipped and extra blocks are empty.
// Expects files that passed CheckTranslations.
std::vector<std::uint8_t> WritePack(const std::vector<ParsedSource>& files);

struct CompileResult {
    std::vector<std::uint8_t> pack;  // empty when errors is not
    std::vector<std::string> errors;
};

// Parse, check and write in one go; sources[0] is the master.
CompileResult Compile(const std::vector<Source>& sources);

}  // namespace langc
