#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs the whole
# test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --test

build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVANA_SANITIZE=ON -DKORVANA_WERROR=ON >/dev/null
# KORVANA_JOBS limits parallel jobs (several builds sharing one machine).
jobs=${KORVANA_JOBS:-$(nproc)}
cmake --build "$build" -j "$jobs"

# A private sound server with a null sink, so media code has a device and
# the user's own sound is not touched.
runtime=$(mktemp -d)
export XDG_RUNTIME_DIR="$runtime"
export PULSE_RUNTIME_PATH="$runtime/pulse"
mkdir -p "$PULSE_RUNTIME_PATH"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  --load="module-null-sink sink_name=korvana_null" \
  --load="module-native-protocol-unix" >"$runtime/pulse.log" 2>&1 &
pulse_pid=$!
cleanup() {
  kill "$pulse_pid" 2>/dev/null || true
  wait "$pulse_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1
# Each test gets a private temp folder of its own through the fixtures.
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
