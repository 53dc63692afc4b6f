#pragma once

#include <string_view>

namespace eng {

// A whole text as a decimal number ("2", "-0.5", "1e3"), the same in every
// locale: no spaces, no leading '+'. Infinity and NaN may come out; callers
// that need a finite number check it. False, out untouched, when the text is
// anything else.
bool ParseDecimal(std::string_view text, double& out);

}  // namespace eng
