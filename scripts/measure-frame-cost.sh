#!/usr/bin/env bash
# Measures what each screen of the game costs to show, next to a bare SDL2 and OpenGL
# program (build/tools/bare_frame: the same window, with the depth and stencil buffer the
# goals were set against, cleared and swapped at most 60 times a second) measured in the
# same run, before and after the game.
# The game is driven with keys (xdotool) as a player drives it, from a fresh user folder
# with default settings: the title with its main menu, the options, the credits, the
# claims, the town standing still and walking, the pause menu, the inventory, then back to
# the menus and into the mine, standing still and walking.
# Per screen it prints the share of one core the process uses (user and system time of all
# its threads, the software renderer's included, from /proc/<pid>/stat); the frames shown a
# second and those of them drawn (counted by the program itself in the file that
# ZOR_FRAME_COUNT_FILE names: a menu frame whose picture did not change is shown without
# drawing); the CPU time per frame shown and per frame drawn, each with its ratio to the
# bare program's (the mean of its two measurements, where every frame is drawn); then the
# peak resident memory of both, each figure that has a goal beside it (the goal column: the
# most CPU a frame shown may cost against the bare program's, and for the mine the fewest
# frames a second; "missed" where a figure is past it). Each screen is measured over
# ZOR_SCREEN_SECONDS (6 by default) after ZOR_SETTLE_SECONDS (2) on it. The machine may be
# busy: compare rows of one run, and run it more than once. Runs under a virtual X server of
# 1280 x 720 when there is no display. ZOR_KEEP=1 keeps the work folder (the game's log).
# ZOR_GAME_ARGS gives the game more arguments, e.g. "-set Screen.SkipUnchangedFrames 0" to
# draw every frame as before.
# Usage: scripts/measure-frame-cost.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/game-display.sh
source scripts/game-display.sh
cd "$build_dir"
bare=tools/bare_frame/bare_frame
pipe_send=tools/pipe_send/pipe_send
for program in "$bare" "$pipe_send"; do
  if [ ! -x "$program" ]; then
    echo "No $program in $build_dir: build it first (cmake --build $build_dir --target $(basename "$program"))." >&2
    exit 1
  fi
done
seconds="${ZOR_SCREEN_SECONDS:-6}"
settle="${ZOR_SETTLE_SECONDS:-2}"
work="$(mktemp -d)"
mkdir -p "$work/user" "$work/runtime"
chmod 700 "$work/runtime"
# The level-editor channel of this game only, whatever else runs on the machine.
export XDG_RUNTIME_DIR="$work/runtime"
export ZOR_NO_MESSAGEBOX=1
log="$work/log.txt"
pid=""
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  if [ -n "${ZOR_KEEP:-}" ]; then echo "Kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

fail() {
  echo "$1" >&2
  [ -f "$log" ] && cat "$log" "$work/errors.txt" >&2
  exit 1
}

# Fields 14 and 15 of /proc/<pid>/stat: user and system time of all threads, living and
# ended, in clock ticks. The command name (field 2) may hold blanks, so fields are counted
# after its ")".
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }
# "shown drawn": the two counts of the frame count file.
frame_counts() { awk '{ print $1, $2 }' "$work/frames.txt"; }
peak_memory_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"; }
ticks_per_second=$(getconf CLK_TCK)

