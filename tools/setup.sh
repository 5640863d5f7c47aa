#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the window tests need; with --web also
# what the WebAssembly build and its browser tests need (tools/web.sh).
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libepoxy-dev libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14
  xvfb xauth xdotool libgl1 libegl1 libgles2 libglx-mesa0 libgl1-mesa-dri fonts-dejavu-core fonts-dkg-handwriting
)

if [ "${1:-}" = "--web" ]; then
  # emscripten and the source packages of the libraries (tools/web-deps.sh), googletest's sources,
  # chromium for the browser tests, npm for puppeteer-core (a machine's own Node.js may bring it).
  packages+=(emscripten dpkg-dev tcl googletest chromium)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
