#!/usr/bin/env bash
# Installs what the build needs from Debian's packages, only what is missing,
# so a second run returns at once.
#   --web  also what the web preset needs: Emscripten, a browser for its test,
#          and the web libraries built by tools/build_web_libs.sh.
set -euo pipefail

web=0
for arg in "$@"; do
  case $arg in
    --web) web=1 ;;
    *) echo "usage: tools/setup.sh [--web]" >&2; exit 2 ;;
  esac
done

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # tools/make_sounds.sh
  sox libsox-fmt-all espeak-ng
  # tools/gallery.sh
  imagemagick
  # tools/make_decoration_pictures.py
  python3
)
if [ "$web" = 1 ]; then
  # dpkg-dev unpacks the libraries' source packages; chromium runs the browser test;
  # librsvg2-bin draws the page's icons (tools/web_icons.sh).
  packages+=(emscripten dpkg-dev chromium librsvg2-bin)
  # Node.js may come from elsewhere than Debian.
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "$web" = 1 ] || exit 0

# The web libraries are built from Debian's source packages, which apt only
# knows of with a deb-src entry.
added=0
if ! grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "setup: adding Debian's source packages to apt (/etc/apt/sources.list.d/debian-src.sources)"
  printf '%s\n' \
    "Types: deb-src" \
    "URIs: http://deb.debian.org/debian" \
    "Suites: $codename $codename-updates" \
    "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
  added=1
fi
if [ "$added" = 1 ] || ! apt-get source --print-uris --only-source libsdl2 2>/dev/null | grep -q '\.dsc'; then
  "${sudo_cmd[@]}" apt-get update -qq
fi

"$(dirname "${BASH_SOURCE[0]}")/build_web_libs.sh"
