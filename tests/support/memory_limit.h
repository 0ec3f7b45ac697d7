#pragma once
// Runs a piece of code in a child process that may use only a little more
// memory than it starts with. Without AddressSanitizer the child runs under
// RLIMIT_AS, so an allocation past the limit fails as it would on a small
// machine; the sanitizer reserves terabytes of address space up front and
// cannot run under such a limit, so there the child's peak resident memory
// is compared with the limit instead.
#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

struct LimitedRun {
  bool exited = false;     // the child ended by itself (no signal)
  int code = -1;           // 0: body true, 1: body false, 2: std::bad_alloc escaped,
                           // 3: grew past the limit
  long grownKiB = 0;       // growth of the child's peak resident memory
  bool addressLimit = false;  // RLIMIT_AS was set
  std::string Describe() const;
};

LimitedRun RunWithMemoryLimit(std::size_t extraBytes, const std::function<bool()>& body);

}  // namespace testsupport
