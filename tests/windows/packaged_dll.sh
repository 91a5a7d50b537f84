#!/bin/sh
# The DLL of the package (scripts/package: stripped) works as the one it was
# made from: it carries the same version resource, and the bundled sample
# scored through it gives the same output.
# Arguments: the packaged Stats.dll, the windows build folder, the source folder.
set -e
packaged=$1 build=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
STATS_DLL=$packaged "$source/scripts/wine-run" "$build/bin/version_info_test.exe" >"$work/version.out" 2>&1 ||
  { cat "$work/version.out"; exit 1; }
replay() {  # <plugin> <output>
  "$source/scripts/wine-run" "$build/bin/vokt-host.exe" replay "$source/samples/sartg-2017-sample.cbr" \
    --workdir "$work/run-$2" --plugin "$1" >"$work/$2" 2>/dev/null
}
replay "$build/bin/Stats.dll" built.out
replay "$packaged" packaged.out
cmp "$work/built.out" "$work/packaged.out"
grep -q '^Score: ' "$work/built.out"
echo "the packaged Stats.dll has its version and scores the sample as the build's"
