#!/usr/bin/env bash
# Builds the libraries the game needs for WebAssembly (SDL2 and its ttf, mixer and image
# companions, freetype, Bullet, Recast/Detour, SQLite, GoogleTest) from Debian 12's source
# packages with Debian's emscripten, into build-web/deps/prefix. Runs once: a stamp beside the
# prefix that names this script's contents makes a second run a no-op.
# Usage: tools/web-deps.sh [JOBS]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=${WEB_DEPS:-$ROOT/build-web/deps}
PREFIX=$WORK/prefix
JOBS=${1:-$(nproc)}
export NODE_PATH=/usr/share/nodejs        # emcc's own JS tools (acorn) live there on Debian

stamp=$(sha256sum "$0" | cut -c1-16)
if [ -f "$PREFIX/.built" ] && [ "$(cat "$PREFIX/.built")" = "$stamp" ]; then
  echo "web-deps: cached in $PREFIX"
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
# apt-get source needs deb-src lines; add them beside the binary ones when none are set.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
fi

rm -rf "$WORK/build" "$PREFIX"
mkdir -p "$WORK/src" "$WORK/build" "$PREFIX/lib" "$PREFIX/include"
cd "$WORK/src"
for p in libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image freetype bullet sqlite3 recastnavigation; do
  ls -d "$p"-[0-9]*/ >/dev/null 2>&1 || apt-get source -q "$p" >/dev/null
done

common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$PREFIX" "-DCMAKE_PREFIX_PATH=$PREFIX"
  "-DCMAKE_FIND_ROOT_PATH=$PREFIX" -DBUILD_SHARED_LIBS=OFF)
# lib NAME SOURCE [cmake options...]: configures, builds and installs one library, its logs in
# build/NAME.*.log
lib() {
  local name=$1 src=$2; shift 2
  local t0; t0=$(date +%s)
  echo "web-deps: $name"
  emcmake cmake -S "$src" -B "$WORK/build/$name" "${common[@]}" "$@" >"$WORK/build/$name.cfg.log" 2>&1 ||
    { echo "web-deps: configuring $name failed, see $WORK/build/$name.cfg.log" >&2; exit 1; }
  cmake --build "$WORK/build/$name" -j"$JOBS" ${TARGETS:+--target $TARGETS} >"$WORK/build/$name.log" 2>&1 ||
    { echo "web-deps: building $name failed, see $WORK/build/$name.log" >&2; exit 1; }
  if [ -z "${TARGETS:-}" ]; then cmake --install "$WORK/build/$name" >/dev/null; fi
  echo "web-deps: $name in $(( $(date +%s) - t0 )) s"
}

lib sdl2 "$(ls -d libsdl2-2.*/ | head -1)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
lib freetype "$(ls -d freetype-2.*/ | head -1)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
lib ttf "$(ls -d libsdl2-ttf-*/ | head -1)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
lib mixer "$(ls -d libsdl2-mixer-*/ | head -1)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
lib image "$(ls -d libsdl2-image-*/ | head -1)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON
TARGETS="LinearMath BulletCollision BulletDynamics" lib bullet "$(ls -d bullet-*/ | head -1)" \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF \
  -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DENABLE_VHACD=OFF
cp "$WORK"/build/bullet/src/{LinearMath,BulletCollision,BulletDynamics}/*.a "$PREFIX/lib/"
(cd "$(ls -d bullet-*/ | head -1)src" && find LinearMath BulletCollision BulletDynamics btBullet*Common.h -name '*.h' \
  -exec install -D -m644 {} "$PREFIX/include/bullet/{}" \;)
lib recast "$(ls -d recastnavigation-*/ | head -1)" -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF \
  -DRECASTNAVIGATION_EXAMPLES=OFF

# Debian's SQLite source has no amalgamation: make sqlite3.c with the host's tools, then compile it.
echo "web-deps: sqlite3"
mkdir -p "$WORK/build/sqlite"
(cd "$WORK/build/sqlite" && "$WORK/src/$(cd "$WORK/src" && ls -d sqlite3-*/ | head -1)configure" >cfg.log 2>&1 &&
  make sqlite3.c >amalg.log 2>&1 &&
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c -o sqlite3.o &&
  emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h "$PREFIX/include/") ||
  { echo "web-deps: building sqlite3 failed, see $WORK/build/sqlite" >&2; exit 1; }

lib gtest /usr/src/googletest -DCMAKE_CXX_FLAGS=-fexceptions -Dgtest_disable_pthreads=ON

# Header-only glm and nlohmann-json through links: the host's /usr/include must never be on a
# wasm include path.
ln -sfn /usr/include/glm "$PREFIX/include/glm"
ln -sfn /usr/include/nlohmann "$PREFIX/include/nlohmann"
echo "$stamp" > "$PREFIX/.built"
ls -l "$PREFIX/lib"/*.a | awk '{print "web-deps:", $5, $9}'
