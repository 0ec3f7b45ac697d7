/*
 * Starts the pdf tools without a shell and collects their standard output through a pipe. One
 * runner does the process work; the three readers differ in their arguments and in what they
 * return on failure, a marker text or an empty string.
 */
#include "support/pdf_text.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

bool RunTool(std::vector<std::string> argv, std::string& out) {
  out.clear();
  if (argv.empty()) return false;
  int fds[2];
  if (::pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // An argument vector: file names reach the program as they are.
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  // The read loop ends when no write end is open, so the parent had to close its own first.
  // Draining comes before waitpid because a tool that fills the pipe blocks until somebody reads.
  if (spawned == 0) {
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  }
  ::close(fds[0]);
  if (spawned != 0) return false;
  int status = 0;
  // On a non-zero status out may already hold partial output; the readers below drop it.
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string PdfText(const std::string& pdf) {
  std::string text;
  return RunTool({"pdftotext", "-layout", pdf, "-"}, text) ? text : "<pdftotext failed>";
}

std::string PdfInfo(const std::string& pdf) {
  std::string text;
  return RunTool({"pdfinfo", pdf}, text) ? text : "<pdfinfo failed>";
}

std::string PdfFirstPagePpm(const std::string& pdf, int dpi) {
  std::string ppm;
  // Given no output name, pdftoppm writes the picture to standard output.
  return RunTool({"pdftoppm", "-r", std::to_string(dpi), "-f", "1", "-l", "1", pdf}, ppm) ? ppm : std::string();
}

}  // namespace testsupport
