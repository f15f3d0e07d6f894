# Sourced by tests/run-windows.sh and tests/check-archives.sh, in the
# source folder: the Wine prefix of the cross build, one server kept up
# for all that follows, and Wine runs that cannot hang unnamed.
#
# A server started anew for each program slows every test and now and
# then fails to start it; one started inside ctest's pipes keeps them
# open.  Any server of the prefix ends first, as -p cannot make it stay:
# the one that made a new prefix by itself, so that the prefix is whole;
# one left from before is ended.  Making the prefix takes longer than
# listing a test program may.
export WINEPREFIX="$PWD/build-windows/wineprefix" WINEDEBUG=-all
# Without Wine's desktop integration, which would write menus and file
# types under the caller's home.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
# Wine names a host file by the locale's character set, and a letter
# outside ASCII has no name in the POSIX locale's.
export LC_ALL=C.UTF-8
# Wine leaves the folder of each server that it starts in TMPDIR: a folder
# of the caller's own, which its trap removes, and which others may enter.
wine_tmp=$(mktemp -d)
chmod 755 "$wine_tmp"
export TMPDIR=$wine_tmp
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# Far above the longest that one Wine call takes, the prefix's making.
wine_seconds=300

# A Ctrl-C or a kill ends the sourcing script at once, with status 130,
# and its EXIT trap cleans up.
interrupted() {
	exit 130
}
trap interrupted INT TERM

# Runs its arguments, a command that puts itself in a process group of its
# own (timeout, setsid), which a terminal's Ctrl-C does not reach: in the
# background, where a trapped signal ends the wait at once, and ended with
# the shell, with every process of its group.  Standard input is passed on
# where there is one.
run_bounded() {
	if [ -e /dev/fd/0 ]; then
		"$@" <&0 &
	else
		"$@" &
	fi
	local pid=$! status=0
	trap "kill -- -$pid 2>/dev/null || kill $pid 2>/dev/null; wait $pid || :; exit 130" INT TERM
	wait "$pid" || status=$?
	trap interrupted INT TERM
	return "$status"
}

# Runs Wine with its arguments, ended when it takes longer than
# wine_seconds (status 124).
wine_run() {
	run_bounded timeout -k 10 "$wine_seconds" "$wine" "$@"
}

# A prefix is used only once its making has finished, which the file
# made_whole marks: one that an interrupted run left half made is made
# again.
start_wine_server() {
	if [ -d "$WINEPREFIX" ]; then
		run_bounded timeout "$wine_seconds" $wineserver -k 2>/dev/null || true
	fi
	if [ ! -e "$WINEPREFIX/made_whole" ]; then
		rm -rf "$WINEPREFIX"
		wine_run wineboot -i
		run_bounded timeout "$wine_seconds" $wineserver -w
		touch "$WINEPREFIX/made_whole"
	fi
	$wineserver -p
	wine_run cmd /c exit
}

stop_wine_server() {
	timeout "$wine_seconds" $wineserver -k 2>/dev/null || true
}

# Wine's processes that run with the prefix $1, by their program and
# environment; as root, those of every user.  This shell, which has the
# prefix in its environment too, is none of them.
wine_pids() {
	local exe p
	# One pass over /proc for Wine's programs, then the environment of
	# those alone: a readlink for each process takes seconds on a busy host.
	find /proc -mindepth 2 -maxdepth 2 -name exe -lname '/usr/lib/wine/*' 2>/dev/null |
		while read -r exe; do
			p=${exe%/exe}
			tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$1" &&
				echo "${p#/proc/}"
		done
}

# Ends every process that still runs with the prefix $1, which the
# server's -k does not always reach; fails, saying which, if one stays.
end_wine_processes() {
	local pids
	for _ in $(seq 20); do
		pids=$(wine_pids "$1")
		[ -n "$pids" ] || return 0
		kill -KILL $pids 2>/dev/null || true
		sleep 0.1
	done
	echo "$0: still running with the Wine prefix $1: $(ps -o pid=,user=,args= -p "${pids//$'\n'/,}" | tr '\n' ';')" >&2
	return 1
}

# Why a Wine run that ended with status $1 and said what the file $2 holds
# is no result of its program's, or nothing: it did not start (an exe
# that cannot be found or loaded; a command that cmd does not know, whose
# 9009 arrives as 49), or it did not end in time.
wine_trouble() {
	if [ "$1" = 124 ] || [ "$1" = 137 ]; then
		echo "did not end within $wine_seconds s"
	elif [ "$1" = 49 ] || [ "$1" = 53 ] ||
		grep -qE "wine client error|wine: failed to open|ShellExecuteEx failed|is not recognized|Can't recognize" "$2"; then
		echo "did not start: $(tr -d '\r' <"$2")"
	fi
}
