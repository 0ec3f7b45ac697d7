#include "formula/numvars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formula/evaluator.h"
#include "formula/shared.h"

namespace formula {

void ResetNumVars() { std::fill(std::begin(vars.NumVars), std::end(vars.NumVars), 0.0); }

void ResetFormulaState() {
  vars = {};
  ClearFormulaCache();
  EscapeHook = nullptr;
  BusyHook = nullptr;
}

namespace {

constexpr int kSignificant = 18;
constexpr int kMaxDecimals = 216;

// The exact decimal expansion of a >= 0 (a finite double always has one):
// integer digits, then the fractional digits. A double m*2^k with k < 0 has
// exactly -k fractional decimal digits, so that precision never rounds.
void ExactDigits(double a, std::string& intPart, std::string& fracPart) {
  int e = 0;
  std::frexp(a, &e);
  int fracCount = a == 0 ? 0 : std::max(0, 53 - e);
  if (fracCount > 1074) fracCount = 1074;
  char buf[1500];
  auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, fracCount);
  std::string_view s(buf, size_t(r.ptr - buf));
  size_t dot = s.find('.');
  if (dot == std::string_view::npos) {
    intPart.assign(s);
    fracPart.clear();
  } else {
    intPart.assign(s.substr(0, dot));
    fracPart.assign(s.substr(dot + 1));
  }
}

// Adds one at the last digit of d; returns true when a carry ran off the front.
bool Increment(std::string& d) {
  for (size_t i = d.size(); i-- > 0;) {
    if (d[i] == '9') {
      d[i] = '0';
    } else {
      ++d[i];
      return false;
    }
  }
  return true;
}

std::string PadLeft(std::string s, int width) {
  if (width > 0 && int(s.size()) < width) s.insert(0, size_t(width) - s.size(), ' ');
  return s;
}

}  // namespace

std::string FixedText(double value, int width, int decimals) {
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return PadLeft("NAN", width);
  if (std::isinf(value)) return PadLeft(value < 0 ? "-INF" : "INF", width);

  bool negative = value < 0;  // negative zero prints without a sign
  double a = std::fabs(value);
  if (a < 1e17 && a == std::trunc(a)) {
    // A whole number of at most 17 digits: its digits are exact and nothing
    // rounds, so they are written straight away.
    char digits[24];
    auto r = std::to_chars(digits, digits + sizeof digits, static_cast<unsigned long long>(a));
    size_t n = size_t(r.ptr - digits);
    size_t len = (negative ? 1 : 0) + n + (decimals > 0 ? size_t(decimals) + 1 : 0);
    std::string out;
    out.reserve(std::max(len, size_t(std::max(width, 0))));
    if (width > 0 && len < size_t(width)) out.append(size_t(width) - len, ' ');
    if (negative) out += '-';
    out.append(digits, n);
    if (decimals > 0) {
      out += '.';
      out.append(size_t(decimals), '0');
    }
    return out;
  }
  std::string intPart, fracPart;
  ExactDigits(a, intPart, fracPart);

  if (a >= 1e36) {
    // Scientific: n significant digits, exponent in four digits.
    int n = std::clamp(width - 8, 2, kSignificant);
    int exponent = int(intPart.size()) - 1;
    std::string d = intPart.substr(0, size_t(n));
    char next = n < kSignificant && size_t(n) < intPart.size() ? intPart[size_t(n)] : '0';
    if (next >= '5' && Increment(d)) {
      d.insert(d.begin(), '1');
      d.pop_back();
      ++exponent;
    }
    std::string out(negative ? "-" : " ");
    out += d[0];
    out += '.';
    out.append(d, 1, std::string::npos);
    char exp[8];
    std::snprintf(exp, sizeof exp, "E+%04d", exponent);
    out += exp;
    return PadLeft(std::move(out), width);
  }

  // All digits in one row with the point after intLen; digits beyond the 18th
  // significant one count as 0.
  std::string all = intPart + fracPart;
  size_t intLen = intPart.size();
  size_t first = all.find_first_not_of('0');
  if (first != std::string::npos && first + kSignificant < all.size())
    std::fill(all.begin() + long(first + kSignificant), all.end(), '0');
  size_t keep = intLen + size_t(decimals);
  if (all.size() < keep + 1) all.resize(keep + 1, '0');
  char next = all[keep];
  all.resize(keep);
  if (next >= '5' && Increment(all)) {
    all.insert(all.begin(), '1');
    ++intLen;
  }
  std::string out;
  out.reserve(keep + 3);
  if (negative) out += '-';
  out.append(all, 0, intLen);
  if (decimals > 0) {
    out += '.';
    out.append(all, intLen, std::string::npos);
  }
  return PadLeft(std::move(out), width);
}

bool IsNumberText(std::string_view t) {
  size_t i = 0, n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  int digits = 0;
  bool dot = false;
  for (; i < n; ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i == n) return true;
  if (t[i] != 'E' && t[i] != 'e') return false;
  ++i;
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  int expDigits = 0;
  for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i) ++expDigits;
  return expDigits > 0 && i == n;
}

std::string NormalizeNumber(std::string_view text) {
  std::string t;
  t.reserve(text.size());
  for (char c : text)
    if (c != ' ') t.push_back(c);
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (!IsNumberText(t)) return {};
  if (t.find('.') != std::string::npos && t.find_first_of("Ee") == std::string::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  return t;
}

}  // namespace formula
