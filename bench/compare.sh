#!/usr/bin/env bash
# A whole web-page pass over the sample league next to grep -F on the same file: instructions
# (valgrind's callgrind, steady on a busy machine) and peak memory; once with the list as it is
# bundled (Windows-1252) and once with it saved as UTF-8, as Notepad saves it. A benchmark, not
# a test, but it exits with 1 when a figure misses its goal, and names each one missed.
# Usage: bench/compare.sh [path to calendario]   (default: the build of scripts/check)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prog=$(realpath "${1:-$top/build/native/calendario}")
team=Genova
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/cp1252" "$work/utf8"
cp "$top/examples/originale.txt" "$work/cp1252/"
iconv -f WINDOWS-1252 -t UTF-8 "$top/examples/originale.txt" >"$work/utf8/originale.txt"
printf 'h\n%s\nn\n' "$team" >"$work/answers"

instructions() { # input command...
  local input=$1
  shift
  "${fixed[@]}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null <"$input" |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
# The median of RUNS runs, each in a folder without the calendars of the one before (a later
# run would read its earlier .ics files): a first run's peak can differ by a tenth, with the
# program's pages the kernel has at hand.
peak_kb() { # runs input command...
  local runs=$1 input=$2 run
  shift 2
  for ((run = 0; run < runs; run++)); do
    rm -f calendario*.* temp.txt
    "${fixed[@]}" /usr/bin/time -f %M "$@" 2>&1 >/dev/null <"$input" | tail -n 1
  done | sort -n | sed -n "$(((runs + 1) / 2))p"
}
# A over B with DIGITS decimals, as the figures are told.
ratio() { # a b digits
  awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { printf "%." d "f", a / b }'
}
# A figure against its goal (at most MOST): one that misses it is kept for the end.
missed=""
goal() { # what figure most
  if awk -v f="$2" -v m="$3" 'BEGIN { exit !(f > m) }'; then
    missed+="  $1: $2, the goal at most $3"$'\n'
  fi
}

# Both start-ups read the whole environment (the static C library's tunables, grep's loader), so
# both run in one small fixed one: the figures then do not move with the caller's. grep in the C
# locale: in a UTF-8 one it spends millions on the list's Windows-1252 bytes.
fixed=(env -i PATH=/usr/bin:/bin LC_ALL=C)
printf '%-28s %14s %12s\n' "" instructions "peak KiB"
for list in cp1252 utf8; do
  cd "$work/$list"
  p_ins=$(instructions ../answers "$prog")
  g_ins=$(instructions /dev/null grep -F "$team" originale.txt)
  p_mem=$(peak_kb 7 ../answers "$prog")
  g_mem=$(peak_kb 7 /dev/null grep -F "$team" originale.txt)
  target=$([ $list = cp1252 ] && echo 0.30 || echo 0.40)
  printf '%-28s %14s %12s\n' "calendario, $list list" "$p_ins" "$p_mem" \
    "grep -F, $list list" "$g_ins" "$g_mem"
  r_ins=$(ratio "$p_ins" "$g_ins" 2)
  r_mem=$(ratio "$p_mem" "$g_mem" 2)
  printf '%-28s %14s %12s   (target: at most %s and 0.50)\n' "ratio, $list" "$r_ins" "$r_mem" \
    "$target"
  goal "instructions against grep -F's, $list list" "$r_ins" "$target"
  goal "peak memory against grep -F's, $list list" "$r_mem" 0.50
done

# The whole league in one run against the dialogue runs it replaces, four for each team: each
# team's calendar in the four formats, checked to be the same 4 x N calendars. Leagues of 8 and
# 12 teams (28 and 66 lines), where a dialogue run's start-up is most of its cost, and of 15 teams
# with a rest slot (15 rounds of 8 lines, 120).
teams=(Ancona Bari Como Empoli Fano Genova Imola Lecce Modena Napoli Parma Rimini Siena Terni Udine)
league() { # teams: the circle of its teams, and a rest slot when they are odd
  local n=$1 slots=$(($1 + $1 % 2)) round game a b
  for ((round = 0; round < slots - 1; round++)); do
    for ((game = 0; game < slots / 2; game++)); do
      # The circle: the last slot stays, the others turn; the team drawn with a rest slot rests.
      a=$(((round + game) % (slots - 1)))
      b=$(((round + slots - 1 - game) % (slots - 1)))
      [ $game -eq 0 ] && b=$((slots - 1))
      if [ $b -ge "$n" ]; then
        printf 'Giornata %d Riposa %s\r\n' $((round + 1)) "${teams[a]}"
      else
        printf '%d Sab %02d/%02d 15:00 %s - %s\r\n' $((round + 1)) $((round % 28 + 1)) \
          $((round / 28 + 10)) "${teams[a]}" "${teams[b]}"
      fi
    done
  done
}
for n in 8 12 15; do
  mkdir "$work/league$n" "$work/dialogue$n"
  cd "$work/league$n"
  league $n >originale.txt
  cp originale.txt "$work/dialogue$n/"
  one=$(instructions /dev/null "$prog" --tutte -f twxh)
  runs=0
  cd "$work/dialogue$n"
  for team in "${teams[@]:0:n}"; do
    slug=$(printf '%s' "$team" | tr '[:upper:]' '[:lower:]')
    for pair in t:txt w:doc x:xls h:html; do
      printf '%s\n%s\nn\n' "${pair%%:*}" "$team" >../answers
      runs=$((runs + $(instructions ../answers "$prog")))
      cmp -s "calendario.${pair#*:}" "$work/league$n/calendario-$slug.${pair#*:}" ||
        { echo "calendario-$slug.${pair#*:} differs from the dialogue's" >&2; exit 1; }
    done
  done
  printf '%-28s %14s\n' "--tutte -f twxh, $n teams" "$one" "$((4 * n)) dialogue runs" "$runs"
  r_one=$(ratio "$one" "$runs" 3)
  printf '%-28s %14s   (target: at most 0.15)\n' "ratio, $n teams" "$r_one"
  goal "--tutte -f twxh against the dialogue runs, $n teams" "$r_one" 0.15
done

# The iCalendar writer against the web page's, on a real season: 17 teams, so one resting each
# round, 34 rounds of 8 games and a rest (306 lines), a round every Sunday from September; the run's
# time pinned so that the season is found from the weekdays.
teams=(Ancona Bari "Cant$(printf '\xf9')" Como Empoli Fano Genova Imola Lecce Modena Napoli Parma
  Rimini Siena Terni Udine "Citt$(printf '\xe0') di Castello")
kickoff=(15:00 18:00 20:45)
mkdir "$work/season"
cd "$work/season"
for ((round = 0; round < 34; round++)); do
  day=$(date -u -d "2026-09-06 +$((round * 7)) days" +%d/%m)
  for ((game = 0; game < 9; game++)); do
    # The circle again, slot 17 the rest; the second half swaps home and away.
    a=$(((round + game) % 17))
    b=$(((round + 17 - game) % 17))
    [ $game -eq 0 ] && b=17
    [ $round -ge 17 ] && { t=$a a=$b b=$t; }
    if [ $a -eq 17 ] || [ $b -eq 17 ]; then
      printf 'Giornata %d Riposa %s\r\n' $((round + 1)) "${teams[a + b - 17]}"
    else
      printf '%d Dom %s %s %s - %s\r\n' $((round + 1)) "$day" "${kickoff[game % 3]}" \
        "${teams[a]}" "${teams[b]}"
    fi
  done
done >originale.txt
fixed+=(SOURCE_DATE_EPOCH=1797552000)
mkdir h i
page=$(instructions /dev/null "$prog" --tutte -f h -d h)
ics=$(instructions /dev/null "$prog" --tutte -f i -d i)
printf '%-28s %14s\n' "calendario --tutte -f h" "$page" "calendario --tutte -f i" "$ics"
r_ics=$(ratio "$ics" "$page" 2)
printf '%-28s %14s   (target: at most 2; %d lines)\n' "ratio, .ics to page" "$r_ics" \
  "$(wc -l <originale.txt)"
goal "-f i against -f h" "$r_ics" 2
# The league's website on the same season against its teams' web pages.
site=$(instructions /dev/null "$prog" --sito sito)
printf '%-28s %14s\n' "calendario --sito" "$site"
r_site=$(ratio "$site" "$page" 2)
printf '%-28s %14s   (target: at most 4)\n' "ratio, site to pages" "$r_site"
goal "--sito against -f h" "$r_site" 4

# Results: a league of 100 teams, 99 rounds on consecutive days from September (4,950 games), its
# site with a result on every line against the same site without; and --classifica against the
# teams' web pages of the same list.
mkdir "$work/results" "$work/results/plain" "$work/results/scored"
cd "$work/results"
wd=(Lun Mar Mer Gio Ven Sab Dom)
for ((round = 0; round < 99; round++)); do
  day=$(date -u -d "2026-09-06 +$round days" +%d/%m)
  w=${wd[$(($(date -u -d "2026-09-06 +$round days" +%u) - 1))]}
  for ((game = 0; game < 50; game++)); do
    a=$(((round + game) % 99))
    b=$(((round + 99 - game) % 99))
    [ $game -eq 0 ] && b=99
    printf '%d %s %s 15:00 Squadra %03d - Squadra %03d\t%d-%d\n' $((round + 1)) "$w" "$day" \
      $((a + 1)) $((b + 1)) $(((a + b) % 4)) $(((a * b) % 3))
  done
done >all.txt
cut -f 1 all.txt | sed 's/$/\r/' >plain/originale.txt
tr '\t' ' ' <all.txt | sed 's/$/\r/' >scored/originale.txt
cd plain
without=$(instructions /dev/null "$prog" --sito sito)
cd ../scored
with=$(instructions /dev/null "$prog" --sito sito)
pages=$(instructions /dev/null "$prog" -t -f h)
table=$(instructions /dev/null "$prog" --classifica)
printf '%-28s %14s\n' "--sito, 100 teams" "$without" "--sito, every result" "$with" \
  "-t -f h, every result" "$pages" "--classifica" "$table"
r_results=$(ratio "$with" "$without" 2)
r_table=$(ratio "$table" "$pages" 2)
printf '%-28s %14s   (target: at most 1.5)\n' "ratio, results to none" "$r_results"
printf '%-28s %14s   (target: at most 1)\n' "ratio, classifica to pages" "$r_table"
goal "--sito with every result against without" "$r_results" 1.5
goal "--classifica against -t -f h" "$r_table" 1

# A committee's site against the separate sites it replaces: 30 gironi of 18 teams (34 rounds of
# 9 games, a round every Sunday from September), their clubs' names shared between gironi, in one
# --gironi run and in 30 --sito runs.
girone() { # girone teams: its list, its teams Societa NNN, each name in several gironi
  awk -v g="$1" -v n="$2" 'BEGIN {
    split("06/09 13/09 20/09 27/09 04/10 11/10 18/10 25/10 01/11 08/11 15/11 22/11 29/11 06/12 13/12 20/12 27/12 03/01 10/01 17/01 24/01 31/01 07/02 14/02 21/02 28/02 07/03 14/03 21/03 28/03 04/04 11/04 18/04 25/04", day, " ")
    for (r = 0; r < 2 * (n - 1); r++)
      for (k = 0; k < n / 2; k++) {
        a = (r + k) % (n - 1); b = (r + n - 1 - k) % (n - 1); if (k == 0) b = n - 1
        if (r >= n - 1) { t = a; a = b; b = t }
        printf "%d Dom %s 15:00 Societa %03d - Societa %03d\r\n", r + 1, day[r % 34 + 1],
          (g * 13 + a) % 300 + 1, (g * 13 + b) % 300 + 1
      }
  }'
}
mkdir "$work/committee"
cd "$work/committee"
: >gironi.txt
for ((g = 0; g < 30; g++)); do
  girone $g 18 >"g$g.txt"
  printf 'Girone %d\tg%d.txt\r\n' $g $g >>gironi.txt
