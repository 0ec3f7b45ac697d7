// EvalFormula against fparser and muparser on the same formulas with two
// variables:
//   Fresh:    a new text every call (the interpreter substitutes values into
//             its texts): EvalFormula against Parse + Eval and SetExpr + Eval.
//   Repeated: the same text again and again (loops, plots): EvalFormula
//             against Eval alone.
//   Plain:    EvalFormula with the cache of parsed texts switched off.
// The three programs run one after the other for each formula, so a drift of
// the machine's speed moves all three alike; add
// --benchmark_enable_random_interleaving=true with repetitions to mix them
// further.
#include <benchmark/benchmark.h>
#include <fparser.hh>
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
constexpr int kFormulaCount = static_cast<int>(std::size(kFormulas));

constexpr int kVariants = 4096;

// Distinct texts of the same shape: the formula plus a different constant.
std::vector<std::string> Variants(const char* f) {
  std::vector<std::string> v;
  v.reserve(kVariants);
  for (int k = 0; k < kVariants; ++k) v.push_back(std::string(f) + "+" + std::to_string(k + 1000));
  return v;
}

double VarA(int64_t i) { return 1.0 + double(i & 7) * 0.25; }

void FreshKorvana(benchmark::State& state, int f) {
  auto texts = Variants(kFormulas[f]);
  int64_t i = 0;
  int code = 0;
  for (auto _ : state) {
    formula::vars.NumVars[1] = VarA(i);
    formula::vars.NumVars[2] = 2.5;
    benchmark::DoNotOptimize(formula::EvalFormula(texts[size_t(i % kVariants)], code));
    ++i;
  }
}

void FreshFparser(benchmark::State& state, int f) {
  auto texts = Variants(kFormulas[f]);
  FunctionParser p;
  double v[2] = {1, 2.5};
  int64_t i = 0;
  for (auto _ : state) {
    v[0] = VarA(i);
    if (p.Parse(texts[size_t(i % kVariants)], "a,b") >= 0) state.SkipWithError("fparser refused the text");
    benchmark::DoNotOptimize(p.Eval(v));
    ++i;
  }
}

void FreshMuparser(benchmark::State& state, int f) {
  auto texts = Variants(kFormulas[f]);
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
}

// The same text again and again, with or without the cache of parsed texts.
void SameTextKorvana(benchmark::State& state, int f, bool cache) {
  const std::string text = kFormulas[f];
  int64_t i = 0;
  int code = 0;
  formula::vars.NumVars[2] = 2.5;
  for (auto _ : state) {
    formula::vars.NumVars[1] = VarA(i++);
    benchmark::DoNotOptimize(cache ? formula::EvalFormula(text, code)
                                   : formula::detail::EvalFormulaUncached(text, code));
  }
}

void RepeatedKorvana(benchmark::State& state, int f) { SameTextKorvana(state, f, true); }

void RepeatedFparser(benchmark::State& state, int f) {
  FunctionParser p;
  if (p.Parse(kFormulas[f], "a,b") >= 0) state.SkipWithError("fparser refused the text");
  double v[2] = {1, 2.5};
  int64_t i = 0;
  for (auto _ : state) {
    v[0] = VarA(i++);
    benchmark::DoNotOptimize(p.Eval(v));
  }
}

void RepeatedMuparser(benchmark::State& state, int f) {
  double a = 1, b = 2.5;
  mu::Parser p;
  p.DefineVar("a", &a);
  p.DefineVar("b", &b);
  p.SetExpr(kFormulas[f]);
  p.Eval();
  int64_t i = 0;
  for (auto _ : state) {
    a = VarA(i++);
    benchmark::DoNotOptimize(p.Eval());
  }
}

void PlainKorvana(benchmark::State& state, int f) { SameTextKorvana(state, f, false); }

using Run = void (*)(benchmark::State&, int);

void Register(const char* group, const char* who, Run run, int f) {
  std::string name = std::string(group) + "/" + who + "/" + std::to_string(f);
  benchmark::RegisterBenchmark(name.c_str(), [run, f](benchmark::State& s) {
    run(s, f);
    s.SetLabel(kFormulas[f]);
  });
}

}  // namespace

int main(int argc, char** argv) {
  for (int f = 0; f < kFormulaCount; ++f) {
    Register("Fresh", "korvana", FreshKorvana, f);
    Register("Fresh", "fparser", FreshFparser, f);
    Register("Fresh", "muparser", FreshMuparser, f);
  }
  for (int f = 0; f < kFormulaCount; ++f) {
    Register("Repeated", "korvana", RepeatedKorvana, f);
    Register("Repeated", "fparser", RepeatedFparser, f);
    Register("Repeated", "muparser", RepeatedMuparser, f);
    Register("Plain", "korvana", PlainKorvana, f);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
