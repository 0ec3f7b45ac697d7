#include "script/datafolders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "resources/resources.h"
#include "script/store.h"

namespace script {
namespace {

std::string TrimUpper(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  std::string out = s.substr(b, e - b);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Ends the program after its message; false so callers can return at once.
bool Abort(const std::string& message) {
  platform::dialogs().Message(message);
  platform::EndProgramNow(1);
  return false;
}

bool DirectoryError(int n) { return Abort(" Abbruch:  Verzeichnis-Fehler " + std::to_string(n)); }

bool FolderError() { return Abort("Abbruch: Ordner \r" + store.DataRoot + "\rNICHT angelegt !"); }

// An entry is there (also one that cannot be read, such as a broken link)
// and is not a folder.
bool ConfigPresent(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return false;
  if (S_ISLNK(st.st_mode)) {
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return false;
  }
  return true;
}

// Only regular files are read: a fifo or device in its place cannot be opened.
bool ReadFirstLine(const std::string& path, std::string& line) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  line.clear();
  std::getline(in, line);
  if (in.bad()) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Clears the read-only attribute: the owner may write again; the rest stays.
void ClearReadOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  if ((st.st_mode & S_IWUSR) == 0) ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

// A file of its own at the path: a link planted there is no font of ours,
// and reading or registering through it would reach another file.
bool OwnFileAt(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteFont(const std::string& file) {
  auto bytes = resources::ReadResource(resources::kLineDrawFont);
  if (!bytes) return false;
  return platform::WriteFileAtomic(file, *bytes);
}

}  // namespace

std::string DriveFolder(char letter) {
  char lower = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
  const char* root = std::getenv("KORVANA_DRIVE_ROOT");
  std::string base = (root && *root) ? std::string(root) : std::string("/mnt");
  return platform::JoinPath(base, std::string(1, lower));
}

bool SetupDataFolders() {
  store.StartDir = env::StripTrailingBackslash(platform::CurrentDir());
  if (store.StartDir.empty()) store.StartDir = "/";

  std::string temp;
  if (TempFolderSource) temp = TempFolderSource();
  else env::GetTempFolder(temp);
  env::paths.TempDir = temp.size() > 1 ? env::StripTrailingBackslash(temp) : temp;

  // The configuration and the "?" data root outlive a restart, so they lie
  // in the user's own folders rather than in the temp folder.
  const std::string configFolder = env::UserConfigFolder();
  std::string dataHome = env::UserDataFolder();
  if (!env::MakeUserFolder(dataHome)) dataHome.clear();
  const std::string config =
      platform::JoinPath(configFolder.empty() ? platform::ProgramFolder() : configFolder, kConfigFileName);

  std::string choice;
  if (ConfigPresent(config)) {
    if (!ReadFirstLine(config, choice)) return DirectoryError(1);
  } else if (!dataHome.empty()) {
    choice = "?";
  } else {
    choice = platform::dialogs().InputBox(
        " Datenordner QELDATA ",
        " Den Datentr\xE4ger X des Datenordners    \r X:\\QELDATA ausw\xE4hlen. X = C, D, ...   \r ",
        "C");
  }

  choice = TrimUpper(choice);
  if (choice.empty()) choice = "!";
  if (choice.size() > 1) return DirectoryError(2);
  if (std::string(kDriveChoices).find(choice[0]) == std::string::npos) return DirectoryError(3);

  std::string root;
  if (choice == "?") {
    if (dataHome.empty()) return DirectoryError(4);
    root = dataHome;
  } else {
    root = DriveFolder(choice[0]);
  }
  if (!platform::DirectoryExists(root)) return DirectoryError(5);

  store.DataRoot = platform::JoinPath(root, "QELDATA");
  if (platform::DirectoryExists(store.DataRoot)) {
    ClearReadOnly(store.DataRoot);
  } else if (!platform::MakeDirectory(store.DataRoot) || !platform::DirectoryExists(store.DataRoot)) {
    return FolderError();
  }

  store.DataSysDir = platform::JoinPath(store.DataRoot, "DATASYS");
  store.DataKolDir = platform::JoinPath(store.DataRoot, "DATAKOL");
  store.DataSndDir = platform::JoinPath(store.DataRoot, "DATASND");
  store.DataCopyDir = platform::JoinPath(store.DataRoot, "DATACOPY");
  store.DataShowDir = platform::JoinPath(store.DataRoot, "DATASHOW");
  store.DataTextDir = platform::JoinPath(store.DataRoot, "DATATEXT");
  store.DataMathDir = platform::JoinPath(store.DataRoot, "DATAMATH");
  store.DataLogDir = platform::JoinPath(store.DataRoot, "DATALOG");
  store.DataLanguageDir = platform::JoinPath(store.DataSndDir, "Language");
  for (const std::string* dir : {&store.DataSysDir, &store.DataKolDir, &store.DataSndDir, &store.DataCopyDir, &store.DataShowDir,
                                 &store.DataTextDir, &store.DataMathDir, &store.DataLogDir, &store.DataLanguageDir}) {
    if (platform::DirectoryExists(*dir)) continue;
    if (!platform::MakeDirectory(*dir) || !platform::DirectoryExists(*dir)) return FolderError();
  }
  return true;
}

void RefreshLineDrawFont() {
  if (store.DataSysDir.empty() || !platform::DirectoryExists(store.DataSysDir)) return;
  const std::string file = platform::JoinPath(store.DataSysDir, kLineDrawFileName);
  // The file of the last start is usually the same: reading it costs less
  // than writing it anew at every start.
  auto bytes = resources::ReadResource(resources::kLineDrawFont);
  if (!bytes) return;
  if (OwnFileAt(file))
    if (auto old = platform::ReadFileBytes(file); old && *old == *bytes) return;
  platform::WriteFileAtomic(file, *bytes);
}

void InstallLineDrawFont() {
  // The program's font names map to the free fonts even without the data folder.
  platform::RegisterFontSubstitutions();
  if (store.DataSysDir.empty()) return;
  const std::string file = platform::JoinPath(store.DataSysDir, kLineDrawFileName);
  if (!OwnFileAt(file)) WriteFont(file);
  if (!OwnFileAt(file)) return;
  env::InstallFont(file);
}

}  // namespace script
