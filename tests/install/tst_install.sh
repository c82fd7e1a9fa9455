#!/bin/sh
# Installs the build into a temporary prefix and checks what a user and a developer get there:
# the desktop entry and AppStream file validate, and a small program builds against TextVexa4,
# once through find_package(TextVexa4) and once through pkg-config, and runs.
#   tst_install.sh BUILD-FOLDER
set -eu
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/tabrix-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for file in bin/tabrix bin/vexademo include/textvexa4/vexatextbox.h \
    share/man/man1/tabrix.1.gz share/man/man1/vexademo.1.gz \
    share/applications/org.korvane.tabrix.desktop \
    share/icons/hicolor/scalable/apps/org.korvane.tabrix.svg \
    share/metainfo/org.korvane.tabrix.metainfo.xml; do
    [ -e "$prefix/$file" ] || { echo "FAIL: $file is not installed"; exit 1; }
done
ls "$prefix"/lib*/qt6/plugins/designer/libtextvexa4_designer.so "$prefix"/lib*/*/qt6/plugins/designer/libtextvexa4_designer.so 2>/dev/null | grep -q . ||
    { echo "FAIL: the Designer plugin is not installed"; exit 1; }

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/org.korvane.tabrix.desktop"
else
    echo "SKIP: desktop-file-validate is not installed (package desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.korvane.tabrix.metainfo.xml"
else
    echo "SKIP: appstreamcli is not installed (package appstream)"
fi

export QT_QPA_PLATFORM=offscreen
cmake -S "$here/consumer" -B "$work/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" ||
    { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake-build" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
echo "find_package(TextVexa4): $("$work/cmake-build/vexaconsumer")"

pc_dir=$(dirname "$(find "$prefix" -name textvexa4.pc)")
export PKG_CONFIG_PATH=$pc_dir
libdir=$(pkg-config --variable=libdir textvexa4)
# shellcheck disable=SC2046
c++ -std=c++17 -o "$work/vexaconsumer" "$here/consumer/main.cpp" \
    $(pkg-config --cflags --libs textvexa4) -Wl,-rpath,"$libdir"
echo "pkg-config textvexa4: $("$work/vexaconsumer")"
