#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
# Pass --tools to add what regenerating resources and engine matches need, and --aarch64
# to add the cross compiler, qemu-user and the :arm64 libraries of the cross build.
set -euo pipefail

packages=(g++ cmake pkg-config make clang-format clang libclang-rt-dev
          libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev)
for option in "$@"; do
    case "$option" in
        --tools)
            packages+=(lame stockfish fonts-dejavu-core fonts-freefont-ttf fonts-noto-cjk
                       fonts-noto-core fonts-symbola python3-fonttools libfreetype-dev libpng-dev ethereal-chess
                       libjpeg-dev) ;;
        --aarch64)
            # libjack-jackd2-dev:arm64 is named because apt does not pick a JACK for
            # SDL2_mixer's synthesiser on its own when a second architecture is added.
            packages+=(g++-aarch64-linux-gnu qemu-user libc6:arm64
                       libgtest-dev:arm64 libgmock-dev:arm64 libpugixml-dev:arm64
                       libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64
                       libsdl2-mixer-dev:arm64 libjack-jackd2-dev:arm64) ;;
        *)
            echo "usage: $0 [--tools] [--aarch64]" >&2
            exit 2 ;;
    esac
done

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
if [[ " ${missing[*]}" == *:arm64* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
