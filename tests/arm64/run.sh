#!/usr/bin/env bash
# The engine cross-built for 64-bit ARM and run under qemu-user: its unit tests (the
# raster, pipeline, lighting and game tests pin exact pixels and values), then the real
# game through the replay tool on every demo, whose traces must equal byte for byte
# those of this machine's build (HOST_REPLAY), and whose pictures of two demos must
# equal it pixel for pixel. The build has no SDL2, SDL2_ttf or zlib for ARM, so it
# leaves out the game and the other tools and draws no text (see TAVRELO_GAME in
# CMakeLists.txt; tests/CMakeLists.txt says which tests that leaves out); this
# machine's pictures are drawn without a font too. Skipped with status 77 when the
# cross compiler or qemu is not installed.
#   run.sh SOURCE_DIR BUILD_DIR BUILD_TYPE HOST_REPLAY
set -e
src="$1"
dir="$2"
type="$3"
host_replay="$4"
gtest=/usr/src/googletest/googletest

missing=()
command -v aarch64-linux-gnu-g++ >/dev/null 2>&1 || missing+=("aarch64-linux-gnu-g++ (package g++-aarch64-linux-gnu)")
command -v qemu-aarch64 >/dev/null 2>&1 || missing+=("qemu-aarch64 (package qemu-user)")
[ -f "$gtest/CMakeLists.txt" ] || missing+=("GoogleTest's sources in $gtest (package googletest)")
command -v compare >/dev/null 2>&1 || missing+=("compare (package imagemagick)")
if [ ${#missing[@]} -gt 0 ]; then
    needs="${missing[0]}"
    for m in "${missing[@]:1}"; do needs+=", $m"; done
    echo "SKIPPED: the ARM cross-build test needs $needs; ./test installs them."
    exit 77
fi

echo "== Cross build for 64-bit ARM in $dir"
cmake -S "$src" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$src/tests/arm64/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE="$type" -DTAVRELO_GAME=OFF -DTAVRELO_TESTS=ON -DTAVRELO_BENCH=OFF \
    -DTAVRELO_GTEST_SOURCE="$gtest" >/dev/null
cmake --build "$dir" -j "$(nproc)"
echo "== The unit tests under qemu-aarch64"
cd "$dir"
ctest --output-on-failure -j "$(nproc)"

echo "== The game on ARM against this machine's build: traces and pictures"
emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
work="$dir/compare"
rm -rf "$work"
for side in arm64 host; do
    mkdir -p "$work/$side/shots"
    ln -s "$dir/VEKmesh" "$work/$side/VEKmesh"
    ln -s "$dir/VEKsound" "$work/$side/VEKsound"
done
# replay SIDE NAME DEMO [OPTIONS...]: the demo's trace in $work/SIDE/NAME.trace, its
# exit status in $work/SIDE/NAME.status.
replay() {
    local side="$1" name="$2" demo="$3"
    shift 3
    local run=("${emulator[@]}" "$dir/tavrelo-replay")
    [ "$side" = host ] && run=(env TAVRELO_FONT=/nonexistent/font.ttf "$host_replay")
    local status=0
    (cd "$work/$side" && "${run[@]}" "$demo" --trace "$name.trace" "$@" >/dev/null 2>&1) || status=$?
    echo "$status" > "$work/$side/$name.status"
}
differences=0
for demo in "$src"/tests/demos/*.demo "$src"/bench/demos/*.demo; do
    name="$(basename "$demo" .demo)"
    for side in arm64 host; do replay "$side" "$name" "$demo"; done
    if cmp -s "$work/arm64/$name.status" "$work/host/$name.status" &&
       { [ ! -e "$work/arm64/$name.trace" ] && [ ! -e "$work/host/$name.trace" ] ||
         cmp -s "$work/arm64/$name.trace" "$work/host/$name.trace"; }; then
        if [ -e "$work/host/$name.trace" ]; then
            echo "$name: the same trace of $(wc -l < "$work/host/$name.trace") frames, exit status $(cat "$work/host/$name.status")"
        else
            echo "$name: no trace on either, exit status $(cat "$work/host/$name.status")"
        fi
    else
        echo "$name: DIFFERENT on ARM (exit status $(cat "$work/arm64/$name.status") against $(cat "$work/host/$name.status"))"
        differences=1
    fi
done
# Pictures: the tour in 5.6.5 every 25th frame, the volley in 5.5.5 every 5th.
pictures=0
for shot in "tour 25 16" "volley 5 15"; do
    set -- $shot
    for side in arm64 host; do
        mkdir -p "$work/$side/shots/$1"
        replay "$side" "$1-shots" "$src/tests/demos/$1.demo" --shots "shots/$1" --every "$2" --pixel-format "$3"
    done
done
for picture in "$work"/host/shots/*/*.png; do
    other="$work/arm64/shots/${picture#"$work"/host/shots/}"
    pixels=$(compare -metric AE "$picture" "$other" null: 2>&1) || true
    if [ "$pixels" != 0 ]; then
        echo "picture ${picture#"$work"/host/shots/}: DIFFERENT on ARM (${pixels:-missing})"
        differences=1
    fi
    pictures=$((pictures + 1))
done
[ "$pictures" -gt 0 ] || { echo "no pictures were written"; differences=1; }
echo "$pictures pictures compared"
rm -rf "$work"
exit $differences
