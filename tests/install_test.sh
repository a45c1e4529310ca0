#!/usr/bin/env bash
# The install as a user meets it: `cmake --install` into a scratch DESTDIR; exactly the
# game's own files land there, and the desktop entry and the metainfo validate; the
# installed game answers --help, --version and a bad option; started from an unrelated,
# read-only folder under a virtual X display it reaches the intro with its log in the
# XDG state folder, and a SIGTERM ends it cleanly.
#
#   install_test.sh CMAKE BUILD_DIR
#
# Exits 77 (skipped) when Xvfb, ImageMagick, desktop-file-validate, appstreamcli,
# xdotool, xprop or python3 is missing.
set -u
cmake=$1
build=$(cd "$2" && pwd)

. "$(dirname "$0")/script_support.sh"
need_tools Xvfb import convert identify desktop-file-validate appstreamcli xdotool xprop python3

work=$(mktemp -d /tmp/tavrelo_install_XXXXXX)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# ---- What is installed ------------------------------------------------------------
DESTDIR="$work/root" "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install failed"; }
usr=$work/root/usr
game=$usr/bin/tavrelo
expected="bin/tavrelo
share/applications/org.tavrelo.Tavrelo.desktop
share/man/man6/tavrelo.6.gz
share/metainfo/org.tavrelo.Tavrelo.metainfo.xml"
for size in 16 24 32 48 64 128 256; do
    expected="$expected
