#!/usr/bin/env bash
# Draws the wordmark into assets/logo.png: "VIREL" between two hairlines over a
# wide-tracked "HARMONAUT", the hairlines and the name in one cyan-to-violet
# gradient, on a transparent 2113x512 canvas meant for the dark plate.
#
# The window draws the logo 87 pixels wide, the about box 124: there VIREL
# stands 5 to 7 pixels tall. It is set large, emboldened and widely spaced so
# that its strokes stay about a pixel thick and its letters apart at that size.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
font=$root/assets/SpaceGrotesk-Medium.ttf
out=$root/assets/logo.png

width=2113 height=512
gap=48   # between the VIREL line and HARMONAUT
rule=8   # hairline thickness
space=56 # between the hairlines and VIREL
bolder=5 # pixels VIREL's strokes grow by on each side

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Trimmed to the ink so the layout below centres what the eye sees. VIREL is
# drawn on a roomy canvas first, as its emboldened V would overhang a label's.
# A square dilation keeps its stems' ends square, like HARMONAUT's.
convert -background none -fill white -font "$font" -pointsize 290 -kerning 34 \
    label:HARMONAUT -trim +repage "$work/name.png"
convert -size 1600x400 xc:none -fill '#e8e8f0' -font "$font" -pointsize 165 -kerning 70 \
    -annotate +100+280 VIREL -channel RGBA -morphology Dilate "Square:$bolder" +channel \
    -trim +repage "$work/maker.png"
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
