#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: each test on its own through ctest,
# then every test program whole in a shuffled order (run-shuffled-tests.sh, with a seed
# taken from the commit and printed), so that a test relying on another's leftovers fails
# where it is made. Both runs sit under a virtual X server so the "gl" tests find a GLX
# display; audio tests use openal-soft's null backend (no sound card needed).
# Usage: scripts/run-tests.sh [extra ctest args...]   (e.g. -L gl, -LE gl)
# A run given ctest arguments chooses its tests and skips the shuffled run.
# ZOR_BUILD_DIR and ZOR_CMAKE_ARGS choose another build, e.g. the sanitizer one.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${ZOR_BUILD_DIR:-build}"
# shellcheck disable=SC2086
bash scripts/setup.sh "$build_dir" ${ZOR_CMAKE_ARGS:-}

source scripts/test-environment.sh
(cd "$build_dir" && "${zor_xvfb[@]}" ctest --output-on-failure -j "$(nproc)" "$@")
if (($# == 0)); then
  ZOR_BUILD_DIR="$build_dir" bash scripts/run-shuffled-tests.sh
fi
