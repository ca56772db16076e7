#!/usr/bin/env bash
# Builds the libraries the web build links (zlib, FreeType, SDL2, SDL2_image,
# SDL2_ttf, SDL2_mixer, nlohmann_json) as static wasm32 libraries from Debian's
# source packages, into one prefix outside the checkout:
#   ${PLATTERLY_WEB_LIBS:-${XDG_CACHE_HOME:-$HOME/.cache}/platterly/web-libs}
# Emscripten's own ports cannot be used: Debian's emscripten has a frozen cache.
# A second run with the same source versions and the same script returns at once.
# PLATTERLY_WEB_JOBS sets the build's parallelism (default: nproc).
set -euo pipefail

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/platterly
prefix=${PLATTERLY_WEB_LIBS:-$cache_root/web-libs}
jobs=${PLATTERLY_WEB_JOBS:-$(nproc)}
work=$cache_root/web-libs-work
stamp_name=.platterly-web-libs.stamp
sources=(zlib freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer)

die() { echo "build_web_libs: $*" >&2; exit 1; }

for tool in emcc emcmake emconfigure emmake cmake ninja pkg-config apt-get dpkg-source perl flock; do
  command -v "$tool" >/dev/null || die "'$tool' is missing; run tools/setup.sh --web"
done
case $jobs in ''|*[!0-9]*|0) die "PLATTERLY_WEB_JOBS must be a positive number, not '$jobs'" ;; esac
prefix=$(realpath -m "$prefix")

stamp="script $(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)
emcc $(emcc -dumpversion)
nlohmann-json3-dev $(dpkg-query -W -f='${Version}' nlohmann-json3-dev 2>/dev/null || true)"
# The .dsc of the newest version apt knows of, the one `apt-get source`
# fetches; its name carries the version.
uris=$(apt-get source --print-uris --only-source "${sources[@]}" 2>&1) ||
  die "apt knows no source package among ${sources[*]}: add a deb-src entry and run apt-get update (tools/setup.sh --web does both)"$'\n'"$uris"
declare -A dsc
for s in "${sources[@]}"; do
  dsc[$s]=$(sed -n "s/^'[^']*' \(${s}_[^ ]*\.dsc\) .*/\1/p" <<<"$uris" | head -n 1)
  [ -n "${dsc[$s]}" ] || die "apt gave no .dsc for the source package '$s'"
  stamp+=$'\n'"${dsc[$s]}"
done
[ -d /usr/include/nlohmann ] || die "nlohmann-json3-dev is not installed; run tools/setup.sh --web"

up_to_date() { [ -f "$prefix/$stamp_name" ] && [ "$(cat "$prefix/$stamp_name")" = "$stamp" ]; }
if ! up_to_date; then
  # One build at a time: a second run waits, then finds the first one's work.
  mkdir -p "$cache_root"
  exec 9>"$cache_root/web-libs.lock"
  flock 9
fi
if up_to_date; then
  echo "build_web_libs: up to date in"
  echo "$prefix"
  exit 0
fi

# Only a folder this script made (or an empty one) is ever wiped.
if [ -e "$prefix" ] && [ ! -f "$prefix/$stamp_name" ] && [ -n "$(ls -A "$prefix" 2>/dev/null)" ]; then
  die "$prefix exists and was not made by this script; remove it or set PLATTERLY_WEB_LIBS elsewhere"
fi
all_started=$SECONDS
rm -rf "$prefix" "$work/src" "$work/build"
mkdir -p "$prefix" "$work/downloads" "$work/src" "$work/build"

# Downloading and unpacking apart lets the trees land where we want them, as
# root or not; dpkg-source checks every file against the .dsc and applies
# Debian's patches.
(
  cd "$work/downloads"
  apt-get source --download-only --only-source "${sources[@]}" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; die "apt-get source failed"; }
  for s in "${sources[@]}"; do
    [ -f "${dsc[$s]}" ] || die "apt-get source did not fetch ${dsc[$s]}"
    dpkg-source -x "${dsc[$s]}" "$work/src/$s" >"$work/dpkg-source.log" 2>&1 ||
      { cat "$work/dpkg-source.log" >&2; die "dpkg-source could not unpack ${dsc[$s]}"; }
  done
)

# Only the prefix is looked in: the host's own libraries must never be found.
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR
cflags="-O2 -DNDEBUG"

