#!/bin/bash
# A throw-away MariaDB server for the tests.
#
#   tools/test-mariadb.sh start FOLDER   makes a data folder in FOLDER (which must not exist yet),
#                                        starts mariadbd on 127.0.0.1 and a free port, and writes
#                                        the TABRIX_MARIADB_* settings, as shell assignments, to
#                                        FOLDER/env and to standard output
#   tools/test-mariadb.sh stop FOLDER    stops that server and deletes FOLDER
#
# The test user "tabrix" logs in with a password made at random for each server and may create
# databases. Run as root, the server runs as the "mysql" system user.
set -euo pipefail

user=tabrix

start() {
    local folder=$1
    if [ -e "$folder" ]; then
        echo "$folder already exists" >&2
        return 1
    fi
    if ! command -v mariadbd >/dev/null && [ ! -x /usr/sbin/mariadbd ]; then
        echo "No MariaDB server program (package mariadb-server)" >&2
        return 1
    fi
    local server
    server=$(command -v mariadbd || echo /usr/sbin/mariadbd)
    mkdir -m 700 "$folder"
    folder=$(cd "$folder" && pwd)
    local run_as=()
    if [ "$(id -u)" -eq 0 ]; then
        chown mysql: "$folder"
        run_as=(--user=mysql)
    fi
    cd "$folder"

    if ! mariadb-install-db --no-defaults "${run_as[@]}" --datadir="$folder/data" \
        --auth-root-authentication-method=normal --skip-test-db >"$folder/install.log" 2>&1; then
        echo "mariadb-install-db failed:" >&2
        cat "$folder/install.log" >&2
        return 1
    fi

    local password attempt port
    password=$(od -An -tx1 -N20 /dev/urandom | tr -d ' \n')
    for attempt in 1 2 3 4 5 6 7 8; do
        port=$((20000 + RANDOM % 40000))
        if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
            continue
        fi
        rm -f "$folder/server.log"
        # Test data is thrown away, so durability costs only time.
        "$server" --no-defaults "${run_as[@]}" --datadir="$folder/data" \
            --socket="$folder/socket" --pid-file="$folder/server.pid" --bind-address=127.0.0.1 \
            --port="$port" --log-error="$folder/server.log" --innodb-flush-log-at-trx-commit=0 \
            --innodb-doublewrite=0 --skip-name-resolve --character-set-server=utf8mb4 \
            --collation-server=utf8mb4_unicode_ci >/dev/null 2>&1 &
        local waited
        for waited in $(seq 1 120); do
            if mariadb-admin --no-defaults --socket="$folder/socket" -uroot ping >/dev/null 2>&1; then
                mariadb --no-defaults --socket="$folder/socket" -uroot <<EOF
CREATE USER '$user'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO '$user'@'127.0.0.1' WITH GRANT OPTION;
EOF
                {
                    echo "TABRIX_MARIADB_HOST=127.0.0.1"
                    echo "TABRIX_MARIADB_PORT=$port"
                    echo "TABRIX_MARIADB_USER=$user"
                    echo "TABRIX_MARIADB_PASSWORD=$password"
                } >"$folder/env"
                chmod 600 "$folder/env"
                cat "$folder/env"
                return 0
            fi
            if [ ! -f "$folder/server.pid" ] && ! kill -0 $! 2>/dev/null; then
                break
            fi
            sleep 0.25
        done
        # Another program may have taken the port since the check; anything else is final.
        if ! grep -q "Can't start server: Bind on TCP/IP port" "$folder/server.log" 2>/dev/null; then
            break
        fi
        echo "Port $port was taken (attempt $attempt), trying another" >&2
    done
    echo "The MariaDB server did not start:" >&2
    tail -n 20 "$folder/server.log" >&2 2>/dev/null || true
    return 1
}

stop() {
    local folder=$1
    if [ -f "$folder/server.pid" ]; then
        local pid
        pid=$(cat "$folder/server.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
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
