/*
 * Gives a test a private X server and a way to press keys in it. The constructor forks an Xvfb
 * child, learns its display number through a pipe and keeps it in name_, or leaves name_ empty and
 * sets reason_; the destructor ends the child. The environment is not changed here, so DISPLAY
 * must be set before Xdotool runs, which passes environ on as it is.
 */
#include "support/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

extern char** environ;

namespace testsupport {

bool HaveProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t from = 0;
  // The <= lets the last folder through: for "/usr/bin:/bin" (13 characters) from goes 0, 9, 14,
  // and 14 ends the loop.
  while (from <= dirs.size()) {
    std::size_t colon = dirs.find(':', from);
    if (colon == std::string::npos) colon = dirs.size();
    const std::string dir = dirs.substr(from, colon - from);
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    from = colon + 1;
  }
  return false;
}

VirtualDisplay::VirtualDisplay() {
  if (!HaveProgram("Xvfb")) {
    reason_ = "Xvfb is not installed (scripts/install-deps.sh --test installs it)";
    return;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    reason_ = "no pipe for Xvfb";
    return;
  }
  // Xvfb writes the number of the free display it took into the pipe.
  const std::string fd = std::to_string(fds[1]);
  // Read before the fork: if the parent dies before the child has asked for its death signal,
  // getppid() differs and the child exits instead of living on alone.
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    ::fcntl(fds[1], F_SETFD, 0);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid_ < 0) {
    ::close(fds[0]);
    reason_ = "Xvfb could not be started";
    return;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  // End of file after some digits leaves c on a digit, so a number cut short is refused as well.
  if (number.empty() || c != '\n') {
    reason_ = "Xvfb did not report a display within 10 s";
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    // The child is already reaped; without the -1 the destructor would signal a process id that
    // may have been reused.
    pid_ = -1;
    return;
  }
  name_ = ":" + number;
}

VirtualDisplay::~VirtualDisplay() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

bool Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"xdotool"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into words, so words must not change from here on.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
