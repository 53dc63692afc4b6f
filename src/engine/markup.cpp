/*
 * Splits text with colour, italic, bold and noparse tags into runs of uniform style. MatchedTags
 * finds the tags and keeps those that have a partner; ParseMarkup then walks the kept tags in
 * order, emitting the text between them under the style in force. Anything not kept as a tag stays
 * in the output as ordinary text. StripMarkup joins the runs without their style, and EscapeMarkup
 * prepares text so that parsing gives it back unchanged.
 */
#include "engine/markup.h"

#include <optional>

namespace eng {
namespace {

enum class TagKind { ColorOpen, ColorClose, ItalicOpen, ItalicClose, BoldOpen, BoldClose, Literal };

constexpr std::string_view kNoParseOpen = "<noparse>";
constexpr std::string_view kNoParseClose = "</noparse>";

struct Tag {
    TagKind kind;
    std::size_t begin;
    std::size_t end;  // one past '>'
    Color color;
    bool valid = false;  // matched with its partner
};

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Accepts exactly six or eight hex digits, so the value fits 32 bits. Six digits get a low byte of
// ff: ff8000 is read as ff8000ff.
std::optional<Color> ParseColor(std::string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    unsigned v = 0;
    for (char c : hex) {
        auto d = HexDigit(c);
        if (!d) return std::nullopt;
        v = v * 16 + static_cast<unsigned>(*d);
    }
    if (hex.size() == 6) v = (v << 8) | 0xffu;
    return Color::Hex(v);
}

// Reads the tag that starts at the bracket at this index. An empty result means the bracket is
// plain text.
std::optional<Tag> ReadTag(std::string_view s, std::size_t at) {
    // <noparse>...</noparse>: the text between is shown as it is.
    if (s.substr(at).starts_with(kNoParseOpen)) {
        const std::size_t close = s.find(kNoParseClose, at + kNoParseOpen.size());
        if (close == std::string_view::npos) return std::nullopt;
        return Tag{TagKind::Literal, at, close + kNoParseClose.size(), {}, true};
    }
    const std::size_t close = s.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view body = s.substr(at + 1, close - at - 1);
    // For an italic opening tag at index 0 the closing bracket is at 2, the body is the one
    // character i, and end is 3.
    Tag t{TagKind::ItalicOpen, at, close + 1, {}, false};
    if (body == "i")
        t.kind = TagKind::ItalicOpen;
    else if (body == "/i")
        t.kind = TagKind::ItalicClose;
    else if (body == "b")
        t.kind = TagKind::BoldOpen;
    else if (body == "/b")
        t.kind = TagKind::BoldClose;
    else if (body == "/color")
        t.kind = TagKind::ColorClose;
    else if (body.starts_with("color=#")) {
        auto c = ParseColor(body.substr(7));
        if (!c) return std::nullopt;
        t.kind = TagKind::ColorOpen;
        t.color = *c;
    } else {
        return std::nullopt;
    }
    return t;
}

std::vector<Tag> MatchedTags(std::string_view s) {
    std::vector<Tag> tags;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '<') continue;
        if (auto t = ReadTag(s, i)) {
            tags.push_back(*t);
            // The loop's own increment then lands on end. For a noparse block this jumps over the
            // content, so tags inside it are never read.
            i = t->end - 1;
        }
    }
    // Pair each closing tag with the latest unmatched opening tag of its kind.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const TagKind k = tags[i].kind;
        if (k == TagKind::Literal) continue;
        const bool isOpen =
            k == TagKind::ColorOpen || k == TagKind::ItalicOpen || k == TagKind::BoldOpen;
        if (isOpen) {
            open.push_back(i);
            continue;
        }
        const TagKind want = k == TagKind::ColorClose    ? TagKind::ColorOpen
                             : k == TagKind::ItalicClose ? TagKind::ItalicOpen
                                                         : TagKind::BoldOpen;
        // Searches from the newest opening tag and removes just the one that matches. Tags may
        // therefore overlap: with bold, italic, bold close, italic close, both pairs are matched,
        // and an opening tag of another kind stays available for a later close.
        for (std::size_t j = open.size(); j-- > 0;) {
            if (tags[open[j]].kind == want) {
                tags[open[j]].valid = true;
                tags[i].valid = true;
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        }
    }
    // A dropped tag leaves no gap: its characters fall between the kept tags and are emitted as
    // text.
    std::erase_if(tags, [](const Tag& t) { return !t.valid; });
    return tags;
}

}  // namespace

std::vector<TextRun> ParseMarkup(std::string_view s) {
    std::vector<TextRun> runs;
    std::vector<Color> colors;
    int italic = 0;
    int bold = 0;
    // Appends a piece in the current style. Empty pieces are skipped, and a piece styled like the
    // last run is joined to it, so neighbouring runs always differ in style.
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        TextRun run;
        run.text = std::string(piece);
        run.hasColor = !colors.empty();
        if (run.hasColor) run.color = colors.back();
        run.italic = italic > 0;
        run.bold = bold > 0;
        if (!runs.empty() && runs.back().hasColor == run.hasColor &&
            runs.back().color == run.color && runs.back().italic == run.italic &&
            runs.back().bold == run.bold) {
            runs.back().text += run.text;
        } else {
            runs.push_back(std::move(run));
        }
    };
    std::size_t pos = 0;
    for (const Tag& t : MatchedTags(s)) {
        emit(s.substr(pos, t.begin - pos));
        switch (t.kind) {
            case TagKind::ColorOpen:
                colors.push_back(t.color);
                break;
            case TagKind::ColorClose:
                if (!colors.empty()) colors.pop_back();
                // The stack restores the enclosing colour: after red, blue and one close, text is
                // red again.
                break;
            case TagKind::ItalicOpen:
                ++italic;
                break;
            case TagKind::ItalicClose:
                // Can't fall below zero, since a kept closing tag has its opening tag earlier in
                // the list.
                --italic;
                break;
            case TagKind::BoldOpen:
                ++bold;
                break;
            case TagKind::BoldClose:
                --bold;
                break;
            case TagKind::Literal:
                // The length is the block less both markers: a block of 20 characters less 9 and
                // 10 leaves 1.
                emit(s.substr(t.begin + kNoParseOpen.size(),
                              t.end - t.begin - kNoParseOpen.size() - kNoParseClose.size()));
                break;
        }
        pos = t.end;
    }
    // Emits what follows the last tag, or the whole string when there are no tags.
    emit(s.substr(pos));
    return runs;
}

std::string StripMarkup(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseMarkup(text)) out += r.text;
    return out;
}

// Wrapping each opening bracket alone is enough, because no tag can start without one. Even a
// noparse closing tag in the input is broken up this way and comes back as text.
std::string EscapeMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "<noparse><</noparse>";
        else
            out += c;
    }
    return out;
}

}  // namespace eng