share/icons/hicolor/${size}x${size}/apps/tavrelo.png"
done
for f in "$build"/VEKmesh/* "$build"/VEKsound/*; do
    expected="$expected
share/tavrelo/$(basename "$(dirname "$f")")/$(basename "$f")"
done
installed=$(cd "$usr" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(echo "$expected" | LC_ALL=C sort)
[ "$installed" = "$wanted" ] ||
    fail "installed files differ from the game's own: $(diff <(echo "$wanted") <(echo "$installed") | grep '^[<>]' | tr '\n' ' ')"
for size in 16 48 256; do
    got=$(identify -format '%w %h %[channels]' "$usr/share/icons/hicolor/${size}x${size}/apps/tavrelo.png")
    case "$got" in
        "$size $size srgba"*) ;;
        *) fail "icon ${size}x${size} is '$got', not $size x $size with alpha" ;;
    esac
done
desktop-file-validate "$usr/share/applications/org.tavrelo.Tavrelo.desktop" || fail "desktop-file-validate"
gzip -dc "$usr/share/man/man6/tavrelo.6.gz" | grep -q '^\.TH TAVRELO 6' || fail "the manual page does not unpack to tavrelo(6)"
appstreamcli validate --no-net "$usr/share/metainfo/org.tavrelo.Tavrelo.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate"; }

# ---- The command line -------------------------------------------------------------
export XDG_STATE_HOME=$work/state
somewhere=$work/somewhere
mkdir -p "$somewhere"
cd "$somewhere" || exit 1
out=$("$game" --version) || fail "--version exits $?"
[ "$out" = "tavrelo $("$build/tavrelo" --version | sed 's/^tavrelo //')" ] && [ -n "${out#tavrelo }" ] ||
    fail "--version printed '$out'"
out=$("$game" --help) || fail "--help exits $?"
for want in "Usage: tavrelo" "--window" "--fullscreen" "--data DIR" "Data: $usr/share/tavrelo" \
    "Log:  $work/state/tavrelo/Tavrelo.err"; do
    [[ "$out" == *"$want"* ]] || fail "--help does not say '$want'"
done
"$game" --no-such-option >"$work/bad.out" 2>"$work/bad.err"
status=$?
[ "$status" = 2 ] || fail "an unknown option exits $status, not 2"
[ -s "$work/bad.out" ] && fail "an unknown option printed on standard output"
grep -q "^Usage: tavrelo" "$work/bad.err" || fail "an unknown option does not print the usage on standard error"
[ -e "$work/state" ] && fail "an unknown option went on to start-up (the state folder was made)"
# Without its data the game says so in one line, before any window or log.
mkdir -p "$work/lonely"
cp "$game" "$work/lonely/tavrelo"
for run in "$work/lonely/tavrelo" "$game --data $work/no-such-folder"; do
    $run >"$work/nodata.out" 2>"$work/nodata.err"
    status=$?
    [ "$status" = 1 ] || fail "'$run' without data exits $status, not 1"
    [ "$(wc -l <"$work/nodata.err")" = 1 ] || fail "'$run' without data: not one line: $(cat "$work/nodata.err")"
    grep -q "^Tavrelo: Can't .*data.*Nothing was logged\.$" "$work/nodata.err" || fail "'$run': $(cat "$work/nodata.err")"
done
[ -e "$work/state" ] && fail "a start without data made the state folder"

# ---- The installed game, from an unrelated read-only folder ----------------------------
chmod a-w "$somewhere"
# With TAVRELO_XVFB_DISPLAY=N the display is :N+1 (the end-to-end test, which may run at
# the same time, takes :N).
start_xvfb 1024x768x24 1

SDL_AUDIODRIVER=dummy "$game" >"$work/game.out" 2>&1 &
game_pid=$!
log=$work/state/tavrelo/Tavrelo.err
intro=0
for _ in $(seq 100); do
    if import -window root "$work/shot.png" 2>/dev/null &&
        [ "$(convert "$work/shot.png" -format '%[fx:int(255*p{1000,700}.r)] %[fx:int(255*p{1000,700}.g)] %[fx:int(255*p{1000,700}.b)]' info:)" = "255 255 255" ]; then
        intro=1
        break
    fi
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
[ "$intro" = 1 ] || fail "the intro never showed: $(cat "$work/game.out")"
[ -f "$log" ] || fail "no log in the XDG state folder"
grep -q "^Opening Error Output File ($log) on " "$log" || fail "the log's header does not name $log"
grep -q "^Object Descriptor: tank2 " "$log" || fail "the log has no account of the ship's mesh"
grep -q "^Before Do_Intro()" "$log" || fail "the log does not reach the intro"
[ -z "$(ls -A "$somewhere")" ] || fail "the game wrote into its working folder: $(ls -A "$somewhere")"
# The desktop ties the window to its entry (and the entry's icon) by the window's class,
# and the window carries the same 64 x 64 picture itself for desktops that do not.
window=$(xdotool search --pid "$game_pid" --name Tavrelo | head -n1)
[ -n "$window" ] || fail "no window of the game's found"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
wm_class=$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/org.tavrelo.Tavrelo.desktop")
[ -n "$class" ] && [ "$class" = "$wm_class" ] || fail "the window's class '$class' is not the entry's StartupWMClass '$wm_class'"
xprop -id "$window" -notype 32c _NET_WM_ICON >"$work/wm_icon.txt" || fail "xprop _NET_WM_ICON"
convert "$usr/share/icons/hicolor/64x64/apps/tavrelo.png" rgba:"$work/icon64.rgba" || fail "convert the 64 x 64 icon"
python3 - "$work/wm_icon.txt" "$work/icon64.rgba" <<'PY' || fail "the window's icon is not the installed 64 x 64 icon"
import sys
text = open(sys.argv[1]).read()
values = [int(v) for v in text.split("=", 1)[1].replace("\n", "").split(",")] if "=" in text else []
rgba = open(sys.argv[2], "rb").read()
if values[:2] != [64, 64] or len(values) < 2 + 64 * 64:
    sys.exit("window icon: %s" % text[:80])
for i in range(64 * 64):
    r, g, b, a = rgba[4 * i:4 * i + 4]
    if values[2 + i] & 0xFFFFFFFF != (a << 24 | r << 16 | g << 8 | b):
        sys.exit("pixel %d differs: %08x against %02x%02x%02x%02x" % (i, values[2 + i] & 0xFFFFFFFF, a, r, g, b))
PY

kill -TERM "$game_pid"
wait "$game_pid"
status=$?
game_pid=
[ "$status" = 0 ] || fail "the game ended with status $status after SIGTERM"
[ "$(tail -c 27 "$log")" = "$(printf '\nClosing Error Output File.')" ] || fail "the log has no closing line"
echo "PASS: installed, validated, started from $somewhere with its log in $work/state/tavrelo"
exit 0
