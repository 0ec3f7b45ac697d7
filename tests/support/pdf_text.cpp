/*
 * Runs pdftotext as a child process with its standard output on a pipe, collects the text and
 * returns it only when the child exits with status 0.
 */
#include "support/pdf_text.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

std::string PdfText(const std::string& pdf) {
  const std::string failed = "<pdftotext failed>";
  int fds[2];
  if (::pipe(fds) != 0) return failed;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // An argument vector: the file name reaches pdftotext as it is.
  std::string prog = "pdftotext", layout = "-layout", file = pdf, out = "-";
  char* argv[] = {prog.data(), layout.data(), file.data(), out.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "pdftotext", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string text;
  if (spawned == 0) {
    char buf[4096];
    // read reports the end only once no write end is open, which is why the parent closes its own
    // copy first.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  }
  ::close(fds[0]);
  if (spawned != 0) return failed;
  int status = 0;
  // The wait comes after the reading: a child with more output than the pipe holds would otherwise
  // block and never exit.
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return failed;
  return text;
}

}  // namespace testsupport
