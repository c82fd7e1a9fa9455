#!/bin/bash
# A throw-away PostgreSQL 15 server for the tests.
#
#   tools/test-postgres.sh start FOLDER   makes a cluster in FOLDER (which must not exist yet),
#                                         starts it on 127.0.0.1 and a free port, and writes
#                                         the TABRIX_PG_* settings, as shell assignments, to
#                                         FOLDER/env and to standard output
#   tools/test-postgres.sh stop FOLDER    stops that server and deletes FOLDER
#
# The test role "tabrix" is a superuser that logs in with a password (scram-sha-256) made at
# random for each cluster. Run as root, the server runs as the "postgres" system user, since
# initdb and postgres refuse to run as root.
set -euo pipefail

pg_bin=${TABRIX_PG_BIN:-/usr/lib/postgresql/15/bin}
role=tabrix

as_server_user() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

start() {
    local folder=$1
    if [ -e "$folder" ]; then
        echo "$folder already exists" >&2
        return 1
    fi
    if [ ! -x "$pg_bin/initdb" ]; then
        echo "No PostgreSQL 15 server programs in $pg_bin (package postgresql-15)" >&2
        return 1
    fi
    mkdir -m 700 "$folder"
    folder=$(cd "$folder" && pwd)
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$folder"
    fi
    # The server's programs change to their data folder; a root-only working folder makes
    # them warn.
    cd "$folder"

    local password
    password=$(od -An -tx1 -N20 /dev/urandom | tr -d ' \n')
    (umask 077 && printf '%s\n' "$password" >"$folder/pwfile")
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$folder/pwfile"
    fi
    if ! as_server_user "$pg_bin/initdb" -D "$folder/data" -U "$role" --pwfile="$folder/pwfile" \
        --auth=scram-sha-256 -E UTF8 --no-locale -N >"$folder/initdb.log" 2>&1; then
        rm -f "$folder/pwfile"
        echo "initdb failed:" >&2
        cat "$folder/initdb.log" >&2
        return 1
    fi
    rm -f "$folder/pwfile"
    as_server_user mkdir -m 700 "$folder/socket"
    # Test data is thrown away, so durability costs only time.
    as_server_user tee -a "$folder/data/postgresql.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$folder/socket'
fsync = off
synchronous_commit = off
full_page_writes = off
EOF

    local attempt port
    for attempt in 1 2 3 4 5 6 7 8; do
        port=$((20000 + RANDOM % 40000))
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            continue
        fi
        rm -f "$folder/server.log"
        if as_server_user "$pg_bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
            -o "-p $port" start >/dev/null; then
            {
                echo "TABRIX_PG_HOST=127.0.0.1"
                echo "TABRIX_PG_PORT=$port"
                echo "TABRIX_PG_USER=$role"
                echo "TABRIX_PG_PASSWORD=$password"
            } >"$folder/env"
            chmod 600 "$folder/env"
            cat "$folder/env"
            return 0
        fi
        # Another program may have taken the port since the check; anything else is final.
        if ! grep -q "could not bind" "$folder/server.log" 2>/dev/null; then
            break
        fi
        echo "Port $port was taken (attempt $attempt), trying another" >&2
    done
    echo "The PostgreSQL server did not start:" >&2
    tail -n 20 "$folder/server.log" >&2 2>/dev/null || true
    return 1
}

stop() {
    local folder=$1
    if [ -f "$folder/data/postmaster.pid" ]; then
        (cd / && as_server_user "$pg_bin/pg_ctl" -D "$folder/data" -m immediate -w stop \
            >/dev/null) || true
    fi
    rm -rf "$folder"
}

case "${1:-}:${2:-}" in
start:?*) start "$2" ;;
stop:?*) stop "$2" ;;
*)
    echo "usage: $0 start|stop FOLDER" >&2
    exit 2
    ;;
esac
