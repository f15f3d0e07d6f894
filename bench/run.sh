#!/bin/bash
# Builds gen and the bench programs in Release and times them; exits 1
# where the runner does, a missed goal among its reasons.
# usage: bench/run.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j >/dev/null
# The runner's folders in a TMPDIR of its own, gone however the run ends.
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
build-bench/bench/runner build-bench/gen build-bench/bench/floor \
	build-bench/bench/baseline build-bench/gen-check \
	build-bench/bench/plain_check "${1:-30}"
