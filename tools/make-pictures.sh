#!/usr/bin/env bash
# Regenerates every picture of the program into assets/ (and the desktop icons into assets/desktop/).
# The pictures are committed, so building never runs this; run it after changing a generator or a
# drawing in assets/src/. Installs what it needs: rsvg-convert (librsvg2-bin), Node and npm, and the
# map data (world-atlas, topojson-client) and the PNG reader and writer (pngjs) through npm ci. The
# discs are drawn from the committed albedo map assets/src/moon_albedo.png, which
# tools/fetch-moon-map.sh made. pngjs writes no palettes, so a picture made again may be a larger
# file than the committed one, with the same pixels: the program embeds pixels, not files.
set -euo pipefail

tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$tools")

# command -> Debian package that provides it
declare -A provider=([rsvg-convert]=librsvg2-bin [node]=nodejs [npm]=npm)
missing=()
for cmd in rsvg-convert node npm; do
  command -v "$cmd" >/dev/null 2>&1 || missing+=("${provider[$cmd]}")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || { echo "Missing and cannot install: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

(cd "$tools" && npm ci --no-audit --no-fund --loglevel=error)

node "$tools/make-maps.js" "$root/assets"
node "$tools/make-discs.js" "$root/assets"
node "$tools/make-drawings.js" "$root/assets" "$root/assets/desktop"
