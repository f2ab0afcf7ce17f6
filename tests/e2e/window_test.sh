#!/usr/bin/env bash
# Starts the program on a private X server and checks its window as a user and
# a window manager see it: name, size, fixed-size and decoration hints,
# position, a picture on screen, and a clean exit when it is asked to close.
# Also checks the one-sentence refusal when there is no display at all.
#
# usage: window_test.sh PROGRAM DELETE-WINDOW-HELPER OUTPUT-DIR
set -uo pipefail

program=$1
delete_window=$2
out_dir=$3
screen_w=1280 screen_h=1024
client_w=965 client_h=611

# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

# Under AddressSanitizer, leaks are checked at exit; only the session
# library's block that SDL's start-up leaves behind (libdbus) is suppressed.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# --- Without any display: one sentence on stderr and a failing status.
env -u DISPLAY -u WAYLAND_DISPLAY "$program" >"$work/nodisplay.out" 2>"$work/nodisplay.err"
status=$?
lines=$(grep -c . "$work/nodisplay.err")
if [ "$status" -ne 0 ] && [ "$lines" -eq 1 ] && grep -qE '^[A-Z].*\.$' "$work/nodisplay.err" &&
    ! grep -q . "$work/nodisplay.out"; then
    pass "without a display: status $status, \"$(cat "$work/nodisplay.err")\""
else
    fail "without a display: status $status, stderr:"
    cat "$work/nodisplay.err" >&2
fi

# --- A private X server on a free display number.
start_xvfb -screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp
if ! [ -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

start_ns=$(date +%s%N)
"$program" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Kestavar$' 2>/dev/null | head -n1)
shown_ns=$(date +%s%N)
if [ -z "$window" ]; then
    fail "no visible window named Kestavar appeared"
    cat "$work/app.err" >&2
    exit 1
fi
echo "info: window visible $(((shown_ns - start_ns) / 1000000)) ms after launch (polling included)"

# --- Name, client size, position.
if xprop -id "$window" WM_NAME | grep -q '= "Kestavar"$'; then
    pass "caption is Kestavar"
else
    fail "caption: $(xprop -id "$window" WM_NAME)"
fi

info=$(xwininfo -id "$window")
width=$(awk '/^ *Width:/ {print $2}' <<<"$info")
height=$(awk '/^ *Height:/ {print $2}' <<<"$info")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
if [ "$width" = "$client_w" ] && [ "$height" = "$client_h" ]; then
    pass "client area ${width} x ${height}"
else
    fail "client area ${width} x ${height}, expected ${client_w} x ${client_h}"
fi
want_left=$(((screen_w - client_w) / 2)) want_top=$(((screen_h - client_h) / 2))
if [ $((left - want_left)) -ge -1 ] && [ $((left - want_left)) -le 1 ] &&
    [ $((top - want_top)) -ge -1 ] && [ $((top - want_top)) -le 1 ]; then
    pass "centred at ${left}, ${top}"
else
    fail "at ${left}, ${top}, expected about ${want_left}, ${want_top}"
fi

# --- Hints a window manager reads: fixed size, move and close only, a close request.
hints=$(xprop -id "$window" WM_NORMAL_HINTS)
if grep -q "minimum size: ${client_w} by ${client_h}" <<<"$hints" &&
    grep -q "maximum size: ${client_w} by ${client_h}" <<<"$hints"; then
    pass "size hints fix the size at ${client_w} x ${client_h}"
else
    fail "size hints: $hints"
fi
# flags functions|decorations, functions move|close, decorations border|title|menu
motif=$(xprop -id "$window" _MOTIF_WM_HINTS)
if grep -q '= 0x3, 0x24, 0x1a, 0x0, 0x0$' <<<"$motif"; then
    pass "Motif hints: move and close, border, title and menu"
else
    fail "Motif hints: $motif"
fi
if xprop -id "$window" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW; then
    pass "the window accepts WM_DELETE_WINDOW"
else
    fail "WM_PROTOCOLS: $(xprop -id "$window" WM_PROTOCOLS)"
fi
# Both sizes of the program's icon, for the title bar and for the task switcher.
icon_sizes=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
if grep -q 'Icon (103 x 100)' <<<"$icon_sizes" && grep -q 'Icon (32 x 32)' <<<"$icon_sizes"; then
    pass "icon in both sizes: $icon_sizes"
else
    fail "_NET_WM_ICON offers: ${icon_sizes:-nothing}"
fi

# --- Something is on screen: the window's area is not one flat colour.
shot="$out_dir/e2e_window.png"
drawn=0
for _ in $(seq 40); do
    if import -window root "$shot" 2>/dev/null; then
        spread=$(convert "$shot" -crop "${client_w}x${client_h}+${left}+${top}" +repage \
            -format '%[fx:standard_deviation]' info: 2>/dev/null)
        if awk -v s="${spread:-0}" 'BEGIN { exit !(s > 0.01) }'; then
            drawn=1
            break
        fi
    fi
    sleep 0.1
done
if [ "$drawn" -eq 1 ]; then
    pass "the window shows a picture (screenshot $shot)"
else
    fail "the window's area stayed one flat colour (screenshot $shot)"
fi

# --- Close it as a window manager would, and expect a clean exit.
"$delete_window" "$window"
exited=0
for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
        exited=1
        break
    fi
    sleep 0.05
done
if [ "$exited" -eq 1 ]; then
    wait "$app_pid"
    status=$?
    app_pid=''
    if [ "$status" -eq 0 ]; then
        pass "exited with status 0 after WM_DELETE_WINDOW"
    else
        fail "exit status $status after WM_DELETE_WINDOW"
        cat "$work/app.err" >&2
    fi
else
    fail "still running 5 s after WM_DELETE_WINDOW"
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all window checks passed"
