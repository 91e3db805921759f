#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, then the same tests built
# with the address and undefined-behaviour sanitizers; warnings are errors in both.
#   scripts/test.sh [--fast]
# --fast: the normal build only, and every test but the end-to-end and slow ones (the
# labels e2e and slow), for the loop of a change; CI runs everything.
set -euo pipefail
cd "$(dirname "$0")/.."
fast=0
case "${1:-}" in
--fast) fast=1 ;;
"") ;;
*)
    echo "usage: scripts/test.sh [--fast]" >&2
    exit 2
    ;;
esac
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCHESS_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
if ((fast)); then
    ctest --test-dir build --output-on-failure -j "$jobs" -LE '^(e2e|slow)$'
    exit
fi
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHESS_SANITIZE=ON -DCHESS_WERROR=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
