/*
 * Cuts argument lists into trimmed strings or numbers, writes variable values into formula text,
 * and searches and tidies strings. Both list readers run through one walker that calls back for
 * each piece, so they split alike and differ in what they store. Substitution copies the text
 * character by character and gets each value's text from VarValueText, which relies on FixedText
 * and NormalizeNumber for fractions. The shared state it reads is vars.NumVars, which it leaves
 * unchanged. Positions returned count from 1, so 0 can mean "not found".
 */
#include "formula/texthelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "formula/evaluator.h"
#include "formula/numvars.h"

namespace formula {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Without the cast, bytes above 127 would be negative where char is signed and would be trimmed as
// blanks.
bool IsSpaceLike(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Walks a split list and hands each trimmed piece to emit; stops after max
// pieces. Returns the number of pieces seen (at most max).
template <typename Emit>
int ForEachPiece(std::string_view text, char sep, int max, Emit emit) {
  if (text.empty()) throw ArgumentError("empty argument list");
  int n = 0;
  size_t start = 0;
  const size_t len = text.size();
  while (start < len) {
    size_t pos = text.find(sep, start);
    size_t end = pos == std::string_view::npos ? len : pos;
    // Tested before counting, so with max 0 nothing is emitted and the result is 0.
    if (n >= max) break;
    ++n;
    emit(n, text.substr(start, end - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return n;
}

}  // namespace

std::string_view TrimView(std::string_view t) {
  size_t b = 0, e = t.size();
  while (b < e && IsSpaceLike(t[b])) ++b;
  while (e > b && IsSpaceLike(t[e - 1])) --e;
  return t.substr(b, e - b);
}

std::string TrimText(std::string_view text) { return std::string(TrimView(text)); }

std::string UpperText(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = Upper(c);
  return s;
}

std::string LowerText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return s;
}

bool ReadNumber(std::string_view t, double& value) {
  if (!IsNumberText(t)) return false;
  // from_chars accepts a leading minus but not a plus.
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  // from_chars reads "-.5" and "-5." like strtod does.
  auto r = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

int SplitArgs(std::string_view text, std::span<std::string> parts, char separator) {
  // Slot 0 is kept for the count, so a span of 4 takes at most 3 pieces.
  const int max = parts.empty() ? 0 : static_cast<int>(parts.size()) - 1;
  int n = ForEachPiece(text, separator, max, [&](int i, std::string_view piece) {
    parts[static_cast<size_t>(i)] = TrimView(piece);
  });
  if (!parts.empty()) parts[0] = std::to_string(n);
  return n;
}

int ParseNumberList(std::string_view text, char separator, std::span<double> values) {
  const int max = values.empty() ? 0 : static_cast<int>(values.size()) - 1;
  bool ok = true;
  int n = ForEachPiece(text, separator, max, [&](int i, std::string_view piece) {
    double v = 0;
    if (!ReadNumber(TrimView(piece), v)) ok = false;
    values[static_cast<size_t>(i)] = v;
  });
  // One bad piece makes the count 0, but the walk still runs to its end, so the slots are
  // overwritten even then.
  int count = ok ? n : 0;
  if (!values.empty()) values[0] = count;
  return count;
}

std::string VarValueText(double value) {
  // A whole number comes out of FixedText and the trimming as its digits.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char buf[24];
    // The 1e15 bound keeps the cast in range; negative zero comes out as "0".
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    return std::string(buf, r.ptr);
  }
  std::string t = FixedText(value, 20, 16);
  std::string n = NormalizeNumber(TrimView(t));
  // NAN and INF are not number texts, so they normalise to empty and the trimmed text is returned
  // instead.
  return n.empty() ? TrimText(t) : n;
}

std::string SubstituteVars(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  const size_t len = text.size();
  for (size_t i = 0; i < len; ++i) {
    char c = text[i];
    if (!IsLetter(c)) {
      out.push_back(c);
      continue;
    }
    if ((c == 'E' || c == 'e') && i > 0) {
      // The exponent mark of a number: a digit (or "digit.") before it,
      // a digit or a signed digit after it.
      size_t p = i;
      // Steps back over the point: in "2.E5" p goes from 2 to 1 and the digit tested is "2". The p
      // >= 2 test keeps text[p - 1] inside the text for ".E5".
      if (text[p - 1] == '.' && p >= 2) --p;
      bool digitBefore = IsDigit(text[p - 1]);
      bool digitAfter = (i + 1 < len && IsDigit(text[i + 1])) ||
                        (i + 2 < len && (text[i + 1] == '+' || text[i + 1] == '-') &&
                         IsDigit(text[i + 2]));
      if (digitBefore && digitAfter) {
        out.push_back(c);
        continue;
      }
    }
    out += VarValueText(vars.NumVars[VarIndex(c)]);
  }
  return out;
}

int ReplaceAll(std::string& text, std::string_view search, std::string_view replacement,
               bool ignoreCase) {
  if (text.empty() || search.empty() || replacement.empty()) return 0;
  return ReplaceAllMarked(text, search, replacement, ignoreCase);
}

int NthCharPos(std::string_view text, char ch, int n) {
  if (n < 1) return 0;
  int seen = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == ch && ++seen == n) return static_cast<int>(i) + 1;
  return 0;
}

std::string RemoveBlanks(std::string_view text) { return StripBlanks(text); }

void CollapseBlanks(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Compares with the last character written, so the first blank of a run stays; tabs are not
    // touched.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  text = std::move(out);
}

int FindFrom(std::string_view text, std::string_view search, int from, bool matchCase) {
  if (search.empty()) return 0;
  if (from < 1) from = 1;
  size_t start = static_cast<size_t>(from - 1);
  if (start > text.size()) return 0;
  size_t pos;
  if (matchCase) {
    pos = text.find(search, start);
  } else {
    // Upper-casing keeps the length, so a position in the copy is valid in the original text.
    std::string h = UpperText(text), s = UpperText(search);
    pos = h.find(s, start);
  }
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

}  // namespace formula
