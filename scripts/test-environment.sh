# The environment of every test run, sourced from the repository's top folder by
# run-tests.sh and run-shuffled-tests.sh: audio through openal-soft's null backend (no
# sound card needed), errors never in a message box, and the sanitizers' options.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export ZOR_NO_MESSAGEBOX=1
# SDL and Mesa leak at exit; never set fast_unwind_on_malloc=0 (llvmpipe hangs).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export TSAN_OPTIONS="${TSAN_OPTIONS:-suppressions=$PWD/scripts/tsan-suppressions.txt}"
# The virtual screen the runs sit under, so the "gl" tests find a GLX display. Without
# -noreset the server starts over whenever its last client leaves, and a test connecting in
# that moment is cut off (SIGPIPE) before it draws: on a busy machine a gap between tests
# happens.
zor_xvfb=(xvfb-run -a -s "-screen 0 1280x720x24 -noreset")
