#!/usr/bin/env bash
# Fuzzes the scene reader and loader, the scenario reader, the store's open and the navigation
# tile inside a bake, SECONDS each,
# with clang's libFuzzer under AddressSanitizer and UBSan (build-fuzz/). Corpora start from the
# game's scenes, the scenario tests and the store's and the bake's regression inputs, and grow in
# build-fuzz/corpus/. A crash fails the run; keep its input under tests/fuzz/regressions/TARGET/,
# where every build replays it as an ordinary test.
#
#   tools/fuzz.sh SECONDS [TARGET...]     (targets: scene scenario store bake; all by default)
set -euo pipefail
seconds=${1:?usage: tools/fuzz.sh SECONDS [TARGET...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene scenario store bake)
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build-fuzz"

"$root/tools/setup.sh"
flags="-fsanitize=fuzzer-no-link,address,undefined"
CC=clang CXX=clang++ cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGORRAK_FUZZ=ON \
  -DGORRAK_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags -fno-omit-frame-pointer" > /dev/null
cmake --build "$out" -j3 --target $(printf 'fuzz_%s ' "${targets[@]}")

# The targets write their scene and save files for every input: keep that off the disk if we can.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
declare -A seeds=([scene]="$root/scenes" [scenario]="$root/tests/scenarios" [store]="" [bake]="")
failed=0
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  crashes="$out/crashes/$t"
  mkdir -p "$corpus" "$crashes"
  # Seeds and regressions are read, never written: new inputs go to the corpus folder.
  dirs=("$corpus" "$root/tests/fuzz/regressions/$t")
  [ -n "${seeds[$t]}" ] && dirs+=("${seeds[$t]}")
  log="$out/fuzz-$t.log"
  status=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$out/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "${dirs[@]}" > "$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz: $t FAILED after ${runs:-?} executions; input in $crashes/, log in $log" >&2
    grep -m5 -E "ERROR|SUMMARY|runtime error" "$log" >&2 || tail -20 "$log" >&2
  else
    echo "fuzz: $t: ${runs:-?} executions in ${seconds} s, no crash ($(ls "$corpus" | wc -l) inputs in its corpus)"
  fi
done
exit "$failed"
