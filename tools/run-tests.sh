#!/bin/bash
# Builds and runs every test twice: in build/ as configured by default, and in build-asan/
# with AddressSanitizer and UndefinedBehaviorSanitizer, where any finding fails its test.
# A throw-away PostgreSQL server (tools/test-postgres.sh) serves the PostgreSQL tests of both
# runs and is deleted at exit; when it cannot start, those tests skip. Exits non-zero when a
# build or any test fails.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
jobs=$(nproc)

work=$(mktemp -d /tmp/tabrix-tests.XXXXXX)
# The server's own user must reach its folder inside.
chmod 755 "$work"
cleanup() {
    tools/test-postgres.sh stop "$work/pg"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

elapsed() {
    local seconds=$((SECONDS - $1))
    printf '%dm%02ds' $((seconds / 60)) $((seconds % 60))
}

started=$SECONDS
if settings=$(tools/test-postgres.sh start "$work/pg"); then
    while IFS='=' read -r name value; do
        export "$name=$value"
    done <<<"$settings"
    echo "PostgreSQL test server on $TABRIX_PG_HOST:$TABRIX_PG_PORT, role $TABRIX_PG_USER" \
        "($(elapsed "$started"))"
else
    unset TABRIX_PG_HOST TABRIX_PG_PORT TABRIX_PG_USER TABRIX_PG_PASSWORD
    echo "No PostgreSQL test server: the PostgreSQL tests will skip"
fi

programs_passed=0
programs_failed=0
status=0
summaries=()

# run_build NAME DIR CMAKE-OPTIONS...: configures, builds and tests one build folder.
run_build() {
    local name=$1 dir=$2
    shift 2
    local step=$SECONDS
    echo "== $name build: configuring and building $dir"
    if ! cmake -S . -B "$dir" "$@" >"$work/$name-configure.log" 2>&1; then
        cat "$work/$name-configure.log"
        summaries+=("$name: configuring failed")
        status=1
        return
    fi
    if ! cmake --build "$dir" -j"$jobs" >"$work/$name-build.log" 2>&1; then
        grep -E -A 8 'error:|Error [0-9]' "$work/$name-build.log" | head -n 150
        summaries+=("$name: building failed ($(elapsed "$step"))")
        status=1
        return
    fi
    local built
    built=$(elapsed "$step")
    step=$SECONDS
    echo "== $name build: built in $built; running the tests"
    ctest --test-dir "$dir" --output-on-failure | tee "$work/$name-ctest.log"
    local ctest_status=${PIPESTATUS[0]}
    local total failed
    total=$(grep -oE 'tests failed out of [0-9]+' "$work/$name-ctest.log" | grep -oE '[0-9]+$')
    failed=$(grep -oE '[0-9]+ tests failed out of' "$work/$name-ctest.log" | grep -oE '^[0-9]+')
    total=${total:-0} failed=${failed:-0}
    programs_passed=$((programs_passed + total - failed))
    programs_failed=$((programs_failed + failed))
    if [ "$ctest_status" -ne 0 ]; then
        status=1
        # ctest failed without a failing test, e.g. when it found none.
        [ "$failed" -ne 0 ] || programs_failed=$((programs_failed + 1))
    fi

    # Test functions, from the closing line of each QtTest program that ran to its end, and
    # why any skipped.
    local functions
    functions=$(grep -hE '^Totals: ' "$dir/Testing/Temporary/LastTest.log" |
        awk '{ p += $2; f += $4; s += $6 }
            END { printf "%d passed, %d failed, %d skipped", p, f, s }')
    local summary
    summary="$name: built in $built, tested in $(elapsed "$step")"
    summary+="; $((total - failed)) of $total test programs passed"
    summary+="; test functions of the programs that ran to their end: $functions"
    summaries+=("$summary")
    while IFS= read -r skipped; do
        summaries+=("$skipped")
    done < <(grep -hE '^SKIP   : ' "$dir/Testing/Temporary/LastTest.log" |
        sed -E 's/^SKIP   : ([A-Za-z0-9_]+)::[^(]*\([^)]*\) +/\1: /' | sort | uniq -c |
        sed -E 's/^ *([0-9]+) /    skipped \1 in /')
}

run_build normal build
run_build sanitizer build-asan -DTABRIX_SANITIZE=ON -DTABRIX_BUILD_BENCH=OFF

echo "== Summary ($(elapsed "$started") in all)"
printf '%s\n' "${summaries[@]}"
echo "Test programs of both builds:"
echo "tests: $programs_passed passed, $programs_failed failed"
exit "$status"
