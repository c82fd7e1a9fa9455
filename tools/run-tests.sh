#!/bin/bash
# Builds and runs every test.
#
#   tools/run-tests.sh              in build/, as configured by default
#   tools/run-tests.sh --sanitize   in build-asan/, with AddressSanitizer and
#                                   UndefinedBehaviorSanitizer, where any finding fails its test
#
# Throw-away PostgreSQL and MariaDB servers (tools/test-postgres.sh, tools/test-mariadb.sh) serve
# the tests that need them and are deleted at exit; a server that cannot start makes its tests
# skip. Ends with the build and test times and a summary, and exits non-zero when the build or
# any test fails.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
jobs=$(nproc)

name=normal dir=build options=()
case "${1:-}" in
"") ;;
--sanitize)
    name=sanitizer dir=build-asan
    options=(-DTABRIX_SANITIZE=ON -DTABRIX_BUILD_BENCH=OFF)
    ;;
*)
    echo "usage: $0 [--sanitize]" >&2
    exit 2
    ;;
esac
# A folder configured before keeps its generator.
[ -f "$dir/CMakeCache.txt" ] || options+=(-G Ninja)

work=$(mktemp -d /tmp/tabrix-tests.XXXXXX)
# The servers' own users must reach their folders inside.
chmod 755 "$work"
cleanup() {
    tools/test-postgres.sh stop "$work/pg"
    tools/test-mariadb.sh stop "$work/mariadb"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

elapsed() {
    local seconds=$((SECONDS - $1))
    printf '%dm%02ds' $((seconds / 60)) $((seconds % 60))
}

# start_server LABEL SCRIPT FOLDER PREFIX: exports the settings the script prints, or unsets
# every PREFIX* variable so that the tests skip.
start_server() {
    local label=$1 script=$2 folder=$3 prefix=$4 settings variable value
    if settings=$("$script" start "$folder"); then
        while IFS='=' read -r variable value; do
            export "$variable=$value"
        done <<<"$settings"
        echo "$label test server on 127.0.0.1:$(grep -oP "(?<=${prefix}PORT=).*" <<<"$settings")"
    else
        for variable in $(compgen -v "$prefix"); do
            unset "$variable"
        done
        echo "No $label test server: the $label tests will skip"
    fi
}

started=$SECONDS
start_server PostgreSQL tools/test-postgres.sh "$work/pg" TABRIX_PG_
start_server MariaDB tools/test-mariadb.sh "$work/mariadb" TABRIX_MARIADB_
servers=$(elapsed "$started")

status=0
step=$SECONDS
echo "== $name build: configuring and building $dir"
if ! cmake -S . -B "$dir" "${options[@]}" >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    echo "== $name build: configuring failed"
    exit 1
fi
if ! cmake --build "$dir" -j"$jobs" >"$work/build.log" 2>&1; then
    grep -E -A 8 'error:|Error [0-9]|FAILED:' "$work/build.log" | head -n 150
    echo "== $name build: building failed ($(elapsed "$step"))"
    exit 1
fi
built=$(elapsed "$step")

step=$SECONDS
echo "== $name build: built in $built; running the tests"
ctest --test-dir "$dir" -j"$jobs" --output-on-failure | tee "$work/ctest.log"
[ "${PIPESTATUS[0]}" -eq 0 ] || status=1
tested=$(elapsed "$step")

total=$(grep -oE 'tests failed out of [0-9]+' "$work/ctest.log" | grep -oE '[0-9]+$')
failed=$(grep -oE '[0-9]+ tests failed out of' "$work/ctest.log" | grep -oE '^[0-9]+')
total=${total:-0} failed=${failed:-0}
# ctest failed without a failing test, e.g. when it found none.
[ "$status" -eq 0 ] || [ "$failed" -ne 0 ] || failed=1

echo "== Summary of the $name build ($(elapsed "$started") in all)"
echo "servers started in $servers, built in $built, tested in $tested"
echo "tests: $((total - failed)) of $total passed, $failed failed"
# Test functions, from the closing line of each QtTest class that ran to its end, and why any
# skipped.
grep -hE '^Totals: ' "$dir/Testing/Temporary/LastTest.log" |
    awk '{ p += $2; f += $4; s += $6 }
        END { printf "test functions: %d passed, %d failed, %d skipped\n", p, f, s }'
grep -hE '^SKIP   : ' "$dir/Testing/Temporary/LastTest.log" |
    sed -E 's/^SKIP   : ([A-Za-z0-9_]+)::[^(]*\([^)]*\) +/\1: /' | sort | uniq -c |
    sed -E 's/^ *([0-9]+) /    skipped \1 in /'
exit "$status"
