# shellcheck shell=bash
# shellcheck disable=SC2034  # kill_failure and journal are read by the scripts that source this
# Sourced by tools/killtest.sh and tools/soak.sh: one run of gorrak_soak killed at a random moment
# of play, and the save checked against the store's journal.
#
#   kill_run SOAK DATA SAVE SEED REPORT OUT DELAY   plays on SAVE, SIGKILLs the run after DELAY
#                                                   seconds; fails when the run ended by itself
#   note_journal REPORT                             after any run: its journal, if it read the save
#   check_save SOAK SAVE OUT                        the save holds every batch the journal marks
#                                                   done, and may hold the one under way
# On failure each says why in $kill_failure.

kill_failure=""
# The journal of the last run that read the save: a run killed before it read the save has
# written down nothing, and the save must still be what that run left.
journal=""

kill_run() {
  local soak=$1 data=$2 save=$3 seed=$4 report=$5 out=$6 delay=$7
  "$soak" play --data "$data" --save "$save" --frames 100000000 --seed "$seed" --report "$report" > "$out" 2>&1 &
  local pid=$! status=0
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  { wait "$pid"; } 2>/dev/null || status=$?
  note_journal "$report"
  [ "$status" -eq 137 ] && return 0
  kill_failure="the run ended by itself (status $status) before its kill: $(tail -3 "$out")"
  return 1
}

note_journal() {
  if grep -q '"loaded"' "$1" 2>/dev/null; then journal=$1; fi
}

check_save() {
  local soak=$1 save=$2 out=$3
  # Before any run has read the save there is nothing to check it against but an empty journal.
  "$soak" check --save "$save" --report "${journal:-/dev/null}" > "$out" 2>&1 && return 0
  kill_failure=$(cat "$out")
  return 1
}
