#!/usr/bin/env bash
# Regenerates the generated resources (art of the three classes, sounds, bundled fonts)
# into a scratch folder and checks that they are byte-identical to the committed ones.
#   scripts/regen-resources.sh           check only; exit 1 on any difference
#   scripts/regen-resources.sh --write   replace the committed files with the new output
# The text tables and fontmap.plist are hand-written and only read here.
set -euo pipefail
cd "$(dirname "$0")/.."
write=0
[[ "${1:-}" == "--write" ]] && write=1

scripts/install-deps.sh --tools
cmake -S . -B build-tools -DCMAKE_BUILD_TYPE=Release -DCHESS_TOOLS=ON >/dev/null
cmake --build build-tools -j 8 --target chess-art chess-sound chess-contact-sheet >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fonts=/usr/share/fonts
fontdirs=$fonts/truetype/dejavu:$fonts/truetype/freefont:$fonts/truetype/noto:$fonts/truetype/ancient-scripts

echo "drawing art"
build-tools/bin/chess-art --fonts "$fontdirs" --out "$out" >/dev/null

echo "synthesising sounds"
mkdir -p "$out/common"
build-tools/bin/chess-sound --out "$out/common"
for name in move game_start musicbg; do
    # Fixed options: mono, constant 96 kbit/s, no ReplayGain scan; LAME's output for these
    # is the same on every run.
    lame --quiet --nohist -m m -b 96 -q 2 --noreplaygain \
        "$out/common/mp3-source/$name.wav" "$out/common/$name.mp3"
done
rm -r "$out/common/mp3-source"

echo "bundling fonts"
mkdir -p "$out/fonts"
for f in dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf dejavu/DejaVuSerif-BoldItalic.ttf \
         freefont/FreeSans.ttf freefont/FreeSerifBold.ttf freefont/FreeSerifItalic.ttf; do
    cp "$fonts/truetype/$f" "$out/fonts/"
done
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/fonts/LICENSE-DejaVu.txt"
cp /usr/share/doc/fonts-freefont-ttf/copyright "$out/fonts/LICENSE-FreeFont.txt"
cp /usr/share/common-licenses/GPL-3 "$out/fonts/LICENSE-GPL-3.txt"
cp /usr/share/doc/fonts-noto-cjk/copyright "$out/fonts/LICENSE-NotoSansCJK.txt"
# The Chinese font keeps only the characters the text tables use (plus ASCII and the
# full-width punctuation), which keeps the bundle small.
cat resources/common/string_00.xml resources/common/string_01.xml > "$out/cjk-text.txt"
printf '%s' ' !"#$%&()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_abcdefghijklmnopqrstuvwxyz{|}~' \
    '，。、：；！？（）“”《》…—' >> "$out/cjk-text.txt"
# Debian's own interpreter: python3-fonttools installs for it.
/usr/bin/python3 -m fontTools.subset "$fonts/opentype/noto/NotoSansCJK-Regular.ttc" --font-number=2 \
    --text-file="$out/cjk-text.txt" --layout-features='*' --no-hinting \
    --output-file="$out/fonts/NotoSansCJKsc-Subset.otf"
rm "$out/cjk-text.txt"

# Every generated file must match, and no committed file of the generated kinds may be stale.
status=0
generated=$(cd "$out" && find . -type f | sort)
committed=$( (cd resources && find base hd ipad fonts -type f ! -name fontmap.plist
             find common -type f \( -name '*.wav' -o -name '*.mp3' \)) | sed 's|^|./|' | sort)
if [[ $write -eq 1 ]]; then
    for f in $(comm -13 <(echo "$generated") <(echo "$committed")); do rm "resources/$f"; done
    (cd "$out" && find . -type f -exec cp --parents {} "$OLDPWD/resources/" \;)
    echo "resources written"
    exit 0
fi
for f in $generated; do
    if [[ ! -f "resources/$f" ]]; then
        echo "missing from resources: $f"; status=1
    elif ! cmp -s "$out/$f" "resources/$f"; then
        echo "differs: $f"; status=1
    fi
done
for f in $(comm -13 <(echo "$generated") <(echo "$committed")); do
    echo "committed but no longer generated: $f"; status=1
done
[[ $status -eq 0 ]] && echo "all generated resources are byte-identical"
exit $status
