#!/usr/bin/env bash
# Builds the game for phones' and tablets' browsers: build-web/latchkey.html with its .js, .wasm
# and .data, from Debian's packages only (emscripten; SDL2 and friends built from Debian's
# sources by scripts/web-libs.sh, kept outside the tree so the next build is quick).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
export NODE_PATH=/usr/share/nodejs
prefix=$(scripts/web-libs.sh | tail -n 1)
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DLATCHKEY_WEB_PREFIX="$prefix" \
  -DLATCHKEY_TESTS=OFF -DLATCHKEY_BENCH=OFF >/dev/null
cmake --build build-web -j "$jobs"
raw=0 gz=0
for f in build-web/latchkey.{html,js,wasm,data}; do
  raw=$(( raw + $(stat -c %s "$f") ))
  gz=$(( gz + $(gzip -9 -c "$f" | wc -c) ))
done
echo "web build: build-web/latchkey.html; payload ${raw} bytes raw, ${gz} bytes gzip"
