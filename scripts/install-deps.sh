#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Pass --tools to add what regenerating resources and engine matches need.
set -euo pipefail

packages=(g++ cmake pkg-config make clang-format clang libclang-rt-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev)
if [[ "${1:-}" == "--tools" ]]; then
    packages+=(lame stockfish fonts-dejavu-core fonts-freefont-ttf fonts-noto-cjk
               fonts-noto-core fonts-symbola python3-fonttools libfreetype-dev libpng-dev libjpeg-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
