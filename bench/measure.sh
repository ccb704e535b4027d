#!/bin/bash
# The figures of the performance goals, each against its bare SDL floor on this machine:
#   bench/measure.sh [BUILD]   (default build; needs Xvfb and xdotool for the window's CPU)
# 1. frame costs (Google Benchmark, one run, side by side with BM_BareClearAndPresent);
# 2. peak memory through level two's walkthrough with a shot after every move, and of the
#    bare SDL program saving one shot;
# 3. start to first frame, process wall time: the game's first shot against the bare program's;
# 4. CPU of a real window (Xvfb) over 10 s with the more-games panel open.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

echo "== frames"
SDL_VIDEODRIVER=offscreen "$build/bench/latchkey_bench" --benchmark_filter='Frame|Bare|StartUp' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 | grep -E 'median|Load'

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
echo "== peak memory (KiB)"
python3 "$top/tools/shots/make_script.py" walk "$top/tests/scripts/level2_walkthrough.lk" "$work" > "$work/walk.lk"
game=$(SDL_VIDEODRIVER=offscreen peak "$build/latchkey" --automate --seed 7 --store "$work/s1.json" < "$work/walk.lk")
bare=$(peak "$build/bench/latchkey_bare" --shot "$work/bare.png")
echo "walkthrough with a shot after every move: $game; bare SDL with one shot: $bare; ratio $(echo "scale=2; $game / $bare" | bc)"

echo "== start to first frame (ms, best of 5)"
echo "shot $work/first.png" > "$work/first.lk"
best() {
    local b=999999
    for i in 1 2 3 4 5; do
        rm -f "$work/s2.json"
        local t0=$(date +%s%N)
        "$@" > /dev/null 2>&1
        local t=$(( ($(date +%s%N) - t0) / 1000000 ))
        (( t < b )) && b=$t
    done
    echo $b
}
g=$(SDL_VIDEODRIVER=offscreen best "$build/latchkey" --script "$work/first.lk" --store "$work/s2.json")
b=$(best "$build/bench/latchkey_bare" --shot "$work/bare.png")
echo "game, first frame saved: $g; bare SDL, one frame saved: $b; ratio $(echo "scale=2; $g / $b" | bc)"

echo "== CPU of a window with the more-games panel open, 10 s"
if command -v Xvfb > /dev/null && command -v xdotool > /dev/null; then
    dn=$(( 90 + RANDOM % 100 ))
    Xvfb :$dn -screen 0 1280x810x24 > /dev/null 2>&1 &
    xpid=$!
    sleep 1
    DISPLAY=:$dn "$build/latchkey" --windowed --store "$work/s3.json" > /dev/null 2>&1 &
    gpid=$!
    sleep 6
    # "More games" on the title, at its stage position (the window is the stage's size).
    DISPLAY=:$dn xdotool mousemove 640 680 click 1
    sleep 2
    t0=$(awk '{print $14+$15}' /proc/$gpid/stat)
    sleep 10
    t1=$(awk '{print $14+$15}' /proc/$gpid/stat)
    echo "cpu: $(( (t1 - t0) * 100 / $(getconf CLK_TCK) / 10 )) %"
    kill $gpid; sleep 0.5; kill $xpid
else
    echo "Xvfb or xdotool missing"
fi
