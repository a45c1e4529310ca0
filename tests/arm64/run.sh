#!/usr/bin/env bash
# The engine and its unit tests cross-built for 64-bit ARM and run under qemu-user:
# the raster, pipeline, lighting and game tests pin exact pixels and values, so they
# show that another processor computes the same results. The build has no SDL2,
# SDL2_ttf or zlib for ARM, so it leaves out the game and the tools and draws no text
# (see TAVRELO_GAME in CMakeLists.txt); tests/CMakeLists.txt says which tests that
# leaves out. Skipped with status 77 when the cross compiler or qemu is not installed.
#   run.sh SOURCE_DIR BUILD_DIR BUILD_TYPE
set -e
src="$1"
dir="$2"
type="${3:-RelWithDebInfo}"
gtest=/usr/src/googletest/googletest

missing=()
command -v aarch64-linux-gnu-g++ >/dev/null 2>&1 || missing+=("aarch64-linux-gnu-g++ (package g++-aarch64-linux-gnu)")
command -v qemu-aarch64 >/dev/null 2>&1 || missing+=("qemu-aarch64 (package qemu-user)")
[ -f "$gtest/CMakeLists.txt" ] || missing+=("GoogleTest's sources in $gtest (package googletest)")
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
