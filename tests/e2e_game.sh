#!/usr/bin/env bash
# End-to-end runs of the real game binary on virtual X displays, driven with xdotool and
# looked at through screenshots:
#   1. 1024x768 at depth 24, recorded with its own trace: leave the intro with Esc, drive
#      with the arrow keys and check the sky and ground colours, the green status text and
#      that polygons were drawn; a 100 ms tap of P pauses, the pause screen holds still and
#      costs little processor time; F12 writes a PNG equal to the picture on the screen; F9
#      lowers the volume, shows it over the picture for about a second and keeps it in the
#      settings file (whose other lines stay, and whose malformed line the log names); a
#      second press of P resumes; losing the focus (xdotool) pauses, getting it back does
#      not resume, P does; a volley, a jump, a toggle and the restart prompt answered N;
#      then Esc and Y, and the exit status and the log's closing line. The replay tool
#      plays the recording back to the very same trace, and --play shows it again in the
#      window up to the replay tool's last picture.
#   2. 1280x1024 at depth 16: the picture shows (letterboxed); Alt+Enter switches to a
#      1024x768 window without firing (the game's own trace shows no volley) and F11 back
#      to full screen; a termination signal ends the game through its shutdown.
#   3. 1024x768 at depth 30: the picture shows; a hang-up ends the game the same way.
#   4. The display lost while the game runs: the X server killed, the game's connection
#      killed (xdotool windowkill, as xkill does) and its window destroyed (xdotool
#      windowclose). Each time the game ends within 2 s with a non-zero status, and the
#      log ends with the display-lost line and then the closing line.
#   5. No display at all, and a DISPLAY naming no server: start-up gives up at once with
#      one line on standard error and a non-zero status.
#
#   e2e_game.sh GAME_BINARY BUILD_DIR
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -u
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(cd "$2" && pwd)

. "$(dirname "$0")/script_support.sh"
need_tools Xvfb xdotool xwininfo import convert compare

work=$(mktemp -d /tmp/tavrelo_e2e_XXXXXX)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -f "$work/Tavrelo.err" ] && { echo "--- log tail:"; tail -c 400 "$work/Tavrelo.err"; echo; }
    [ -f "$work/game.out" ] && { echo "--- game output:"; tail -c 400 "$work/game.out"; echo; }
    exit 1
}

# The game runs in its own directory so that its log does not meet anyone else's. A
# login session has a runtime directory; without one the display libraries complain on
# standard error when they look for a display server.
ln -s "$build/VEKmesh" "$work/VEKmesh"
ln -s "$build/VEKsound" "$work/VEKsound"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# The player's folders, private to the run: settings, screenshots, state.
mkdir -p "$work/config/tavrelo" "$work/pictures" "$work/state"
export XDG_CONFIG_HOME="$work/config" XDG_PICTURES_DIR="$work/pictures" XDG_STATE_HOME="$work/state"
cd "$work" || exit 1

# ---- Displays, the game and what the screen shows ----------------------------------

