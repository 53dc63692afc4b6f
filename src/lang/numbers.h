#pragma once

#include <string>

// Numbers written the way the current language writes them: its decimal
// mark, its mark between groups of three digits and from how many digits it
// groups, and where its percent sign goes (the texts TID_NUMBER_DECIMAL,
// TID_NUMBER_GROUP, TID_NUMBER_GROUPFROM and TID_NUMBER_PERCENT). Where the
// pack has none of them, the English way.
namespace numbers {

// A whole number with its digits grouped: "250,000", "250 000", "250.000".
std::string Grouped(long long value);
// A number with this many decimals, rounded: "9.5", "9,5".
std::string Decimal(double value, int decimals);
// A percentage with this many decimals: "9.5%", "9,5 %", "%9,5".
std::string Percent(double percent, int decimals);

}  // namespace numbers
