#pragma once
// The number-format, rounding, digit and random commands: DEZ, ROU, CUT, ZZF,
// HZF, ZUF, IND, KAL and PAG, and the integer conversions the number
// commands share.
#include <cstdint>
#include <functional>

namespace script {

// Installs the bodies of DEZ, ROU, CUT, ZZF, HZF, ZUF, IND, KAL and PAG.
void RegisterRoundCommands();

// Nearest integer, a half to the even neighbour. A value outside the target
// range (or not a number) throws std::range_error, which the line executor
// turns into ScriptError.
std::int64_t RoundToInt64(double v);
std::int32_t RoundToInt32(double v);
// Toward zero, same range rule.
std::int64_t CutToInt64(double v);

// ZUF reseeds the generator from the clock each time it runs; a test puts a
// hook here (for example one that does nothing after SetRandomSeed) to get
// repeatable numbers. nullptr: the clock again.
void SetRandomReseedHook(std::function<void()> hook);

}  // namespace script
