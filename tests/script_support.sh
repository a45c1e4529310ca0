# Shared by the test scripts (sourced): skipping when a tool is missing, and a private
# virtual X display. The sourcing script defines fail and $work.

# need_tools TOOL...: exit 77 (skipped) unless every tool is on PATH.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "skipped: $tool is not installed"
            exit 77
        fi
    done
}

# start_xvfb WxHxDEPTH [OFFSET]: Xvfb on a display it picks and tells on fd 3, or on
# :N+OFFSET when TAVRELO_XVFB_DISPLAY=N (machines where only some numbers may be used;
# scripts that may run side by side take different offsets). Sets xvfb_pid and DISPLAY.
start_xvfb() {
    local offset=${2:-0}
    rm -f "$work/display"
    Xvfb ${TAVRELO_XVFB_DISPLAY:+":$((TAVRELO_XVFB_DISPLAY + offset))"} -displayfd 3 -screen 0 "$1" -nolisten tcp \
        3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb $1 did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
}
