# Shared by the shell end-to-end tests: pass/fail reporting, and a scratch
# folder plus the X server and program they start, all removed on exit.
# Source it; the test sets xvfb_pid and app_pid as it starts them.

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d)
xvfb_pid='' app_pid=''
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Starts a private X server on a free display (Xvfb's own arguments follow
# -displayfd) and waits until it has written its number to $work/display; sets
# xvfb_pid. Servers start one at a time across the tests (checks.py says why:
# two starting at once may both take over one display a killed server left),
# and never reset (checks.py's NO_RESET: a client that connects while the
# server resets is dropped).
start_xvfb() {
    exec 9>>/tmp/kestavar-xvfb-start.lock
    flock 9
    rm -f "$work/display"
    Xvfb -displayfd 3 -noreset "$@" 3>"$work/display" 2>"$work/xvfb.log" 9>&- &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    flock -u 9
    exec 9>&-
}
