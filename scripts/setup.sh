#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
  xvfb xauth xdotool x11-utils imagemagick libx11-dev locales-all
  openbox  # a window manager's frame for the small-screen test
  clang libclang-rt-14-dev llvm-14 python3 python3-pil python3-ephem
  g++-mingw-w64-x86-64-posix wine wine64
  emscripten node-acorn nodejs chromium
  firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0  # the page's other engines (tests/web/engines.mjs)
  libfontconfig-dev libharfbuzz-dev libfribidi-dev fonts-noto-cjk fonts-noto-core
  tesseract-ocr tesseract-ocr-jpn tesseract-ocr-ara tesseract-ocr-hin tesseract-ocr-tha
  tesseract-ocr-fas tesseract-ocr-rus
  dpkg-dev fakeroot lintian desktop-file-utils appstream man-db
  wixl msitools faketime
  libatk1.0-dev libatk-bridge2.0-dev libdbus-1-dev dbus at-spi2-core python3-pyatspi orca
  libspeechd-dev speech-dispatcher  # Voicing: the header for the late-opened libspeechd; its tests' server
  valgrind  # make bench: instructions per phase update, press and move (callgrind)
  gettext unicode-cldr-core  # the translations' checks (msgfmt, msgcmp) and CLDR's words
  stellarium-data marble-data marble-qt-data  # other programs' translators, held against ours in a test
)
# npm comes with some Node.js builds and is a package of its own in Debian's.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >/dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
