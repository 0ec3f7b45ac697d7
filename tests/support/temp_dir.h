#pragma once
// A fresh folder for one test, removed afterwards.
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string Join(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

// Sets an environment variable for the lifetime of the guard.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_, old_;
  bool had_ = false;
};

// Points TMPDIR at a folder for the lifetime of the guard, and the user's
// data and configuration folders (XDG_DATA_HOME, XDG_CONFIG_HOME) at its
// subfolders "user-data" and "user-config", so no test writes into the home.
class ScopedTmpdir {
 public:
  explicit ScopedTmpdir(const std::string& folder);
  std::string DataHome() const { return folder_ + "/user-data"; }
  std::string ConfigHome() const { return folder_ + "/user-config"; }

 private:
  std::string folder_;
  ScopedEnv tmpdir_;
  ScopedEnv data_;
  ScopedEnv config_;
};

// Makes a folder current for the lifetime of the guard.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& folder);
  ~ScopedCwd();

 private:
  std::filesystem::path old_;
};

}  // namespace testsupport
