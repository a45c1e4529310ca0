#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` builds it from the build folder; it holds the game,
# its data, the desktop entry, the icon, the metainfo and the man page under /usr, and
# its dependencies include the shared libraries the binary was linked with.
#
#   package_test.sh CPACK BUILD_DIR VERSION
#
# Exits 77 (skipped) when dpkg-deb, dpkg-shlibdeps or file is missing.
set -u
cpack=$1
build=$(cd "$2" && pwd)
version=$3

. "$(dirname "$0")/script_support.sh"
need_tools dpkg-deb dpkg-shlibdeps file
work=$(mktemp -d /tmp/tavrelo_package_XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

(cd "$build" && "$cpack" -G DEB -B "$work") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
debs=("$work"/tavrelo_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single tavrelo_*.deb: $(ls "$work")"
deb=${debs[0]}
[ "$(basename "$deb")" = "tavrelo_${version}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for path in ./usr/bin/tavrelo ./usr/share/tavrelo/VEKmesh/tank2.PLG ./usr/share/tavrelo/VEKsound/vekDoh.WAV \
    ./usr/share/applications/org.tavrelo.Tavrelo.desktop ./usr/share/icons/hicolor/48x48/apps/tavrelo.png \
    ./usr/share/icons/hicolor/256x256/apps/tavrelo.png ./usr/share/metainfo/org.tavrelo.Tavrelo.metainfo.xml \
    ./usr/share/man/man6/tavrelo.6.gz; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
grep -q "tavrelo-replay\|/test_\|make_icons" <<<"$contents" && fail "the package holds tools or tests"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 fonts-dejavu-core; do
    [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done
echo "PASS: $(basename "$deb"), Depends: $depends"
exit 0
