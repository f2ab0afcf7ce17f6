#!/usr/bin/env bash
# Installs the program from a build tree into a scratch prefix and checks what
# lands there; builds the Debian package from the same tree with CPack and
# checks its fields, its contents and lintian's verdict; unpacks it into a
# scratch root with dpkg -x and runs the installed program on a private X
# server until its window appears.
#
# usage: package_test.sh BUILD-DIR DELETE-WINDOW-HELPER OUTPUT-DIR
set -uo pipefail

build=$(cd "$1" && pwd)
delete_window=$2
out_dir=$3
app_id=org.kestavar.Kestavar

# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh"
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@" >"$work/check.out" 2>&1; then pass "$what"; else fail "$what: $(cat "$work/check.out")"; fi
}

export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# Every file the program installs, relative to the prefix.
expected_files() {
    echo bin/kestavar
    echo share/applications/$app_id.desktop
    echo share/metainfo/$app_id.metainfo.xml
    echo share/man/man1/kestavar.1.gz
    echo share/doc/kestavar/copyright
    echo share/doc/kestavar/changelog.gz
    for size in 16 24 32 48 64 128 256; do
        echo share/icons/hicolor/${size}x${size}/apps/kestavar.png
    done
    echo share/icons/hicolor/scalable/apps/kestavar.svg
}

# --- cmake --install into a scratch prefix.
prefix="$work/prefix"
if cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    pass "cmake --install into a scratch prefix"
else
    fail "cmake --install: $(cat "$work/install.log")"
fi
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
expected_files | sort >"$work/expected"
if diff -u "$work/expected" "$work/installed" >"$work/files.diff"; then
    pass "installs exactly the $(wc -l <"$work/expected") expected files"
else
    fail "installed files differ from the expected ones:"
    cat "$work/files.diff" >&2
fi
check "bin/kestavar is executable" test -x "$prefix/bin/kestavar"
for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/kestavar.png"
    got=$(identify -format '%wx%h' "$icon" 2>/dev/null)
    [ "$got" = "${size}x${size}" ] || fail "icon for ${size}x${size} is $got"
done
pass "every hicolor icon has its directory's size"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
# Both validators say nothing but their verdict: no warning, no hint of one.
desktop_says=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1)
[ $? -eq 0 ] && [ -z "$desktop_says" ] && pass "the desktop entry passes desktop-file-validate, silently" ||
    fail "desktop-file-validate: $desktop_says"
appstream_says=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1)
if [ $? -eq 0 ] && ! grep -qE '^(E|W|I):' <<<"$appstream_says"; then
    pass "the metainfo passes appstreamcli validate --pedantic with no error, warning or info"
else
    fail "appstreamcli validate --pedantic: $appstream_says"
fi
grep -q '<description>' "$metainfo" || fail "metainfo without a description"
check "the metainfo names the MIT licence and this release, $version" \
    grep -q -e '<project_license>MIT</project_license>' -e "<release version=\"$version\"" "$metainfo"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$metainfo" || fail "metainfo without release $version"
# The metainfo sends nobody anywhere: no screenshot to fetch, no address.
check "the metainfo names no web address" bash -c "! grep -n 'http' '$metainfo'"
check "the desktop entry runs kestavar with its icon" \
    grep -qx -e 'Exec=kestavar' "$prefix/share/applications/$app_id.desktop"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/kestavar.1.gz" 2>&1 >"$work/man.txt")
if [ -z "$man_warnings" ] && grep -q 'KESTAVAR_SCALE' "$work/man.txt"; then
    pass "the manual page renders without warnings"
else
    fail "manual page: ${man_warnings:-it does not document KESTAVAR_SCALE}"
fi

# --- The Debian package, made by CPack from the same build tree.
if (cd "$work" && cpack -G DEB -B "$work/deb" --config "$build/CPackConfig.cmake") >"$work/cpack.log" 2>&1; then
    pass "cpack -G DEB"
else
    fail "cpack: $(tail -20 "$work/cpack.log")"
    exit 1
fi
deb=$(ls "$work"/deb/kestavar_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { fail "no kestavar_*.deb"; exit 1; }
cp "$deb" "$out_dir/"
check "the package is named kestavar" test "$(dpkg-deb -f "$deb" Package)" = kestavar
check "the package's version is the project's, $version" test "$(dpkg-deb -f "$deb" Version)" = "$version"
check "the package is named for it" test "$(basename "$deb")" = "kestavar_${version}_amd64.deb"
# An address in the package reaches us or nobody: every host or mail domain
# with the program's name in it is under the reserved .invalid domain.
mkdir -p "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
dpkg-deb -f "$deb" >"$work/texts"
find "$work/unpacked/usr/share" -type f ! -name '*.png' -exec zcat -f {} + >>"$work/texts"
hosts=$(grep -oiE '(@|://)[a-z0-9.-]*kestavar[a-z0-9.-]*' "$work/texts" | grep -viE '\.invalid$' | sort -u)
[ -z "$hosts" ] && pass "every address in the package is under .invalid" || fail "addresses we do not hold: $hosts"
depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps names the libraries the program links, with versions.
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libsdl2-2.0-0 libfontconfig1 libx11-6 libstdc++6 libdbus-1-3; do
    grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
grep -q '(>= ' <<<"$depends" && pass "dependencies from dpkg-shlibdeps: $depends" ||
    fail "Depends carries no versions, so it was not made by dpkg-shlibdeps: $depends"
# ATK's AT-SPI bridge (and through it ATK and GObject) is opened only while a
# screen reader is on: the program does not link it, and the package
# recommends the package that holds it here.
needed=$(readelf -d "$build/app/kestavar" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
unwanted=$(grep -E '^lib(atk-|atspi\.|gobject-)' <<<"$needed")
[ -z "$unwanted" ] && pass "the program does not link ATK, its bridge or GObject" ||
    fail "the program links $unwanted"
bridge_package=$(dpkg-query -S "$(pkg-config --variable=libdir atk-bridge-2.0)/libatk-bridge-2.0.so.0" |
    sed 's/[:,].*//')
recommends=$(dpkg-deb -f "$deb" Recommends)
[ -n "$bridge_package" ] && [ "$recommends" = "$bridge_package" ] &&
    pass "the package recommends $bridge_package, for a screen reader" ||
    fail "Recommends is '$recommends', not the bridge's package '$bridge_package'"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/packaged"
if diff -u "$work/expected" "$work/packaged" >"$work/deb.diff"; then
    pass "the package holds the same files under /usr"
else
    fail "package contents differ:"
    cat "$work/deb.diff" >&2
fi
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
if grep -qE '^(E|W):' "$work/lintian.log"; then
    fail "lintian reports errors or warnings:"
    grep -E '^(E|W):' "$work/lintian.log" >&2
else
    pass "lintian reports no errors and no warnings"
fi

# --- Unpacked into a scratch root, the installed program opens its window.
root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"
start_xvfb -screen 0 1280x1024x24 -nolisten tcp
[ -s "$work/display" ] || { fail "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
env -u KESTAVAR_SCALE "$root/usr/bin/kestavar" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Kestavar$' 2>/dev/null | head -n1)
if [ -n "$window" ]; then
    size=$(xwininfo -id "$window" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}')
    [ "$size" = 965x611 ] && pass "the installed program's window appears, 965 x 611" ||
        fail "the installed program's window is $size"
    "$delete_window" "$window"
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.05
    done
    if wait "$app_pid"; then pass "it closes with status 0"; else fail "closing: $(cat "$work/app.err")"; fi
    app_pid=''
else
    fail "no window from the installed program: $(cat "$work/app.err")"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all package checks passed"
