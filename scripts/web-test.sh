#!/usr/bin/env bash
# Builds the web game and plays it in headless Chromium (puppeteer-core, served on localhost):
# the title, a click on Play, level two to its exit, the progress kept over a reload, and a
# phone upright and sideways.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
(cd tools/web-test && npm ci --no-audit --no-fund --silent)
node tools/web-test/web_test.js build-web tests/scripts/level2_walkthrough.lk
