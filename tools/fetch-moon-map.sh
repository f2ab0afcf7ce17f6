#!/usr/bin/env bash
# Makes assets/src/moon_albedo.png, the lunar albedo map the discs are drawn from:
# Stellarium's textures/moon.png (USGS Astrogeology and Clementine data, public
# domain; Debian's stellarium-data, copyright file section 4.4), reduced from
# 1024 x 512 to 512 x 256 grey levels. Only the one .deb is downloaded, not
# installed. Needs apt-get, dpkg-deb and ImageMagick's convert.
set -euo pipefail

tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$tools")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && apt-get download -q stellarium-data >/dev/null 2>&1)
deb=$(ls "$work"/stellarium-data_*.deb)
dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$work" ./usr/share/stellarium/textures/moon.png
# Box filter: each output pixel is the mean of the 2 x 2 pixels it covers.
convert "$work/usr/share/stellarium/textures/moon.png" -colorspace Gray -filter Box \
    -resize '512x256!' -depth 8 -strip -define png:color-type=0 "$root/assets/src/moon_albedo.png"
echo "assets/src/moon_albedo.png from $(basename "$deb")"
