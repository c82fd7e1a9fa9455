#!/bin/sh
# Installs what building, running, testing and packaging Tabrix and TextVexa4 need on Debian 12
# (with the sanitizer runtimes and the PostgreSQL and MariaDB servers for the tests), and
# registers the Access driver names with mdbtools' ODBC driver. Run as root; a second run
# changes nothing.
set -eu

packages="cmake g++ libasan8 libubsan1 make ninja-build pkg-config
    qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-qpa-plugins libgl-dev fonts-dejavu-core
    libqscintilla2-qt6-dev
    unixodbc unixodbc-dev odbcinst libsqliteodbc odbc-mdbtools tdsodbc odbc-postgresql
    odbc-mariadb sqlite3 mdbtools xvfb xauth postgresql-15 postgresql-client-15 mariadb-server
    mariadb-client desktop-file-utils appstream dpkg-dev file lintian"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # The tests start servers of their own; the packages' system services are not wanted.
    if [ ! -e /usr/sbin/policy-rc.d ]; then
        trap 'rm -f /usr/sbin/policy-rc.d' EXIT
        printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
        chmod 755 /usr/sbin/policy-rc.d
    fi
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

mdb_driver=$(dpkg -L odbc-mdbtools | grep '/libmdbodbc\.so$' | head -n 1)
for name in "Microsoft Access Driver (*.mdb)" "Microsoft Access Driver (*.mdb, *.accdb)"; do
    if ! odbcinst -q -d -n "$name" >/dev/null 2>&1; then
        echo "Registering the ODBC driver \"$name\" (mdbtools, read-only)"
        printf '[%s]\nDescription=Access files through mdbtools (read-only)\nDriver=%s\nSetup=%s\nFileUsage=1\n' \
            "$name" "$mdb_driver" "$mdb_driver" | odbcinst -i -d -r >/dev/null
    fi
done
