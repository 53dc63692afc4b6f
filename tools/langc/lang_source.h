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
};

// Parses one source; every problem is appended to errors as
// "name:line: ID: what is wrong". Entries with errors are left out.
ParsedSource ParseSource(const Source& source, std::vector<std::string>& errors);

// Checks every translation against the master (files[0]).
void CheckTranslations(const std::vector<ParsedSource>& files, std::vector<std::string>& errors);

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
