#!/usr/bin/env bash
# Cross-builds the libraries, their tests and engine.exe for aarch64 (the phones' processor)
# in build-aarch64/ and runs them under qemu-user: every test, then engine.exe's bench and
# static evaluations, which must be those of the x86-64 build in build/. Warnings are errors
# here too.
#   scripts/cross-test-aarch64.sh [-j JOBS]      default JOBS: the number of processors
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[[ "${1:-}" == "-j" && -n "${2:-}" ]] && jobs=$2
scripts/install-deps.sh --aarch64

cmake -S . -B build-aarch64 -DCMAKE_BUILD_TYPE=Release -DCHESS_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE=scripts/aarch64-linux-gnu.cmake >/dev/null
cmake --build build-aarch64 -j "$jobs"
# Left to the host's build:
# - two tests look at the engine's process itself, which under user-mode emulation is the
#   emulator's: its argv[0] is the program's path, and the engine that the launcher places
#   and starts is an aarch64 file the host cannot run without binfmt_misc;
# - whole games of the desktop app with the real engine (tests/e2e) play on a script's
#   wall-clock waits, which an emulated app drawing every frame in software does not keep
#   to on a loaded machine. The engine's own play is compared below instead.
ctest --test-dir build-aarch64 --output-on-failure -j "$jobs" -E \
    '^(EngineHelperTest\.EngineHoldsOnlyItsOwnPipesAndDefaultSignals|LauncherTest\.RealEngineRunsAsAChildAndQuitsOnTheBackKey|EndToEnd\..*|Seeded/AppKilled\..*|Sets/PuzzlePlayed\..*)$'

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs" --target engine.exe
positions=(
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"
    "8/2P5/8/8/8/8/5kp1/K7 b - - 0 1"
    "3r2k1/1b1rnp1p/p2qpbp1/1pR5/1P1PB2P/P3BN2/4QPP1/3R2K1 w - - 0 1"
    "8/8/1p1k4/p1p5/P1P2K2/1P6/8/8 w - - 0 1"
)
commands=()
for fen in "${positions[@]}"; do commands+=("position fen $fen" eval); done
commands+=(bench)
# Everything but the times: one evaluation a position, then each bench search and the total.
report() { "$@" "${commands[@]}" 2>&1 | sed -e 's/ time [0-9]* ms$//' | grep -v -e '^Nodes/second' -e 'time (ms)'; }
report build/bin/engine.exe > build-aarch64/engine-x86-64.txt
# The cross build's own launcher of its engine, made for the tests.
report build-aarch64/emulated-bin/engine.exe > build-aarch64/engine-aarch64.txt
if ! diff build-aarch64/engine-x86-64.txt build-aarch64/engine-aarch64.txt; then
    echo "engine.exe on aarch64 differs from x86-64 (< x86-64, > aarch64)" >&2
    exit 1
fi
echo "engine.exe on aarch64: $(grep -c 'static evaluation' build-aarch64/engine-aarch64.txt)" \
     "evaluations and $(grep 'Nodes searched' build-aarch64/engine-aarch64.txt | tr -s ' ') as on x86-64"
