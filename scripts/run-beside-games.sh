#!/usr/bin/env bash
# Keeps copies of the real game running in the mine, as a loaded machine runs them beside a
# test run: each under a virtual X server of its own, with a user folder and a level-editor
# channel of its own, so that they meet neither each other nor the tests. The program tests
# must keep to the game's clock on such a machine; this makes one.
# Each game starts with default settings (ZOR_GAME_ARGS gives it more arguments), is driven
# with keys past the title and into the mine ("mine1", chosen over the level-editor channel:
# these games are not under test), and is left standing there.
# Usage:
#   scripts/run-beside-games.sh start <count> [build folder]   starts them, back once all are in the mine
#   scripts/run-beside-games.sh status                         which of them still run
#   scripts/run-beside-games.sh stop                           ends them and their servers
#   scripts/run-beside-games.sh run <count> <command...>       the command beside them (in the
#                                                              repository's top folder), then
#                                                              stop; the command's exit status
# The build folder is the first argument after the count for "start" (else ZOR_BUILD_DIR, else
# "build"); the games' folders and logs live in ZOR_BESIDE_DIR (default
# /tmp/morrowdeep-beside-games-<user id>) until "stop".
set -euo pipefail
cd "$(dirname "$0")/.."
top="$PWD"
state="${ZOR_BESIDE_DIR:-/tmp/morrowdeep-beside-games-$(id -u)}"

fail() {
  echo "$1" >&2
  exit 1
}

# Whether the process of the pid file runs.
alive() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

# end <pid file>: TERM, then KILL after ten seconds.
end() {
  alive "$1" || return 0
  local pid
  pid=$(cat "$1")
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

# bring_into_the_mine <game folder> <build folder>: starts the server and the game of one
# folder and drives the game into the mine.
bring_into_the_mine() {
  local dir=$1 build=$2 display
  mkdir -p "$dir/user" "$dir/runtime"
  chmod 700 "$dir/runtime"
  # The server picks a free display number and writes it to descriptor 9 once it is ready.
  setsid Xvfb -displayfd 9 -screen 0 1280x720x24 -nolisten tcp 9> "$dir/display" > /dev/null 2>&1 &
  echo $! > "$dir/xvfb.pid"
  for _ in $(seq 1 300); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  [ -s "$dir/display" ] || fail "$dir: Xvfb did not start"
  display=":$(head -n 1 "$dir/display")"
  local log="$dir/log.txt"
  # shellcheck disable=SC2086 # the arguments are words
  (cd "$build" && DISPLAY="$display" ZOR_USER_DIR="$dir/user" XDG_RUNTIME_DIR="$dir/runtime" \
    ALSOFT_DRIVERS=null ZOR_NO_MESSAGEBOX=1 setsid ./morrowdeep ${ZOR_GAME_ARGS:-} > "$log" 2> "$dir/errors.txt" &
    echo $! > "$dir/game.pid")
  logged() { grep -c -F "$1" "$log" || true; }
  # press_until <key> <line>: the key every two seconds until the log holds the line.
  press_until() {
    for _ in $(seq 1 60); do
      (($(logged "$2") > 0)) && return 0
      alive "$dir/game.pid" || fail "$dir: the game ended before \"$2\" (log: $log)"
      DISPLAY="$display" xdotool search --name '^Morrowdeep$' windowfocus key "$1" > /dev/null 2>&1 || true
      for _ in $(seq 1 20); do
        (($(logged "$2") > 0)) && return 0
        sleep 0.1
      done
    done
    fail "$dir: the game never logged \"$2\" (log: $log)"
  }
  press_until Return "Opened screen main menu"
  XDG_RUNTIME_DIR="$dir/runtime" "$build/tools/pipe_send/pipe_send" -set Debug.SetLevel mine1 > /dev/null
  press_until Return "Opened screen menu_save"
  press_until Return "Entered mine1 at [start]"
}

start() {
  local count=${1:-} build=${2:-${ZOR_BUILD_DIR:-build}}
  [[ "$count" =~ ^[1-9][0-9]*$ ]] || fail "start: how many games? (start <count> [build folder])"
  build="$(cd "$build" && pwd)" || fail "No build folder $build"
  if [ ! -x "$build/morrowdeep" ] || [ ! -x "$build/tools/pipe_send/pipe_send" ]; then
    fail "No game or pipe_send in $build: build them first (ZOR_BUILD_TARGETS=\"morrowdeep bundle pipe_send\" bash scripts/setup.sh build)"
  fi
  ls "$state"/game*/game.pid > /dev/null 2>&1 && fail "Games already started in $state: stop them first"
  mkdir -p "$state"
  local pids=() i status=0
  for i in $(seq 1 "$count"); do
    bring_into_the_mine "$state/game$i" "$build" &
    pids+=($!)
  done
  for i in "${pids[@]}"; do wait "$i" || status=1; done
  if ((status != 0)); then
    stop
    fail "Not every game reached the mine"
  fi
  echo "$count games in the mine beside you (folders in $state); load: $(cut -d' ' -f1-3 /proc/loadavg)"
}

status() {
  local dir running=0
  for dir in "$state"/game*; do
    [ -d "$dir" ] || continue
    if alive "$dir/game.pid"; then
      running=$((running + 1))
      echo "$(basename "$dir"): running (pid $(cat "$dir/game.pid")), $(grep -c -F "Entered mine1" "$dir/log.txt" || true) time(s) entered the mine"
    else
      echo "$(basename "$dir"): ended"
    fi
  done
  echo "$running running; load: $(cut -d' ' -f1-3 /proc/loadavg)"
}

stop() {
  local dir
  for dir in "$state"/game*; do
    [ -d "$dir" ] || continue
    end "$dir/game.pid"
    end "$dir/xvfb.pid"
  done
  rm -rf "$state"
}

case "${1:-}" in
  start) shift; start "$@" ;;
  status) status ;;
  stop) stop ;;
  run)
    shift
    count=${1:-}
    shift || true
    (($# > 0)) || fail "run: what command? (run <count> <command...>)"
    start "$count"
    trap stop EXIT
    status=0
    (cd "$top" && "$@") || status=$?
    echo "Beside the games: $(status | tail -n 1)"
    exit "$status"
    ;;
  *) fail "Usage: $0 start <count> [build folder] | status | stop | run <count> <command...>" ;;
esac
