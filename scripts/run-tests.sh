#!/usr/bin/env bash
# Runs the test suite of one build folder: headless tests directly, OpenGL tests under xvfb-run.
set -euo pipefail
build=${1:-build}
jobs=${2:-$(nproc)}
cd "$build"
ctest --output-on-failure -j "$jobs" -LE '^gl$' --no-tests=error
if ctest -N -L '^gl$' | grep -q 'Total Tests: [1-9]'; then
  # The graphics driver is unloaded before the leak check runs at exit, so what it keeps cannot be
  # named nor suppressed: under the sanitizers the OpenGL tests check memory errors, not leaks (the
  # headless tests still check leaks).
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure -j "$jobs" -L '^gl$'
fi
