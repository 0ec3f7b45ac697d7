#!/usr/bin/env bash
# Installs the build under a fresh prefix and runs what was installed from
# there: the tools on a script and a show folder, and the program offscreen
# in a folder that holds an installed show. The program must come up, make
# its show folder and data folders (with the bundled font) and keep running.
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/korvana bin/pack-show bin/veldrix-run \
         share/korvana/examples/demo/show.rsd share/korvana/examples/quiz/show.rsd \
         share/doc/korvana/README.md share/doc/korvana/LICENSE-DejaVu.txt; do
  [ -f "$prefix/$f" ] || fail "$f not installed"
done

# Nothing of the build tree is needed at run time.
mkdir -p "$work/tmp" "$work/start" "$work/source"
export TMPDIR=$work/tmp XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
cd "$work/start"

printf 'ggt(12,18)\r\nend.\r\n' > script.txt
out=$("$prefix/bin/veldrix-run" script.txt) || fail "veldrix-run exited with $?"
[[ "$out" == *"z = 6"* ]] || fail "veldrix-run printed: $out"

printf '#1\r\nTitel\r\n#\r\n' > "$work/source/titel.txt"
printf 'titel1.jpg;0,24\r\ntitel.txt;#\r\n' > "$work/source/show.list"
"$prefix/bin/pack-show" packed.rsd "$work/source" "$work/source/show.list" \
  || fail "pack-show exited with $?"
[ -s packed.rsd ] || fail "pack-show wrote nothing"

cp "$prefix/share/korvana/examples/demo/show.rsd" show.rsd
"$prefix/bin/korvana" >"$work/korvana.log" 2>&1 &
pid=$!
font=
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/korvana.log")"
  font=$(find "$work" -name linedraw.ttf -path '*QELDATA/DATASYS/*' 2>/dev/null | head -1)
  [ -n "$font" ] && [ -f "$TMPDIR/SHOW/averz.stm" ] && break
  sleep 0.1
done
[ -f "$TMPDIR/SHOW/averz.stm" ] || fail "no show folder with its folder file"
[ -s "$font" ] || fail "no line-drawing font in the data folders"
grep -q "$work/start" "$TMPDIR/SHOW/averz.stm" || fail "averz.stm does not name the start folder"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended: $(cat "$work/korvana.log")"
echo "installed program runs from $prefix"
