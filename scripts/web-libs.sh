#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf and SDL2_image (PNG through stb_image; the game rasterises its
# own SVGs) for WebAssembly from Debian's source packages, into a prefix kept outside the tree so
# a second build is quick. Prints the prefix on its last line.
set -euo pipefail
export NODE_PATH=/usr/share/nodejs
base=${LATCHKEY_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/latchkey-web}
# Each version of this recipe builds into a folder of its own, and one build runs at a time:
# two checkouts building at once, or an older one, never spoil each other's libraries.
cache=$base/r5
mkdir -p "$base"
exec 9>"$base/lock"
flock 9
prefix=$cache/prefix
stamp=$prefix/.complete
if [ -f "$stamp" ]; then echo "$prefix"; exit 0; fi

src=$cache/src build=$cache/build dl=$cache/dl
rm -rf "$src" "$build" "$prefix"
mkdir -p "$src" "$build" "$prefix" "$dl" "$cache/apt/lists/partial"
jobs=$(nproc)

# The sources come from the machine's own Debian archive, through a deb-src list of our own:
# the system's apt configuration is left as it is.
uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
[ -n "$uri" ] || uri=$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list)
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri bookworm main" > "$cache/apt/src.list"
apt_opts=(-o "Dir::Etc::SourceList=$cache/apt/src.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$cache/apt/lists")
apt-get "${apt_opts[@]}" update -qq
(cd "$dl" && apt-get "${apt_opts[@]}" source --download-only -qq libsdl2 libsdl2-ttf libsdl2-image freetype)
cd "$src"
for f in "$dl"/libsdl2_*.orig.tar.* "$dl"/libsdl2-ttf_*.orig.tar.* "$dl"/libsdl2-image_*.orig.tar.* \
         "$dl"/freetype_*dfsg.orig.tar.xz; do
  tar xf "$f"
done

# The game draws TrueType only: FreeType without the other font formats and their hinters is a
# good part of the page's code smaller.
cat > "$(echo "$src"/freetype-2.*)/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
MODULES

common=(-DCMAKE_BUILD_TYPE=MinSizeRel "-DCMAKE_INSTALL_PREFIX=$prefix" "-DCMAKE_PREFIX_PATH=$prefix"
        "-DCMAKE_FIND_ROOT_PATH=$prefix" -DBUILD_SHARED_LIBS=OFF)
one() {  # one(name, source dir, cmake options...)
  local name=$1 dir=$2; shift 2
  mkdir -p "$build/$name"
  (cd "$build/$name" && emcmake cmake "$dir" "${common[@]}" "$@" >cfg.log 2>&1 \
     && emmake make -j"$jobs" >build.log 2>&1 && make install >/dev/null) \
    || { echo "web-libs: $name failed; see $build/$name/*.log" >&2; exit 1; }
}
one sdl2 "$(echo "$src"/SDL2-2.*)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
one freetype "$(echo "$src"/freetype-2.*)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
one ttf "$(echo "$src"/SDL2_ttf-2.*)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
one image "$(echo "$src"/SDL2_image-2.*)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
rm -rf "$src" "$build"
touch "$stamp"
echo "$prefix"
