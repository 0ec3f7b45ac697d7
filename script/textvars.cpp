#include "script/textvars.h"

#include "formula/texthelpers.h"
#include "platform/system.h"
#include "script/args.h"
#include "script/store.h"

namespace script {
namespace {

std::string* Funtex(int n) {
  switch (n) {
    case 1: return &Funtex1;
    case 2: return &Funtex2;
    case 3: return &Funtex3;
    case 4: return &Funtex4;
    case 5: return &Funtex5;
    default: return nullptr;
  }
}

// Items of a comma list; 0 items for an empty text.
int Items(const std::string& text, std::string (&parts)[kArgTextEntries]) {
  if (formula::TrimText(text).empty()) return 0;
  return formula::SplitArgs(text, parts);
}

}  // namespace

void SetFunStatement(int n, const std::string& text) {
  std::string* target = Funtex(n);
  if (!target) return;
  if (n >= 3) {
    *target = text;
    return;
  }
  std::string t = text;
  if (t == "funtex1") t = Funtex1;
  if (t == "-funtex1") t = "-(" + Funtex1 + ")";
  if (t == "funtex2") t = Funtex2;
  if (t == "-funtex2") t = "-(" + Funtex2 + ")";
  SubstituteOutputText(t);
  *target = t;
}

void StoreFuntex(int n) {
  if (n == 1) StoredFuntex1 = Funtex1;
  if (n == 2) StoredFuntex2 = Funtex2;
}

void RestoreFuntex(int n) {
  if (n == 1 && !StoredFuntex1.empty()) Funtex1 = StoredFuntex1;
  if (n == 2 && !StoredFuntex2.empty()) Funtex2 = StoredFuntex2;
}

void NextFuntexItems() {
  std::string parts[kArgTextEntries];
  int n = Items(Funtex1, parts);
  if (n == 0) return;
  if (FuntexCycle >= n || FuntexCycle < 0) FuntexCycle = 0;
  int k = FuntexCycle;
  FuntexCycle = k + 1;
  Funtex1 = parts[k + 1];
  for (int v = 2; v <= 5; ++v) {
    std::string* t = Funtex(v);
    std::string own[kArgTextEntries];
    if (Items(*t, own) != n) break;
    *t = own[k + 1];
  }
}

void RandomFuntex(int n) {
  std::string* t = Funtex(n);
  if (!t) return;
  std::string parts[kArgTextEntries];
  int count = Items(*t, parts);
  if (count <= 0) return;
  platform::Randomize();
  *t = parts[1 + platform::Random(count)];
}

void TransformFuntex1(const std::string& word) {
  if (word == "fun1q") Funtex1 = "(" + Funtex1 + ")^2";
  else if (word == "fun1x") Funtex1 = "x*(" + Funtex1 + ")";
  else if (word == "fun1m") Funtex1 = "x*(" + Funtex1 + ")^2";
  else if (word == "fun1bo") Funtex1 = "sqrt(1+(" + Funtex1 + ")^2)";
  else if (word == "fun1bx") Funtex1 = "x*sqrt(1+(" + Funtex1 + ")^2)";
  else if (word == "fun1by") Funtex1 = "(" + Funtex2 + ")*sqrt(1+(" + Funtex1 + ")^2)";
}

}  // namespace script
