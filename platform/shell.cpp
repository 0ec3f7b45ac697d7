/*
 * Starts programs without a shell, tracks their process ids in one map, and finds a file's program
 * through xdg-mime and the desktop entry it names. OpenWithDesktop tries that program first and
 * falls back to xdg-open; both go through StartProgram, so both are tracked. Finished children
 * leave the map only when Reap runs, so starting, ending and counting call it first. The map has
 * no lock, so these calls must not overlap between threads.
 */
#include "platform/shell.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>
#include <map>

#include "platform/cp1252.h"
#include "platform/files.h"

extern char** environ;

namespace platform {
namespace {

std::map<long long, std::string>& Started() {
  static std::map<long long, std::string> started;
  return started;
}

// With WNOHANG waitpid returns 0 while the child runs. Its id (it has ended) or -1 (it can't be
// waited for) both drop the entry.
void Reap() {
  auto& s = Started();
  for (auto it = s.begin(); it != s.end();) {
    int status = 0;
    pid_t r = ::waitpid(static_cast<pid_t>(it->first), &status, WNOHANG);
    if (r != 0) it = s.erase(it);
    else ++it;
  }
}

// Folds A to Z only; accented letters of code page 1252 keep their case.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Exec= of a desktop entry, first word, without field codes.
std::optional<std::string> ExecOfDesktopEntry(const QString& entry) {
  QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entry);
  if (path.isEmpty()) return std::nullopt;
  QSettings desktop(path, QSettings::IniFormat);
  QString exec = desktop.value(QStringLiteral("Desktop Entry/Exec")).toString();
  // Splitting honours quotes, so a quoted path with spaces stays one word; "viewer %U" gives
  // "viewer", which is then looked up on the PATH.
  QStringList words = QProcess::splitCommand(exec);
  if (words.isEmpty()) return std::nullopt;
  QString program = QStandardPaths::findExecutable(words.first());
  if (program.isEmpty()) return std::nullopt;
  return ToCp1252(program);
}

}  // namespace

std::optional<std::string> AssociatedProgram(const std::string& file) {
  QString mime = QMimeDatabase().mimeTypeForFile(FromCp1252(file)).name();
  QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty()) return std::nullopt;
  QProcess p;
  p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
  if (!p.waitForFinished(3000)) {
    p.kill();
    // Waits for the killed process to end, so that p is not destroyed while it still runs.
    p.waitForFinished(1000);
    return std::nullopt;
  }
  QString entry = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  if (entry.isEmpty()) return std::nullopt;
  return ExecOfDesktopEntry(entry);
}

long long StartProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::string& dir) {
  Reap();
  std::vector<std::string> argv_s;
  argv_s.push_back(program);
  for (const auto& a : args) argv_s.push_back(a);
  std::vector<char*> argv;
  // Pointers are taken only once argv_s is complete, because its growth could move the strings.
  // The array must end with a null pointer.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
  // The folder changes in the child only; this process keeps its own.
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
#endif
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, with 0 for success.
  if (rc != 0) return -1;
  Started()[pid] = program;
  return pid;
}

bool OpenWithDesktop(const std::string& file, const std::string& dir) {
  if (auto program = AssociatedProgram(file)) {
    if (StartProgram(*program, {file}, dir) > 0) return true;
  }
  return StartProgram("xdg-open", {file}, dir) > 0;
}

bool EndStartedProcesses(const std::string& name) {
  // Drops ended children first, as the system may have given their ids to other processes once
  // they were waited for.
  Reap();
  bool result = false;
  std::string wanted = Lower(name);
  for (auto& [pid, program] : Started()) {
    if (Lower(program) == wanted || Lower(FileNamePart(program)) == wanted) {
      // Each match overwrites result, so the last one in order of process id decides. SIGTERM only
      // asks: a child that takes longer to end stays in the map until a later Reap.
      result = ::kill(static_cast<pid_t>(pid), SIGTERM) == 0;
    }
  }
  Reap();
  return result;
}

int RunningStartedProcesses() {
  Reap();
  return static_cast<int>(Started().size());
}

std::string Setting(const char* variable, const std::string& fallback) {
  const char* v = std::getenv(variable);
  // A variable that is set but empty counts as not set.
  return (v && *v) ? std::string(v) : fallback;
}

}  // namespace platform
