#!/usr/bin/env bash
# Runs every GoogleTest program of a build folder whole, its tests in a shuffled order, so
# that a test which relies on what another left behind, or on running first, fails. ctest
# cannot show that: it runs each test in a process of its own.
# Usage: scripts/run-shuffled-tests.sh [--gtest_<option>...] [seed...]
#   seed: a --gtest_random_seed (1 to 99999); the programs run once per seed. Without one,
#         the seed is taken from the commit checked out (from the day outside a git
#         checkout) and printed, so that a failed order can be run again.
#   --gtest_<option>: given to every program, e.g. --gtest_repeat=2.
# The build folder (ZOR_BUILD_DIR, default "build") must be built, e.g. by run-tests.sh.
# Each program runs as ZOR_TEST_SHARDS processes (default 4), each with its share of the
# tests in the shuffled order, so that the programs that start the game for every test
# (some sixteen minutes whole on a busy machine) do not hold up the run.
# ZOR_TEST_JOBS processes run at once (default: one a core); one that takes longer than its
# guard is stopped as hanging. The guard is ZOR_TEST_TIMEOUT seconds (default 2700, three
# times the longest shard on an idle machine) times the load per core, rounded up, when the
# shard starts: at six runnable processes a core a shard of the program tests takes four
# times as long, and a fixed guard stopped shards that were only slow. Logs go to
# <build folder>/shuffled/<seed>/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/test-environment.sh
build_dir="$(cd "${ZOR_BUILD_DIR:-build}" && pwd)"

# The programs need a display: the script runs itself again under the virtual one.
if [ -z "${ZOR_SHUFFLED_UNDER_XVFB:-}" ]; then
  ZOR_SHUFFLED_UNDER_XVFB=1 exec "${zor_xvfb[@]}" bash "$0" "$@"
fi

programs_list="$build_dir/test-programs.txt"
if [ ! -f "$programs_list" ]; then
  echo "No $programs_list: configure and build $build_dir first" >&2
  exit 2
fi
mapfile -t programs < "$programs_list"

seeds=()
gtest_args=()
for arg in "$@"; do
  case "$arg" in
    --gtest_*) gtest_args+=("$arg") ;;
    *[!0-9]* | "") echo "Not a seed or a --gtest_ option: $arg" >&2; exit 2 ;;
    *) seeds+=("$arg") ;;
  esac
done
if ((${#seeds[@]} == 0)); then
  if commit="$(git rev-parse --short=7 HEAD 2>/dev/null)"; then
    seeds=($((16#$commit % 99999 + 1)))
  else
    seeds=($(($(date +%s) / 86400 % 99999 + 1)))
  fi
fi
jobs="${ZOR_TEST_JOBS:-$(nproc)}"
shards="${ZOR_TEST_SHARDS:-4}"
timeout_seconds="${ZOR_TEST_TIMEOUT:-2700}"

# The guard of a shard starting now, in seconds.
shard_timeout() {
  awk -v base="$timeout_seconds" -v cores="$(nproc)" \
    '{ per_core = int($1 / cores); if (per_core < $1 / cores) ++per_core
       print base * (per_core > 1 ? per_core : 1) }' /proc/loadavg
}

# Runs one shard of a program with one seed in the build folder (where the tests find
# "BundlePC"); its log and, when it fails, a file "<name>.failed" go to the seed's log folder.
run_program() {
  local program="$1" shard="$2" logs="$3" seed="$4"
  local name start status guard
  name="$(basename "$program").$shard"
  start=$SECONDS
  status=0
  guard="$(shard_timeout)"
  (cd "$build_dir" && GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$shard" \
    timeout --kill-after=30 "$guard" \
    "$program" --gtest_shuffle --gtest_random_seed="$seed" "${gtest_args[@]}") \
    > "$logs/$name.log" 2>&1 || status=$?
  if ((status == 0)); then
    echo "passed  $name ($((SECONDS - start)) s)"
  else
    ((status == 124 || status == 137)) && echo "stopped after $guard s" >> "$logs/$name.log"
    echo "$status" > "$logs/$name.failed"
    echo "FAILED  $name (exit status $status, $((SECONDS - start)) s)"
  fi
}

# The first failures of a log, each its first lines (what was expected) and its last (a
# program test's message ends with the game's log, whose end tells where the play stood):
# the CI output shows only what this script prints.
print_failures() {
  awk '
    function flush(   i, from) {
      if (!n) return
      for (i = 1; i <= n && i <= 8; ++i) print lines[i]
      from = n - 30 > 8 ? n - 30 : 9
      if (from > 9) print "  [... " from - 9 " lines ...]"
      for (i = from; i <= n; ++i) print lines[i]
      n = 0
    }
    /: Failure$/ { flush(); if (++blocks > 3) exit; within = 1 }
    /^\[[-= A-Z]+\]/ { flush(); within = 0 }
    within { lines[++n] = $0 }
    END { flush() }' "$1"
}

failed=0
for seed in "${seeds[@]}"; do
  logs="$build_dir/shuffled/$seed"
  rm -rf "$logs"
  mkdir -p "$logs"
  echo "Shuffled run of ${#programs[@]} test programs in $shards shards, seed $seed ${gtest_args[*]}" \
    "(again: ZOR_TEST_SHARDS=$shards scripts/run-shuffled-tests.sh ${gtest_args[*]} $seed)"
  running=0
  for program in "${programs[@]}"; do
    for ((shard = 0; shard < shards; ++shard)); do
      run_program "$program" "$shard" "$logs" "$seed" &
      if ((++running >= jobs)); then
        wait -n || true
        running=$((running - 1))
      fi
    done
  done
  wait
  for marker in "$logs"/*.failed; do
    [ -e "$marker" ] || continue
    failed=1
    log="${marker%.failed}.log"
    echo "---- $(basename "$log" .log), seed $seed: failed tests, their first failures and the end of $log"
    grep -E '^\[  FAILED  \]' "$log" | sort -u || true
    print_failures "$log"
    tail -n 40 "$log"
  done
done
exit "$failed"
