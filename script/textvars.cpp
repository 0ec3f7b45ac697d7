/*
 * Sets, saves, restores and rewrites the function texts that scripts work with. A lookup maps the
 * numbers 1 to 5 to their storage, the first in formula::vars and the others in the store. A text
 * can also be a comma list: its items are split into parts counted from 1, and one of them, taken
 * in turn or at random, replaces the list.
 */
#include "script/textvars.h"

#include "formula/texthelpers.h"
#include "platform/system.h"
#include "script/args.h"
#include "script/store.h"

namespace script {
namespace {

std::string* Funtex(int n) {
  switch (n) {
    case 1: return &formula::vars.Funtex1;
    case 2: return &store.Funtex2;
    case 3: return &store.Funtex3;
    case 4: return &store.Funtex4;
    case 5: return &store.Funtex5;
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
  // Texts 3 to 5 are stored as written; only 1 and 2 go through the references and the
  // substitution below.
  if (n >= 3) {
    *target = text;
    return;
  }
  std::string t = text;
  if (t == "funtex1") t = formula::vars.Funtex1;
  // The brackets make the minus apply to the whole text: "x+1" becomes "-(x+1)".
  if (t == "-funtex1") t = "-(" + formula::vars.Funtex1 + ")";
  if (t == "funtex2") t = store.Funtex2;
  if (t == "-funtex2") t = "-(" + store.Funtex2 + ")";
  SubstituteOutputText(t);
  *target = t;
}

void StoreFuntex(int n) {
  if (n == 1) store.StoredFuntex1 = formula::vars.Funtex1;
  if (n == 2) store.StoredFuntex2 = store.Funtex2;
}

void RestoreFuntex(int n) {
  // An empty saved text counts as nothing saved and leaves the current one alone.
  if (n == 1 && !store.StoredFuntex1.empty()) formula::vars.Funtex1 = store.StoredFuntex1;
  if (n == 2 && !store.StoredFuntex2.empty()) store.Funtex2 = store.StoredFuntex2;
}

void NextFuntexItems() {
  std::string parts[kArgTextEntries];
  int n = Items(formula::vars.Funtex1, parts);
  if (n == 0) return;
  // With "a,b,c" and the cycle at 1, parts[2], which is b, is taken and the cycle becomes 2; once
  // it reaches 3 it starts again at 0.
  if (store.FuntexCycle >= n || store.FuntexCycle < 0) store.FuntexCycle = 0;
  int k = store.FuntexCycle;
  store.FuntexCycle = k + 1;
  formula::vars.Funtex1 = parts[k + 1];
  // The first list that is empty or of another length ends the step; a
  // list of blanks is not empty.
  for (int v = 2; v <= 5; ++v) {
    std::string* t = Funtex(v);
    std::string own[kArgTextEntries];
    if (t->empty() || formula::SplitArgs(*t, own) != n) break;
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
  if (word == "fun1q") formula::vars.Funtex1 = "(" + formula::vars.Funtex1 + ")^2";
  else if (word == "fun1x") formula::vars.Funtex1 = "x*(" + formula::vars.Funtex1 + ")";
  else if (word == "fun1m") formula::vars.Funtex1 = "x*(" + formula::vars.Funtex1 + ")^2";
  else if (word == "fun1bo") formula::vars.Funtex1 = "sqrt(1+(" + formula::vars.Funtex1 + ")^2)";
  else if (word == "fun1bx") formula::vars.Funtex1 = "x*sqrt(1+(" + formula::vars.Funtex1 + ")^2)";
  else if (word == "fun1by") formula::vars.Funtex1 = "(" + store.Funtex2 + ")*sqrt(1+(" + formula::vars.Funtex1 + ")^2)";
}

}  // namespace script
