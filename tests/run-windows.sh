#!/bin/bash
# Cross-builds gen for 64-bit Windows twice, against msvcrt.dll and against
# the Universal CRT, and runs them under Wine, in a Wine prefix of its own
# inside the build folder.  The whole suite runs with msvcrt.dll, and one
# of its tests with the Universal CRT's gen.exe too; Debian's C++ library
# is built for msvcrt.dll alone, so the test programs cannot link against
# the Universal CRT.  Checked here, for both: a file on Linux's /dev/full,
# which only Linux can link to, and a file that another program holds open.
set -euo pipefail
cd "$(dirname "$0")/.."
need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
command -v script >/dev/null || need+=(bsdutils)
command -v setpriv >/dev/null || need+=(util-linux)
# This host's gen-check judges what the Windows gen leaves.
command -v "${CXX:-c++}" >/dev/null || need+=("${CXX:-g++}")
if [ ${#need[@]} -gt 0 ]; then
	echo "run-windows.sh: needs ${need[*]}" >&2
	exit 1
fi
cmake --preset windows
cmake --build build-windows -j
cmake --preset windows-ucrt
cmake --build build-windows-ucrt -j
. tests/wine-server.sh
scratch=$(mktemp -d "$PWD/build-windows/run José.XXXXXX")
# A folder of plain ASCII for cmd, which writes names in its own code page,
# and one that an unprivileged user may enter.
src=$(mktemp -d "$PWD/build-windows/paste.XXXXXX")
user=$(mktemp -d)
# The locked folder is opened again first, for a user who is not root; the
# unprivileged user's server is ended, where it has one.
stop_user_server() {
	if [ -d "$user/prefix" ] && [ "$(id -u)" = 0 ]; then
		timeout "$wine_seconds" env TMPDIR="$user/tmp" WINEPREFIX="$user/prefix" \
			setpriv --reuid=65534 --regid=65534 --clear-groups $wineserver -k 2>/dev/null || true
	fi
}
# The main server is ended while the unprivileged user's is, and its
# prefix removed, so that an interruption ends soon; its own folder in
# TMPDIR, which wineserver -k finds it by, goes last.  A test ended before
# its end leaves its scratch folder in the prefix.  A second interruption
# does not cut it short.
clean_up() {
	trap '' INT TERM
	[ -z "${changer:-}" ] || kill "$changer" 2>/dev/null || true
	stop_wine_server &
	local stopping=$!
	stop_user_server
	chmod -f 700 "$user/locked" || true
	wait "$stopping" || true
	local left=0
	end_wine_processes "$user/prefix" || left=1
	end_wine_processes "$WINEPREFIX" || left=1
	rm -rf "$scratch" "$src" "$user"
	rm -rf "$wine_tmp" "$WINEPREFIX"/drive_c/users/*/Temp/"gen test "*
	[ "$left" = 0 ] || exit 1
}
trap clean_up EXIT
start_wine_server
msvcrt=$PWD/build-windows/gen.exe
ucrt=$PWD/build-windows-ucrt/gen.exe
# In a session of its own, so that an interruption ends its Wine runs too.
run_bounded setsid env GEN_UCRT="Z:$ucrt" ctest --test-dir build-windows -j 4 --output-on-failure --no-tests=error

fail() {
	echo "run-windows.sh: $*" >&2
	exit 1
}

# Runs the program $1 under Wine in the folder $2, with standard output
# and standard error beside it and the status in $status.
run_in() {
	status=0
	(cd "$2" && wine_run "$1" >"$2.out" 2>"$2.err") || status=$?
	local trouble
	trouble=$(wine_trouble "$status" "$2.err")
	[ -z "$trouble" ] || fail "${1#$PWD/}: $trouble"
}

# What tells a program that did not start, tried on one that does not
# exist, directly and through cmd.
for how in "" "cmd /c"; do
	status=0
	(cd "$scratch" && wine_run $how "$scratch/no such.exe" >"$scratch/none.out" 2>"$scratch/none.err") || status=$?
	[[ $(wine_trouble "$status" "$scratch/none.err") == "did not start: "* ]] ||
		fail "a missing program${how:+ through $how} is not told from its run: status $status, said '$(cat "$scratch/none.err")'"
	echo "a missing program${how:+ through $how}: status $status, told as not started"
done

# Which runtime each links, by the DLLs it imports.
imports() {
	x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'
}
imports "$msvcrt" | grep -qx msvcrt.dll || fail "$msvcrt does not link msvcrt.dll"
imports "$ucrt" | grep -qx api-ms-win-crt-stdio-l1-1-0.dll ||
	fail "$ucrt does not link the Universal CRT"
! imports "$ucrt" | grep -qx msvcrt.dll || fail "$ucrt links msvcrt.dll too"

# This host's gen-check judges what the Windows gen leaves: built in a
# folder of the script's own, so that build/ stays as its user left it.
cmake -S . -B build-windows-host -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-windows-host -j --target gen-check >/dev/null
linux_check=$PWD/build-windows-host/gen-check

# Runs hold_open on the file $1 in the folder $2, until release; sharing
# it where $3 is "shared".
holder=$PWD/build-windows/tests/hold_open.exe
hold() {
	rm -f "$2/$1.held" "$2/$1.release"
	(cd "$2" && wine_run "$holder" "$1" ${3:-}) &
	holder_pid=$!
	for _ in $(seq 600); do
		[ -e "$2/$1.held" ] && return 0
		sleep 0.05
	done
	fail "hold_open never held $1"
}
release() {
	touch "$2/$1.release"
	wait "$holder_pid" || fail "hold_open: status $?"
	rm -f "$2/$1.held" "$2/$1.release"
}

# The program $1 names the file $2 with the reason $3, after the command
# $4 in a new folder $dir and before the command $5 there, and exits 1;
# the other nineteen files are valid cases, so that gen-check names that
# file alone.
check_fault() {
	dir=$scratch/fault
	rm -rf "$dir" && mkdir "$dir"
	eval "$4"
	run_in "$1" "$dir"
	eval "${5:-}"
	local said
	said=$(cat "$dir.err")
	[ "$status" = 1 ] && [ "$said" = "gen: $2: $3"$'\r' ] && [ ! -s "$dir.out" ] ||
		fail "${1#$PWD/}: $2 ($4): status $status, said '$said', printed '$(cat "$dir.out")'"
	said=$("$linux_check" "$dir" 2>&1) && status=0 || status=$?
	[ "$status" = 1 ] && [ "$(wc -l <<<"$said")" = 1 ] && [[ $said == "gen-check: $dir/$2: "* ]] ||
		fail "${1#$PWD/}: $2 ($4): gen-check said '$said'"
	echo "${1#$PWD/}: $2 ($4): named with '$3', status 1, the other files valid"
}

for exe in "$msvcrt" "$ucrt"; do
	check_fault "$exe" .23.in "No space left on device" 'ln -s /dev/full "$dir/.23.in"'
	check_fault "$exe" .30.out "No space left on device" 'ln -s /dev/full "$dir/.30.out"'
	check_fault "$exe" .25.in "in use by another program" 'hold .25.in "$dir"' 'release .25.in "$dir"'
done

# Each gen-check.exe on gen's folder: named by a name outside the ANSI code
# page, and by its full path after \\?\, valid; with a file held open,
# that file named as such.
cases="$scratch/cas été 中文"
mkdir "$cases"
run_in "$msvcrt" "$cases"
for check in "$PWD/build-windows/gen-check.exe" "$PWD/build-windows-ucrt/gen-check.exe"; do
	for folder in "cas été 中文" "\\\\?\\Z:${cases//\//\\}"; do
		status=0
		(cd "$scratch" && wine_run "$check" "$folder" >"$scratch/said.out" 2>"$scratch/said.err") || status=$?
		trouble=$(wine_trouble "$status" "$scratch/said.err")
		[ -z "$trouble" ] || fail "${check#$PWD/} $folder: $trouble"
		said=$(cat "$scratch/said.out")
		[ "$status" = 0 ] && [[ $said == "ten valid cases, line breaks CR LF; "* ]] ||
			fail "${check#$PWD/} $folder: status $status, said '$said', '$(cat "$scratch/said.err")'"
		echo "${check#$PWD/} $folder: $said"
	done
	hold .25.in "$cases"
	said=$(cd "$cases" && wine_run "$check" 2>&1) && status=0 || status=$?
	release .25.in "$cases"
	[ "$status" = 2 ] &&
		[ "$said" = "gen-check: .25.in: in use by another program; .25.out is not judged against it"$'\r' ] ||
		fail "${check#$PWD/} with .25.in held open: status $status, said '$said'"
	echo "${check#$PWD/} with .25.in held open: status 2, '${said%$'\r'}'"
	# Held by a program that reads and writes it and shares both, it is
	# read as any other.
	hold .25.in "$cases" shared
	said=$(cd "$cases" && wine_run "$check" 2>&1) && status=0 || status=$?
	release .25.in "$cases"
	[ "$status" = 0 ] && [[ $said == "ten valid cases, line breaks CR LF; "* ]] ||
		fail "${check#$PWD/} with .25.in held open, shared: status $status, said '$said'"
	echo "${check#$PWD/} with .25.in held open and shared: valid"
done

# Each gen-check.exe judges one folder whole while the name it was given
# points elsewhere, again and again without pause: a link repointed
# between A, whose last five answers are wrong, and B, which is valid;
# and the folder's parent exchanged with another that holds B's files.
# Every verdict must be A's or B's, as each is without the change.  And a
# folder that another program holds open to add files to, sharing it
# every way, is checked as any other.
race=$scratch/race
for d in A B par/A alt/A; do
	mkdir -p "$race/$d"
	cp "$cases"/.??.* "$race/$d"
done
for k in 26 27 28 29 30; do
	[ "$(cat "$cases/.$k.out")" != 1000000000 ] || fail "case $k's answer is the wrong one that this check writes"
	printf 1000000000 >"$race/A/.$k.out"
	printf 1000000000 >"$race/par/A/.$k.out"
done
ln -s A "$race/lnk"
# The status and all that $1 said of the folder $2.
verdict() {
	local said status=0
	said=$(cd "$race" && wine_run "$1" "$2" 2>&1) || status=$?
	echo "$status $said"
}
repoint_link() {
	local end=$((SECONDS + wine_seconds))
	while [ "$SECONDS" -lt "$end" ]; do
		ln -sfn A lnk.new && mv -T lnk.new lnk
		ln -sfn B lnk.new && mv -T lnk.new lnk
	done
}
# renameat2(AT_FDCWD, "par", AT_FDCWD, "alt", RENAME_EXCHANGE), by the
# system call's number on x86-64.
exchange_parent='my ($p, $a) = ("par", "alt"); syscall(316, -100, $p, -100, $a, 2) == 0 or die "renameat2: $!\n"'
for check in "$PWD/build-windows/gen-check.exe" "$PWD/build-windows-ucrt/gen-check.exe"; do
	for folder in lnk 'par\A'; do
		# Back as it began: lnk to A, and A's files in par.
		if [ "$folder" = lnk ]; then
			(cd "$race" && ln -sfn A lnk)
			a=$(verdict "$check" lnk)
			(cd "$race" && ln -sfn B lnk)
			b=$(verdict "$check" lnk)
			(cd "$race" && repoint_link) &
		else
			[ "$(cat "$race/par/A/.26.out")" = 1000000000 ] ||
				(cd "$race" && perl -e "$exchange_parent")
			a=$(verdict "$check" "$folder")
			(cd "$race" && perl -e "$exchange_parent")
			b=$(verdict "$check" "$folder")
			(cd "$race" && exec perl -e "my \$end = time + $wine_seconds; while (time < \$end) { $exchange_parent }") &
		fi
		changer=$!
		[[ $a == "1 "* ]] && [[ $b == "0 ten valid cases"* ]] ||
			fail "${check#$PWD/} $folder before any change: '$a', then '$b'"
		for _ in $(seq 10); do
			said=$(verdict "$check" "$folder")
			[ "$said" = "$a" ] || [ "$said" = "$b" ] ||
				fail "${check#$PWD/} $folder as it changes: '$said'"
		done
		kill "$changer"
		wait "$changer" || true
		changer=
		echo "${check#$PWD/} $folder: each of ten checks one folder's whole as the name changes"
	done
	hold B "$race"
	said=$(verdict "$check" B)
	release B "$race"
	[[ $said == "0 ten valid cases"* ]] ||
		fail "${check#$PWD/} on a folder held open to add files to: '$said'"
	echo "${check#$PWD/} on a folder held open to add files to: '$said'"
done

# Each gen-check.exe words a failure that the C library has no name for
# in the system's own words, without a full stop or a line break, and one
# that it has a name for as the POSIX host does; a link to nothing proves
# a case file missing, and a loop of links is trouble.
words=$scratch/words
mkdir "$words" "$words/withloop" "$words/dangling"
cp "$cases"/.??.* "$words/withloop"
cp "$cases"/.??.* "$words/dangling"
ln -sf .25.in "$words/withloop/.25.in"
ln -sf nowhere/.25.in "$words/dangling/.25.in"
ln -s loop2 "$words/loop1"
ln -s loop1 "$words/loop2"
# Paths past any that Linux can name reach a folder through the "." and
# ".." that Windows drops: one of some 20,000 letters, and one of some
# 27,000 whose UTF-8 is more than half of the longest path's; a folder
# that is not there is named whole by as long a path.
long=dangling$(printf '\\.%.0s' $(seq 9999))
mkdir "$words/中中中"
cp "$cases"/.??.* "$words/中中中"
rm "$words/中中中/.25.in"
wide=$(printf '中中中\\..\\%.0s' $(seq 3800))中中中
folders=("tab	x" loop1 withloop dangling 'nowhere\deeper' 'withloop\.21.in' "$long" "$wide" "${wide%中中中}nowhere")
statuses=(2 2 2 1 2 2 1 1 2)
said_of=(
	'gen-check: tab\x09x: Invalid name'
	'gen-check: loop1: The filename cannot be resolved'
	'gen-check: withloop\.25.in: The filename cannot be resolved; withloop\.25.out is not judged against it'
	'gen-check: dangling\.25.in: No such file or directory; dangling\.25.out is not judged against it'
	'gen-check: nowhere\deeper: No such file or directory'
	'gen-check: withloop\.21.in: Not a directory'
	"gen-check: $long\\.25.in: No such file or directory; $long\\.25.out is not judged against it"
	"gen-check: $wide\\.25.in: No such file or directory; $wide\\.25.out is not judged against it"
	"gen-check: ${wide%中中中}nowhere: No such file or directory"
)
for check in "$PWD/build-windows/gen-check.exe" "$PWD/build-windows-ucrt/gen-check.exe"; do
	for i in "${!folders[@]}"; do
		said=$(cd "$words" && wine_run "$check" "${folders[i]}" 2>&1) && status=0 || status=$?
		[ "$status" = "${statuses[i]}" ] && [ "$said" = "${said_of[i]}"$'\r' ] ||
			fail "${check#$PWD/} '${folders[i]:0:80}': status $status, said '${said:0:300}'"
	done
	echo "${check#$PWD/}: the system's words whole, the C library's where they mean the same, missing and trouble apart"
done

# On a console, where Wine shows what a program writes in this host's
# UTF-8, each message names a Cyrillic and a CJK folder whole, once, and
# a shorter message after a longer one holds nothing of it; into a pipe,
# they are UTF-8 bytes.  The console is wide enough for a message, and
# what Wine adds to show or hide the cursor is left out.
names="Кириллица 中文"
mkdir "$scratch/$names"
cp "$cases"/.??.* "$scratch/$names"
rm "$scratch/$names/.25.in"
printf 1000000001 >"$scratch/$names/.27.out"
want="gen-check: $names\\.25.in: No such file or directory; $names\\.25.out is not judged against it
gen-check: $names\\.27.out: byte 0: expected the answer at most 1000000000, found 1000000001"
for check in "$PWD/build-windows/gen-check.exe" "$PWD/build-windows-ucrt/gen-check.exe"; do
	said=$(cd "$scratch" && LANG=C.UTF-8 script -qec "stty cols 500; timeout $wine_seconds $wine '$check' '$names'" /dev/null |
		tr -d '\r' | sed 's/\x1b\[?25[hl]//g') && status=0 || status=$?
	[ "$status" = 1 ] && [ "$said" = "$want" ] ||
		fail "${check#$PWD/} on a console: status $status, said '$said'"
	said=$(cd "$scratch" && wine_run "$check" "$names" 2>&1 | tr -d '\r') || true
	[ "$said" = "$want" ] || fail "${check#$PWD/} into a pipe: said '$said'"
	echo "${check#$PWD/}: '$names' whole on a console and into a pipe"
done

# The README's two cmd lines, each pasted twice into one cmd in a source
# folder, which reads them as typed: with stand-ins for cmake and the
# gen.exe that it would build, each paste ends with status 0, twenty files
# in cases, and cmd in the source folder.
mkdir -p "$src/build-mingw" "$src/build-vs/Release"
printf '@exit /b 0\r\n' >"$src/cmake.cmd"
cp "$msvcrt" "$src/build-mingw/gen.exe"
cp "$msvcrt" "$src/build-vs/Release/gen.exe"
mapfile -t cmd_lines < <(grep '^    cmake .* && cmd /c "cd cases && ' README.md | sed 's/^    //')
[ "${#cmd_lines[@]}" = 2 ] || fail "the README has ${#cmd_lines[@]} cmd lines, not 2"
for line in "${cmd_lines[@]}"; do
	rm -rf "$src/cases"
	{
		for paste in 1 2; do
			printf '%s\r\necho status %%errorlevel%% in %%cd%%\r\n' "$line"
		done
		printf 'exit\r\n'
	} >"$src/paste.txt"
	said=$(cd "$src" && wine_run cmd <"$src/paste.txt" 2>&1 | tr -d '\r') || true
	want="status 0 in Z:${src//\//\\}"
	[ "$(grep -o 'status [0-9]* in .*' <<<"$said")" = "$want"$'\n'"$want" ] &&
		[ "$(ls -A "$src/cases" | wc -l)" = 20 ] ||
		fail "'$line' pasted twice: said '$said', cases holds $(ls -A "$src/cases" | wc -l) files"
	echo "pasted twice into cmd, each time status 0 and back in the source folder: $line"
done

# A folder that can be entered and not listed is trouble, named once.
# Root may list any folder: as root, an unprivileged user runs it, in a
# Wine prefix of its own; any other user runs it as itself.
mkdir "$user/locked" "$user/tmp"
cp "$cases"/.??.* "$user/locked"
cp "$PWD/build-windows/gen-check.exe" "$user"
who=$(id -u)
if [ "$who" = 0 ]; then
	who=65534
	chown -R 65534:65534 "$user"
	as_user() {
		run_bounded setpriv --reuid=65534 --regid=65534 --clear-groups \
			env -C "$user" HOME="$user" TMPDIR="$user/tmp" WINEPREFIX="$user/prefix" WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
			timeout -k 10 "$wine_seconds" "$wine" "$@"
	}
	booted=0
	as_user wineboot -i >"$user/wineboot.log" 2>&1 || booted=$?
	[ -d "$user/prefix/drive_c" ] ||
		fail "no Wine prefix for uid 65534: wineboot -i ended with status $booted$(wine_trouble "$booted" "$user/wineboot.log" | sed 's/^/, /'), and wrote '$(tr -d '\r' <"$user/wineboot.log")'"
else
	as_user() {
		(cd "$user" && wine_run "$@")
	}
fi
chmod 100 "$user/locked"
said=$(as_user "Z:$user/gen-check.exe" locked 2>&1) && status=0 || status=$?
chmod 700 "$user/locked"
[ "$status" = 2 ] && [ "$said" = "gen-check: locked: Permission denied"$'\r' ] ||
	fail "gen-check.exe on a folder it cannot list, as uid $who: status $status, said '$said'"
echo "gen-check.exe on a folder it cannot list, as uid $who: status 2, '${said%$'\r'}'"
