#!/usr/bin/env bash
# The counting loop of loop.txt run by veldrix-run against the same loop in
# CPython (loop.py), process to process, the two taking turns so a drift of
# the machine's speed touches both alike. Prints the median wall time of
# each in milliseconds and their ratio.
#   bench/script/compare_python.sh BUILD_DIR [ROUNDS] [CPU]
set -euo pipefail
build=${1:?build directory, e.g. build-bench}
rounds=${2:-11}
cpu=${3:-7}
here=$(dirname "$0")
python=${PYTHON:-/usr/bin/python3}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

ms() {
  local start end
  start=$(date +%s%N)
  taskset -c "$cpu" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

veldrix=() py=()
for _ in $(seq "$rounds"); do
  veldrix+=("$(ms "$build/tools/veldrix-run" "$here/loop.txt")")
  py+=("$(ms "$python" "$here/loop.py")")
done
v=$(printf '%s\n' "${veldrix[@]}" | median)
p=$(printf '%s\n' "${py[@]}" | median)
echo "veldrix-run ${v} ms, python ${p} ms, ratio $(awk -v a="$v" -v b="$p" 'BEGIN { printf "%.2f", a / b }')"
