#!/usr/bin/env bash
# Replays a demo with the replay tool and compares its trace with the expected one, and
# the digest of every presented picture with the expected digests, byte for byte; on a
# difference prints the first lines that differ.
#
#   trace_check.sh REPLAY_TOOL BUILD_DIR DEMO EXPECTED_TRACE|- [EXPECTED_DIGESTS|- [OPTION...]]
#
# "-" leaves that comparison out; the options go to the replay tool (--pixel-format 15).
set -u
replay=$1 build=$2 demo=$3 expected=$4 expected_digests=${5:--}
shift $(($# < 5 ? $# : 5))
label="$(basename "$demo")${*:+ ($*)}"
work=$(mktemp -d /tmp/tavrelo_trace_XXXXXX)
trap 'rm -rf "$work"' EXIT
ln -s "$build/VEKmesh" "$work/VEKmesh"
ln -s "$build/VEKsound" "$work/VEKsound"
(cd "$work" && "$replay" "$demo" --trace "$work/trace" --digests "$work/digests" "$@") >"$work/out" 2>&1 || {
    echo "FAIL: the replay tool ended with status $?"; cat "$work/out"; exit 1; }
if [ "$expected" != - ] && ! cmp -s "$work/trace" "$expected"; then
    echo "FAIL: the trace of $(basename "$demo") differs from $(basename "$expected"):"
    diff <(tr ',' '\n' <"$expected") <(tr ',' '\n' <"$work/trace") | head -20
    echo "(tools/update-traces rewrites the expected traces after a deliberate change)"
    exit 1
fi
if [ "$expected_digests" != - ] && ! cmp -s "$work/digests" "$expected_digests"; then
    echo "FAIL: the pictures of $label differ from $(basename "$expected_digests"):"
    diff "$expected_digests" "$work/digests" | head -10
    echo "(tools/update-traces rewrites the expected digests after a deliberate change)"
    exit 1
fi
[ "$expected" != - ] && echo "ok: $label: $(wc -l <"$expected") trace lines identical"
[ "$expected_digests" != - ] && echo "ok: $label: $(wc -l <"$expected_digests") pictures identical"
exit 0
