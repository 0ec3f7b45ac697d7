#pragma once
// Linear systems and determinants: DET, LGS, LG2, LG3 and LG4, and the
// solve that the intersection, conic and circle commands share.
#include <span>

namespace script {

// Solves the system in EqMatrix rows 1..n (right sides in column n + 1)
// into x[1..n], overwriting the matrix. False, with ScriptError set, when
// it has no unique solution: a zero pivot, rows that are dependent up to
// rounding, or a solution that is no number. x.size() > n.
bool SolveUnique(int n, std::span<double> x);

// Installs DET, LGS, LG2, LG3 and LG4.
void RegisterLinearCommands();

}  // namespace script
