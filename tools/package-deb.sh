#!/bin/sh
# Makes the Debian packages (tabrix and textvexa4) from a build folder, default build/, and shows
# what each holds and depends on.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
# Brought up to date first: cpack packs what the folder holds.
cmake --build "$build"
(cd "$build" && cpack -G DEB)
for package in "$build"/tabrix_*.deb "$build"/textvexa4_*.deb; do
    echo "== $package"
    dpkg-deb --field "$package" Package Version Depends Recommends
    dpkg-deb --contents "$package" | awk '{ print "    " $NF }'
done
