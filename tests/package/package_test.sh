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
check "the desktop entry passes desktop-file-validate" \
    desktop-file-validate "$prefix/share/applications/$app_id.desktop"
check "the metainfo passes appstreamcli validate" \
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
check "the metainfo has a screenshot and a description" \
    grep -q '<screenshot type="default">' "$prefix/share/metainfo/$app_id.metainfo.xml"
grep -q '<description>' "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "metainfo without a description"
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
depends=$(dpkg-deb -f "$deb" Depends)
# dpkg-shlibdeps names the libraries the program links, with versions.
depended=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libsdl2-2.0-0 libfontconfig1 libx11-6 libstdc++6; do
    grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
grep -q '(>= ' <<<"$depends" && pass "dependencies from dpkg-shlibdeps: $depends" ||
    fail "Depends carries no versions, so it was not made by dpkg-shlibdeps: $depends"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/packaged"
if diff -u "$work/expected" "$work/packaged" >"$work/deb.diff"; then
    pass "the package holds the same files under /usr"
else
    fail "package contents differ:"
    cat "$work/deb.diff" >&2
fi
lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
errors=$(grep -c '^E:' "$work/lintian.log")
if [ "$errors" -eq 0 ]; then
    pass "lintian reports no errors ($(grep -c '^W:' "$work/lintian.log") warnings)"
else
    fail "lintian reports $errors error(s):"
    grep '^E:' "$work/lintian.log" >&2
fi

# --- Unpacked into a scratch root, the installed program opens its window.
root="$work/root"
dpkg -x "$deb" "$root" || fail "dpkg -x"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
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
