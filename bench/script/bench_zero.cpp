// NUL on a polynomial against the plain formula evaluations its bisection
// needs. The points the search evaluates are recorded once by following its
// rules step by step (and checked to end on the same zero); the baseline
// evaluates the formula at exactly those points, nothing else.
//   BM_NulCommand:      the whole command line body, result line included
//   BM_FindZero:        the search and the value at the zero alone
//   BM_PlainEvaluations: EvalFormula at the recorded points
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/numeric.h"
#include "formula/numvars.h"
#include "formula/shared.h"
#include "platform/dialogs.h"
#include "script/dispatch.h"
#include "script/lines.h"
#include "script/linestore.h"

namespace {

struct Case {
  const char* formula;  // as the dispatcher hands it: upper case, no blanks
  int n;                // the derivative whose zero is searched
  double a, b;
  const char* label;
};

const Case kCases[] = {
    {"X^3-2*X-5", 0, 0, 4, "zero of x^3-2x-5 in [0,4]"},
    {"X^4-3*X^2+X", 1, 0.5, 2, "extremum of x^4-3x^2+x in [0.5,2]"},
};

// The search's rules, recording every point it evaluates.
struct Replay {
  std::string f;
  std::vector<double> points;

  double F(double x) {
    points.push_back(x);
    return formula::EvalAtX(f, x);
  }
  double D(int n, double x) {
    if (n > 0) {
      F(x - 1e-6);
      F(x);
      F(x + 1e-6);
    }
    if (n <= 0) return F(x);
    const double d1 = D(n - 1, x - 0.001), d2 = D(n - 1, x - 0.002);
    const double d3 = D(n - 1, x + 0.001), d4 = D(n - 1, x + 0.002);
    return (d2 - 8 * d1 + 8 * d3 - d4) / 0.012;
  }
  double Search(int n, double a, double b) {
    for (;;) {
      const double fa = D(n, a);
      if (std::fabs(fa) < 1e-8) return a;
      const double m = (a + b) / 2;
      const double fm = D(n, m);
      if (fa * fm > 0) a = m;
      else b = m;
      if (std::fabs(fm) < 1e-8) return m;
    }
  }
};

const std::vector<double>& PointsOf(const Case& c) {
  static std::vector<double> cache[std::size(kCases)];
  std::vector<double>& p = cache[&c - kCases];
  if (p.empty()) {
    Replay r{c.formula, {}};
    const double x0 = r.Search(c.n, c.a, c.b);
    r.F(x0);  // NUL writes the value of F itself at the zero
    if (x0 != formula::FindZero(c.formula, c.n, c.a, c.b))
      std::fprintf(stderr, "the replay ends elsewhere than the search: %s\n", c.label);
    p = r.points;
  }
  return p;
}

void Finish(benchmark::State& state, const Case& c) {
  state.counters["evaluations"] = static_cast<double>(PointsOf(c).size());
  state.SetLabel(c.label);
}

void BM_NulCommand(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogs scoped(dialogs);
  script::PlainLineStore buffer;
  script::SetScriptBuffer(&buffer);
  char args[96];
  std::snprintf(args, sizeof args, "%s,%d,%g,%g", c.formula, c.n, c.a, c.b);
  buffer.SetText(std::string("NUL(") + args + ")");
  for (auto _ : state) {
    script::ExecuteMathCommand("NUL", args, 0);
    buffer.DeleteLine(1);
  }
  script::SetScriptBuffer(nullptr);
  Finish(state, c);
}

void BM_FindZero(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  for (auto _ : state) {
    const double x0 = formula::FindZero(c.formula, c.n, c.a, c.b);
    benchmark::DoNotOptimize(formula::EvalAtX(c.formula, x0));
  }
  Finish(state, c);
}

void BM_PlainEvaluations(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const std::vector<double>& points = PointsOf(c);
  double& x = formula::vars.NumVars[formula::VarIndex('X')];
  int code = 0;
  for (auto _ : state) {
    for (double p : points) {
      x = p;
      benchmark::DoNotOptimize(formula::EvalFormula(c.formula, code));
    }
  }
  Finish(state, c);
}

BENCHMARK(BM_NulCommand)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindZero)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainEvaluations)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
