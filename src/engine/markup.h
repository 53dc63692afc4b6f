#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

// A piece of a label's text with one style.
struct TextRun {
    std::string text;
    bool hasColor = false;  // false: the label's own colour
    Color color;
    bool italic = false;
    bool bold = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits text with <color=#RRGGBBAA> (or #RRGGBB), </color>, <i>, </i>, <b>,
// </b> into styled runs; text inside <noparse>...</noparse> is shown as it is. A tag that is
// unknown, malformed or never closed, and a closing tag with no opening one, is shown as plain
// text.
std::vector<TextRun> ParseMarkup(std::string_view text);

// Text from outside (a player's name) made safe to put into markup: it then
// draws exactly as typed and cannot change the styles around it.
std::string EscapeMarkup(std::string_view text);

// The text with all valid tags removed.
std::string StripMarkup(std::string_view text);

}  // namespace eng
