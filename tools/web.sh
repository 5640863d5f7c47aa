#!/usr/bin/env bash
# Builds the game for a browser and writes the site to build-web/www/ (index.html is the game).
#   tools/web.sh                      install what is missing, build the libraries (once) and the game
#   tools/web.sh --serve [PORT]       ... and serve it on http://127.0.0.1:PORT/ (default 8080)
#   tools/web.sh --serve --host ADDR  ... on another address, for a phone on the same network;
#                                     only on a network you trust: anyone on it can load the page
#   tools/web.sh --test               ... and run the wasm suites under node and the browser test
# The libraries are built once into build-web/deps (tools/web-deps.sh); the game into
# build-web/game. JOBS (default nproc) sets the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
serve=false port=8080 host=127.0.0.1 test=false
while [ $# -gt 0 ]; do
  case $1 in
    --serve) serve=true; if [[ ${2:-} =~ ^[0-9]+$ ]]; then port=$2; shift; fi ;;
    --host) host=${2:?--host needs an address}; shift ;;
    --test) test=true ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
JOBS=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs   # emcc's own JS tools (acorn) live there on Debian

tools/setup.sh --web
tools/web-deps.sh "$JOBS"
tools/web-node-packages.sh

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build-web/game -DCMAKE_BUILD_TYPE=Release -DGORRAK_BUILD_BENCH=OFF \
  -DGORRAK_WEB_PREFIX="$ROOT/build-web/deps/prefix" "${launcher[@]}" >build-web/configure.log 2>&1 ||
  { cat build-web/configure.log >&2; exit 1; }
targets=(--target gorrak_browser)
$test && targets=()
cmake --build build-web/game -j "$JOBS" "${targets[@]}"

# The site: the page, the program and its data, the manifest and icons, and gzip copies that
# web_serve.py sends to browsers that take them.
www=build-web/www
rm -rf "$www" && mkdir -p "$www"
app=build-web/game/app
cp "$app/game.js" "$app/game.wasm" "$app/game.data" platform/web/site/manifest.webmanifest "$www/"
sed -e "s|0 /\*@WASM_BYTES@\*/|$(stat -c %s "$app/game.wasm")|" -e "s|0 /\*@DATA_BYTES@\*/|$(stat -c %s "$app/game.data")|" \
  platform/web/site/index.html >"$www/index.html"
python3 platform/web/site/icon.py "$www/icon-192.png" 192
python3 platform/web/site/icon.py "$www/icon-512.png" 512
for f in game.js game.wasm game.data index.html; do gzip -9 -k -n "$www/$f"; done
size() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.2f MB", b / 1048576 }'; }
echo "web.sh: site in $www: game.wasm $(size "$www/game.wasm") ($(size "$www/game.wasm.gz") gzip)," \
  "game.data $(size "$www/game.data") ($(size "$www/game.data.gz") gzip), game.js $(size "$www/game.js.gz") gzip"

if $test; then
  # What the suites under node leave out, and why (cmake/Web.cmake).
  sed -n "s/^# \([A-Za-z0-9_./]*\): /web.sh: not run under node: \1: /p" build-web/game/CTestCustom.cmake
  (cd build-web/game && ctest -j "$JOBS" --timeout 600 --output-on-failure)
  tools/web-test.sh build-web/shots
fi
if $serve; then
  [ "$host" = 127.0.0.1 ] || echo "web.sh: serving on $host: anyone on that network can load the game" >&2
  exec python3 tools/web_serve.py "$www" --port "$port" --host "$host"
fi
