#!/bin/sh
# objdump must list exactly the names of the export table at ordinals 1 to
# 22 (the list the build wrote from resources/exports.txt, given as the second
# argument), and the DLL must import only system libraries.
set -e
dll=$1
[ -s "$2" ] || { echo "no expected export list: $2"; exit 1; }
dump=$(i686-w64-mingw32-objdump -p "$dll")
names=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '^\s+\[ *[0-9]+\] ')
expected=$(cat "$2")
actual=$(printf '%s\n' "$names" | sed 's/^\s*//')
if [ "$actual" != "$expected" ]; then
  echo "export names differ:"; printf '%s\n' "$actual"; exit 1
fi
printf '%s\n' "$dump" | grep -q 'Ordinal Base 1' || { echo "ordinal base is not 1"; exit 1; }
imports=$(printf '%s\n' "$dump" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for dll_name in $imports; do
  case $dll_name in
    kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|ole32.dll|oleaut32.dll|msvcrt.dll|advapi32.dll) ;;
    *) echo "unexpected import $dll_name"; exit 1 ;;
  esac
done
echo "22 exports at ordinals 1-22; imports: $(echo $imports)"
