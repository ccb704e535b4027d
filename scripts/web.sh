#!/usr/bin/env bash
# Builds the game for phones' and tablets' browsers: build-web/latchkey.html with its .js, .wasm
# and .data, from Debian's packages only (emscripten; SDL2 and friends built from Debian's
# sources by scripts/web-libs.sh, kept outside the tree so the next build is quick). Beside them:
# the web app manifest and its icons, favicon.ico, the offline service worker (sw.js, its cache
# named after a hash of this build), and gzip copies of the big files for servers that send
# those as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --web
export NODE_PATH=/usr/share/nodejs
prefix=$(scripts/web-libs.sh | tail -n 1)
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DLATCHKEY_WEB_PREFIX="$prefix" \
  -DLATCHKEY_TESTS=OFF -DLATCHKEY_BENCH=OFF >/dev/null
cmake --build build-web -j "$jobs"

out=build-web
size() { stat -c %s "$1"; }
# The page counts its download against these.
sizes="{\"js\":$(size $out/latchkey.js),\"wasm\":$(size $out/latchkey.wasm),\"data\":$(size $out/latchkey.data)}"
sed -i "s|/\*LATCHKEY_SIZES\*/null|$sizes|" $out/latchkey.html
grep -q '"wasm":' $out/latchkey.html || { echo "web.sh: the page has no place for the download sizes" >&2; exit 1; }

python3 tools/web/make_icons.py packaging/latchkey.svg $out
cp packaging/web/manifest.webmanifest $out/
files=(latchkey.html latchkey.js latchkey.wasm latchkey.data manifest.webmanifest favicon.ico
       icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
build=$(cd $out && cat "${files[@]}" | sha256sum | cut -c1-16)
list=$(printf '"%s",' "${files[@]}")
sed -e "s|__LATCHKEY_BUILD__|$build|" -e "s|__LATCHKEY_FILES__|[${list%,}]|" packaging/web/sw.js > $out/sw.js

raw=0 gz=0
for f in latchkey.html latchkey.js latchkey.wasm latchkey.data; do
  gzip -9 -n -k -f $out/$f
  raw=$(( raw + $(size $out/$f) ))
  gz=$(( gz + $(size $out/$f.gz) ))
done
echo "web build: $out/latchkey.html (build $build); payload ${raw} bytes raw, ${gz} bytes gzip"
