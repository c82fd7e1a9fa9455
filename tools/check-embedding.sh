#!/bin/sh
# Builds tabrix inside another CMake project that holds this checkout as a subfolder and adds it
# with add_subdirectory(), as a project embedding Tabrix or TextVexa4 does; then runs
# `tabrix --version`. Only the tabrix target is built, without optimisation.
#   tools/check-embedding.sh [WORK-FOLDER]   (default: a temporary folder, deleted after)
set -eu
checkout=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${1:-}" ]; then
    work=$1
    mkdir -p "$work"
else
    work=$(mktemp -d /tmp/tabrix-embedding.XXXXXX)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/outer"
ln -sfn "$checkout" "$work/outer/tabrix"
cat >"$work/outer/CMakeLists.txt" <<'OUTER'
cmake_minimum_required(VERSION 3.25)
project(EmbedsTabrix LANGUAGES CXX)
add_subdirectory(tabrix)
OUTER
cmake -S "$work/outer" -B "$work/build" -G Ninja >"$work/configure.log" ||
    { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target tabrix >"$work/build.log" ||
    { grep -E -A 8 'error:|Error|FAILED:' "$work/build.log" | head -n 100; exit 1; }
echo "Embedded build: $("$work/build/tabrix/tabrix/tabrix" --version)"
