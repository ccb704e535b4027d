#!/usr/bin/env bash
# Runs the monkey (tools/monkey) under AddressSanitizer + UndefinedBehaviorSanitizer: EVENTS random
# events in all (default 1000000), split over SHARDS processes (default: the cores, at most 8),
# shard k with seed SEED+k. Prints each shard's figures; fails if any shard found a fault.
#
#   scripts/monkey.sh [EVENTS] [SEED] [SHARDS]
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-1000000}
seed=${2:-1}
cores=$(nproc)
shards=${3:-$(( cores < 8 ? cores : 8 ))}
jobs=$(( cores < 8 ? cores : 8 ))

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLATCHKEY_SANITIZE=ON -DLATCHKEY_TESTS=ON \
  -DLATCHKEY_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs" --target latchkey_monkey

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
out=build-asan/monkey
rm -rf "$out"
mkdir -p "$out"
start=$(date +%s)
pids=()
for ((k = 0; k < shards; k++)); do
  n=$(( events / shards + (k < events % shards ? 1 : 0) ))
  build-asan/tools/latchkey_monkey --events "$n" --seed $(( seed + k )) --dir "$out/shard-$k" \
    >"$out/shard-$k.txt" 2>"$out/shard-$k.log" &
  pids+=($!)
done
failed=0
for ((k = 0; k < shards; k++)); do
  wait "${pids[$k]}" || failed=1
  echo "== shard $k (seed $(( seed + k )))"
  cat "$out/shard-$k.txt"
  [ -s "$out/shard-$k.txt" ] || tail -n 40 "$out/shard-$k.log"
done
echo "monkey: $events events in $shards shards, $(( $(date +%s) - start )) s"
exit $failed
