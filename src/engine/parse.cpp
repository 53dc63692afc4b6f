#include "engine/parse.h"

#include <charconv>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>

namespace eng {

bool ParseDecimal(std::string_view text, double& out) {
    if (text.empty()) return false;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    double v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end) return false;
    out = v;
    return true;
#else
    // Libraries without a floating-point from_chars (LLVM 14's libc++): a
    // stream in the classic locale, held to the same form.
    const char first = text.front();
    if (first != '-' && first != '.' && (first < '0' || first > '9')) return false;
    if (text.size() > 1 && first == '-' && text[1] == '+') return false;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    out = v;
    return true;
#endif
}

}  // namespace eng
