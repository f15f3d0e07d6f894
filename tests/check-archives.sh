#!/bin/bash
# Builds the two archives handed to users who do not build, by the
# contributor's guide's commands: the .tar.gz from build/ and the .zip from the cross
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
# Each archive holds one folder of its own name.
linux_name=gen-$version-linux-$(uname -m)
windows_name=gen-$version-windows-x86_64
tarball=build/$linux_name.tar.gz
zip=build-windows/$windows_name.zip
for archive in "$tarball" "$zip"; do
	for doc in README.md HACKING.md; do
		grep -qF "\`$archive\`" "$doc" || fail "$doc does not name $archive"
	done
done

# The guide's own commands, one per archive.
rm -f "$tarball" "$zip"
mapfile -t pack_lines < <(grep '^    cmake .* --target package$' HACKING.md)
for line in "${pack_lines[@]}"; do
	echo "+ ${line#    }"
	bash -c "$line"
done
[ -f "$tarball" ] && [ -f "$zip" ] || fail "the README's commands did not write $tarball and $zip"

. tests/wine-server.sh
scratch=$(mktemp -d)
# An interruption while it cleans up does not cut it short.
# What the guide's lines leave on Wine's drive C:.
drive_c=$WINEPREFIX/drive_c
guide_left=("$drive_c/$windows_name" "$drive_c/cases")
trap 'trap "" INT TERM; stop_wine_server; rm -rf "$scratch" "$wine_tmp" "${guide_left[@]}"' EXIT

# Unpacks the archive $1 into a new folder, which must then hold the one
# folder $2 alone, and that exactly the files $3 (one per line, sorted).
unpack() {
	local into=${2%/*}
	mkdir "$into"
	(cd "$into" && cmake -E tar xf "$1")
	[ "$(ls -A "$into")" = "${2##*/}" ] ||
		fail "${1#$PWD/}: holds $(ls -A "$into"), not one folder ${2##*/}"
	local held
	held=$(cd "$2" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
	[ "$held" = "$3" ] || fail "${1#$PWD/}: holds"$'\n'"$held"$'\n'"instead of"$'\n'"$3"
	echo "${1#$PWD/}: exactly $(echo "$3" | tr '\n' ' ')"
}

. tests/check-gen.sh

# The .tar.gz: the installed tree.
top=$scratch/linux/$linux_name
unpack "$PWD/$tarball" "$top" "bin/gen
bin/gen-check
share/doc/gen/README.md
share/man/man1/gen-check.1
share/man/man1/gen.1"
cmp -s README.md "$top/share/doc/gen/README.md" || fail "the README differs"
for program in gen gen-check; do
	needed=$(readelf -d "$top/bin/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p' | tr '\n' ' ')
	[ "$needed" = "libc.so.6 " ] || fail "bin/$program needs $needed"
	! readelf -S "$top/bin/$program" | grep -qF .symtab || fail "bin/$program is not stripped"
	echo "bin/$program: needs $needed, stripped"
done
check_gen "" "$top/bin/gen" "$top/bin/gen-check" LF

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

# As the README's unpack line has it: with bin on the path, man finds the
# pages beside it.
for page in gen gen-check; do
	PATH="$top/bin:$PATH" MANPAGER=cat MANWIDTH=80 man "$page" 2>/dev/null | grep -q '^NAME' ||
		fail "man $page does not find its page from $linux_name/bin on the path"
done
echo "man gen, man gen-check: found from $linux_name/bin on the path"

# The .zip: the two programs, the guide for Windows and the two manual
# pages as plain text, side by side, each text as Notepad, type and more
# show it: CR LF line breaks, lines of 80 columns at most, and no
# terminal's overstrikes.
top=$scratch/windows/$windows_name
unpack "$PWD/$zip" "$top" "README.txt
gen-check.exe
gen-check.txt
gen.exe
gen.txt"
for text in README.txt gen.txt gen-check.txt; do
	[ "$(grep -c $'\r$' "$top/$text")" = "$(wc -l <"$top/$text")" ] || fail "$text has a line break without CR"
	wide=$(tr -d '\r' <"$top/$text" | awk 'length > 80' | head -n 1)
	[ -z "$wide" ] || fail "$text has a line over 80 columns: $wide"
	! grep -q $'\b' "$top/$text" || fail "$text has overstrikes"
	grep -q "$version" "$top/$text" || fail "$text names no version $version"
done
for page in gen gen-check; do
	grep -qx $'EXIT STATUS\r' "$top/$page.txt" && grep -qx $'WINDOWS\r' "$top/$page.txt" ||
		fail "$page.txt has no EXIT STATUS or WINDOWS section"
done
# The guide: no Markdown's marks, and no file, page or command that the
# zip or Windows lacks.
! grep -nE '^#|`|\*\*|\]\(' "$top/README.txt" || fail "README.txt has Markdown's marks"
! grep -nwE 'man|HACKING|\.md' "$top/README.txt" || fail "README.txt sends the reader elsewhere"
for named in $(grep -oE '[A-Za-z-]+\.(txt|exe)' "$top/README.txt" | sort -u); do
	[ -f "$top/$named" ] || fail "README.txt names $named, which the zip lacks"
done
echo "README.txt, gen.txt, gen-check.txt: CR LF, 80 columns, plain text, naming only what the zip holds"
# All ship with every 64-bit Windows: gen-check opens its files by the
# system's own calls, in ntdll.dll.
for exe in gen.exe:"KERNEL32.dll msvcrt.dll " gen-check.exe:"KERNEL32.dll msvcrt.dll ntdll.dll "; do
	want=${exe#*:}
	exe=${exe%%:*}
	dlls=$(x86_64-w64-mingw32-objdump -p "$top/$exe" | sed -n 's/^\tDLL Name: //p' |
		LC_ALL=C sort | tr '\n' ' ')
	[ "$dlls" = "$want" ] || fail "$exe imports $dlls"
	x86_64-w64-mingw32-objdump -t "$top/$exe" | grep -qx 'no symbols' || fail "$exe is not stripped"
	echo "$exe: imports $dlls, stripped"
done
# One server for both programs.
start_wine_server
check_gen wine_run "$top/gen.exe" "$top/gen-check.exe" "CR LF"

# The guide's cmd lines as a Windows user pastes them, the zip's folder
# unzipped to C:\ as the guide has it: gen fills C:\cases, and gen-check
# then finds it valid.
rm -rf "${guide_left[@]}"
cp -r "$top" "$drive_c/"
mapfile -t guide_lines < <(tr -d '\r' <"$top/README.txt" | grep -E '^    (mkdir|cd /d|C:\\)' | sed 's/^    //')
[ "${#guide_lines[@]}" = 4 ] || fail "README.txt has ${#guide_lines[@]} cmd lines, not 4"
{
	printf '%s\r\n' "${guide_lines[@]}"
	printf 'echo status %%errorlevel%%\r\nexit\r\n'
} >"$scratch/guide.txt"
said=$(cd "$scratch" && wine_run cmd <"$scratch/guide.txt" 2>&1 | tr -d '\r') || true
# cmd shows its prompt before each line's output.
grep -q '>ten valid cases, line breaks CR LF; ' <<<"$said" && grep -q '>status 0$' <<<"$said" &&
	[ "$(ls -A "$drive_c/cases" | wc -l)" = 20 ] ||
	fail "README.txt's cmd lines: said '$said', C:\\cases holds $(ls -A "$drive_c/cases" 2>/dev/null | wc -l) files"
echo "README.txt's cmd lines, pasted into cmd: twenty files in C:\\cases, found valid"
