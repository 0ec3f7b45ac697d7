/*
 * Cuts terms at operators outside brackets and rewrites signs as products, so that an evaluator
 * can recurse on the two sides.
 */
#include "script/commands/terms.h"

#include "formula/texthelpers.h"

namespace script {

int OperatorPos(char c, std::string_view term) {
  int depth = 0;
  for (size_t i = term.size(); i-- > 0;) {
    if (term[i] == '(') ++depth;
    else if (term[i] == ')') --depth;
    if (term[i] == c && depth == 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::string LeftOfOperator(std::string_view term, int pos) {
  return std::string(term.substr(0, static_cast<size_t>(pos - 1)));
}

std::string RightOfOperator(std::string_view term, int pos) {
  return std::string(term.substr(static_cast<size_t>(pos)));
}

std::string PrepareTerm(std::string_view term, std::string_view signLead) {
  std::string t = formula::RemoveBlanks(term);
  // With the lead "(", -A becomes (-1)*A here and ((0-1)*1)*A after the replacement below, so no
  // operator lacks a left side.
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t = std::string(signLead) + t[0] + "1)*" + t.substr(1);
  formula::ReplaceAll(t, "(-", "((0-1)*");
  formula::ReplaceAll(t, "(+", "((0+1)*");
  return t;
}

}  // namespace script
