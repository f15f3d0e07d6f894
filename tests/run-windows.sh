#!/bin/bash
# Cross-builds gen and its tests for 64-bit Windows and runs the whole suite
# under Wine, in a Wine prefix of its own inside the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset windows
cmake --build build-windows -j
export WINEPREFIX="$PWD/build-windows/wineprefix" WINEDEBUG=-all
# Wine's server outlives the last program; end it with the suite.
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
# Making the prefix takes longer than listing a test program may.
[ -d "$WINEPREFIX" ] || /usr/lib/wine/wine64 wineboot -i
ctest --test-dir build-windows -j 4 --output-on-failure --no-tests=error
