/*
 * Makes media files by running sox or ffmpeg in a child process and waiting for it to end. The
 * public functions only build the argument list; a shared helper forks, silences the child and
 * turns its exit status into true or false.
 */
#include "support/media_files.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace testsupport {
namespace {

// Runs a program with its arguments (no shell), its output thrown away.
bool Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  // execvp finds the end of the list by this null.
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, 1);
      ::dup2(null, 2);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  // A tool that could not be started ends the child with 127, so it counts as a failure here.
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool MakeTone(const std::string& path, double seconds) {
  return Run({"sox", "-n", "-r", "44100", "-c", "2", path, "synth", std::to_string(seconds), "sine", "440", "vol",
              "0.3"});
}

bool MakeVideo(const std::string& path, int w, int h, double seconds) {
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  // Both lavfi inputs are endless, so -t sets the length; 320 by 240 gives
  // "testsrc=size=320x240:rate=25".
  return Run({"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=" + size + ":rate=25", "-f",
              "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", std::to_string(seconds), "-c:v", "wmv2",
              "-b:v", "400k", "-c:a", "wmav2", "-f", "asf", path});
}

}  // namespace testsupport
