// veldrix-run FILE [--answers FILE] [--graphic OUT.png] [--escape-after N]
//             [--dump] [--real-waits] [--by-hand]
// Runs a Veldrix script headless and prints the script text after the run.
#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/veldrixrun.h"

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

int Usage() {
  std::cerr << "usage: veldrix-run FILE [--answers FILE] [--graphic OUT.png] "
               "[--escape-after N] [--dump] [--real-waits] [--by-hand]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string script, answersPath;
  tools::VeldrixOptions options;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that lacks its value fails this test and falls through to the '-' branch, so a
    // trailing "--answers" prints the usage instead of being taken as the script file.
    if (a == "--answers" && i + 1 < argc) {
      answersPath = argv[++i];
    } else if (a == "--graphic" && i + 1 < argc) {
      options.graphicOut = argv[++i];
    } else if (a == "--escape-after" && i + 1 < argc) {
      char* end = nullptr;
      options.escapeAfter = std::strtoll(argv[++i], &end, 10);
      // Refuses trailing characters, as in "12x", and negative numbers; the -1 for never is
      // reached only by leaving the option out.
      if (!end || *end || options.escapeAfter < 0) return Usage();
    } else if (a == "--dump") {
      options.dump = true;
    } else if (a == "--real-waits") {
      options.realWaits = true;
    } else if (a == "--by-hand") {
      options.byHand = true;
    } else if (!a.empty() && a[0] == '-') {
      // Qt's own switches such as -platform end here too, because the arguments are checked before
      // QApplication sees them.
      return Usage();
    } else if (file.empty()) {
      file = a;
    } else {
      return Usage();
    }
  }
  if (file.empty()) return Usage();
  if (!ReadFile(file, script)) {
    std::cerr << "veldrix-run: cannot read " << file << "\n";
    return 1;
  }
  if (!answersPath.empty()) {
    std::string answers;
    if (!ReadFile(answersPath, answers)) {
      std::cerr << "veldrix-run: cannot read " << answersPath << "\n";
      return 1;
    }
    options.answers = tools::ReadAnswers(answers);
  }
  // Must precede QApplication, which picks its platform plugin while it is constructed; a value
  // already in the environment wins.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  tools::VeldrixResult r = tools::RunVeldrix(script, options);
  // Printed before the graphic is checked, so the text is there even when the exit status is 1.
  // Lines that set the script's error flag do not change the status.
  std::cout << r.text << r.dump;
  std::cout.flush();
  if (!options.graphicOut.empty() && !r.graphicWritten) {
    std::cerr << "veldrix-run: cannot write " << options.graphicOut << "\n";
    return 1;
  }
  return 0;
}
