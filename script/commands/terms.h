#pragma once
// Splitting the complex and vector terms at their operators: the rightmost
// operator outside brackets, the weakest kind first.
#include <string>
#include <string_view>

namespace script {

// 1-based position of the rightmost c at bracket depth 0, 0 when there is
// none. Scanning from the end, each character first moves the depth ("("
// adds one, ")" takes one) and is then compared.
int OperatorPos(char c, std::string_view term);
// The text before and after the character at the 1-based position.
std::string LeftOfOperator(std::string_view term, int pos);
std::string RightOfOperator(std::string_view term, int pos);

// What the term evaluators do first: blanks out; a leading sign becomes
// signLead + sign + "1)*" ("(0" for complex terms, "(" for vector terms);
// then every "(-" becomes "((0-1)*" and every "(+" "((0+1)*", in one pass.
std::string PrepareTerm(std::string_view term, std::string_view signLead);

// Nesting beyond this is refused as a failed term: each level splits the
// text once more, so the depth is bounded by the length of the line.
inline constexpr int kMaxTermDepth = 200;

}  // namespace script
