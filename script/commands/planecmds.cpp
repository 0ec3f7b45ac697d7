#include "script/commands/planecmds.h"

#include <array>
#include <vector>

#include "formula/evaluator.h"
#include "formula/shared.h"
#include "formula/texthelpers.h"
#include "script/args.h"
#include "script/commands/common.h"
#include "script/commands/vectorcmds.h"
#include "script/dispatch.h"
#include "script/lines.h"
#include "script/store.h"

namespace script {
namespace {

using namespace cmd;

// The coefficients and the constant of one equation.
struct Equation {
  std::vector<double> numbers;
  // Reduced when they are whole; false when they are all 0.
  bool Reduce() { return ReduceWholeNumbers(numbers); }
  bool Finite() const {
    for (double v : numbers)
      if (!cmd::Finite({v})) return false;
    return true;
  }
  double Constant() const { return numbers.back(); }
  std::string Text() const { return EquationText(numbers); }
};

Equation Through(Vector3 n, Vector3 a, int dims) {
  if (dims == 3) return {{n.x, n.y, n.z, Dot(n, a)}};
  return {{n.x, n.y, n.x * a.x + n.y * a.y}};
}

void WriteNormal(ResultWriter& w, char name, const Equation& e) {
  if (e.numbers.size() == 4) w.Point(name, e.numbers[0], e.numbers[1], e.numbers[2]);
  else w.Point(name, e.numbers[0], e.numbers[1]);
}

void SetFuntex1(const Equation& e) {
  if (store.ScriptRunning) formula::vars.Funtex1 = e.Text();
}

// VEG and VNG: the equation after lead (one blank more than the indent for
// VEG), the normal as the point Z and the constant as z; in a run the
// equation also goes to funtex1. An equation that is all 0 writes nothing.
void WriteEquation(int line, Equation e, const std::string& lead) {
  if (!e.Finite() || !e.Reduce()) return Fault();
  ResultWriter w(line);
  w.Add(lead + e.Text());
  WriteNormal(w, 'Z', e);
  w.Add(" z = " + NumberText(e.Constant()));
  SetFuntex1(e);
}

void Vgg(const std::string& args, int line) {
  if (!store.Point3DMode) return;
  if (!Check(PointArgs3D(args) == 6)) return;
  const Vector3 a = ArgVector(1, 3), b = ArgVector(2, 3);
  const Vector3 d{b.x - a.x, b.y - a.y, b.z - a.z};
  Equation first = Through({d.y, -d.x, 0}, a, 3);
  Equation second = Through({d.x * d.z, d.y * d.z, -(d.x * d.x + d.y * d.y)}, a, 3);
  if (!first.Finite() || !second.Finite()) return Fault();
  // A and B one above the other (or the same point): no equation.
  if (!first.Reduce() || !second.Reduce()) return Fault();
  ResultWriter w(line);
  w.Add(" " + first.Text());
  WriteNormal(w, 'P', first);
  w.Add(" p = " + NumberText(first.Constant()));
  w.Add(" " + second.Text());
  WriteNormal(w, 'Q', second);
  w.Add(" q = " + NumberText(second.Constant()));
  SetFuntex1(first);
  if (store.ScriptRunning) store.Funtex2 = second.Text();
}

void Veg(const std::string& args, int line) {
  if (!store.Point3DMode) return;
  if (!Check(PointArgs3D(args) == 9)) return;
  const Vector3 a = ArgVector(1, 3), b = ArgVector(2, 3), c = ArgVector(3, 3);
  const Vector3 n = Cross({b.x - a.x, b.y - a.y, b.z - a.z}, {c.x - a.x, c.y - a.y, c.z - a.z});
  // Three points on one line give no plane.
  WriteEquation(line, Through(n, a, 3), " ");
}

void Vng(const std::string& args, int line) {
  const int count = ModePointArgs(args);
  if (!Check(count == 4 || count == 6)) return;
  // In a run a wrong count has no coefficients to write.
  if (count != 4 && count != 6) return Fault();
  const int dims = count / 2;
  WriteEquation(line, Through(ArgVector(2, dims), ArgVector(1, dims), dims), "");
}

void Vna(const std::string& args, int line) {
  const int count = ModePointArgs(args);
  if (!Check(count == 6 || count == 9)) return;
  const int dims = count == 9 ? 3 : 2;
  const Vector3 p = ArgVector(1, dims), a = ArgVector(2, dims), n = ArgVector(3, dims);
  const double m = Length(n);
  if (!Check(m != 0)) return;
  if (m == 0) return Fault();
  const Vector3 e{n.x / m, n.y / m, n.z / m};
  const double t = Dot(e, {a.x - p.x, a.y - p.y, a.z - p.z});
  const Vector3 f{p.x + t * e.x, p.y + t * e.y, p.z + t * e.z};
  if (!cmd::Finite({f.x, f.y, f.z, t})) return Fault();
  ResultWriter w(line);
  if (dims == 3) w.Point('Z', f.x, f.y, f.z);
  else w.Point('Z', f.x, f.y);
  w.Value('z', std::abs(t));
}

// EET and GET: the parts with their variables put in, each a formula (one
// that fails counts 0).
std::array<double, 8> Coefficients(const std::string& args, int wanted, bool& ok) {
  const int parts = SplitArgs(formula::SubstituteVars(args));
  ok = Check(parts == wanted);
  std::array<double, 8> c{};
  for (int i = 0; i < wanted; ++i) {
    int code = 0;
    const double v = formula::EvalFormula(Part(i + 1), code);
    c[static_cast<size_t>(i)] = code >= 1 && code <= 3 ? v : 0;
  }
  return c;
}

void Eet(const std::string& args, int line) {
  bool ok = false;
  const auto c = Coefficients(args, 4, ok);
  if (!ok) return;
  ResultWriter(line).ValueText('z', std::to_string(ZeroPattern(c[0], c[1], c[2])));
}

void Get(const std::string& args, int line) {
  bool ok = false;
  const auto c = Coefficients(args, 8, ok);
  if (!ok) return;
  const int l = ZeroPattern(c[0], c[1], c[2]), m = ZeroPattern(c[4], c[5], c[6]);
  // Two planes parallel to the same coordinate plane cut out no line.
  const int kind = l != m ? 7 : l <= 3 ? l : l == 7 ? 7 : 0;
  ResultWriter(line).ValueText('z', std::to_string(kind));
}

}  // namespace

std::string EquationText(std::span<const double> numbers) {
  static constexpr const char* kNames[] = {" * x", " * y", " * z"};
  std::string t;
  for (size_t i = 0; i + 1 < numbers.size() && i < 3; ++i) {
    if (i > 0) t += " + ";
    t += NumberText(numbers[i]) + kNames[i];
  }
  return t + "  =  " + NumberText(numbers.back());
}

int ZeroPattern(double a, double b, double c) {
  const bool za = a == 0, zb = b == 0, zc = c == 0;
  if (za && zb && zc) return 0;
  if (za && zb) return 4;
  if (za && zc) return 5;
  if (zb && zc) return 6;
  if (za) return 1;
  if (zb) return 2;
  if (zc) return 3;
  return 7;
}

void RegisterPlaneCommands() {
  SetCommandHandler("VGG", Vgg);
  SetCommandHandler("VEG", Veg);
  SetCommandHandler("VNG", Vng);
  SetCommandHandler("VNA", Vna);
  SetCommandHandler("EET", Eet);
  SetCommandHandler("GET", Get);
}

}  // namespace script
