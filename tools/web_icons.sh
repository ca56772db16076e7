#!/usr/bin/env bash
# The page's icons, drawn from the game's own art: tools/web_icons.sh ART.svg OUT_DIR
# The art stands centred on the page's cream; the maskable icon keeps it inside the circle a
# phone may cut the icon to, the others fill more of their square.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: tools/web_icons.sh ART.svg OUT_DIR" >&2
  exit 2
fi
art=$1
out=$2
if ! command -v rsvg-convert >/dev/null; then
  echo "web_icons: rsvg-convert is missing: run tools/setup.sh --web" >&2
  exit 2
fi
[ -f "$art" ] || { echo "web_icons: $art is not a file" >&2; exit 2; }
mkdir -p "$out"

# The art's own shape, from its root element, for centring it.
read -r art_w art_h < <(sed -n 's/.*<svg[^>]*width="\([0-9.]*\)"[^>]*height="\([0-9.]*\)".*/\1 \2/p' "$art" | head -n 1)
if [ -z "${art_w:-}" ] || [ -z "${art_h:-}" ]; then
  echo "web_icons: $art gives no width and height on its <svg>" >&2
  exit 2
fi

# icon NAME SIZE SHARE: the art SHARE of the icon's side wide (or tall, whichever is longer).
icon() {
  local name=$1 size=$2 share=$3
  local w h
  read -r w h < <(awk -v s="$size" -v f="$share" -v aw="$art_w" -v ah="$art_h" 'BEGIN {
    k = s * f / (aw > ah ? aw : ah); printf "%d %d\n", aw * k + 0.5, ah * k + 0.5 }')
  rsvg-convert -w "$w" -h "$h" --page-width "$size" --page-height "$size" \
    --left $(((size - w) / 2)) --top $(((size - h) / 2)) -b "#FFF4DC" -o "$out/$name.tmp" "$art"
  mv "$out/$name.tmp" "$out/$name"
}

icon icon-192.png 192 0.84
icon icon-512.png 512 0.84
# The safe zone of a maskable icon is the circle of 80% of its side: the art's corners stay in it.
icon icon-maskable-512.png 512 0.58
icon apple-touch-icon.png 180 0.78
