#!/bin/sh
# usage: package_test.sh BUILD_DIR
# Builds the Debian package into a scratch folder and checks that its
# library dependencies were computed from the binaries and that it holds the
# installed tree under /usr.
set -u
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

command -v dpkg-shlibdeps >/dev/null 2>&1 || { echo "dpkg-shlibdeps missing: run scripts/install-deps.sh" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1) \
    || { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=$(ls "$scratch"/pitchlore_*_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no pitchlore_*.deb written" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
# Computed from what the programs link (never listed by hand), plus what no
# binary links but the program needs.
for package in libqt6core6 libqt6widgets6 libqt6network6 libc6 qt6-qpa-plugins fonts-liberation; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" || fail "Depends lacks $package: $depends"
done
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/pitchlore ./usr/bin/pitchlore-cli ./usr/share/pitchlore/initsplays.bak \
         ./usr/share/pitchlore/help/index.html ./usr/share/applications/org.pitchlore.Pitchlore.desktop \
         ./usr/share/mime/packages/org.pitchlore.Pitchlore.xml; do
    echo "$files" | grep -qxF "$f" || fail "package lacks $f"
done
echo "$files" | grep -q '^\./usr/local/' && fail "package installs into /usr/local"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "package OK: $(basename "$deb")"
