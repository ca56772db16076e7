#!/usr/bin/env bash
# Makes the README's animated picture of play (docs/shots/play.gif): the tea boiled, poured and
# drunk, one frame every fifth of a second of game time, from a headless play's shots; and the
# feast (docs/shots/feast.png) from the whole game's play. Needs
# ImageMagick (tools/setup.sh) and a built game: cmake --preset dev && cmake --build --preset dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${GAME:-$root/build/dev/app/platterly}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
play=$work/animation.play
n=0
# frames COUNT: one shot every 0.2 s of game time, COUNT times.
frames() {
  for ((i = 0; i < $1; i++)); do
    n=$((n + 1))
    printf 'wait 0.2\nshot %03d.png\n' "$n" >>"$play"
  done
}
line() { printf '%s\n' "$*" >>"$play"; }

line 'scene "Boiling Water Scene"'
frames 5
line 'tap "Power Button"'
frames 8
line 'drag "Water Jug" to "Sauce Pan" in 0.2'
frames 30
line 'until field "Power Button" Button.enabled true within 12'
frames 4
line 'tap "Power Button"'
frames 6
line 'scene "Tea Drinking Scene"'
line 'until active "Drink Now" within 12'
frames 4
for sip in 1 2 3 4; do
  line 'tap Cup'
  frames 5
done
frames 5

"$game" --headless --play "$play" --scenes "$root/tests/scenes" --size 1280 720 --prefs "$work/prefs" --fresh-prefs \
  --shots "$work" >"$work/play.log" || {
  tail -20 "$work/play.log"
  exit 1
}
mkdir -p "$root/docs/shots"
convert -delay 20 -loop 0 "$work"/[0-9][0-9][0-9].png -resize 480x -fuzz 2% -layers Optimize -colors 96 \
  "$root/docs/shots/play.gif"

"$game" --headless --play "$root/tests/plays/whole_game.play" --scenes "$root/tests/scenes" --size 1280 720 \
  --prefs "$work/prefs-whole" --fresh-prefs --shots "$work/whole" >"$work/whole.log" || {
  tail -20 "$work/whole.log"
  exit 1
}
convert "$work/whole/feast.png" -strip -colors 160 "PNG8:$root/docs/shots/feast.png"
du -h "$root/docs/shots/play.gif" "$root/docs/shots/feast.png"