# Handing the compiler's versions on to each configure check saves every one
# of them (SDL has a few hundred) from asking emcc twice, a quarter of the time.
cmake_lib() {
  local name=$1; shift
  echo "build_web_libs: $name"
  local build=$work/build/$name started=$SECONDS
  emcmake cmake -G Ninja -S "$work/src/$name" -B "$build" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "-DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES=CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION;EMSCRIPTEN_VERSION" \
    "$@" >"$build.log" 2>&1 ||
    { tail -n 40 "$build.log" >&2; die "$name: configure failed (log: $build.log)"; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 ||
    { tail -n 40 "$build.log" >&2; die "$name: build failed (log: $build.log)"; }
  echo "build_web_libs: $name took $((SECONDS - started)) s"
}

# zlib's CMake builds a shared and a static libz side by side, which clash
# where there is no shared linking; its own configure builds only the static.
build_zlib() {
  echo "build_web_libs: zlib"
  (
    cd "$work/src/zlib"
    CFLAGS="$cflags" emconfigure ./configure --static --prefix="$prefix" --libdir="$prefix/lib" &&
      emmake make -j "$jobs" libz.a && emmake make install
  ) >"$work/build/zlib.log" 2>&1 ||
    { tail -n 40 "$work/build/zlib.log" >&2; die "zlib: build failed (log: $work/build/zlib.log)"; }
}

build_freetype() {
  cmake_lib freetype \
    -DFT_REQUIRE_ZLIB=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
}

build_sdl2() {
  cmake_lib libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON
  # SDL's audio code calls two of emcc's JS library functions from inline JS,
  # which the linker cannot see; emcc's own SDL port adds them the same way.
  # A list file keeps the '$' names out of shells and CMake.
  printf '%s\n' '$autoResumeAudioContext' '$dynCall' >"$prefix/lib/sdl2-js-functions.txt"
  sed -i 's|^Libs: -L${libdir}|& -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${libdir}/sdl2-js-functions.txt|' \
    "$PKG_CONFIG_LIBDIR/sdl2.pc"
  grep -q 'sdl2-js-functions' "$PKG_CONFIG_LIBDIR/sdl2.pc" || die "sdl2.pc has no Libs line to extend"
}

# The SDL2 add-ons write their .pc file only for a shared build, and the web
# has only static ones: without it pkg-config cannot find them.
enable_pc_file() {
  perl -0pi -e 's/if\(SDL2\w+_BUILD_SHARED_LIBS\)(\s*# Only create a \.pc file)/if(TRUE)$1/' \
    "$work/src/$1/CMakeLists.txt"
  grep -q 'if(TRUE)' "$work/src/$1/CMakeLists.txt" || die "$1: could not enable its .pc file"
}

build_sdl2_image() {
  enable_pc_file libsdl2-image
  # Its CMake package looks for libjpeg and libpng even when stb_image stands
  # in for them, so find_package(SDL2_image) would fail.
  sed -i 's/^if(SDL2IMAGE_\(JPG\|PNG\) AND NOT SDL2IMAGE_VENDORED/& AND NOT SDL2IMAGE_BACKEND_STB/' \
    "$work/src/libsdl2-image/SDL2_imageConfig.cmake.in"
  [ "$(grep -c 'AND NOT SDL2IMAGE_BACKEND_STB' "$work/src/libsdl2-image/SDL2_imageConfig.cmake.in")" = 2 ] ||
    die "libsdl2-image: could not make its CMake package skip libjpeg and libpng"
  cmake_lib libsdl2-image \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}

build_sdl2_ttf() {
  enable_pc_file libsdl2-ttf
  cmake_lib libsdl2-ttf \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

build_sdl2_mixer() {
  enable_pc_file libsdl2-mixer
  cmake_lib libsdl2-mixer \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF
  # emcc takes -lSDL2_mixer to mean its own (unbuildable) port and drops the
  # flag, so the .pc names the archive itself.
  sed -i 's|-lSDL2_mixer|${libdir}/libSDL2_mixer.a|' "$PKG_CONFIG_LIBDIR/SDL2_mixer.pc"
  grep -q 'libSDL2_mixer\.a' "$PKG_CONFIG_LIBDIR/SDL2_mixer.pc" || die "SDL2_mixer.pc has no -lSDL2_mixer to replace"
}

# SDL's configure runs a few hundred one-at-a-time compiler checks, so the
# rest builds beside it; the add-ons need SDL2 (and SDL2_ttf FreeType).
(build_zlib; build_freetype) &
zlib_freetype=$!
build_sdl2 || { wait "$zlib_freetype" || true; exit 1; }
wait "$zlib_freetype" || exit 1
addons=()
for addon in build_sdl2_image build_sdl2_ttf build_sdl2_mixer; do
  ("$addon") &
  addons+=($!)
done
failed=0
for pid in "${addons[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || exit 1

# Header-only: Debian's installed copy, with its CMake package files.
echo "build_web_libs: nlohmann_json"
cp -r /usr/include/nlohmann "$prefix/include/"
json_cmake=$(dpkg -L nlohmann-json3-dev | sed -n 's|/nlohmann_jsonConfig\.cmake$||p' | head -n 1)
[ -n "$json_cmake" ] || die "nlohmann-json3-dev ships no nlohmann_jsonConfig.cmake"
mkdir -p "$prefix/share/cmake"
cp -r "$json_cmake" "$prefix/share/cmake/nlohmann_json"
json_pc=$(dpkg -L nlohmann-json3-dev | grep '/nlohmann_json\.pc$' | head -n 1 || true)
if [ -n "$json_pc" ]; then
  sed "s|/usr/include|$prefix/include|g" "$json_pc" >"$PKG_CONFIG_LIBDIR/nlohmann_json.pc"
fi

rm -rf "$work"
printf '%s\n' "$stamp" >"$prefix/$stamp_name"
echo "build_web_libs: built in $((SECONDS - all_started)) s into"
echo "$prefix"
