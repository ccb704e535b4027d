#!/usr/bin/env bash
# Installs what is needed, builds Latchkey and starts it. Extra arguments go to the game
# (for example --windowed).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLATCHKEY_TESTS=OFF -DLATCHKEY_BENCH=OFF >/dev/null
cmake --build build --target latchkey
exec build/latchkey "$@"
