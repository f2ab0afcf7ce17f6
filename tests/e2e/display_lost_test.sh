#!/usr/bin/env bash
# When the display goes away under the running window, the program stops with
# status 1 and one sentence on stderr: once when another client destroys its
# window, once when the X server itself goes away.
#
# usage: display_lost_test.sh PROGRAM DELETE-WINDOW-HELPER
set -uo pipefail

program=$1
delete_window=$2

# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"

export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

start_window() {
    rm -f "$work/display"
    start_xvfb -screen 0 1280x1024x24 -nolisten tcp
    export DISPLAY=":$(head -n1 "$work/display")"
    "$program" >"$work/app.out" 2>"$work/app.err" &
    app_pid=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Kestavar$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}

# Waits for the program to stop and checks its status and its one line.
expect_stop() {
    local what=$1 sentence=$2
    local exited=0
    for _ in $(seq 200); do
        kill -0 "$app_pid" 2>/dev/null || { exited=1; break; }
        sleep 0.05
    done
    if [ "$exited" -eq 0 ]; then
        fail "$what: still running 10 s later"
        return
    fi
    wait "$app_pid"
    local status=$?
    app_pid=''
    local lines
    lines=$(grep -c . "$work/app.err")
    if [ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && grep -qx "$sentence" "$work/app.err"; then
        pass "$what: status 1, \"$(cat "$work/app.err")\""
    else
        fail "$what: status $status, stderr:"
        cat "$work/app.err" >&2
    fi
}

stop_xvfb() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=''
}

if start_window; then
    "$delete_window" --destroy "$window"
    # Moving the pointer over where the window was wakes the program's loop.
    xdotool mousemove 300 300 2>/dev/null
    expect_stop "window destroyed by another client" \
        "Kestavar stopped: its window was destroyed by another program."
else
    fail "no window appeared"
fi
stop_xvfb

if start_window; then
    stop_xvfb
    expect_stop "X server gone" "Kestavar stopped: the connection to the display was lost."
else
    fail "no window appeared"
fi
stop_xvfb

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all lost-display checks passed"
