#!/usr/bin/env bash
# Builds the game and its engine, then starts the game; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target chess_desktop engine.exe
exec build/bin/chess "$@"
