#include "lang/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lang/language_pack.h"

namespace numbers {
namespace {

// The language's text, or the English one where the pack has none (a
// missing text comes back as its ID).
std::string Text(const char* id, const char* english) {
    if (LanguagePack::numLanguages() <= 0) return english;
    std::string text = LanguagePack::GetTranslatedString(id, "default");
    return text == id ? english : text;
}

// Digits with the group mark between every three from the right, when
// there are at least `from` of them.
std::string GroupDigits(const std::string& digits) {
    const int from = std::atoi(Text("TID_NUMBER_GROUPFROM", "4").c_str());
    if (static_cast<int>(digits.size()) < std::max(from, 4)) return digits;
    const std::string mark = Text("TID_NUMBER_GROUP", ",");
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += mark;
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string Grouped(long long value) {
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    return (value < 0 ? "-" : "") + GroupDigits(std::to_string(magnitude));
}

std::string Decimal(double value, int decimals) {
    decimals = std::max(decimals, 0);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string text = buf;
    const std::size_t point = text.find('.');
    std::string out = GroupDigits(text.substr(0, point));
    if (point != std::string::npos) out += Text("TID_NUMBER_DECIMAL", ".") + text.substr(point + 1);
    // A negative number that rounds to zero shows no sign.
    const bool negative = value < 0 && std::strtod(buf, nullptr) != 0.0;
    return (negative ? "-" : "") + out;
}

std::string Percent(double percent, int decimals) {
    return LanguagePack::Format(Text("TID_NUMBER_PERCENT", "{0}%"), Decimal(percent, decimals));
}

}  // namespace numbers
