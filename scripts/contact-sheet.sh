#!/usr/bin/env bash
# Draws a contact sheet (every frame with its name and size) of each class's sprite sheet.
#   scripts/contact-sheet.sh [OUT_DIR]    default OUT_DIR: build-tools/contact-sheets
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-tools/contact-sheets}
scripts/install-deps.sh --tools
cmake -S . -B build-tools -DCMAKE_BUILD_TYPE=Release -DCHESS_TOOLS=ON >/dev/null
cmake --build build-tools -j 8 --target chess-contact-sheet >/dev/null
mkdir -p "$out"
for class in base:chess1 hd:chess1-hd ipad:chess1-ipad; do
    build-tools/bin/chess-contact-sheet "resources/${class%%:*}/${class#*:}.plist" \
        "$out/${class#*:}-contact.png"
done
