#!/usr/bin/env bash
# The site's peak memory on a big league: 5,000 teams (Squadra 00001 to 05000) in rounds of 2,500
# games, 1,000,000 lines (51 MB), published once into an empty folder and once again over it,
# each run's peak resident set (GNU time) against the list and the site's largest file. A
# benchmark, not a test: the list is made here, never kept.
# Usage: bench/site-memory.sh [path to calendario] [teams] [lines]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prog=$(realpath "${1:-$top/build/native/calendario}")
teams=${2:-5000}
lines=${3:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
awk -v n="$teams" -v total="$lines" 'BEGIN {
  for (r = 0; done < total; r++)
    for (g = 0; g < n / 2 && done < total; g++) {
      a = (r + g) % (n - 1); b = (r + n - 1 - g) % (n - 1); if (g == 0) b = n - 1
      printf "%d Sab %02d/%02d 15:00 Squadra %05d - Squadra %05d\r\n", r + 1, r % 28 + 1,
        int(r / 28) % 12 + 1, a + 1, b + 1
      done++
    }
}' >originale.txt
size=$(wc -c <originale.txt)
printf '%-24s %12s %12s %10s\n' "$teams teams, $lines lines" "peak KiB" "largest KiB" "bound"
for run in first again; do
  SOURCE_DATE_EPOCH=1797552000 /usr/bin/time -f %M -o peak "$prog" --sito sito --stagione 2026 \
    >/dev/null 2>&1 || { echo "the $run run failed" >&2; exit 1; }
  largest=$(find sito -type f -printf '%s\n' | sort -n | tail -n 1)
  # The bound: three lists and the largest file.
  awk -v m="$(tail -n 1 peak)" -v s="$size" -v l="$largest" -v r="$run" 'BEGIN {
    printf "%-24s %12d %12d %9.2fx\n", "--sito, " r, m, l / 1024, m * 1024 / (3 * s + l) }'
done
