#!/usr/bin/env bash
# Kills the game at KILLS random moments of play (SIGKILL) and relaunches it on the same save;
# after every kill the save must hold every value that a finished frame wrote: the player journals
# each batch before the store writes it and marks it done after, and the save must hold every done
# batch and may hold the one under way, nothing else. Uses the RelWithDebInfo build in build/.
#
#   tools/killtest.sh [KILLS]     (100 by default)
#
# GORRAK_SOAK and GORRAK_SOAK_DATA name a gorrak_soak binary and its data instead.
set -euo pipefail
kills=${1:-100}
root="$(cd "$(dirname "$0")/.." && pwd)"

soak=${GORRAK_SOAK:-}
data=${GORRAK_SOAK_DATA:-}
if [ -z "$soak" ]; then
  "$root/tools/setup.sh"
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$root/build" -j3 --target gorrak_soak
  soak="$root/build/tests/soak/gorrak_soak"
  data="$root/build/app/data"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/gorrak-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/save"

. "$root/tools/kill_run.sh"
inflush=0
for i in $(seq 1 "$kills"); do
  # Anywhere from the start-up (the store opening) to well into play.
  delay="$((RANDOM % 2)).$(printf '%03d' $((RANDOM % 1000)))"
  kill_run "$soak" "$data" "$work/save" "$i" "$work/run-$i.jsonl" "$work/run.out" "$delay" ||
    { echo "killtest: run $i: $kill_failure" >&2; exit 1; }
  check_save "$soak" "$work/save" "$work/check.out" || { echo "killtest: FAILED after kill $i: $kill_failure" >&2; exit 1; }
  grep -q "the one under way" "$work/check.out" && inflush=$((inflush + 1))
done
held=$(sed -n 's/^save holds frame \([0-9]*\).*/\1/p' "$work/check.out")
echo "killtest: $kills kills, after each the save held every batch a finished flush wrote (frame $held at the end; $inflush kills fell inside a flush, whose batch was then all there)"
