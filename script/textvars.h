#pragma once
// The statements on the text variables funtex1..funtex5.
#include <string>

namespace script {

// setfun1..setfun5 (n = 1..5) with the statement's argument.
void SetFunStatement(int n, const std::string& text);
// stofun1/2 and getfun1/2.
void StoreFuntex(int n);
void RestoreFuntex(int n);
// zufun0: the next item of the comma lists.
void NextFuntexItems();
// zufun1/zufun2: a random item of the list in funtex1 / funtex2.
void RandomFuntex(int n);
// fun1q, fun1x, fun1m, fun1bo, fun1bx, fun1by.
void TransformFuntex1(const std::string& word);

}  // namespace script
