#!/usr/bin/env bash
# Replays a demo with the replay tool and compares its trace with the expected one, byte
# for byte; on a difference prints the first lines that differ.
#
#   trace_check.sh REPLAY_TOOL BUILD_DIR DEMO EXPECTED_TRACE
set -u
replay=$1 build=$2 demo=$3 expected=$4
work=$(mktemp -d /tmp/tavrelo_trace_XXXXXX)
trap 'rm -rf "$work"' EXIT
ln -s "$build/VEKmesh" "$work/VEKmesh"
ln -s "$build/VEKsound" "$work/VEKsound"
(cd "$work" && "$replay" "$demo" --trace "$work/trace") >"$work/out" 2>&1 || {
    echo "FAIL: the replay tool ended with status $?"; cat "$work/out"; exit 1; }
if ! cmp -s "$work/trace" "$expected"; then
    echo "FAIL: the trace of $(basename "$demo") differs from $(basename "$expected"):"
    diff <(tr ',' '\n' <"$expected") <(tr ',' '\n' <"$work/trace") | head -20
    echo "(tools/update-traces rewrites the expected traces after a deliberate change)"
    exit 1
fi
echo "ok: $(basename "$demo"): $(wc -l <"$expected") lines identical"
