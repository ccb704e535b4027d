#!/usr/bin/env bash
# Full screen on a bare X server (no window manager, as in a kiosk): the game's window must cover
# the whole screen and the stage must be drawn over all of it, corners included.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/latchkey}
work=$(mktemp -d)
display=:$(( 90 + RANDOM % 400 ))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
unset SDL_VIDEODRIVER  # a real X window, whatever the tests around this one use
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
SDL_AUDIODRIVER=dummy "$bin" --store "$work/Doors.json" >"$work/game.log" 2>&1 &
game=$!
sleep 3
fail=0
geometry=$(xwininfo -root -tree | awk '/"Latchkey"/ {print $(NF-1); exit}')
[ "$geometry" = "1600x1000+0+0" ] || { echo "fullscreen-test: window at ${geometry:-none}, not over the screen"; fail=1; }
xwd -root -silent | convert xwd:- "$work/screen.png"
# The stage's frame runs along every edge of the title: no corner may stay black.
for at in 8,8 1591,8 8,991 1591,991 800,500; do
  px=$(convert "$work/screen.png" -format "%[fx:int(255*(r+g+b)/3)]" -crop "1x1+${at%,*}+${at#*,}" info:)
  [ "$px" -gt 8 ] || { echo "fullscreen-test: the screen is black at $at"; fail=1; }
done
if [ $fail -eq 0 ]; then echo "fullscreen-test: 1 passed, 0 failed"; else echo "fullscreen-test: 0 passed, 1 failed"; fi
exit $fail
