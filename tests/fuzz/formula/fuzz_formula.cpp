// Fuzz target for the formula evaluator: any text must give a status of 0, 1,
// 2, 5 or 6 and a finite value, the cache and the folded tree must agree bit
// for bit with the plain reductions of the table-driven parser and report a
// stack overflow exactly when they do, so must a new text evaluated while it
// is parsed, and the value must format.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <unistd.h>

#include "formula/evaluator.h"
#include "formula/numvars.h"

namespace {

void SetVars() {
  auto& NumVars = formula::vars.NumVars;
  using formula::VarIndex;
  for (int i = 1; i <= 26; ++i) NumVars[i] = i - 13.5;
  NumVars[VarIndex('X')] = 2;
  NumVars[VarIndex('Y')] = 0;
  NumVars[VarIndex('Z')] = -0.0;
  NumVars[VarIndex('H')] = 1e308;
  NumVars[VarIndex('L')] = 1e-300;
  NumVars[VarIndex('Q')] = std::numeric_limits<double>::quiet_NaN();
  NumVars[VarIndex('I')] = std::numeric_limits<double>::infinity();
}

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s for %zu bytes\n", what, text.size());
  std::abort();
}

}  // namespace

// Bytes written to standard output so far.
long Written() {
  std::fflush(stdout);
  return std::ftell(stdout);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The stack-overflow message goes to standard output: into a file of our
  // own, so the log stays readable and each path's messages can be counted.
  char path[] = "/tmp/fuzz-formula-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) std::abort();
  close(fd);
  if (!std::freopen(path, "w", stdout)) std::abort();
  unlink(path);
  SetVars();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  std::fseek(stdout, 0, SEEK_SET);
  int cached1 = -1, cached2 = -1, plain = -1;
  const long w0 = Written();
  double v1 = formula::EvalFormula(text, cached1);
  const long w1 = Written();
  double v2 = formula::EvalFormula(text, cached2);  // the last-hit path
  const long w2 = Written();
  double v3 = formula::detail::EvalFormulaUncached(text, plain);
  const long w3 = Written();
  int ref = -1;
  double v4 = formula::detail::EvalFormulaReference(text, ref);
  const long w4 = Written();
  int once = -1;
  double v5 = formula::detail::EvalFormulaOnce(text, once);
  const long w5 = Written();
  if (ref != plain || std::memcmp(&v3, &v4, sizeof v3) != 0) Fail("fast path differs from the reductions", text);
  if (once != ref || std::memcmp(&v5, &v4, sizeof v5) != 0) Fail("evaluation while parsing differs", text);
  const long reported = w4 - w3;
  if (w1 - w0 != reported || w2 - w1 != reported || w3 - w2 != reported || w5 - w4 != reported)
    Fail("stack overflow reported differently", text);
  if (formula::detail::ParserInputTextOnePass(text) != formula::ParserInputText(text))
    Fail("parser input differs", text);

  if (plain != 0 && plain != 1 && plain != 2 && plain != 5 && plain != 6) Fail("bad status", text);
  if (!std::isfinite(v3)) Fail("value not finite", text);
  if ((plain == 0 || plain >= 5) && v3 != 0) Fail("value of a failure not 0", text);
  if (v3 != 0 && std::fabs(v3) < 1e-12) Fail("small value not snapped", text);
  if (std::signbit(v3) && v3 == 0) Fail("negative zero", text);
  if (cached1 != plain || cached2 != plain || std::memcmp(&v1, &v3, sizeof v1) != 0 ||
      std::memcmp(&v2, &v3, sizeof v2) != 0)
    Fail("cache differs from a fresh parse", text);

  int decimals = size ? data[0] % 20 : 2;
  std::string t = formula::FixedText(v3, 10, decimals);
  if (t.size() < 10) Fail("fixed text shorter than its width", text);
  formula::NormalizeNumber(t);
  return 0;
}
