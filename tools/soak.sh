#!/usr/bin/env bash
# Soaks the game: FRAMES frames of random input (sticks, looks, taps, button presses, keys,
# shakes, stalls, scene loads) over every scene, built with AddressSanitizer and UBSan, in runs
# that are now and then killed at a random moment and relaunched on the same save. Fails on any
# sanitizer report, any crash, a save that lost what a finished frame wrote, or a heap that keeps
# growing across visits of a scene.
#
#   tools/soak.sh FRAMES
#
# GORRAK_SOAK and GORRAK_SOAK_DATA name a gorrak_soak binary and its data to use instead of
# building build-asan/ (the test suite's short run does that). GORRAK_SOAK_RUN_LIMIT is the time
# in seconds after which a run that has not ended fails the soak (600).
set -euo pipefail
frames=${1:?usage: tools/soak.sh FRAMES}
root="$(cd "$(dirname "$0")/.." && pwd)"

soak=${GORRAK_SOAK:-}
data=${GORRAK_SOAK_DATA:-}
if [ -z "$soak" ]; then
  "$root/tools/setup.sh"
  cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DGORRAK_BUILD_BENCH=OFF -DGORRAK_PCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
  cmake --build "$root/build-asan" -j3 --target gorrak_soak
  soak="$root/build-asan/tests/soak/gorrak_soak"
  data="$root/build-asan/app/data"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/gorrak-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/save" "$work/reports"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:log_path=$work/reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$work/reports/ubsan"

saved_frame() {  # the last frame the save holds
  "$soak" frame --save "$work/save"
}

fail() {
  echo "soak: FAILED: $*" >&2
  for f in "$work"/reports/*; do [ -e "$f" ] && { echo "--- $f" >&2; head -60 "$f" >&2; }; done
  exit 1
}

. "$root/tools/kill_run.sh"
runs=0 kills=0 played=0
run_limit=${GORRAK_SOAK_RUN_LIMIT:-600}  # seconds a run of at most 5,000 frames may take
while [ "$played" -lt "$frames" ]; do
  runs=$((runs + 1))
  chunk=$(( frames - played < 5000 ? frames - played : 2000 + RANDOM % 3000 ))
  report="$work/run-$runs.jsonl"
  before=$(saved_frame); before=${before:-0}
  # Every third run is killed part way, at a moment of the clock's choosing.
  if [ $((runs % 3)) -eq 0 ]; then
    kill_run "$soak" "$data" "$work/save" "$runs" "$report" "$work/run-$runs.out" "0.$((2 + RANDOM % 8))" ||
      fail "run $runs: $kill_failure"
    kills=$((kills + 1))
    check_save "$soak" "$work/save" "$work/check-$runs.out" || fail "after kill $kills: $kill_failure"
  else
    # A run takes well under a minute; one that hangs (a sanitizer report on one thread meeting
    # the exit's leak check on another can deadlock) fails here instead of using up CI's time.
    status=0
    timeout --kill-after=10 "$run_limit" "$soak" play --data "$data" --save "$work/save" --frames "$chunk" \
      --seed "$runs" --report "$report" > "$work/run-$runs.out" 2>&1 || status=$?
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "run $runs did not end within $run_limit s (status $status)"
    [ "$status" -eq 0 ] || fail "run $runs exited $status: $(tail -5 "$work/run-$runs.out")"
    note_journal "$report"
  fi
  ls "$work"/reports/* > /dev/null 2>&1 && fail "sanitizer report in run $runs"
  after=$(saved_frame); after=${after:-0}
  played=$((played + after - before))
done
grep -h "^heap in" "$work"/run-*.out | tail -4 || true
echo "soak: $played frames in $runs runs, $kills kills and relaunches, no sanitizer report, no crash, no lost frame"
