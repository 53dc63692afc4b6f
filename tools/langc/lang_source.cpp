/*
 * Compiles translation sources, one per language, into a single binary pack of big-endian numbers
 * and UTF-16 texts. Compile parses the sources in order, checks the translations against each
 * other, then checks the wording against each file's glossary, and writes the pack only if no
 * stage reported an error. The first source is the master: its entries set the IDs, their order in
 * the pack and the placeholders the other files must match. Problems are collected in one shared
 * list instead of stopping the run, so later stages also work on files that had bad lines.
 */
#include "lang_source.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace langc {
namespace {

// Only spaces and tabs count as blank, so a carriage return has to be removed beforehand. The
// result is a view into s, empty when s is blank.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpaces = " \t";
    auto first = s.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

// Reads one strictly valid UTF-8 character at s[i] (no overlongs, no
// surrogates, nothing above U+10FFFF); false leaves i unchanged.
bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
    auto lead = static_cast<unsigned char>(s[i]);
    // The number of bytes after the lead byte. 0x80 to 0xC1 are continuation bytes or could only
    // start an overlong pair, and from 0xF5 on the value would pass U+10FFFF, so both give -1.
    int tail = lead < 0x80   ? 0
               : lead < 0xC2 ? -1
               : lead < 0xE0 ? 1
               : lead < 0xF0 ? 2
               : lead < 0xF5 ? 3
                             : -1;
    // Requires i to be inside s. A character needs tail + 1 bytes, so a two-byte lead at the very
    // end (1 <= 1) is refused before the loop reads past the text.
    if (tail < 0 || s.size() - i <= static_cast<std::size_t>(tail)) return false;
    const auto tailBytes = static_cast<std::size_t>(tail);
    // The mask keeps the lead's payload bits: five, four or three for one, two or three tail
    // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9, the letter é.
    char32_t value = tail == 0 ? lead : lead & (0x3F >> tail);
    for (std::size_t k = 1; k <= tailBytes; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        value = (value << 6) | (b & 0x3F);
    }
    // Smallest value allowed for each tail length: E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (value < kMinimum[tailBytes] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    cp = value;
    i += tailBytes + 1;
    return true;
}

// Offset of the first byte that is not part of valid UTF-8, or npos.
std::size_t FindInvalidUtf8(std::string_view s) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (!NextCodePoint(s, i, cp)) return i;
    }
    return std::string_view::npos;
}

