#!/usr/bin/env bash
# Renders every button type in every state with corvel-render and lays them out in one
# picture: a row per type; columns up, over, down, disabled, and focused as the default
# button. Usage: make-gallery.sh path/to/corvel-render [gallery.png]
set -euo pipefail
render=${1:?usage: make-gallery.sh path/to/corvel-render [gallery.png]}
out=${2:-gallery.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A 16 x 16 picture on magenta, the mask colour the program gives its buttons.
convert -size 16x16 xc:magenta +antialias -fill '#2a7fd4' -draw 'circle 8,8 8,1' \
    -fill '#ffd23c' -draw 'rectangle 6,6 9,9' -type TrueColor "BMP3:$work/pic.bmp"

tiles=()
for type in 1 2 3 4 5 6 7 8 9 11 12 13 14; do
    printf 'BTYPE=%s\nTX=&Save now\nMCOL=0x00FF00FF\nPICN=pic.bmp\n' "$type" >"$work/t$type.bag"
    for state in up over down disabled; do
        "$render" --bag "$work/t$type.bag" --size 120x32 --state "$state" \
            --out "$work/t${type}_$state.png"
        tiles+=(-label "type $type $state" "$work/t${type}_$state.png")
    done
    "$render" --bag "$work/t$type.bag" --size 120x32 --focus --default \
        --out "$work/t${type}_focus.png"
    tiles+=(-label "type $type focus+default" "$work/t${type}_focus.png")
done
montage "${tiles[@]}" -tile 5x -geometry +6+4 -pointsize 10 -background '#d8d8d8' "$out"
echo "wrote $out"
