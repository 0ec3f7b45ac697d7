#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the demo show.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANA_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
# The program plays the "show.rsd" of the folder it starts in.
cd build/examples/demo
exec ../../korvana "$@"
