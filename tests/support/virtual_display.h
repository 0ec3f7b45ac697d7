#pragma once
// An X server of the test's own (Xvfb on a display it picks free) and
// xdotool, which presses keys through the X server as a keyboard does.
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// True when name is an executable on PATH.
bool HaveProgram(const std::string& name);

class VirtualDisplay {
 public:
  // Starts Xvfb; when that fails, ok() is false and reason() says why.
  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  bool ok() const { return !name_.empty(); }
  const std::string& reason() const { return reason_; }
  // ":N"
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_, reason_;
};

// Runs xdotool with args on $DISPLAY and waits for it; true when it succeeded.
bool Xdotool(const std::vector<std::string>& args);

}  // namespace testsupport
