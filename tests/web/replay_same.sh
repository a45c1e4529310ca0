#!/usr/bin/env bash
# The web build behaves as the native one to the bit: for every demo in tests/demos/
# (and the benchmark's standard demo), the web replay tool under node writes the same
# trace byte for byte, the same PNG pictures (of every third frame), the same messages and exit status, and the
# same log apart from its time stamp. The volley demo runs once more in 5.5.5.
#
#   replay_same.sh NATIVE_BUILD_DIR WEB_BUILD_DIR
#
# Exits 77 (skipped) when the web build or node is missing, unless TAVRELO_WEB_REQUIRED
# is set; then that fails.
set -u
native=$(cd "$1" && pwd)
web=$(cd "$2" 2>/dev/null && pwd || echo "$2")
demos=$(cd "$(dirname "$0")/../demos" && pwd)
standard=$(cd "$(dirname "$0")/../../bench/demos" && pwd)/standard.demo

skip() {
    if [ -n "${TAVRELO_WEB_REQUIRED:-}" ]; then
        echo "FAIL: $*"
        exit 1
    fi
    echo "skipped: $*"
    exit 77
}
command -v node >/dev/null 2>&1 || skip "node is not installed"
[ -f "$web/tavrelo-replay.js" ] || skip "$web/tavrelo-replay.js is not built"
[ -f "$native/tavrelo-glyphs.bin" ] || { echo "FAIL: no $native/tavrelo-glyphs.bin"; exit 1; }
export TAVRELO_GLYPHS="$native/tavrelo-glyphs.bin"

work=$(mktemp -d /tmp/tavrelo_web_same_XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
compared=0

# replay SIDE NAME DEMO OPTIONS...: one run in its own directory, so the logs stay apart.
replay() {
    local side=$1 name=$2 demo=$3
    shift 3
    local dir="$work/$side/$name"
    mkdir -p "$dir"
    ln -s "$native/VEKmesh" "$dir/VEKmesh"
    ln -s "$native/VEKsound" "$dir/VEKsound"
    (
        cd "$dir" || exit 1
        if [ "$side" = native ]; then
            "$native/tavrelo-replay" "$demo" --trace trace.jsonl --shots shots "$@" >out.txt 2>err.txt
        else
            node "$web/tavrelo-replay.js" "$demo" --trace trace.jsonl --shots shots "$@" >out.txt 2>err.txt
        fi
        echo $? >status.txt
    )
    # The log's opening lines carry the time of the run.
    [ -f "$dir/Tavrelo.err" ] && grep -v -e '^Opening Error Output File' -e '^---START---' "$dir/Tavrelo.err" >"$dir/log.txt"
    rm -f "$dir/Tavrelo.err" "$dir/VEKmesh" "$dir/VEKsound"
}

same() {
    local name=$1 demo=$2
    shift 2
    replay native "$name" "$demo" "$@" &
    replay web "$name" "$demo" "$@"
    wait
    if diff -r "$work/native/$name" "$work/web/$name" >"$work/diff.txt" 2>&1; then
        local lines shots
        lines=$(cat "$work/native/$name/trace.jsonl" 2>/dev/null | wc -l)
        shots=$(ls "$work/native/$name/shots" 2>/dev/null | wc -l)
        echo "same: $name (status $(cat "$work/native/$name/status.txt"), $lines trace lines, $shots pictures)"
        compared=$((compared + 1))
    else
        echo "DIFFERENT: $name"
        head -n 20 "$work/diff.txt"
        failed=1
    fi
}

# A picture of every third frame; the traces cover every frame.
for demo in "$demos"/*.demo; do
    same "$(basename "$demo" .demo)" "$demo" --every 3
done
same volley_555 "$demos/volley.demo" --pixel-format 15 --every 3
same standard "$standard" --every 50

[ "$compared" -gt 0 ] || { echo "FAIL: nothing compared"; exit 1; }
[ "$failed" = 0 ] || exit 1
echo "ok: $compared runs identical"
