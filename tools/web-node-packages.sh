#!/usr/bin/env bash
# The npm packages of the browser test and the web frame benchmark, into build-web/node:
# puppeteer-core 24 (the last that runs on Node.js 20) drives Debian's chromium, pngjs reads
# the screenshots. Installed once; nothing is downloaded when they are there.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-web/node
if [ -f "$dir/node_modules/puppeteer-core/package.json" ] && [ -f "$dir/node_modules/pngjs/package.json" ]; then exit 0; fi
mkdir -p "$dir"
# puppeteer-core never downloads a browser; the test points it at /usr/bin/chromium.
npm install --no-audit --no-fund --loglevel=error --prefix "$dir" puppeteer-core@24 pngjs@7 >/dev/null
