#!/usr/bin/env bash
# Installs what building and testing Latchkey needs on Debian 12 (asks for sudo when not root).
set -euo pipefail
# With --web: also what the web build and its browser test need; with --test: what the
# desktop checks need (a bare X server, its tools, picture comparison, the package's
# validators); with --tools: what remaking the music and the sound effects needs
# (tools/make_music.py, tools/make_sfx.py). clang-14 and libclang-rt-14-dev build the libFuzzer
# targets (scripts/fuzz.sh); dpkg-dev works out the package's library dependencies; time and bc
# serve bench/measure.sh. Every program a script calls comes from a package named here:
# scripts/check-tools.py holds them to it.
packages=(g++ cmake ninja-build pkg-config python3 dpkg-dev time bc libsdl2-dev libsdl2-image-dev
          libsdl2-ttf-dev libstb-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev clang-14
          libclang-rt-14-dev)
for arg in "$@"; do
  case "$arg" in
    --web)
      packages+=(emscripten chromium gzip librsvg2-bin)
      # A machine may carry Node.js from elsewhere, with npm inside it: Debian's would clash.
      command -v npm >/dev/null || packages+=(nodejs npm) ;;
    --test) packages+=(xvfb xauth x11-utils x11-apps xdotool imagemagick lintian appstream
                       desktop-file-utils) ;;
    --tools) packages+=(vorbis-tools) ;;
    *) echo "deps.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "deps.sh: run as root or install sudo to get: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
