# Sourced by tests/run-windows.sh and tests/check-archives.sh, in the
# source folder: the Wine prefix of the cross build, and one server kept up
# for all that follows.
#
# A server started anew for each program slows every test and now and
# then fails to start it; one started inside ctest's pipes keeps them
# open.  Any server of the prefix ends first, as -p cannot make it stay:
# the one that made a new prefix by itself, so that the prefix is whole;
# one left from before is ended.  Making the prefix takes longer than
# listing a test program may.
export WINEPREFIX="$PWD/build-windows/wineprefix" WINEDEBUG=-all
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

start_wine_server() {
	if [ -d "$WINEPREFIX" ]; then
		$wineserver -k 2>/dev/null || true
	else
		$wine wineboot -i
	fi
	$wineserver -w
	$wineserver -p
	$wine cmd /c exit
}

stop_wine_server() {
	$wineserver -k 2>/dev/null || true
}
