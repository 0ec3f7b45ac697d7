// pack-show OUT.rsd FOLDER LIST: packs the files of FOLDER named in LIST
// ("name" or "name;description" a line) into a show archive.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/packshow.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: pack-show OUT.rsd FOLDER LIST\n";
    return 2;
  }
  std::ifstream list(argv[3], std::ios::binary);
  if (!list) {
    std::cerr << "pack-show: cannot read " << argv[3] << "\n";
    return 1;
  }
  std::ostringstream ss;
  ss << list.rdbuf();
  std::string error;
  if (!tools::PackShow(argv[2], tools::ReadPackList(ss.str()), argv[1], error)) {
    std::cerr << "pack-show: " << error << "\n";
    return 1;
  }
  return 0;
}