done
whole=$(instructions /dev/null "$prog" --sito sito --gironi gironi.txt)
apart=0
for ((g = 0; g < 30; g++)); do
  apart=$((apart + $(instructions /dev/null "$prog" --sito "s$g" -l "g$g.txt" --campionato "Girone $g")))
done
printf '\n'
printf '%-28s %14s\n' "--gironi, 30 of 18 teams" "$whole" "30 --sito runs" "$apart"
r_committee=$(ratio "$whole" "$apart" 2)
printf '%-28s %14s   (target: at most 1)\n' "ratio, committee to sites" "$r_committee"
goal "--gironi against the 30 --sito runs" "$r_committee" 1

# Peak memory against the list's size on a list of 200,000 lines: 500 teams (Squadra 00001 to
# 00500) in rounds of 250 games. One team's page, and every team in every format.
mkdir "$work/big"
cd "$work/big"
awk 'BEGIN {
  n = 500
  for (r = 0; lines < 200000; r++)
    for (g = 0; g < n / 2 && lines < 200000; g++) {
      a = (r + g) % (n - 1); b = (r + n - 1 - g) % (n - 1); if (g == 0) b = n - 1
      printf "%d Sab %02d/%02d 15:00 Squadra %05d - Squadra %05d\r\n", r + 1, r % 28 + 1,
        int(r / 28) % 12 + 1, a + 1, b + 1
      lines++
    }
}' >originale.txt
size=$(wc -c <originale.txt)
one_kb=$(peak_kb 3 /dev/null "$prog" -s "Squadra 00103" -f h)
all_kb=$(peak_kb 3 /dev/null "$prog" -t -f twxhi --stagione 2026)
printf '\n%-28s %14s %12s\n' "200,000 lines, $((size / 1024)) KiB" "peak KiB" "of the list"
r_one_kb=$(ratio "$((one_kb * 1024))" "$size" 2)
r_all_kb=$(ratio "$((all_kb * 1024))" "$size" 2)
printf '%-28s %14d %12s   (target: at most 1.5)\n' "-s X -f h" "$one_kb" "$r_one_kb"
printf '%-28s %14d %12s   (target: at most 3)\n' "-t -f twxhi" "$all_kb" "$r_all_kb"
goal "peak memory of -s X -f h against the list" "$r_one_kb" 1.5
goal "peak memory of -t -f twxhi against the list" "$r_all_kb" 3

if [ -n "$missed" ]; then
  printf '\ngoals missed:\n%s' "$missed" >&2
  exit 1
fi
