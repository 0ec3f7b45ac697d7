#include "show/archive.h"

namespace show {

void ResetArchiveState() {
  ArchiveAutoMode = false;
  ArchiveIoError = 0;
  ArchiveStartDir.clear();
  ShowFolder.clear();
  ShowTargetFolder.clear();
  ArchiveNames.assign(1, std::string());
  ArchiveDescriptions.assign(1, std::string());
  ArchiveEntryCount = 0;
  ArchiveFailedFiles.clear();
}

}  // namespace show
