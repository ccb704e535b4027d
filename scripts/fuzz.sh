#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (and AddressSanitizer + UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 25) from its seed corpus in tools/fuzz/corpus/. A crash, a hang
# or a broken check stops the script with the input saved as build-fuzz/crash-TARGET-*.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     TARGET: store, layout, automation, kept (default all)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(store layout automation kept)
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLATCHKEY_FUZZ=ON -DLATCHKEY_TESTS=OFF -DLATCHKEY_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  # New inputs go to a scratch folder; the checked-in seeds stay as they are.
  work="build-fuzz/corpus-$t"
  mkdir -p "$work"
  echo "fuzz_$t: ${seconds} s"
  log="build-fuzz/fuzz-$t.log"
  status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 "build-fuzz/tools/fuzz_$t" -max_total_time="$seconds" \
    -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$t-" \
    "$work" "tools/fuzz/corpus/$t" >"$log" 2>&1 || status=$?
  grep -E "DONE|stat::number_of_executed_units" "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz_$t found a fault (status $status); the input is in build-fuzz/crash-$t-*"
    exit 1
  fi
done
