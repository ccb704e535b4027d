#!/usr/bin/env bash
# Builds the web game and plays it in headless Chromium (puppeteer-core, served on localhost)
# under the browser's own sound policy: the title and a room with no redraws, a click on Play,
# the manifest and installability; a phone by touch alone (sound after the first tap, none while
# hidden, upright and sideways); a slow download counted; no IndexedDB and site data blocked;
# a new build taking over the offline copy; then offline, level two to its exit and the progress
# kept over a reload.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
(cd tools/web-test && npm ci --no-audit --no-fund --silent)
node tools/web-test/web_test.js build-web tests/scripts/level2_walkthrough.lk
