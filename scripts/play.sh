#!/usr/bin/env bash
# Installs what is needed, builds Latchkey and starts it. Extra arguments go to the game
# (for example --windowed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# A folder of its own: the developers' build/ keeps its tests and benchmarks.
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=Release -DLATCHKEY_TESTS=OFF -DLATCHKEY_BENCH=OFF >/dev/null
cmake --build build-play --target latchkey
exec build-play/latchkey "$@"
