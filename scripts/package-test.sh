#!/usr/bin/env bash
# Makes the Debian package from BUILD (default build/) and checks it as a distribution would and
# as an installed game: lintian finds nothing, the desktop entry and the AppStream metadata
# validate, its files are where a desktop looks for them, and the program from the package
# starts, finds its own data (with the source tree's assets hidden where the machine allows it)
# and shows the title.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target package >/dev/null
deb=$(ls -t "$build"/latchkey_*_amd64.deb | head -n 1)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
fail=0
for f in usr/games/latchkey usr/share/applications/latchkey.desktop usr/share/icons/hicolor/scalable/apps/latchkey.svg \
         usr/share/latchkey/assets/layouts/shell.json usr/share/latchkey/assets/fonts/LatchkeySans.ttf \
         usr/share/latchkey/assets/fonts/LICENSE usr/share/latchkey/assets/music/bgSound.ogg \
         usr/share/man/man6/latchkey.6.gz usr/share/doc/latchkey/copyright usr/share/doc/latchkey/changelog.gz; do
  [ -e "$root/$f" ] || { echo "package-test: $deb lacks /$f"; fail=1; }
done
dpkg-deb -f "$deb" Depends | grep -q libsdl2-2.0-0 || { echo "package-test: no SDL2 runtime in Depends"; fail=1; }

# The checks a Debian upload must pass. lintian complains on stdout (and, as root, about being
# root on stderr, which says nothing of the package).
# Its status is 1 when it found something, above 1 when it could not look at all.
status=0
tags=$(lintian --no-tag-display-limit "$deb" 2>"$root/lintian.err") || status=$?
if [ "$status" -gt 1 ]; then
  echo "package-test: lintian could not check the package:"; sed 's/^/  /' "$root/lintian.err"; fail=1
elif [ -n "$tags" ]; then
  echo "package-test: lintian:"; echo "$tags" | sed 's/^/  /'; fail=1
fi
desktop-file-validate "$root/usr/share/applications/latchkey.desktop" \
  || { echo "package-test: the desktop entry does not validate"; fail=1; }
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
if [ -e "${metainfo[0]}" ]; then
  appstreamcli validate --no-net --pedantic --no-color "${metainfo[0]}" >"$root/appstream.log" 2>&1 \
    || { echo "package-test: the AppStream metadata does not validate:"; sed 's/^/  /' "$root/appstream.log"; fail=1; }
  grep -q "<launchable type=\"desktop-id\">latchkey.desktop</launchable>" "${metainfo[0]}" \
    || { echo "package-test: the AppStream metadata names no desktop entry"; fail=1; }
else
  echo "package-test: $deb has no AppStream metadata"; fail=1
fi
# The changelog's newest entry is the version being packaged.
version=$(dpkg-deb -f "$deb" Version)
top=$(gzip -dc "$root/usr/share/doc/latchkey/changelog.gz" | head -n 1)
[[ "$top" == "latchkey ($version) "* ]] || { echo "package-test: the changelog starts at '$top', not $version"; fail=1; }

cat > "$root/title.lk" <<'LK'
wait 4500
expect screen playPage
shot title.png
LK
run=("$root/usr/games/latchkey" --script "$root/title.lk" --store "$root/Doors.json")
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$root"
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  # The build folder's assets out of sight: what the program shows comes from the package.
  src_assets=$(cd "$OLDPWD" && pwd)/assets
  unshare -m sh -c 'mount -t tmpfs none "$0" && exec "$@"' "$src_assets" "${run[@]}" >/dev/null \
    || { echo "package-test: the packaged game did not reach its title on its own data"; fail=1; }
else
  "${run[@]}" >/dev/null || { echo "package-test: the packaged game did not reach its title"; fail=1; }
fi
[ -s "$root/title.png" ] || { echo "package-test: no picture of the title"; fail=1; }
if [ $fail -eq 0 ]; then echo "package-test: $(basename "$deb") 1 passed, 0 failed"; else echo "package-test: 0 passed, 1 failed"; fi
exit $fail
