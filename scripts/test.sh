#!/usr/bin/env bash
# Installs what is needed (and checks that it covers every program the scripts call), builds
# Latchkey and runs every test: once in a normal build and once
# under AddressSanitizer and UndefinedBehaviorSanitizer (a short seeded monkey run among them);
# then the Debian package, full screen on a bare X server, the web build in headless Chromium,
# and each fuzz target for a fixed 25 s.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test --web
scripts/check-tools.py
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Tests switched on explicitly, and a run that finds none fails: a folder configured otherwise
# must not pass by testing nothing.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLATCHKEY_TESTS=ON -DLATCHKEY_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"
scripts/package-test.sh build
scripts/fullscreen-test.sh build/latchkey

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLATCHKEY_SANITIZE=ON -DLATCHKEY_TESTS=ON -DLATCHKEY_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" -E '^SdlVideoDesktop\.'
# A desktop window makes SDL load the system's EGL/GL driver, which leaks inside libraries SDL
# unloads again (no symbols left to suppress by): those tests run without the leak check.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -R '^SdlVideoDesktop\.'

scripts/web-test.sh
scripts/fuzz.sh 25
