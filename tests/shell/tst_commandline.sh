#!/bin/sh
# Runs tabrix as a terminal user would: --help, -h and --version answer on the standard output
# and exit with 0 without a display, and an option Tabrix does not know is refused with 2.
#   tst_commandline.sh TABRIX VERSION
set -u
tabrix=$1 version=$2
work=$(mktemp -d /tmp/tabrix-commandline.XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# expect STATUS OUTPUT-FILE-HEAD ARGUMENTS...: with no display at all and Qt asked for X11.
expect() {
    want_status=$1 want_head=$2
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$tabrix" "$@" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq "$want_status" ] || fail "tabrix $* exited with $status, not $want_status"
    [ "$(head -n 1 "$work/out")" = "$want_head" ] ||
        fail "tabrix $* printed \"$(head -n 1 "$work/out")\", not \"$want_head\""
    [ ! -s "$work/err" ] || fail "tabrix $* wrote to the error output: $(cat "$work/err")"
}
expect 0 "Tabrix $version" --version
expect 0 "Usage: tabrix [st=Win] [FILE | CONNECTION-STRING]" --help
expect 0 "Usage: tabrix [st=Win] [FILE | CONNECTION-STRING]" shop.db -h

# An unknown option is told once the window system has taken its own options out.
QT_QPA_PLATFORM=offscreen "$tabrix" -style Fusion --verbose >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 2 ] || fail "tabrix --verbose exited with $status, not 2"
grep -qxF 'tabrix: unknown option "--verbose"' "$work/err" ||
    fail "tabrix --verbose said \"$(cat "$work/err")\""

[ "$failed" -eq 0 ] && echo "PASS: --help, -h, --version and an unknown option"
exit "$failed"
