#!/usr/bin/env bash
# Writes cmake/hot-functions.txt: the functions ordinary runs execute, in the order the linker is
# to lay them out (those of a web-page pass of the dialogue first, then those of its other formats
# and of the command line), as callgrind names them. A run then maps few of the static program's
# pages; a name the program no longer has is passed over, so a stale list only costs memory.
# Usage: bench/hot-functions.sh [path to calendario]   (default: the build of scripts/check)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prog=$(realpath "${1:-$top/build/native/calendario}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/cp1252" "$work/utf8"
cp "$top/examples/originale.txt" "$work/cp1252/"
iconv -f WINDOWS-1252 -t UTF-8 "$top/examples/originale.txt" >"$work/utf8/originale.txt"

# The functions one run executes, each on a line, in the order callgrind first names them.
functions() { # input command...
  local input=$1
  shift
  env -i PATH=/usr/bin:/bin LC_ALL=C valgrind --tool=callgrind --demangle=no --dump-instr=no \
    --callgrind-out-file="$work/out" "$@" >/dev/null 2>&1 <"$input"
  sed -n 's/^c\{0,1\}fn=([0-9]*) \([A-Za-z_][A-Za-z0-9_.$]*\)$/\1/p' "$work/out"
}

{
  for list in cp1252 utf8; do
    cd "$work/$list"
    for format in h x t w; do
      printf '%s\nGenova\nn\n' "$format" >"$work/answers"
      functions "$work/answers" "$prog"
    done
    functions /dev/null "$prog" -s Genova -f twxhi
    functions /dev/null "$prog" -t -f twxhi --stagione 2026
  done
} | awk '!seen[$0]++' >"$top/cmake/hot-functions.txt"
wc -l <"$top/cmake/hot-functions.txt"
