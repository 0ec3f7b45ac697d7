// EvalFormula against muparser on the same formulas with two variables:
//   Fresh*:    a new text every call (the interpreter substitutes values into
//              its texts): EvalFormula against SetExpr + Eval.
//   Repeated*: the same text again and again (loops, plots): EvalFormula
//              against Eval alone.
//   Plain*:    EvalFormula with the cache of parsed texts switched off.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/numvars.h"

namespace {

const char* const kFormulas[] = {
    "a+5",
    "(a+5)*2",
    "1/(a+1)+2/(a+2)+3/(a+3)",
    "sqrt(a*a+b*b)+sin(a)*cos(b)",
    "a*a*a-2*a*a+a-7",
};

constexpr int kVariants = 4096;

// Distinct texts of the same shape: the formula plus a different constant.
std::vector<std::string> Variants(const char* f) {
  std::vector<std::string> v;
  v.reserve(kVariants);
  for (int k = 0; k < kVariants; ++k) v.push_back(std::string(f) + "+" + std::to_string(k + 1000));
  return v;
}

double VarA(int64_t i) { return 1.0 + double(i & 7) * 0.25; }

void SetLabel(benchmark::State& state) { state.SetLabel(kFormulas[state.range(0)]); }

void FreshKorvana(benchmark::State& state) {
  auto texts = Variants(kFormulas[state.range(0)]);
  int64_t i = 0;
  int code = 0;
  for (auto _ : state) {
    formula::vars.NumVars[1] = VarA(i);
    formula::vars.NumVars[2] = 2.5;
    benchmark::DoNotOptimize(formula::EvalFormula(texts[size_t(i % kVariants)], code));
    ++i;
  }
  SetLabel(state);
}

void FreshMuparser(benchmark::State& state) {
  auto texts = Variants(kFormulas[state.range(0)]);
  double a = 1, b = 2.5;
  mu::Parser p;
  p.DefineVar("a", &a);
  p.DefineVar("b", &b);
  int64_t i = 0;
  for (auto _ : state) {
    a = VarA(i);
    p.SetExpr(texts[size_t(i % kVariants)]);
    benchmark::DoNotOptimize(p.Eval());
    ++i;
  }
  SetLabel(state);
}

// The same text again and again, with or without the cache of parsed texts.
void SameTextKorvana(benchmark::State& state, bool cache) {
  const std::string text = kFormulas[state.range(0)];
  int64_t i = 0;
  int code = 0;
  formula::vars.NumVars[2] = 2.5;
  for (auto _ : state) {
    formula::vars.NumVars[1] = VarA(i++);
    benchmark::DoNotOptimize(cache ? formula::EvalFormula(text, code)
                                   : formula::detail::EvalFormulaUncached(text, code));
  }
  SetLabel(state);
}

void RepeatedKorvana(benchmark::State& state) { SameTextKorvana(state, true); }

void RepeatedMuparser(benchmark::State& state) {
  double a = 1, b = 2.5;
  mu::Parser p;
  p.DefineVar("a", &a);
  p.DefineVar("b", &b);
  p.SetExpr(kFormulas[state.range(0)]);
  p.Eval();
  int64_t i = 0;
  for (auto _ : state) {
    a = VarA(i++);
    benchmark::DoNotOptimize(p.Eval());
  }
  SetLabel(state);
}

void PlainKorvana(benchmark::State& state) { SameTextKorvana(state, false); }

BENCHMARK(FreshKorvana)->DenseRange(0, 4);
BENCHMARK(FreshMuparser)->DenseRange(0, 4);
BENCHMARK(RepeatedKorvana)->DenseRange(0, 4);
BENCHMARK(RepeatedMuparser)->DenseRange(0, 4);
BENCHMARK(PlainKorvana)->DenseRange(0, 4);

}  // namespace

BENCHMARK_MAIN();
