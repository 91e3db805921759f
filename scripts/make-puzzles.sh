#!/usr/bin/env bash
# Makes the puzzle sets with build/bin/puzzlegen; its progress lives in tools/puzzlegen/progress
# (commit it), so a stopped run resumes where it stopped.
#   scripts/make-puzzles.sh [--threads N] [--minutes N]   play and prove (default 5 workers)
#   scripts/make-puzzles.sh --write [DIR]                 the 21 stored set files (default
#                                                         resources/common), once every set is full
#   scripts/make-puzzles.sh --verify [--sample N] [--nodes N] [--threads N]
#                                                         re-prove a sample of each set, deeper
#   scripts/make-puzzles.sh --prune [--threads N] [--rules-only 1]  re-prove every committed puzzle by the
#                                                         rules of acceptance, drop what fails
#                                                         (only while no run is going on)
# Each takes --progress DIR first to work on another progress folder (default
# tools/puzzlegen/progress).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --tools
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j 4 --target puzzlegen engine.exe >/dev/null

# Debian installs stockfish under /usr/games, which is not always on PATH.
stockfish=$(command -v stockfish || echo /usr/games/stockfish)
progress=tools/puzzlegen/progress
if [[ "${1:-}" == --progress ]]; then
    progress=$2
    shift 2
fi

case "${1:-}" in
    --write)
        exec build/bin/puzzlegen write --progress "$progress" --out "${2:-resources/common}"
        ;;
    --verify)
        shift
        exec build/bin/puzzlegen verify --progress "$progress" --stockfish "$stockfish" "$@"
        ;;
    --prune)
        shift
        exec build/bin/puzzlegen prune --progress "$progress" --stockfish "$stockfish" "$@"
        ;;
    *)
        args=("$@")
        [[ " ${args[*]} " == *" --threads "* ]] || args+=(--threads 5)
        exec build/bin/puzzlegen run --progress "$progress" --openings bench/engine/openings.fen \
            --engine build/bin/engine.exe --stockfish "$stockfish" "${args[@]}"
        ;;
esac