# start_x WxHxDEPTH: a private display (start_xvfb), whose size the checks below use.
screen_w=1024 screen_h=768
start_x() {
    start_xvfb "$1"
    screen_w=${1%%x*}
    local rest=${1#*x}
    screen_h=${rest%%x*}
}

stop_x() {
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
}

# Where pixel (x, y) of the game's 1024x768 picture lands on the full screen: scaled to
# fit and centred, as the game letterboxes it.
scale_num=1 scale_den=1 off_x=0 off_y=0
fit_picture() {
    if [ $((screen_w * 768)) -le $((screen_h * 1024)) ]; then
        scale_num=$screen_w scale_den=1024
    else
        scale_num=$screen_h scale_den=768
    fi
    off_x=$(( (screen_w - 1024 * scale_num / scale_den) / 2 ))
    off_y=$(( (screen_h - 768 * scale_num / scale_den) / 2 ))
}
sx() { echo $(( off_x + $1 * scale_num / scale_den )); }
sy() { echo $(( off_y + $1 * scale_num / scale_den )); }

shot=$work/shot.png
screenshot() { import -window root "${1:-$shot}" 2>/dev/null; }
# Colour of one screen pixel (picture coordinates) as "r g b" (0 ... 255).
pixel() {
    local x y
    x=$(sx "$1") y=$(sy "$2")
    convert "$shot" -format '%[fx:int(255*p{'"$x"','"$y"'}.r+0.5)] %[fx:int(255*p{'"$x"','"$y"'}.g+0.5)] %[fx:int(255*p{'"$x"','"$y"'}.b+0.5)]' info:
}
# 1 when "r g b" is within 12 of the expected r, g, b on every channel.
near() {
    set -- $1 "$2" "$3" "$4"
    local d
    for d in $(( $1 - $4 )) $(( $2 - $5 )) $(( $3 - $6 )); do
        [ "${d#-}" -le 12 ] || { echo 0; return; }
    done
    echo 1
}
# 1 when any of the pixels shows r g b (a cloud or a marker may cover one).
any_near() {
    local r=$1 g=$2 b=$3
    shift 3
    while [ $# -ge 2 ]; do
        [ "$(near "$(pixel "$1" "$2")" "$r" "$g" "$b")" = 1 ] && { echo 1; return; }
        shift 2
    done
    echo 0
}
# Pixels of a region WxH+X+Y (screen coordinates) within 12% of a colour.
count_near() {
    convert "$shot" -crop "$1" +repage -fuzz 12% -fill white -opaque "$2" -fill black +opaque white \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
sky_shows() { any_near 0 140 192 1010 300 1010 200 900 350; }
ground_shows() { any_near 103 62 3 1010 700 1010 600 900 650; }
# White pixels of the prompt line at (724, 738) (1024x768 screens only).
prompt_pixels() { screenshot && count_near 300x20+724+738 white; }

key() {   # held for a while: the game samples the keyboard once per frame
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# Waits until pixel (x, y) shows r g b.
wait_for_pixel() {
    for _ in $(seq 100); do
        screenshot && [ "$(near "$(pixel "$1" "$2")" "$3" "$4" "$5")" = 1 ] && return 0
        sleep 0.1
    done
    return 1
}

# start_game [OPTION...]: the game with its options (a recording, a trace).
start_game() {
    rm -f "$work/Tavrelo.err"
    SDL_AUDIODRIVER=dummy "$game" "$@" >"$work/game.out" 2>&1 &
    game_pid=$!
}

# From the intro's white page into the running game's sky.
leave_intro() {
    wait_for_pixel 1000 700 255 255 255 || fail "$1: the intro's white page never showed"
    key Escape 0.15
    local ok=0
    for _ in $(seq 100); do
        screenshot && [ "$(sky_shows)" = 1 ] && { ok=1; break; }
        sleep 0.1
    done
    [ "$ok" = 1 ] || fail "$1: no sky after leaving the intro"
}

# Waits up to 15 s for the game to end; status is then its exit status, or empty.
wait_game_end() {
    status=
    for _ in $(seq 150); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            status=$?
            game_pid=
            break
        fi
        sleep 0.1
    done
}

closing=$'\nClosing Error Output File.'
log_closed() {
    local tail_text
    tail_text=$(tail -c ${#closing} "$work/Tavrelo.err"; echo x)
    [ "${tail_text%x}" = "$closing" ]
}

# Processor time the game used over the next N seconds, in per cent of one core.
cpu_percent() {
    local hz t0 t1
    hz=$(getconf CLK_TCK)
    t0=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
    sleep "$1"
    t1=$(awk '{print $14 + $15}' "/proc/$game_pid/stat")
    echo $(( (t1 - t0) * 100 / (hz * $1) ))
}

# ---- 1. Playing, pausing and leaving at 1024x768x24, recorded -------------------------
settings=$work/config/tavrelo/settings.ini
printf 'volume = 90\nthis line is wrong\nfuture_key = 7\n' >"$settings"
start_x 1024x768x24
fit_picture
start_game --record "$work/live.rec" --trace "$work/live.trace"
leave_intro "depth 24"
key Up 0.8
key Left 0.3

# Checked on successive screenshots until all hold: the ship respawns for about a
# second after the start, longer when the machine is busy.
ok=0
for _ in $(seq 30); do
    screenshot || continue
    sky_ok=$(sky_shows)
    ground_ok=$(ground_shows)
    green=$(count_near 600x16+0+0 'rgb(0,255,0)')
    # The ship rides ahead of the camera, below the middle of the screen: polygons
    # cover the ground there.
    covered=$(( 300 * 200 - $(count_near 300x200+362+480 'rgb(99,60,0)') ))
    if [ "$sky_ok" = 1 ] && [ "$ground_ok" = 1 ] && [ "$green" -gt 50 ] && [ "$covered" -gt 500 ]; then
        ok=1
        break
    fi
    sleep 0.2
done
[ "$ok" = 1 ] || fail "screen: sky $sky_ok, ground $ground_ok, $green green status pixels, $covered pixels of polygons"

# A tap of P pauses: the pause line shows and stays.
[ "$(prompt_pixels)" -lt 20 ] || fail "a prompt line before P was pressed"
key p 0.1
sleep 0.5
paused=$(prompt_pixels)
[ "$paused" -gt 50 ] || fail "a 100 ms tap of P did not pause ($paused white pixels in the prompt line)"
cp "$shot" "$work/pause1.png"
sleep 0.1
screenshot "$work/pause2.png"
changed=$(compare -metric AE "$work/pause1.png" "$work/pause2.png" null: 2>&1)
[ "$changed" = 0 ] || fail "the pause screen changes: $changed pixels differ 100 ms apart"
cpu=$(cpu_percent 5)
[ "$cpu" -lt 10 ] || fail "paused, the game takes $cpu % of a core"
[ "$(prompt_pixels)" -gt 50 ] || fail "the pause ended by itself"

# F12: the picture shown, as a PNG in the pictures folder, named in the log.
key F12 0.05
png=
for _ in $(seq 50); do
    png=$(ls "$work/pictures/Tavrelo/"*.png 2>/dev/null | head -n1)
    [ -n "$png" ] && break
    sleep 0.1
done
[ -n "$png" ] || fail "F12 wrote no PNG into $work/pictures/Tavrelo"
screenshot
differ=$(compare -metric AE "$png" "$shot" null: 2>&1)
[ "$differ" = 0 ] || fail "the screenshot differs from the screen in $differ pixels"
grep -qF "Screenshot written: $png" "$work/Tavrelo.err" || fail "the log does not name $png"
# F9: the volume a step down, shown over the picture for about a second, kept in the
# settings file with the lines the game does not know.
key F9 0.05
sleep 0.3
screenshot
differ=$(compare -metric AE "$png" "$shot" null: 2>&1)
[ "$differ" -gt 100 ] || fail "no volume notice on the screen after F9 ($differ pixels differ)"
sleep 1.5
screenshot
differ=$(compare -metric AE "$png" "$shot" null: 2>&1)
[ "$differ" = 0 ] || fail "the volume notice stays on the screen ($differ pixels differ)"
grep -qx "volume = 80" "$settings" || fail "the settings file lacks the new volume: $(cat "$settings")"
grep -qx "future_key = 7" "$settings" && grep -qx "this line is wrong" "$settings" ||
    fail "the settings file lost lines the game does not know: $(cat "$settings")"
grep -q "line 2 skipped" "$work/Tavrelo.err" || fail "the log does not name the malformed settings line"
# A second press resumes.
key p 0.25
sleep 0.5
[ "$(prompt_pixels)" -lt 20 ] || fail "a second press of P did not resume"

# Losing the focus pauses the game; getting it back leaves it paused until P.
window=$(xdotool search --name "Tavrelo" | head -n1)
root=$(xwininfo -root | awk '/Window id/ {print $4}')
[ -n "$window" ] && [ -n "$root" ] || fail "no game window to take the focus from"
xdotool windowfocus "$root"
sleep 0.5
[ "$(prompt_pixels)" -gt 50 ] || fail "losing the focus did not pause the game"
xdotool windowfocus "$window"
sleep 0.5
[ "$(prompt_pixels)" -gt 50 ] || fail "the pause ended when the focus came back"
key p 0.4
sleep 0.5
[ "$(prompt_pixels)" -lt 20 ] || fail "P did not resume after the focus came back"

# A volley, a jump, a toggle, and the restart prompt answered N, for the recording.
key alt 0.1
sleep 0.2
key ctrl 0.1
sleep 0.2
key w 0.1
sleep 0.3
key r 0.1
sleep 0.3
key n 0.1
sleep 0.3

# Leave: Esc opens the exit prompt, Y answers it; the farewell plays, then the game ends.
key Escape 0.15
sleep 0.3
key y 0.15
wait_game_end
[ -n "$status" ] || fail "the game did not end after Esc and Y"
[ "$status" -eq 0 ] || fail "exit status $status"
log_closed || fail "the log does not end with its closing line"
echo "ok: depth 24: $green green status pixels, $covered pixels of polygons; paused at $cpu % of a core;" \
    "F12 wrote $(basename "$png"), equal to the screen; F9 shown and kept; a focus loss paused"

# The recording replays to the live game's own trace, byte for byte, and the replay
# tool's last picture is the exit prompt the game showed.
for what in '"volley_state":1' '"jump_state":1' '"game_state":9,' '"game_state":2,' '"game_state":6,'; do
    grep -q "$what" "$work/live.trace" || fail "the recorded game never had $what"
done
(cd "$work" && "$build/tavrelo-replay" "$work/live.rec" --trace "$work/replay.trace" --shots "$work/replay-shots") \
    >"$work/replay.out" 2>&1 || fail "the replay tool refused the recording: $(cat "$work/replay.out")"
cmp -s "$work/live.trace" "$work/replay.trace" || fail "the replayed trace differs from the live one"
last_picture=$(ls "$work/replay-shots" | tail -n1)
# Shown again in the window at its pace, the game reaches the same picture.
start_game --play "$work/live.rec"
shown=0
for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    screenshot "$work/played.png" &&
        [ "$(compare -metric AE "$work/played.png" "$work/replay-shots/$last_picture" null: 2>&1)" = 0 ] &&
        { shown=1; break; }
    sleep 0.1
done
[ "$shown" = 1 ] || fail "--play never showed the replay tool's last picture"
wait_game_end
[ "$status" = 0 ] || fail "--play ended with status '$status'"
stop_x
echo "ok: recorded $(wc -l <"$work/live.rec") readings; replayed to the same trace; --play showed the same last picture"

# ---- 2. Depth 16, letterboxed on 1280x1024, Alt+Enter and F11 --------------------------
start_x 1280x1024x16
fit_picture
start_game --trace "$work/alt_enter.trace"
leave_intro "depth 16"
[ "$(ground_shows)" = 1 ] || fail "depth 16: no ground"
window=$(xdotool search --name "Tavrelo" | head -n1)
[ -n "$window" ] || fail "depth 16: no game window"
geometry() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
[ "$(geometry)" = 1280x1024 ] || fail "full screen window is $(geometry)"
xdotool keydown alt keydown Return
sleep 0.15
xdotool keyup Return keyup alt
sleep 0.5
[ "$(geometry)" = 1024x768 ] || fail "Alt+Enter left the window at $(geometry)"
# Left Alt is the fire key, but Alt+Enter fires nothing: no volley, no fire sound (slot 3).
grep -q '"volley_state":1\|\["play",3,' "$work/alt_enter.trace" && fail "Alt+Enter fired a volley"
key F11 0.1
sleep 0.5
[ "$(geometry)" = 1280x1024 ] || fail "F11 left the window at $(geometry)"
kill -TERM "$game_pid"
wait_game_end
[ "$status" = 0 ] || fail "depth 16: a termination signal ended the game with status '$status'"
log_closed || fail "depth 16: the log does not end with its closing line after SIGTERM"
stop_x
echo "ok: depth 16: picture, Alt+Enter, F11, SIGTERM"

# ---- 3. Depth 30, and a hang-up --------------------------------------------------------
start_x 1024x768x30
fit_picture
start_game
leave_intro "depth 30"
[ "$(ground_shows)" = 1 ] || fail "depth 30: no ground"
kill -HUP "$game_pid"
wait_game_end
[ "$status" = 0 ] || fail "depth 30: a hang-up ended the game with status '$status'"
log_closed || fail "depth 30: the log does not end with its closing line after SIGHUP"
stop_x
echo "ok: depth 30: picture, SIGHUP"

# ---- 4. The display lost while the game runs -------------------------------------------
# The log's last two lines: "Display lost: ..." and the closing line.
log_ends_display_lost() {
    local last
    last=$(tail -c 400 "$work/Tavrelo.err" | tr '\n' '|')
    [[ "$last" =~ \|Display\ lost:\ [^|]+\.\|Closing\ Error\ Output\ File\.$ ]]
}
for how in "X server killed" windowkill windowclose; do
    start_x 1024x768x24
    fit_picture
    start_game
    leave_intro "$how"
    window=$(xdotool search --name "Tavrelo" | head -n1)
    [ -n "$window" ] || fail "$how: no game window"
    start=$(date +%s%N)
    case $how in
        "X server killed") kill -KILL "$xvfb_pid" ;;
        windowkill) xdotool windowkill "$window" ;;
        windowclose) xdotool windowclose "$window" ;;
    esac
    ended=0
    for _ in $(seq 250); do
        kill -0 "$game_pid" 2>/dev/null || { ended=1; break; }
        sleep 0.02
    done
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$ended" = 1 ] || fail "$how: the game still runs $took ms later"
    wait "$game_pid"
    status=$?
    game_pid=
    [ "$took" -le 2000 ] || fail "$how: the game took $took ms to end"
    [ "$status" -ne 0 ] || fail "$how: exit status 0"
    log_ends_display_lost || fail "$how: the log does not end with the display-lost line and the closing line"
    stop_x
    echo "ok: $how: status $status after $took ms; the log ends \"$(tail -c 400 "$work/Tavrelo.err" | tail -n 2 | head -n 1)\""
done

# ---- 5. No display ----------------------------------------------------------------------
unused=$(( $(head -n1 "$work/display") + 100 ))
for how in "no DISPLAY" "DISPLAY=:$unused"; do
    rm -f "$work/Tavrelo.err"
    start=$(date +%s%N)
    if [ "$how" = "no DISPLAY" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$game" >"$work/game.out" 2>"$work/game.err"
    else
        env -u WAYLAND_DISPLAY DISPLAY=":$unused" timeout 10 "$game" >"$work/game.out" 2>"$work/game.err"
    fi
    status=$?
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "$how: exit status $status"
    [ "$took" -lt 5000 ] || fail "$how: took $took ms to give up"
    lines=$(wc -l <"$work/game.err")
    [ "$lines" -eq 1 ] || fail "$how: $lines lines on standard error: $(cat "$work/game.err")"
    grep -q "display" "$work/game.err" || fail "$how: the message does not name the display: $(cat "$work/game.err")"
    log_closed || fail "$how: the log does not end with its closing line"
    echo "ok: $how: status $status after $took ms: $(cat "$work/game.err")"
done
exit 0