bool IsValidId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id) {
        bool ok =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

// What a message shows of a bad ID or line: valid UTF-8, kept short.
std::string Shown(std::string_view s) {
    if (s.empty()) return "(empty)";
    std::string out;
    char32_t cp = 0;
    // The limit is tested before a whole character is added, so no character is split and the
    // result can reach 43 bytes.
    for (std::size_t i = 0; i < s.size() && out.size() < 40;) {
        std::size_t start = i;
        if (NextCodePoint(s, i, cp)) {
            out.append(s.substr(start, i - start));
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

// Reads left to right and consumes a pair at a time, so an escaped backslash followed by n becomes
// a backslash and an n, not a line break. Unknown escapes and a backslash at the end are kept as
// written.
std::string Unescape(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            char next = raw[i + 1];
            // The escape with s is a space that survives at either end of a text, because
            // ParseSource trims before it unescapes. The zero character marks an unknown escape.
            char replacement = next == 'n' ? '\n' : next == '\\' ? '\\' : next == 's' ? ' ' : '\0';
            if (replacement != '\0') {
                out += replacement;
                ++i;
                continue;
            }
        }
        out += raw[i];
    }
    return out;
}

// The distinct "{digits}" placeholders of a text, written like "{0} {1}".
std::string Placeholders(std::string_view text) {
    std::set<std::string> found;
    // The search resumes just after the opening brace, so "{{0}" still yields "{0}". The set drops
    // repeats and sorts, which makes the result independent of the word order in a translation.
    for (std::size_t open = text.find('{'); open != std::string_view::npos;
         open = text.find('{', open + 1)) {
        std::size_t close = open + 1;
        while (close < text.size() && text[close] >= '0' && text[close] <= '9') ++close;
        if (close > open + 1 && close < text.size() && text[close] == '}') {
            found.emplace(text.substr(open, close - open + 1));
        }
    }
    if (found.empty()) return "none";
    std::string out;
    for (const std::string& p : found) out += (out.empty() ? "" : " ") + p;
    return out;
}

std::string Where(const std::string& name, int line, std::string_view id) {
    return name + ":" + std::to_string(line) + ": " + std::string(id) + ": ";
}

// Most significant byte first: 258 becomes 00 00 01 02.
void PutInt(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutUnit(std::vector<std::uint8_t>& out, char16_t u) {
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
}

// The text is stored as UTF-16, preceded by its length. That length counts code units, not bytes
// or characters, so the units are collected before anything is written.
void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    std::vector<char16_t> units;
    char32_t cp = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!NextCodePoint(text, i, cp)) {
            cp = 0xFFFD;
            ++i;
        }
        if (cp >= 0x10000) {
            // Characters above U+FFFF take a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
            // which splits into D83D and DE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    PutInt(out, static_cast<std::uint32_t>(units.size()));
    for (char16_t u : units) PutUnit(out, u);
}

// Lower case for the letters of the game's languages: ASCII, Latin-1 and
// Latin Extended-A (Turkish dotted capital I becomes i). Invalid bytes are kept.
std::string Lower(std::string_view s) {
    std::string out;
    char32_t cp = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t start = i;
        if (!NextCodePoint(s, i, cp)) {
            out += s[i++];
            continue;
        }
        // Upper and lower case lie 0x20 apart in ASCII and Latin-1, but side by side in Latin
        // Extended-A, where the capital is even in some stretches and odd in others. 0xD7 is the
        // multiplication sign and has no lower case.
        if (cp >= 'A' && cp <= 'Z') {
            cp += 0x20;
        } else if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) {
            cp += 0x20;
        } else if (cp == 0x130) {
            // This case has to come before the even-number rule below, which would turn U+0130
            // into the dotless i, U+0131.
            cp = 'i';
        } else if (((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) && cp % 2 == 0) {
            cp += 1;
        } else if (cp >= 0x139 && cp <= 0x148 && cp % 2 == 1) {
            cp += 1;
        } else {
            out.append(s.substr(start, i - start));
            continue;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            // Changed letters end at U+0177 at most, so two bytes are enough for those outside
            // ASCII.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

constexpr std::string_view kGlossaryPrefix = "GLOSSARY_";

// The glossary's terms; the first six are the actions.
constexpr std::string_view kTerms[] = {"FOLD",  "CHECK", "CALL",    "BET",     "RAISE",
                                       "ALLIN", "POT",   "MAINPOT", "SIDEPOT", "BLIND"};
constexpr std::size_t kActionTerms = 6;

// The action texts, by family: an ID of one of these families whose rest is
// one of the stems below speaks of that stem's term. The families are the
// table's own texts (buttons and labels: TID_FOLD, TID_RAISETO, TID_POT,
// TID_BIGBLIND...), the seat pills, the hint line's action and settlement
// lines, the hand history and the replay.
constexpr std::string_view kActionFamilies[] = {"TID_PILL_", "TID_LINE_", "TID_HISTORY_",
                                                "TID_REPLAY_", "TID_"};
// The stem is compared with the whole rest of the ID, so each spelling needs its own entry;
// TID_LINE_WINS has none and gets no term, while TID_LINE_WINS_SIDE leads to SIDEPOT.
struct Stem {
    std::string_view stem;
    std::string_view term;
};
constexpr Stem kStems[] = {
    {"FOLD", "FOLD"},       {"FOLDS", "FOLD"},        {"FOLDED", "FOLD"},  {"CHECK", "CHECK"},
    {"CHECKS", "CHECK"},    {"CALL", "CALL"},         {"CALLS", "CALL"},   {"BET", "BET"},
    {"BETS", "BET"},        {"RAISE", "RAISE"},       {"RAISES", "RAISE"}, {"RAISETO", "RAISE"},
    {"ALLIN", "ALLIN"},     {"POT", "POT"},           {"SPLIT", "POT"},    {"MAINPOT", "MAINPOT"},
    {"SIDEPOT", "SIDEPOT"}, {"WINS_SIDE", "SIDEPOT"}, {"BLIND", "BLIND"},  {"SMALLBLIND", "BLIND"},
    {"BIGBLIND", "BLIND"},
};

// The term an action text speaks of; empty for every other ID.
std::string_view ActionTerm(std::string_view id) {
    // The first matching family decides, so "TID_" has to stay last: it would leave PILL_FOLD of
    // TID_PILL_FOLD, which is no stem, where "TID_PILL_" leaves FOLD.
    for (std::string_view family : kActionFamilies) {
        if (!id.starts_with(family)) continue;
        const std::string_view rest = id.substr(family.size());
        for (const Stem& s : kStems) {
            if (s.stem == rest) return s.term;
        }
        return {};
    }
    return {};
}

// A term as a message names it: "all-in", "side pot".
std::string Named(std::string_view term) {
    if (term == "ALLIN") return "all-in";
    if (term == "MAINPOT") return "main pot";
    if (term == "SIDEPOT") return "side pot";
    return Lower(term);
}

bool IsAction(std::string_view term) {
    return std::find(std::begin(kTerms), std::begin(kTerms) + kActionTerms, term) !=
           std::begin(kTerms) + kActionTerms;
}

// A text without its {n} placeholders, in lower case.
std::string Searchable(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            std::size_t close = i + 1;
            while (close < text.size() && text[close] >= '0' && text[close] <= '9') ++close;
            if (close > i + 1 && close < text.size() && text[close] == '}') {
                // A space takes the placeholder's place so that the letters on both sides cannot
                // join into a glossary word.
                out += ' ';
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return Lower(out);
}

// Splits a glossary entry at its commas and drops empty pieces: "Call, calls,," gives "call" and
// "calls". Searchable lowers the texts in the same way, so the comparison ignores case.
std::vector<std::string> Forms(std::string_view word) {
    std::vector<std::string> forms;
    while (!word.empty()) {
        const std::size_t comma = word.find(',');
        const std::string_view form = Trim(word.substr(0, comma));
        if (!form.empty()) forms.push_back(Lower(form));
        word.remove_prefix(comma == std::string_view::npos ? word.size() : comma + 1);
    }
    return forms;
}

}  // namespace

ParsedSource ParseSource(const Source& source, std::vector<std::string>& errors) {
    ParsedSource parsed{source.name, {}, {}};
    std::string_view content = source.content;
    // A byte order mark would otherwise become part of the first line and spoil its ID or comment
    // sign.
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    std::map<std::string, int, std::less<>> firstLine;
    int lineNumber = 0;
    while (!content.empty()) {
        ++lineNumber;
        std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;

        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            errors.push_back(Where(source.name, lineNumber, Shown(line)) +
                             "line is neither a comment nor 'ID = text'");
            continue;
        }
        std::string_view id = Trim(line.substr(0, eq));
        if (!IsValidId(id)) {
            errors.push_back(Where(source.name, lineNumber, Shown(id)) +
                             "an ID holds only ASCII letters, digits and underscores");
            continue;
        }
        std::string_view raw = Trim(line.substr(eq + 1));
        // No continue follows this error: the entry is still recorded, so CheckTranslations does
        // not also call it missing. The offset counts bytes of the trimmed text before unescaping.
        if (std::size_t bad = FindInvalidUtf8(raw); bad != std::string_view::npos) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            auto b = static_cast<unsigned char>(raw[bad]);
            errors.push_back(Where(source.name, lineNumber, id) +
                             "text is not valid UTF-8 (byte 0x" + kHex[b >> 4] + kHex[b & 0xF] +
                             " at text offset " + std::to_string(bad) + ")");
        }
        // Keyed by the full ID, prefix included, so GLOSSARY_FOLD and FOLD do not clash. For a
        // repeated ID the first line wins.
        auto [first, inserted] = firstLine.emplace(std::string(id), lineNumber);
        if (!inserted) {
            errors.push_back(Where(source.name, lineNumber, id) + "duplicate ID (first at line " +
                             std::to_string(first->second) + ")");
            continue;
        }
        if (id.starts_with(kGlossaryPrefix)) {
            id.remove_prefix(kGlossaryPrefix.size());
            parsed.glossary.push_back({std::string(id), Unescape(raw), lineNumber});
        } else {
            parsed.entries.push_back({std::string(id), Unescape(raw), lineNumber});
        }
    }
    return parsed;
}

// The first file is the measure for the others, and the comparison runs both ways: IDs the master
// lacks and master IDs a translation lacks are both errors.
void CheckTranslations(const std::vector<ParsedSource>& files, std::vector<std::string>& errors) {
    if (files.empty()) return;
    const ParsedSource& master = files.front();
    std::map<std::string_view, const Entry*> masterIds;
    for (const Entry& e : master.entries) masterIds.emplace(e.id, &e);

    for (std::size_t f = 1; f < files.size(); ++f) {
        const ParsedSource& file = files[f];
        std::set<std::string_view> seen;
        for (const Entry& e : file.entries) {
            seen.insert(e.id);
            auto m = masterIds.find(e.id);
            if (m == masterIds.end()) {
                errors.push_back(Where(file.name, e.line, e.id) + "not in " + master.name);
                continue;
            }
            // Only the sets of placeholders are compared, so "{1}: {0}" matches "{0} {1}".
            std::string want = Placeholders(m->second->text);
            std::string got = Placeholders(e.text);
            if (want != got) {
                errors.push_back(Where(file.name, e.line, e.id) + "placeholders " + got +
                                 " differ from " + master.name + " (" + want + ")");
            }
        }
        for (const Entry& e : master.entries) {
            if (!seen.contains(e.id))
                errors.push_back(Where(master.name, e.line, e.id) + "missing in " + file.name);
        }
    }
}

void CheckGlossary(const std::vector<ParsedSource>& files, std::vector<std::string>& errors) {
    const bool any = std::any_of(files.begin(), files.end(),
                                 [](const ParsedSource& f) { return !f.glossary.empty(); });
    // The glossary is optional as a whole, but once one file has a glossary entry, every file must
    // define all terms.
    if (!any) return;
    for (const ParsedSource& file : files) {
        std::map<std::string_view, std::vector<std::string>> words;
        for (const Entry& g : file.glossary) {
            const std::string where = Where(file.name, g.line, std::string(kGlossaryPrefix) + g.id);
            if (std::find(std::begin(kTerms), std::end(kTerms), g.id) == std::end(kTerms)) {
                errors.push_back(where + "not a glossary term");
                continue;
            }
            std::vector<std::string> forms = Forms(g.text);
            if (forms.empty()) {
                errors.push_back(where + "the glossary word is empty");
                continue;
            }
            words.emplace(g.id, std::move(forms));
        }
        bool complete = true;
        for (std::string_view term : kTerms) {
            if (words.contains(term)) continue;
            errors.push_back(Where(file.name, 0, std::string(kGlossaryPrefix) + std::string(term)) +
                             "missing from the glossary");
            complete = false;
        }
        // The lookup with words.at below throws for an absent term, so a file with gaps in its
        // glossary gets no text checks.
        if (!complete) continue;

        for (const Entry& e : file.entries) {
            const std::string_view term = ActionTerm(e.id);
            if (term.empty()) continue;
            const std::string said = Searchable(e.text);
            // Plain substring search, so the form "call" is also found in "calls". The pointer
            // refers into words and is valid until the next file.
            const auto has = [&](std::string_view of) -> const std::string* {
                for (const std::string& form : words.at(of)) {
                    if (said.find(form) != std::string::npos) return &form;
                }
                return nullptr;
            };
            const std::string where = Where(file.name, e.line, e.id);
            const std::string own = Named(term);
            if (has(term) == nullptr) {
                errors.push_back(where + own + " text without the glossary word for " + own +
                                 " ('" + words.at(term).front() + "')");
            }
            // An action or blind text against the other actions' words; a
            // main or side pot text against the other of the two.
            std::vector<std::string_view> others;
            // POT meets none of the conditions here, so its texts need their own word but are not
            // compared with other terms.
            if (term == "MAINPOT") others = {"SIDEPOT"};
            if (term == "SIDEPOT") others = {"MAINPOT"};
            if (IsAction(term) || term == "BLIND") {
                for (std::size_t t = 0; t < kActionTerms; ++t) {
                    if (kTerms[t] != term) others.push_back(kTerms[t]);
                }
            }
            for (std::string_view other : others) {
                if (const std::string* form = has(other)) {
                    errors.push_back(where + own + " text uses '" + *form +
                                     "', the glossary word for " + Named(other));
                }
            }
        }
    }
}

std::vector<std::uint8_t> WritePack(const std::vector<ParsedSource>& files) {
    std::vector<std::uint8_t> out;
    const std::vector<Entry> none;
    // IDs are written once, in the first file's order; each language then stores only its texts in
    // that same order, so position alone links a text to its ID.
    const std::vector<Entry>& ids = files.empty() ? none : files.front().entries;
    PutInt(out, static_cast<std::uint32_t>(ids.size()));
    for (const Entry& e : ids) {
        PutInt(out, 0);
        PutInt(out, static_cast<std::uint32_t>(e.id.size()));
        out.insert(out.end(), e.id.begin(), e.id.end());
        PutInt(out, 0);
    }
    PutInt(out, static_cast<std::uint32_t>(files.size()));
    for (const ParsedSource& file : files) {
        std::map<std::string_view, std::string_view> texts;
        for (const Entry& e : file.entries) texts.emplace(e.id, e.text);
        PutInt(out, 0);
        // An ID the file lacks gives an empty view and so a text of length 0, which keeps the
        // later texts in their places.
        for (const Entry& e : ids) PutText(out, texts[e.id]);
        PutInt(out, 0);
    }
    return out;
}

CompileResult Compile(const std::vector<Source>& sources) {
    CompileResult result;
    std::vector<ParsedSource> files;
    for (const Source& s : sources) files.push_back(ParseSource(s, result.errors));
    CheckTranslations(files, result.errors);
    CheckGlossary(files, result.errors);
    if (result.errors.empty()) result.pack = WritePack(files);
    return result;
}

}  // namespace langc
