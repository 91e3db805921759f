#!/usr/bin/env bash
# Peak memory of an engine fed one "position" line of legal moves (knights going back and
# forth) of the given size, then two searches. Usage: long_line_memory.sh [engine] [megabytes]
# Needs /usr/bin/time (Debian's "time").
set -euo pipefail
cd "$(dirname "$0")/../.."
engine=${1:-build/bin/engine.exe}
megabytes=${2:-10}

feed() {
    printf 'position startpos moves'
    yes ' g1f3 g8f6 f3g1 f6g8' | tr -d '\n' | head -c $((megabytes * 1048576 - 24)) || true
    printf '\ngo depth 8\nisready\ngo depth 8\nisready\n'
    sleep 3
    printf 'd\nquit\n'
}
feed | /usr/bin/time -f "peak resident memory: %M KB, %e s" "$engine" |
    grep -E "^bestmove|^Fen|^Legal moves|^info string"
