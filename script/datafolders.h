#pragma once
// Where the data root lives, its nine folders, and the line-drawing font
// written into it and registered. Runs once, when the host window is created.
#include <functional>
#include <string>

namespace script {

inline constexpr const char* kConfigFileName = "qelconfig.txt";
inline constexpr const char* kLineDrawFileName = "linedraw.ttf";
// The letters the configuration accepts ("?" is the user's data folder,
// env::UserDataFolder); W is not among them.
inline constexpr const char* kDriveChoices = "?ABCDEFGHIJKLMNOPQRSTUVXYZ";

// Replaces the temp-folder lookup (tests: a missing temp folder); empty
// means env::GetTempFolder.
inline std::function<std::string()> TempFolderSource;

// The folder a drive letter names: $KORVANA_DRIVE_ROOT/x when that is set,
// else /mnt/x (lower case).
std::string DriveFolder(char letter);

// Sets StartDir, env::TempDir, DataRoot and the data folders, creating what
// is missing. "qelconfig.txt" is read from env::UserConfigFolder (beside the
// program without a home folder). On a failure the message is shown and the program ends; the
// result is then false (it only returns at all under a test's end hook).
bool SetupDataFolders();
// Writes the bundled font over DataSysDir/linedraw.ttf when DataSysDir exists.
void RefreshLineDrawFont();
// Writes the font when the file is missing, then registers it as "MS LineDraw".
void InstallLineDrawFont();

}  // namespace script
