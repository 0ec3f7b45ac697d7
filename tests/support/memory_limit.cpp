/*
 * Forks, runs the body in the child and measures there how far its memory grew. The verdict comes
 * back as the child's exit code, the growth and the limit flag as two longs through a pipe. The
 * parent reads the pipe first, then collects the exit status.
 */
#include "support/memory_limit.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KORVANA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANA_ASAN 1
#endif
#endif

namespace testsupport {
namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM", "VmSize").
long StatusKiB(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  // For "VmRSS" the line "VmRSS:  1234 kB" gives 1234; the colon check refuses longer names with
  // the same start. An absent field gives 0.
  const std::size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  return 0;
}

}  // namespace

std::string LimitedRun::Describe() const {
  return "exited " + std::to_string(exited) + ", code " + std::to_string(code) + ", grown " +
         std::to_string(grownKiB) + " KiB" + (addressLimit ? " under RLIMIT_AS" : " (peak memory only)");
}

LimitedRun RunWithMemoryLimit(std::size_t extraBytes, const std::function<bool()>& body) {
  int report[2];
  LimitedRun run;
  if (::pipe(report) != 0) return run;
  // Flushed before the fork, or the child would inherit buffered text and could print it again.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    // The peak starts afresh at what the child holds now.
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long before = StatusKiB("VmRSS");
    bool limited = false;
#ifndef KORVANA_ASAN
    const rlim_t now = static_cast<rlim_t>(StatusKiB("VmSize")) * 1024;
    rlimit lim{now + extraBytes, now + extraBytes};
    limited = ::setrlimit(RLIMIT_AS, &lim) == 0;
#endif
    int code;
    try {
      code = body() ? 0 : 1;
    } catch (const std::bad_alloc&) {
      code = 2;
    }
    const long grown = StatusKiB("VmHWM") - before;
    // With 1048576 extra bytes, 1024 KiB still passes and 1025 KiB gives 3. Codes 1 and 2 are
    // kept.
    if (code == 0 && grown * 1024L > static_cast<long>(extraBytes)) code = 3;
    const long out[2] = {grown, limited ? 1L : 0L};
    (void)!::write(report[1], out, sizeof out);
    ::_exit(code);
  }
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    return run;
  }
  long in[2] = {0, 0};
  // A child killed by a signal in the body writes nothing; the read then meets the end of the pipe
  // and the defaults stay.
  if (::read(report[0], in, sizeof in) == static_cast<ssize_t>(sizeof in)) {
    run.grownKiB = in[0];
    run.addressLimit = in[1] != 0;
  }
  ::close(report[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exited = WIFEXITED(status);
  run.code = run.exited ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testsupport
