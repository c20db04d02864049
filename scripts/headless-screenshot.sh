#!/usr/bin/env bash
# Runs the game command given on the display at hand (run-game.sh's virtual X server) and
# saves a screenshot of the whole screen SECONDS after the game reports its first frame
# shown, then asks the game to quit. A start on a loaded machine may take longer than any
# fixed wait before its first frame, so the wait starts at that report; a game that shows
# no frame within ZOR_FIRST_FRAME_LIMIT seconds (120 by default) is ended without a
# screenshot. The game's output is passed through. Exits with the game's status, 1 when it
# never showed a frame.
# Usage: scripts/headless-screenshot.sh SECONDS SCREENSHOT COMMAND [ARGUMENTS...]
set -uo pipefail
seconds="$1" screenshot="$2"
shift 2
limit="${ZOR_FIRST_FRAME_LIMIT:-120}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$@" > >(tee "$log") 2>&1 &
game=$!
deadline=$((SECONDS + limit))
until grep -q "First frame shown" "$log"; do
  if ! kill -0 "$game" 2>/dev/null; then
    wait "$game"
    exit $?
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "The game showed no frame within ${limit} seconds: no screenshot taken."
    kill -TERM "$game"
    wait "$game"
    exit 1
  fi
  sleep 0.1
done
sleep "$seconds"
if kill -0 "$game" 2>/dev/null; then
  import -window root "$screenshot" || echo "The screenshot could not be taken."
  kill -TERM "$game"
fi
wait "$game"
