/*
 * Gives a test its own folder, environment variables and working directory for the life of an
 * object. Constructors make the change and destructors undo it, so nested objects must end in
 * reverse order for the old values to return.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "korvana-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so tmpl holds the real name afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The error code overloads keep the destructor from throwing. Owner rights are added first,
  // since a test may have taken them from the folder.
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::create_directories(std::filesystem::path(Join(name)).parent_path());
  std::ofstream out(Join(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::Read(const std::string& name) const {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(Join(name), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDir::Exists(const std::string& name) const { return std::filesystem::exists(Join(name)); }

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  // An unset variable is remembered apart from an empty one, so it is unset again at the end.
  if (const char* v = std::getenv(name)) {
    had_ = true;
    old_ = v;
  }
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_) setenv(name_.c_str(), old_.c_str(), 1);
  else unsetenv(name_.c_str());
}

ScopedTmpdir::ScopedTmpdir(const std::string& folder)
    : folder_(folder),
      tmpdir_("TMPDIR", folder),
      data_("XDG_DATA_HOME", folder + "/user-data"),
      config_("XDG_CONFIG_HOME", folder + "/user-config") {}

ScopedCwd::ScopedCwd(const std::string& folder) : old_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

ScopedCwd::~ScopedCwd() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
}

}  // namespace testsupport
