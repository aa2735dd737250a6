#!/usr/bin/env bash
# Draws the wordmark into assets/logo.png: "VIREL" between two hairlines over a
# wide-tracked "HARMONAUT", the hairlines and the name in one cyan-to-violet
# gradient, on a transparent 2113x512 canvas meant for the dark plate.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
font=$root/assets/SpaceGrotesk-Medium.ttf
out=$root/assets/logo.png

width=2113 height=512
gap=46   # between the VIREL line and HARMONAUT
rule=6   # hairline thickness
space=48 # between the hairlines and VIREL

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Trimmed to the ink so the layout below centres what the eye sees.
convert -background none -fill white -font "$font" -pointsize 290 -kerning 34 \
    label:HARMONAUT -trim +repage "$work/name.png"
convert -background none -fill '#e8e8f0' -font "$font" -pointsize 96 -kerning 46 \
    label:VIREL -trim +repage "$work/maker.png"
read -r name_w name_h < <(identify -format '%w %h\n' "$work/name.png")
read -r maker_w maker_h < <(identify -format '%w %h\n' "$work/maker.png")

name_x=$(((width - name_w) / 2))
maker_x=$(((width - maker_w) / 2))
top=$(((height - maker_h - gap - name_h) / 2))
name_y=$((top + maker_h + gap))
rule_y=$((top + (maker_h - rule) / 2))

# White shapes (name and hairlines) take their colour from a gradient spanning
# the name's width; VIREL goes on top in grey.
convert -size "${width}x${height}" xc:none \
    "$work/name.png" -geometry "+$name_x+$name_y" -composite \
    -fill white \
    -draw "rectangle $name_x,$rule_y $((maker_x - space - 1)),$((rule_y + rule - 1))" \
    -draw "rectangle $((maker_x + maker_w + space)),$rule_y $((name_x + name_w - 1)),$((rule_y + rule - 1))" \
    \( -size "${name_w}x${height}" -define gradient:direction=east 'gradient:#06b6d4-#7c3aed' \
    -background none -gravity west -splice "${name_x}x0" \
    -gravity east -splice "$((width - name_x - name_w))x0" \) \
    -gravity northwest -compose SrcIn -composite \
    "$work/maker.png" -geometry "+$maker_x+$top" -compose over -composite \
    -strip -define png:exclude-chunks=date,time "PNG32:$out"
