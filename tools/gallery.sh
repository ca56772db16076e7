#!/usr/bin/env bash
# Makes the README's screen-shape gallery: tests/plays/shapes.play at a 4:3 tablet, a 16:9 and a
# 19.5:9 phone, then one small picture per scene with the three side by side (docs/shots/shapes/),
# and the table alone at 1024 x 768 and 2340 x 1080. Needs ImageMagick (tools/setup.sh) and a
# built game: cmake --preset dev && cmake --build --preset dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${GAME:-$root/build/dev/app/platterly}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$root/docs/shots/shapes
mkdir -p "$out"

sizes=("1024 768" "1280 720" "2340 1080")
for size in "${sizes[@]}"; do
  read -r w h <<<"$size"
  "$game" --headless --play "$root/tests/plays/shapes.play" --scenes "$root/tests/scenes" --size "$w" "$h" \
    --prefs "$work/prefs-$w" --fresh-prefs --shots "$work/$w" >"$work/$w.log" || {
    tail -20 "$work/$w.log"
    exit 1
  }
done

for shot in splash main_menu table table_second_page_settings loading boiling_water tea_making tea_drinking \
  ingredients dumpling_making dumpling_boiling dumpling_eating \
  soup_noodles_eating \
  noodles_boiling noodles_straining noodles_frying_start noodles_frying noodles_eating \
  spring_rolls_making spring_rolls_frying spring_rolls_eating \
  rice_making rice_seasoning rice_eating orange_chicken_eating \
  soup_making soup_eat \
  chicken_frying chicken_cooking_spices chicken_cooking \
  fruit_cutting juice_making \
  marinating \
  fries_frying fries_dressing \
  table_with_tea; do
  convert "$work/1024/$shot.png" "$work/1280/$shot.png" "$work/2340/$shot.png" -resize x216 \
    -bordercolor white -border 4 +append -strip -colors 128 "PNG8:$out/$shot.png"
done
convert "$work/1024/table.png" -resize 50% -strip -colors 128 "PNG8:$out/table_1024x768.png"
convert "$work/2340/table.png" -resize 50% -strip -colors 128 "PNG8:$out/table_2340x1080.png"
du -ch "$out"/*.png | tail -1
