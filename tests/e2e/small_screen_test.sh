#!/usr/bin/env bash
# Opens the real window on screens smaller than it, under a private X server
# each, and checks where it lands: centred along an axis where it fits, and
# with its top-left corner (so its caption bar) on the screen where it does
# not. A screenshot of each is kept in OUTPUT-DIR.
#
# usage: small_screen_test.sh PROGRAM DELETE-WINDOW-HELPER OUTPUT-DIR
set -uo pipefail

program=$1
delete_window=$2
out_dir=$3
client_w=965 client_h=611

# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

# Leak checks stay on: only the session libraries' known leaks are suppressed.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# Where the client area should land on a screen of w x h with no window manager.
expected() {
    local w=$1 h=$2
    local x=0 y=0
    [ "$w" -ge "$client_w" ] && x=$(((w - client_w) / 2))
    [ "$h" -ge "$client_h" ] && y=$(((h - client_h) / 2))
    echo "$x $y"
}

check_screen() {
    local screen_w=$1 screen_h=$2
    local name="${screen_w}x${screen_h}"
    rm -f "$work/display"
    start_xvfb -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp
    if ! [ -s "$work/display" ]; then
        fail "$name: Xvfb did not start"
        return
    fi
    export DISPLAY=":$(head -n1 "$work/display")"

    "$program" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    local window
    window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Kestavar$' 2>/dev/null | head -n1)
    if [ -z "$window" ]; then
        fail "$name: no visible window appeared"
        cat "$work/app.err" >&2
    else
        local info left top want
        info=$(xwininfo -id "$window")
        left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
        top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
        want=$(expected "$screen_w" "$screen_h")
        if [ "$left $top" = "$want" ]; then
            pass "$name: the window opens at $left, $top"
        else
            fail "$name: the window opens at $left, $top, expected $want"
        fi
        import -window root "$out_dir/e2e_screen_${name}.png" 2>/dev/null

        "$delete_window" "$window"
        local exited=0
        for _ in $(seq 100); do
            kill -0 "$app_pid" 2>/dev/null || { exited=1; break; }
            sleep 0.05
        done
        if [ "$exited" -eq 1 ]; then
            wait "$app_pid"
            local status=$?
            if [ "$status" -eq 0 ]; then
                pass "$name: closed with status 0, no leak reported"
            else
                fail "$name: exit status $status after WM_DELETE_WINDOW"
                cat "$work/app.err" >&2
            fi
        else
            fail "$name: still running 5 s after WM_DELETE_WINDOW"
            kill "$app_pid" 2>/dev/null
        fi
    fi
    app_pid=''
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=''
}

check_screen 800 600
check_screen 1024 600

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all small-screen checks passed"
