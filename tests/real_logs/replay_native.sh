#!/bin/sh
# Every real log replays through the natively built core: exit status 0,
# nothing on stderr (a malformed line is reported there with its number),
# every "QSO:" line handed over (stored + refused), as many "dupe" lines as
# the summary's Dupe count, and the score of scores.txt where it lists the log.
# Arguments: the native vokt-host, the folder of the real logs, scores.txt.
host=$1 logs=$2 scores=$3
. "$(dirname "$0")/find_logs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "$name: $*"; failed=1; }
for log in $real_logs; do
  name=$(basename "$log")
  "$host" replay "$log" --workdir "$work/$name" --each >"$work/raw" 2>"$work/err"
  status=$?
  tr -d '\r' <"$work/raw" >"$work/out"  # the summary's lines end in CR LF
  [ $status -eq 0 ] || fail "exit status $status"
  if [ -s "$work/err" ]; then fail "messages on stderr:"; head -5 "$work/err"; fi
  qsos=$(grep -c '^QSO:' "$log")
  results=$(grep -c '^line [0-9]*: ' "$work/out")
  [ "$results" -eq "$qsos" ] || fail "$qsos QSO lines, $results results"
  dupes=$(grep -c ' dupe$' "$work/out")
  summary_dupes=$(sed -n 's/^Dupe\t *//p' "$work/out")
  [ "$dupes" = "$summary_dupes" ] || fail "$dupes dupe lines, the summary says ${summary_dupes:-nothing}"
  expected=$(grep -v '^#' "$scores" | sed -n "s/^$name //p")
  score=$(grep '^Score: ' "$work/out")
  if [ -n "$expected" ] && [ "$score" != "$expected" ]; then fail "'$score', expected '$expected'"; fi
  echo "$name: $qsos QSOs, $dupes dupes, $score"
done
exit $failed
