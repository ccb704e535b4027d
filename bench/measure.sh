#!/bin/bash
# The figures of the performance goals, each against its bare SDL floor on this machine:
#   bench/measure.sh [BUILD]   (default build; needs Xvfb and xdotool for the window's CPU)
# 1. frame costs (Google Benchmark, side by side with BM_BareClearAndPresent of the same back
#    end and output: ours in a software surface, and SDL's OpenGL renderer (here Mesa's, on the
#    processor, through an offscreen EGL window), at 1280 x 810 and a phone's 2400 x 1080);
# 2. for each back end and output: peak memory through level two's walkthrough with a shot
#    after every move, and of the bare SDL program saving one shot; start to first frame,
#    process wall time, the game's first shot against the bare program's;
# 3. CPU of a real window (Xvfb) over 10 s with the more-games panel open.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

echo "== frames (gpu:0 ours in a software surface, gpu:1 SDL's OpenGL renderer; w, h the output)"
SDL_VIDEODRIVER=offscreen "$build/bench/latchkey_bench" --benchmark_filter='Frame|Bare|StartUp' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1 | grep -E 'median|Load'

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
python3 "$top/tools/shots/make_script.py" walk "$top/tests/scripts/level2_walkthrough.lk" "$work" > "$work/walk.lk"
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
ratio() { echo "scale=2; $1 / $2" | bc; }
for gpu in "" --gpu; do
    for size in 1280x810 2400x1080; do
        echo "== ${gpu:-software} at $size"
        # Peak memory (KiB): level two's walkthrough with a shot after every move, and the bare
        # SDL program saving one shot of the same output and back end.
        game=$(SDL_VIDEODRIVER=offscreen peak "$build/bench/latchkey_shots" --output $size $gpu --seed 7 \
            --store "$work/s1.json" < "$work/walk.lk")
        bare=$(peak "$build/bench/latchkey_bare" --output $size $gpu --shot "$work/bare.png")
        echo "peak memory, walkthrough with a shot after every move: $game KiB; bare SDL with one shot: $bare KiB; ratio $(ratio $game $bare)"
        # Start to first frame (ms, best of 5): the game's first shot against the bare program's.
        g=$(SDL_VIDEODRIVER=offscreen best "$build/bench/latchkey_shots" --output $size $gpu --store "$work/s2.json" \
            --commands "$work/first.lk")
        b=$(best "$build/bench/latchkey_bare" --output $size $gpu --shot "$work/bare.png")
        echo "start to first frame saved: $g ms; bare SDL, one frame saved: $b ms; ratio $(ratio $g $b)"
    done
done
echo "== the game itself (latchkey, software, 1280 x 810)"
game=$(SDL_VIDEODRIVER=offscreen peak "$build/latchkey" --automate --seed 7 --store "$work/s1.json" < "$work/walk.lk")
bare=$(peak "$build/bench/latchkey_bare" --shot "$work/bare.png")
echo "peak memory: $game KiB; bare $bare KiB; ratio $(ratio $game $bare)"
g=$(SDL_VIDEODRIVER=offscreen best "$build/latchkey" --script "$work/first.lk" --store "$work/s2.json")
b=$(best "$build/bench/latchkey_bare" --shot "$work/bare.png")
echo "start to first frame saved: $g ms; bare $b ms; ratio $(ratio $g $b)"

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
