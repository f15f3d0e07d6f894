#!/bin/bash
# Cross-builds gen for 64-bit Windows twice, against msvcrt.dll and against
# the Universal CRT, and runs them under Wine, in a Wine prefix of its own
# inside the build folder.  The whole suite runs with msvcrt.dll; Debian's
# C++ library is built for msvcrt.dll alone, so the test programs cannot
# link against the Universal CRT, and gen.exe built there is checked from
# here.  Both are checked here on Linux's /dev/full, which only Linux can
# link to.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows
cmake --build build-windows -j
cmake --preset windows-ucrt
cmake --build build-windows-ucrt -j
export WINEPREFIX="$PWD/build-windows/wineprefix" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
scratch=$(mktemp -d "$PWD/build-windows/run José.XXXXXX")
# Wine's server outlives the last program; end it with the suite.
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
# Making the prefix takes longer than listing a test program may.
[ -d "$WINEPREFIX" ] || $wine wineboot -i
ctest --test-dir build-windows -j 4 --output-on-failure --no-tests=error

names=()
for k in $(seq 21 30); do names+=(".$k.in" ".$k.out"); done

fail() {
	echo "run-windows.sh: $*" >&2
	exit 1
}

# Runs the program $1 in a new folder $2 after the command $3 there; leaves
# its status, standard output and standard error beside the folder.
run_in() {
	rm -rf "$2" && mkdir -p "$2"
	(cd "$2" && eval "$3")
	local status=0
	(cd "$2" && $wine "$1" >"$2.out" 2>"$2.err") || status=$?
	echo "$status" >"$2.status"
}

# Runs $1 in folder a, then $2 in folder b after the command $3 there,
# until both run within one clock second, so that they seeded alike.
in_one_second() {
	for _ in $(seq 20); do
		local t
		t=$(date +%s)
		run_in "$1" "$scratch/a" :
		run_in "$2" "$scratch/b" "$3"
		[ "$(date +%s)" != "$t" ] || return 0
	done
	fail "the clock never held still for two runs"
}

# Folder a holds a clean run: status 0, silent, twenty files, CR LF.
check_clean() {
	local a=$scratch/a
	[ "$(cat "$a.status")" = 0 ] || fail "${1#$PWD/}: status $(cat "$a.status")"
	[ ! -s "$a.out" ] && [ ! -s "$a.err" ] || fail "${1#$PWD/}: printed something"
	[ "$(ls -A "$a" | wc -l)" = 20 ] || fail "${1#$PWD/}: not twenty files"
	for k in $(seq 21 30); do
		local in=$a/.$k.in
		[ "$(tr -cd '\r' <"$in" | wc -c)" = 1 ] &&
			[ "$(tr -cd '\n' <"$in" | wc -c)" = 1 ] &&
			head -n 1 "$in" | grep -q $'\r$' ||
			fail "${1#$PWD/}: .$k.in: the header does not end in CR LF alone"
	done
}

# Folders a and b hold the same files, but for the one named $2.
same_but() {
	for name in "${names[@]}"; do
		[ "$name" = "$2" ] || cmp -s "$scratch/a/$name" "$scratch/b/$name" ||
			fail "${1#$PWD/}: $name differs from a clean run's"
	done
}

# The program $1 names the file $2, made unwritable by the command $3, with
# the reason $4, and exits 1; the other files are a clean run's.
check_fault() {
	in_one_second "$1" "$1" "$3"
	check_clean "$1"
	local want="gen: $2: $4"$'\r'
	[ "$(cat "$scratch/b.status")" = 1 ] || fail "${1#$PWD/}: $2: status $(cat "$scratch/b.status")"
	[ "$(cat "$scratch/b.err")" = "$want" ] || fail "${1#$PWD/}: $2: status 1, said '$(cat "$scratch/b.err")', printed '$(cat "$scratch/b.out")'"
	same_but "$1" "$2"
	echo "${1#$PWD/}: $2 ($3): named with '$4', status 1, the other files exact"
}

msvcrt=$PWD/build-windows/gen.exe
ucrt=$PWD/build-windows-ucrt/gen.exe
# Which runtime each links, by the DLLs it imports.
imports() {
	x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'
}
imports "$msvcrt" | grep -qx msvcrt.dll || fail "$msvcrt does not link msvcrt.dll"
imports "$ucrt" | grep -qx api-ms-win-crt-stdio-l1-1-0.dll ||
	fail "$ucrt does not link the Universal CRT"
! imports "$ucrt" | grep -qx msvcrt.dll || fail "$ucrt links msvcrt.dll too"

in_one_second "$msvcrt" "$ucrt" :
check_clean "$msvcrt"
same_but "$ucrt" none
echo "${ucrt#$PWD/}: the same twenty files as ${msvcrt#$PWD/} in the same second"
ucrt_check=$PWD/build-windows-ucrt/gen-check.exe
said=$(cd "$scratch/b" && $wine "$ucrt_check") ||
	fail "build-windows-ucrt/gen-check.exe: status $? on gen's files"
[[ $said == "ten valid cases, line breaks CR LF; "* ]] ||
	fail "build-windows-ucrt/gen-check.exe: said '$said'"
echo "build-windows-ucrt/gen-check.exe: $said"

for exe in "$msvcrt" "$ucrt"; do
	check_fault "$exe" .25.in "mkdir .25.in" "Permission denied"
	check_fault "$exe" .23.in "ln -s /dev/full .23.in" "No space left on device"
	check_fault "$exe" .30.out "ln -s /dev/full .30.out" "No space left on device"
done
