#!/bin/sh
# Makes the Debian packages (tabrix, libtextvexa4-1, libtextvexa4-dev, libtextvexa4-designer,
# textvexa4-demo) from a build folder, default build/, shows what each holds and depends on, and
# checks them with lintian: any error fails.
#
# The packages install to /usr, where GNUInstallDirs puts the library into the multiarch folder,
# so the folder is configured for /usr while they are made, and given its own prefix back after.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}

prefix=/usr/local generator="-G Ninja"
if [ -f "$build/CMakeCache.txt" ]; then
    prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
    generator=
fi
restore() {
    cmake -S . -B "$build" -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
}
trap restore EXIT
# shellcheck disable=SC2086
cmake -S . -B "$build" $generator -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
# Brought up to date first: cpack packs what the folder holds.
cmake --build "$build"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
library=$(dpkg-deb --contents "$build"/libtextvexa4-1_*.deb)
if ! echo "$library" | grep -q "/usr/lib/$multiarch/libtextvexa4\.so\.1 "; then
    echo "libtextvexa4-1 does not hold /usr/lib/$multiarch/libtextvexa4.so.1" >&2
    exit 1
fi
for package in "$build"/*.deb; do
    echo "== $package"
    dpkg-deb --field "$package" Package Version Section Depends Recommends Enhances
    dpkg-deb --contents "$package" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print "    " $0 }'
done
echo "== lintian"
lintian --display-info --fail-on error "$build"/*.deb
