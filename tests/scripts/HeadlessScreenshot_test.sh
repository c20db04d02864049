#!/usr/bin/env bash
# scripts/headless-screenshot.sh with a stand-in game that reports its first frame late, exits
# before any frame, or never shows one: the screenshot is taken only after the first frame,
# and a game without one ends the script without a screenshot, within the limit.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/headless-screenshot.sh"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 320x200x24" bash "$0" "$@"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# The stand-in: after FRAME_AFTER seconds (none when empty) it reports its first frame as
# the game does; it exits with EXIT_CODE after EXIT_AFTER seconds, and on SIGTERM notes
# whether its frame had been reported.
cat > "$work/game.sh" <<'EOF'
#!/usr/bin/env bash
framed=no
trap 'echo "terminated framed=$framed" > "$WORK/ended"; exit 0' TERM
elapsed=0
while [ "$elapsed" -lt "$EXIT_AFTER" ]; do
  if [ -n "$FRAME_AFTER" ] && [ "$elapsed" -eq "$FRAME_AFTER" ] && [ "$framed" = no ]; then
    echo "[Info] System: First frame shown $FRAME_AFTER.000 s after the program started"
    framed=yes
  fi
  sleep 1 & wait $!
  elapsed=$((elapsed + 1))
done
exit "$EXIT_CODE"
EOF

run() {
  rm -f "$work/shot.png" "$work/ended"
  started=$SECONDS
  WORK="$work" bash "$script" 0 "$work/shot.png" bash "$work/game.sh" > "$work/out.txt" 2>&1
  status=$?
  took=$((SECONDS - started))
}

# A first frame 3 seconds after the start, later than the script's own wait of 0 seconds.
FRAME_AFTER=3 EXIT_AFTER=60 EXIT_CODE=0 ZOR_FIRST_FRAME_LIMIT=30 run
[ "$status" -eq 0 ] || fail "late frame: exit code $status"
[ -s "$work/shot.png" ] || fail "late frame: no screenshot"
grep -q "terminated framed=yes" "$work/ended" 2>/dev/null ||
  fail "late frame: the game was ended before its first frame ($(cat "$work/ended" 2>/dev/null))"
grep -q "First frame shown" "$work/out.txt" || fail "late frame: the game's output was not passed through"

# A game that exits before any frame: its exit code, at once, no screenshot.
FRAME_AFTER="" EXIT_AFTER=1 EXIT_CODE=3 ZOR_FIRST_FRAME_LIMIT=30 run
[ "$status" -eq 3 ] || fail "early exit: exit code $status, not the game's 3"
[ ! -e "$work/shot.png" ] || fail "early exit: a screenshot was taken"
[ "$took" -lt 10 ] || fail "early exit: the script waited ${took} s"

# A game that never shows a frame: ended at the limit, no screenshot, a failure.
FRAME_AFTER="" EXIT_AFTER=60 EXIT_CODE=0 ZOR_FIRST_FRAME_LIMIT=2 run
[ "$status" -ne 0 ] || fail "no frame: exit code 0"
[ ! -e "$work/shot.png" ] || fail "no frame: a screenshot was taken"
grep -q "terminated framed=no" "$work/ended" 2>/dev/null || fail "no frame: the game was not ended"
[ "$took" -lt 10 ] || fail "no frame: the script waited ${took} s past a limit of 2"
grep -q "no frame within 2 seconds" "$work/out.txt" || fail "no frame: no word of it"

[ "$failures" -eq 0 ] && echo "All cases passed."
exit $((failures != 0))
