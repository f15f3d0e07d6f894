#!/bin/bash
# Builds gen and the bench programs in Release and times them.
# usage: bench/run.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j >/dev/null
build-bench/bench/runner build-bench/gen build-bench/bench/floor \
	build-bench/bench/baseline build-bench/gen-check \
	build-bench/bench/plain_check "${1:-30}"
