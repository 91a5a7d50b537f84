#!/bin/sh
# Every real log scored by Stats.dll under Wine and by the natively built core
# gives the same output byte for byte (plain, HTML and every QSO's result), the
# same bad-QSO file, and no malformed line; its report (the page and the JSON,
# from the engine linked into each vokt-host) is the same too.
# Arguments: the Windows vokt-host.exe, the native vokt-host, the source
# folder, the folder of the real logs, and for a 64-bit vokt-host.exe
# "--wine64" (see scripts/wine-run).
win_host=$1 native_host=$2 source=$3 logs=$4 wine_flag=$5
. "$(dirname "$0")/find_logs.sh"
if [ ! -x "$native_host" ]; then
  echo "native build missing ($native_host): build the native preset first"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for log in $real_logs; do
  name=$(basename "$log")
  for flag in "" --html --each; do
    "$source/scripts/wine-run" $wine_flag "$win_host" replay "$log" --workdir "$work/win" $flag >"$work/win.out" 2>"$work/win.err"
    "$native_host" replay "$log" --workdir "$work/native" $flag >"$work/native.out" 2>"$work/native.err"
    if ! cmp -s "$work/win.out" "$work/native.out"; then
      echo "$name $flag: Stats.dll and the native core differ"
      diff "$work/win.out" "$work/native.out" | head -20
      failed=1
    fi
    if grep -E ':[0-9]+: ' "$work/win.err" "$work/native.err"; then
      echo "$name $flag: malformed lines"
      failed=1
    fi
    for bad in "$work"/native/BadQSO_*.txt; do
      [ -f "$bad" ] || continue
      if ! cmp "$bad" "$work/win/$(basename "$bad")"; then failed=1; fi
    done
    rm -rf "$work/win" "$work/native"
  done
  [ -n "$(sed -n '/^Score: /p' "$work/win.out")" ] || { echo "$name: no score"; failed=1; }
  for side in win native; do
    if [ $side = win ]; then run="$source/scripts/wine-run $wine_flag $win_host"; else run=$native_host; fi
    $run report "$log" --workdir "$work/$side" --html "$work/$side.html" --json "$work/$side.json" >/dev/null 2>&1 ||
      { echo "$name: the report failed ($side)"; failed=1; }
  done
  for kind in html json; do
    cmp -s "$work/win.$kind" "$work/native.$kind" || { echo "$name: the reports' $kind differ"; failed=1; }
  done
  rm -rf "$work/win" "$work/native"
  echo "$name: same output from Stats.dll and the native core"
done
exit $failed
