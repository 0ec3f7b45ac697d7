#pragma once
// Operating-system helpers: version, temp folder, mixer, other programs,
// fonts, file attributes, emptying a folder.
#include <cstdint>
#include <string>

#include "environment/paths.h"

namespace env {

// " SystemId. = <id>,  VersionsNr. = <major>.<minor> " of the running system.
std::string GetWindowsVersionText();
// Old-system behaviour never applies here.
bool IsWindowsVersion5();
void SelectMixerProgram();
// The list of desktop calculators from KORVANA_CALCULATOR, or the usual
// desktops' calculator programs.
void SelectCalculatorPrograms();

// The user's private temp folder, without a final separator: $TMPDIR when it
// names a folder, else /tmp/korvana-<uid> (created 0700; refused when it is a
// link or not the user's). Empty when there is none. Also kept in TempFolder.
void GetTempFolder(std::string& folder);

// The program's folders among the user's own, by the XDG rules: what must
// outlive a restart (/tmp is emptied at boot). Configuration:
// $XDG_CONFIG_HOME/korvana, else ~/.config/korvana; data: $XDG_DATA_HOME/korvana,
// else ~/.local/share/korvana (a variable that is no absolute path counts as
// unset). Empty without a home folder; nothing is created.
std::string UserConfigFolder();
std::string UserDataFolder();
// Creates path and its missing parents (mode 0700, as the XDG rules ask);
// false when it is no absolute path or a part cannot be created.
bool MakeUserFolder(const std::string& path);

// Ends the processes this program started whose program file (name or whole
// path) equals exeName ignoring case. False when none matched.
bool KillProcessByName(const std::string& exeName);
// The program associated with fileName; when there is none, path is the
// decimal text of errorNumber.
void FindExecutableFor(const std::string& fileName, std::string& path, std::int32_t errorNumber);

// Adds the font file to the program's font table; failures are ignored.
void InstallFont(const std::string& fontFile);

// Attribute bits as the program's files use them.
constexpr std::int32_t faReadOnly = 0x01;
constexpr std::int32_t faHidden = 0x02;
constexpr std::int32_t faDirectory = 0x10;
constexpr std::int32_t faArchive = 0x20;
// True when every bit of attr is set for path; a path that cannot be read
// counts as having every attribute.
bool HasAttributes(const std::string& path, std::int32_t attr);

// Deletes every file directly in folder except one named exactly keep
// ("worte.txt" at a show's end); subfolders stay. An empty folder text or
// the root is refused.
void CleanFolder(const std::string& folder, const std::string& keep = "worte.txt");

// Opens fileName with its program (params are passed as one more argument
// when not empty). Returns 33 on success, 2 (file not found) or 31 (no
// program) on failure; 32 or more counts as success.
std::int32_t ShellExec(const std::string& fileName, const std::string& params,
                       const std::string& dir, std::int32_t showCmd);

}  // namespace env
