#!/bin/bash
# Builds the two archives handed to users who do not build, by the
# README's commands: the .tar.gz from build/ and the .zip from the cross
# build in build-windows/.  Checks each unpacked as a user would find it:
# exactly the files it should hold, a gen that writes twenty files its
# gen-check accepts, and manual pages that lint clean and render.  Needs
# mandoc, man, and for the .zip mingw-w64 and Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
	echo "check-archives.sh: $*" >&2
	exit 1
}

version=$(sed -n 's/^project(gen VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in CMakeLists.txt"
tarball=build/gen-$version-linux-$(uname -m).tar.gz
zip=build-windows/gen-$version-windows-x86_64.zip
for archive in "$tarball" "$zip"; do
	grep -qF "\`$archive\`" README.md || fail "the README does not name $archive"
done

# The README's own commands, one per archive.
rm -f "$tarball" "$zip"
mapfile -t pack_lines < <(grep '^    cmake .* --target package$' README.md)
for line in "${pack_lines[@]}"; do
	echo "+ ${line#    }"
	bash -c "$line"
done
[ -f "$tarball" ] && [ -f "$zip" ] || fail "the README's commands did not write $tarball and $zip"

export WINEPREFIX="$PWD/build-windows/wineprefix" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
scratch=$(mktemp -d)
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$scratch"' EXIT

# Unpacks the archive $1 into a new folder $2; checks that it holds one
# folder named as the archive, and in it exactly the files $3 (one per
# line, sorted).
unpack() {
	mkdir "$2"
	(cd "$2" && cmake -E tar xf "$1")
	local top=${1##*/}
	top=${top%.tar.gz}
	top=${top%.zip}
	[ "$(ls -A "$2")" = "$top" ] || fail "${1#$PWD/}: holds $(ls -A "$2"), not one folder $top"
	local held
	held=$(cd "$2/$top" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
	[ "$held" = "$3" ] || fail "${1#$PWD/}: holds"$'\n'"$held"$'\n'"instead of"$'\n'"$3"
	echo "${1#$PWD/}: exactly $(echo "$3" | tr '\n' ' ')"
}

# Runs "$2 $1" in a new folder $3 and then "$2 $4" on it: the first is
# silent with status 0 and leaves twenty files, the second says $5 at the
# start of its line.
run_and_check() {
	mkdir "$3"
	local status=0
	(cd "$3" && $2 "$1" >"$3.said" 2>&1) || status=$?
	[ "$status" = 0 ] && [ ! -s "$3.said" ] ||
		fail "${1#$scratch/}: status $status, printed '$(cat "$3.said")'"
	[ "$(ls -A "$3" | wc -l)" = 20 ] || fail "${1#$scratch/}: not twenty files"
	local said
	said=$(cd "$3" && $2 "$4") || fail "${4#$scratch/}: status $?"
	[[ $said == "$5"* ]] || fail "${4#$scratch/}: said '$said'"
	echo "${1#$scratch/}: twenty files; ${4#$scratch/}: $said"
}

# The .tar.gz: the installed tree.
top=$scratch/linux/${tarball##*/}
top=${top%.tar.gz}
unpack "$PWD/$tarball" "$scratch/linux" "bin/gen
bin/gen-check
share/doc/gen/README.md
share/man/man1/gen-check.1
share/man/man1/gen.1"
cmp -s README.md "$top/share/doc/gen/README.md" || fail "the README differs"
for program in gen gen-check; do
	needed=$(readelf -d "$top/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | tr '\n' ' ')
	[ "$needed" = "libc.so.6 " ] || fail "bin/$program needs $needed"
	echo "bin/$program: needs $needed"
done
run_and_check "$top/bin/gen" "" "$scratch/linux-run" "$top/bin/gen-check" \
	"ten valid cases, line breaks LF; "

# mandoc looks up a page's cross-references only among the pages installed
# under /usr/share/man, so the two pages' references to each other are
# checked here, against the archive, and left out of its report.
for page in "$top"/share/man/man1/*.1; do
	name=${page##*/}
	report=$(mandoc -T lint -W style "$page" 2>&1 |
		grep -v ': STYLE: referenced manual not found: Xr gen\(-check\)\? 1\( ([0-9]* times)\)\?$' || true)
	[ -z "$report" ] || fail "$name: mandoc -T lint: $report"
	for xr in $(sed -n 's/^\.Xr \([^ ]*\) 1.*/\1/p' "$page" | sort -u); do
		[ -f "$top/share/man/man1/$xr.1" ] || fail "$name: refers to $xr(1), which the archive lacks"
	done
	rendered=$(MANWIDTH=80 man --warnings -l "$page" 2>"$scratch/man.err") ||
		fail "$name: man -l: status $?"
	[ ! -s "$scratch/man.err" ] || fail "$name: man -l: $(cat "$scratch/man.err")"
	grep -q '^NAME' <<<"$rendered" && grep -q '^EXIT STATUS' <<<"$rendered" ||
		fail "$name: man -l renders no NAME or EXIT STATUS"
	tail -n 1 <<<"$rendered" | grep -q "gen $version" ||
		fail "$name: man -l shows no version $version"
	echo "$name: mandoc -T lint clean, man -l renders it"
done

# The .zip: the two programs and the README with CR LF, side by side.
top=$scratch/windows/${zip##*/}
top=${top%.zip}
unpack "$PWD/$zip" "$scratch/windows" "README.txt
gen-check.exe
gen.exe"
sed 's/$/\r/' README.md | cmp -s - "$top/README.txt" ||
	fail "README.txt is not README.md with CR LF line breaks"
echo "README.txt: README.md with CR LF line breaks"
for exe in gen.exe gen-check.exe; do
	dlls=$(x86_64-w64-mingw32-objdump -p "$top/$exe" | sed -n 's/^\tDLL Name: //p' |
		LC_ALL=C sort | tr '\n' ' ')
	# Both ship with every 64-bit Windows.
	[ "$dlls" = "KERNEL32.dll msvcrt.dll " ] || fail "$exe imports $dlls"
	echo "$exe: imports $dlls"
done
[ -d "$WINEPREFIX" ] || $wine wineboot -i
run_and_check "$top/gen.exe" "$wine" "$scratch/windows-run" "$top/gen-check.exe" \
	"ten valid cases, line breaks CR LF; "
