#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UBSan into build-asan/ and runs them. Slower than
# tools/test.sh; worth a run after touching object lifetimes, sequences or the loaders.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
# JOBS=N limits the build and the test run on a shared machine.
jobs=${JOBS:-$(( $(nproc) > 8 ? 8 : $(nproc) ))}
# Without the precompiled header, so every file is seen to include what it uses.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DGORRAK_BUILD_BENCH=OFF -DGORRAK_PCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan -j "$jobs"
# Mesa's drivers keep memory for the life of the process and one renderer test replaces the
# global allocator: leaks and allocator pairing are not checked there.
cd build-asan && ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs"
