#!/bin/sh
# Shoots every shell screen and every step of level two's walkthrough with two builds of the
# game and compares the pictures pixel by pixel.
#   tools/shots/compare.sh BUILD_A BUILD_B [TOLERANCE]   (build folders holding `latchkey`)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
a=$1 b=$2 tol=${3:-0}
work=${TMPDIR:-/tmp}/latchkey-shots-$$
mkdir -p "$work/a" "$work/b"
diff_bin=$work/shot_diff
g++ -std=c++20 -O2 -o "$diff_bin" "$here/shot_diff.cpp" $(pkg-config --cflags --libs sdl2 SDL2_image)
for side in a b; do
    eval build=\$$side
    for part in shell walk; do
        python3 "$here/make_script.py" $part "$top/tests/scripts/level2_walkthrough.lk" "$work/$side" > "$work/$part-$side.lk"
        rm -f "$work/store-$side.json"
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/latchkey" --automate --seed 7 \
            --store "$work/store-$side.json" < "$work/$part-$side.lk" > "$work/$part-$side.out"
        if grep -q '^error' "$work/$part-$side.out"; then
            echo "$side $part: errors in the run:"; grep -n '^error' "$work/$part-$side.out" | head -5
        fi
    done
done
echo "pictures in $work"
"$diff_bin" "$work/a" "$work/b" "$tol"