# measure <screen> [command run while measuring instead of a plain wait]: one row of
# results, "screen<TAB>seconds ticks shown drawn".
measure() {
  local screen=$1 t0 f0 s0 t1 f1 s1
  shift
  sleep "$settle"
  t0=$(cpu_ticks) f0=$(frame_counts) s0=$(date +%s.%N)
  if (($#)); then "$@"; else sleep "$seconds"; fi
  t1=$(cpu_ticks) f1=$(frame_counts) s1=$(date +%s.%N)
  printf '%s\t%s %s %s\n' "$screen" "$(awk -v a="$s0" -v b="$s1" 'BEGIN { print b - a }')" \
    "$((t1 - t0))" "$(awk -v a="$f0" -v b="$f1" 'BEGIN { split(a, x, " "); split(b, y, " "); print y[1] - x[1], y[2] - x[2] }')" \
    >> "$work/rows.txt"
}

# start <program> [arguments]: in the background with a fresh frame count; sets pid.
start() {
  rm -f "$work/frames.txt"
  ZOR_FRAME_COUNT_FILE="$work/frames.txt" ZOR_USER_DIR="$work/user" "$@" > "$log" 2> "$work/errors.txt" &
  pid=$!
  for _ in $(seq 1 3000); do
    [ -s "$work/frames.txt" ] && return
    kill -0 "$pid" 2>/dev/null || fail "$1 ended before it showed a frame:"
    sleep 0.01
  done
  fail "$1 showed no frame:"
}

stop() {
  kill -TERM "$pid"
  wait "$pid" || true
  pid=""
}

measure_bare() {
  start "./$bare" 1280 720
  measure "bare program ($1)"
  peak_memory_kib > "$work/bare_peak.txt"
  stop
}

window_keys() { xdotool search --name '^Morrowdeep$' windowfocus "$@" > /dev/null 2>&1 || true; }
press() { window_keys key "$1"; }
logged() { grep -c -F "$1" "$log" || true; }

# press_until <key> <log line> [count]: presses the key, every two seconds, until the log
# holds the line more often than `count` (by default: than before the first press).
press_until() {
  local key=$1 line=$2 before=${3:-}
  [ -n "$before" ] || before=$(logged "$line")
  for _ in $(seq 1 30); do
    (($(logged "$line") > before)) && return
    [ -n "$key" ] && press "$key"
    for _ in $(seq 1 20); do
      (($(logged "$line") > before)) && return
      kill -0 "$pid" 2>/dev/null || fail "The game ended while waiting for \"$line\":"
      sleep 0.1
    done
  done
  fail "The game never logged \"$line\":"
}

# Reads every talk that was started to its end.
finish_talks() {
  local started
  started=$(logged "Started conversation")
  (($(logged "Finished conversation") < started)) && press_until Return "Finished conversation" "$((started - 1))"
  return 0
}

# A player walking to and fro for the measuring time.
walk() {
  local half
  half=$(awk -v s="$seconds" 'BEGIN { print s / 2 }')
  window_keys keydown Right sleep "$half" keyup Right keydown Left sleep "$half" keyup Left
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
: > "$work/rows.txt"
measure_bare before

# shellcheck disable=SC2086 # the arguments are words
start ./morrowdeep ${ZOR_GAME_ARGS:-}
press_until Return "Opened screen main menu"
measure "title (main menu)"
press Down
press_until Return "Opened screen ui_options"
measure "options"
idle=$(logged "Screen main_menu idle")
press_until Escape "Opened screen main menu"
menus=$(logged "Opened screen main menu")
# Keys pressed while the menu still comes in are lost: it is met once it says it is idle.
press_until "" "Screen main_menu idle" "$idle"
press Down
press Down
press_until Return "Opened screen menu_credits"
measure "credits"
# The credits may have ended by themselves meanwhile.
press_until Escape "Opened screen main menu" "$menus"
press_until Return "Opened screen menu_save"
measure "claims"
press_until Return "Started state Intro"
press_until Return "Entered shalebury at [start]"
# A first step onto the hatch may start a talk (the ladders' gift), which would stand in for
# the town while it is measured: a short walk over it first, and any talk read to its end.
window_keys keydown Right sleep 1 keyup Right keydown Left sleep 1 keyup Left
sleep 1
finish_talks
measure "town, standing still"
measure "town, walking" walk
finish_talks
press_until Escape "Opened screen ui_pause"
measure "pause"
press Escape
sleep 1
press_until i "Opened screen ui_inventory_mk2"
measure "inventory"
press Escape
sleep 1
# Back to the menus through the pause menu (its main-menu button and "yes"), and into the
# mine from the claims.
menus=$(logged "Opened screen main menu")
for _ in $(seq 1 10); do
  (($(logged "Game destroyed, back to the menus") > 0)) && break
  for key in Escape Up Return Left Return; do
    press "$key"
    sleep 0.6
  done
  sleep 2
done
press_until "" "Opened screen main menu" "$menus"
"./$pipe_send" -set Debug.SetLevel mine1
press_until Return "Opened screen menu_save"
press_until Return "Entered mine1 at [start]"
measure "mine, standing still"
measure "mine, walking" walk
game_peak=$(peak_memory_kib)
stop

measure_bare after
load_after=$(cut -d' ' -f1 /proc/loadavg)

awk -F'\t' -v hz="$ticks_per_second" -v game_peak="$game_peak" -v bare_peak="$(cat "$work/bare_peak.txt")" \
  -v l0="$load_before" -v l1="$load_after" -v cores="$(nproc)" -v memoryGoal=130 '
  function perFrame(i, count) { return count > 0 ? ticks[i] / hz / count : 0 }
  function ratio(value) { return bare > 0 ? value / bare : 0 }
  # The most a screen may cost a frame shown against the bare program, 0 for none.
  function costGoal(screen) { return screen ~ /^mine/ ? 5 : screen ~ /^town/ ? 4 : screen ~ /^credits/ ? 3 : 0 }
  function rateGoal(screen) { return screen ~ /^mine/ ? 58 : 0 }
  function goalText(screen, cost, rate,   text) {
    if (!costGoal(screen)) return "-"
    text = sprintf("<= %.0fx", costGoal(screen))
    if (rateGoal(screen)) text = text sprintf(", >= %d/s", rateGoal(screen))
    return text ((cost > costGoal(screen) || rate < rateGoal(screen)) ? " missed" : " met")
  }
  { split($2, v, " "); name[NR] = $1; secs[NR] = v[1]; ticks[NR] = v[2]; shown[NR] = v[3]; drawn[NR] = v[4]
    if ($1 ~ /^bare program/) { bare += perFrame(NR, shown[NR]); bares++ } }
  END {
    bare = bare / bares
    printf "%-22s %11s %9s %8s %14s %7s %14s %7s  %s\n", "screen", "% of a core", "frames/s", "drawn/s",
           "CPU ms/frame", "x bare", "CPU ms/drawn", "x bare", "goal"
    for (i = 1; i <= NR; i++) {
      shownCost = perFrame(i, shown[i])
      drawnCost = perFrame(i, drawn[i])
      # Nothing drawn: no cost per frame drawn.
      drawnText = drawn[i] > 0 ? sprintf("%14.2f %7.1f", 1000 * drawnCost, ratio(drawnCost)) : sprintf("%14s %7s", "-", "-")
      rate = shown[i] / secs[i]
      printf "%-22s %11.1f %9.1f %8.1f %14.2f %7.1f %s  %s\n", name[i], 100 * ticks[i] / hz / secs[i], rate,
             drawn[i] / secs[i], 1000 * shownCost, ratio(shownCost), drawnText, goalText(name[i], ratio(shownCost), rate)
    }
    printf "Peak resident memory: game %.0f MiB, bare program %.0f MiB (goal: the game at most %d MiB, %s)\n",
           game_peak / 1024, bare_peak / 1024, memoryGoal, (game_peak / 1024 > memoryGoal ? "missed" : "met")
    printf "Load average %s, then %s, on %d cores\n", l0, l1, cores
  }' "$work/rows.txt"
