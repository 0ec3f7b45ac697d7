#include "script/commands/linearcmds.h"

#include <cmath>
#include <string>

#include "formula/numeric.h"
#include "formula/shared.h"
#include "platform/dialogs.h"
#include "script/commands/common.h"
#include "script/dispatch.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

// Rows closer to dependent than this (the volume they span against the
// product of their lengths) leave only rounding noise in a solution.
constexpr double kDependentRows = 1e-12;

constexpr const char* kNoSolution = " System nicht eindeutig l\xF6sbar !";

// ArgValue[1..] into the matrix row by row, width columns each.
void FillRows(int rows, int width) {
  int k = 1;
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= width; ++j) formula::vars.EqMatrix[i][j] = store.ArgValue[k++];
}

// The coefficient rows from values[1..] and the right sides after them.
void FillSystem(int n) {
  FillRows(n, n);
  for (int i = 1; i <= n; ++i) formula::vars.EqMatrix[i][n + 1] = store.ArgValue[n * n + i];
}

void NoSolution(ResultWriter& w) {
  w.Add(std::string("= ") + kNoSolution);
  if (store.ScriptRunning) platform::dialogs().Message(kNoSolution);
}

// The row vectors of DET and LGS: space points after a 3D point, else plane
// points; n their dimension. The count of values.
int RowVectors(const std::string& args, int& n) {
  n = store.Point3DMode ? 3 : 2;
  return n == 3 ? PointArgs3D(args) : PointArgs(args);
}

void Det(const std::string& args, int line) {
  int n = 0;
  if (!Check(RowVectors(args, n) == n * n)) return;
  FillRows(n, n);
  ResultWriter(line).Value('z', formula::Determinant(n));
}

void Lgs(const std::string& args, int line) {
  int n = 0;
  if (!Check(RowVectors(args, n) == n * n + n)) return;
  FillSystem(n);
  double* x = formula::vars.ResultValue;
  ResultWriter w(line);
  if (!SolveUnique(n, std::span<double>(formula::vars.ResultValue))) return NoSolution(w);
  if (n == 3) w.Point('Z', x[1], x[2], x[3]);
  else w.Point('Z', x[1], x[2]);
}

// LG2, LG3, LG4: the coefficients are the number variables a, b, c, ... row
// by row, each row ending with its right side.
void NumberVariableSystem(int n, int line) {
  static const char* const kTexts[] = {"", "", "a,b,c,d,e,f", "a,b,c,d,e,f,g,h,i,j,k,l",
                                       "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t"};
  if (!Check(Numbers(kTexts[n]) == n * (n + 1))) return;
  FillRows(n, n + 1);
  const double* x = formula::vars.ResultValue;
  ResultWriter w(line);
  if (!SolveUnique(n, std::span<double>(formula::vars.ResultValue))) return NoSolution(w);
  const char* names = n == 4 ? "wxyz" : "xyz";
  for (int i = 1; i <= n; ++i) w.Value(names[i - 1], x[i]);
}

}  // namespace

bool SolveUnique(int n, std::span<double> x) {
  auto& m = formula::vars.EqMatrix;
  constexpr int kMaxRows = 4;
  if (n < 1 || n > kMaxRows || x.size() <= static_cast<size_t>(n)) {
    formula::vars.ScriptError = true;
    return false;
  }
  double lengths[kMaxRows + 1] = {};
  for (int i = 1; i <= n; ++i) {
    double sum = 0;
    for (int j = 1; j <= n; ++j) sum += m[i][j] * m[i][j];
    lengths[i] = std::sqrt(sum);
  }
  formula::vars.ScriptError = false;
  formula::SolveLinearSystem(n, x);
  bool ok = !formula::vars.ScriptError;
  // The eliminated pivots' product is the volume of the rows.
  double spread = 1;
  for (int i = 1; ok && i <= n; ++i) {
    spread *= std::fabs(m[i][i]) / lengths[i];
    ok = Finite({x[static_cast<size_t>(i)]});
  }
  if (!(spread > kDependentRows)) ok = false;
  if (!ok) formula::vars.ScriptError = true;
  return ok;
}

void RegisterLinearCommands() {
  SetCommandHandler("DET", Det);
  SetCommandHandler("LGS", Lgs);
  SetCommandHandler("LG2", [](const std::string&, int l) { NumberVariableSystem(2, l); });
  SetCommandHandler("LG3", [](const std::string&, int l) { NumberVariableSystem(3, l); });
  SetCommandHandler("LG4", [](const std::string&, int l) { NumberVariableSystem(4, l); });
}

}  // namespace script
