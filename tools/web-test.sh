#!/usr/bin/env bash
# The browser test of the site in build-web/www (tools/web.sh builds it): serves it on a free
# port of 127.0.0.1, plays it in headless chromium with real touches (tools/web-test.js), and
# stops the server. Screenshots go to SHOTS_DIR (default build-web/shots).
#   tools/web-test.sh [SHOTS_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
shots=${1:-build-web/shots}
[ -f build-web/www/index.html ] || { echo "web-test: no site in build-web/www; run tools/web.sh" >&2; exit 2; }
tools/web-node-packages.sh
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
GORRAK_SERVE_QUIET=1 python3 tools/web_serve.py build-web/www --port "$port" >build-web/serve.log 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done
node tools/web-test.js "http://127.0.0.1:$port/" "$shots"
