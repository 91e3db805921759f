#!/usr/bin/env bash
# Times "go perft N" from the start position through the UCI pipe, for our engine and for
# Debian's stockfish (one thread), side by side. Usage: perft_vs_stockfish.sh [depth] [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
depth=${1:-6}
runs=${2:-3}
stockfish=$(command -v stockfish || echo /usr/games/stockfish)

time_perft() {
    coproc ENGINE { "$@"; }
    echo "position startpos" >&"${ENGINE[1]}"
    echo "isready" >&"${ENGINE[1]}"
    while read -r line <&"${ENGINE[0]}"; do [[ $line == readyok* ]] && break; done
    local start end nodes
    start=$(date +%s.%N)
    echo "go perft $depth" >&"${ENGINE[1]}"
    while read -r line <&"${ENGINE[0]}"; do
        if [[ $line == "Nodes searched"* ]]; then nodes=${line##* }; break; fi
    done
    end=$(date +%s.%N)
    echo "quit" >&"${ENGINE[1]}"
    wait "$ENGINE_PID" 2>/dev/null || true
    echo "$nodes $(echo "$end - $start" | bc)"
}

for run in $(seq "$runs"); do
    read -r n1 t1 < <(time_perft build/bin/engine.exe)
    read -r n2 t2 < <(time_perft "$stockfish")
    printf "run %d  engine.exe: %s nodes %.3f s   stockfish: %s nodes %.3f s\n" "$run" "$n1" "$t1" "$n2" "$t2"
done
