/*
 * Answers the program's questions to the operating system: settings and folders come from the
 * environment, file facts from stat calls, and program starts go through the platform layer.
 * SelectMixerProgram, SelectCalculatorPrograms and GetTempFolder leave their results in the shared
 * env::paths, so they must run before code that reads them, such as the calculator's F10. Failures
 * show as empty texts, false or numeric codes; nothing here throws an exception of its own.
 */
#include "environment/systools.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <QFontDatabase>
#include <cstdlib>
#include <cstdio>

#include "environment/tempfolder.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace env {

std::string GetWindowsVersionText() {
  int major = 0, minor = 0;
  utsname u {};
  // A release such as "6.8.0-45" gives 6 and 8. Text that does not start with a number leaves both
  // at 0.
  if (::uname(&u) == 0) std::sscanf(u.release, "%d.%d", &major, &minor);
  // The system id is always 2; the version is the kernel's major.minor.
  return " SystemId. = 2,  VersionsNr. = " + std::to_string(major) + "." + std::to_string(minor) + " ";
}

bool IsWindowsVersion5() { return false; }

void SelectMixerProgram() { paths.MixerProgram = platform::Setting("KORVANA_MIXER", "pavucontrol"); }

void SelectCalculatorPrograms() {
  const std::string list = platform::Setting(
      "KORVANA_CALCULATOR", "gnome-calculator:kcalc:galculator:mate-calc:xcalc:qalculate-gtk");
  // A second call replaces the list instead of appending to it.
  paths.CalculatorPrograms.clear();
  std::size_t from = 0;
  // Empty pieces are skipped: "a::b" gives "a" and "b". At from == size nothing is pushed and from
  // moves past the end, which ends the loop; an empty setting thus leaves no programs.
  while (from <= list.size()) {
    std::size_t colon = list.find(':', from);
    if (colon == std::string::npos) colon = list.size();
    if (colon > from) paths.CalculatorPrograms.push_back(list.substr(from, colon - from));
    from = colon + 1;
  }
}

namespace {
// A folder that only this user can reach, or empty.
std::string PrivateFolder(const std::string& path) {
  struct stat st {};
  // lstat looks at a link itself, where stat would report the folder behind it and the link test
  // below could not work.
  if (::lstat(path.c_str(), &st) != 0) {
    if (::mkdir(path.c_str(), 0700) != 0) return {};
    if (::lstat(path.c_str(), &st) != 0) return {};
  }
  // /tmp is shared, so the name may already belong to another user.
  if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
  return path;
}
}  // namespace

void GetTempFolder(std::string& folder) {
  folder.clear();
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir && *tmpdir && platform::DirectoryExists(tmpdir)) {
    folder = Trim(tmpdir);
  } else {
    folder = PrivateFolder("/tmp/korvana-" + std::to_string(::getuid()));
  }
  // Keep a lone "/" as it is.
  if (folder.size() > 1) folder = StripTrailingBackslash(folder);
  paths.TempFolder = folder;
}

namespace {
// $variable when it names an absolute folder (the XDG rule), else the
// fallback in the user's home folder; empty without a home folder.
std::string UserBase(const char* variable, const char* fallback) {
  const char* v = std::getenv(variable);
  // A lone "/" is kept, since stripping it would leave an empty text; a relative value falls
  // through to the home folder.
  if (v && v[0] == '/') return v[1] ? StripTrailingBackslash(v) : std::string(v);
  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') home = h;
  else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') home = pw->pw_dir;
  if (home.empty()) return {};
  return platform::JoinPath(home.size() > 1 ? StripTrailingBackslash(home) : home, fallback);
}
}  // namespace

std::string UserConfigFolder() {
  const std::string base = UserBase("XDG_CONFIG_HOME", ".config");
  return base.empty() ? base : platform::JoinPath(base, "korvana");
}

std::string UserDataFolder() {
  const std::string base = UserBase("XDG_DATA_HOME", ".local/share");
  return base.empty() ? base : platform::JoinPath(base, "korvana");
}

bool MakeUserFolder(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  // Starting at 1 skips the root slash. "/a/b" is handled as "/a", then as the whole path, because
  // substr with npos takes everything.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    // The second existence check accepts a folder that another process made just before mkdir.
    if (!platform::DirectoryExists(part) && ::mkdir(part.c_str(), 0700) != 0 && !platform::DirectoryExists(part))
      return false;
    if (slash == std::string::npos) return true;
  }
}

bool KillProcessByName(const std::string& exeName) { return platform::EndStartedProcesses(exeName); }

void FindExecutableFor(const std::string& fileName, std::string& path, std::int32_t errorNumber) {
  std::optional<std::string> program;
  // A missing file gets the error number without any association being looked up.
  if (platform::FileExists(fileName)) program = platform::AssociatedProgram(fileName);
  path = program ? *program : std::to_string(errorNumber);
}

void InstallFont(const std::string& fontFile) {
  QFontDatabase::addApplicationFont(platform::FromCp1252(fontFile));
}

bool HasAttributes(const std::string& path, std::int32_t attr) {
  struct stat st {};
  // stat follows links, so the type bits describe the target, while the hidden bit below comes
  // from the name in path.
  if (::stat(path.c_str(), &st) != 0) return true;
  std::int32_t have = 0;
  if (S_ISDIR(st.st_mode)) have |= faDirectory;
  else have |= faArchive;
  if (::access(path.c_str(), W_OK) != 0) have |= faReadOnly;
  std::string name = platform::FileNamePart(path);
  if (!name.empty() && name[0] == '.') have |= faHidden;
  // A writable file ".conf" has 0x22: asking for 0x02 is true, for 0x03 false, and for 0 true.
  return (have & attr) == attr;
}

void CleanFolder(const std::string& folder, const std::string& keep) {
  // Stripping comes before the test, so "//" becomes "/" and is refused too.
  std::string f = folder.size() > 1 ? StripTrailingBackslash(folder) : folder;
  // Emptying "" would mean the current folder and "/" the whole system.
  if (f.empty() || f == "/") return;
  for (const std::string& name : platform::ListFolder(f)) {
    if (name == keep) continue;
    std::string path = platform::JoinPath(f, name);
    struct stat st {};
    // With lstat a link to a folder counts as a file: the link is deleted and its target stays.
    if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    ::unlink(path.c_str());
  }
}

std::int32_t ShellExec(const std::string& fileName, const std::string& params,
                       const std::string& dir, std::int32_t /*showCmd*/) {
  if (fileName.empty()) return 2;
  if (!params.empty()) {
    // params is not split at blanks: "-a b" arrives as a single argument.
    return platform::StartProgram(fileName, {params}, dir) > 0 ? 33 : 2;
  }
  if (!platform::FileExists(fileName) && !platform::DirectoryExists(fileName)) {
    // A bare program name (no file of that name): start it.
    return platform::StartProgram(fileName, {}, dir) > 0 ? 33 : 2;
  }
  return platform::OpenWithDesktop(fileName, dir) ? 33 : 31;
}

}  // namespace env
