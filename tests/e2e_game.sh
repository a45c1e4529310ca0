#!/usr/bin/env bash
# End-to-end run of the real game binary on a virtual X display: leave the intro with
# Esc, drive with the arrow keys, take a screenshot and check the sky and ground
# colours, the green status text and that polygons were drawn; then Esc and Y, and
# check the exit status and the log's closing line.
#
#   e2e_game.sh GAME_BINARY BUILD_DIR
#
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -u
game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
build=$(cd "$2" && pwd)

for tool in Xvfb xdotool import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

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
    exit 1
}

# The game runs in its own directory so that its log does not meet anyone else's.
ln -s "$build/VEKmesh" "$work/VEKmesh"
ln -s "$build/VEKsound" "$work/VEKsound"

# A private display: Xvfb picks a free number and tells it on fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

# Colour of one screen pixel as "r g b" (0 ... 255).
shot=$work/shot.png
pixel() {
    convert "$shot" -format '%[fx:int(255*p{'"$1"','"$2"'}.r+0.5)] %[fx:int(255*p{'"$1"','"$2"'}.g+0.5)] %[fx:int(255*p{'"$1"','"$2"'}.b+0.5)]' info:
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
# Pixels of a region WxH+X+Y within 12% of a colour.
count_near() {
    convert "$shot" -crop "$1" +repage -fuzz 12% -fill white -opaque "$2" -fill black +opaque white \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
screenshot() { import -window root "$shot" 2>/dev/null; }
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

cd "$work" || exit 1
SDL_AUDIODRIVER=dummy "$game" >"$work/game.out" 2>&1 &
game_pid=$!

# The intro: a white page.
wait_for_pixel 1000 700 255 255 255 || fail "the intro's white page never showed"
key Escape 0.15

# 1 when any of the three pixels shows r g b (a cloud or a marker may cover one).
any_near() {
    local r=$1 g=$2 b=$3
    shift 3
    while [ $# -ge 2 ]; do
        [ "$(near "$(pixel "$1" "$2")" "$r" "$g" "$b")" = 1 ] && { echo 1; return; }
        shift 2
    done
    echo 0
}

# The running game: sky above, ground below (16-bit colours seen through the display).
ok=0
for _ in $(seq 100); do
    screenshot && [ "$(any_near 0 140 192 1010 300 1010 200 900 350)" = 1 ] && { ok=1; break; }
    sleep 0.1
done
[ "$ok" = 1 ] || fail "no sky after leaving the intro"
key Up 0.8
key Left 0.3

# Checked on successive screenshots until all hold: the ship respawns for about a
# second after the start, longer when the machine is busy.
ok=0
for _ in $(seq 30); do
    screenshot || continue
    sky_ok=$(any_near 0 140 192 1010 300 1010 200 900 350)
    ground_ok=$(any_near 103 62 3 1010 700 1010 600 900 650)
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

# Leave: Esc opens the exit prompt, Y answers it; the farewell plays, then the game ends.
key Escape 0.15
sleep 0.3
key y 0.15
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
[ -n "$status" ] || fail "the game did not end after Esc and Y"
[ "$status" -eq 0 ] || fail "exit status $status"
closing=$'\nClosing Error Output File.'
tail_text=$(tail -c ${#closing} "$work/Tavrelo.err"; echo x)
[ "${tail_text%x}" = "$closing" ] || fail "the log does not end with its closing line"
echo "ok: $green green status pixels, $covered pixels of polygons"
exit 0
