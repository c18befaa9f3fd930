#!/usr/bin/env bash
# A private PostgreSQL server for the tests and benchmarks, on a Unix socket
# in a folder of its own (no TCP port is opened, so no port is taken from
# anyone; the port number only names the socket).
#
#   scripts/pgserver.sh start STATEFILE   starts one; STATEFILE then holds its
#                                         folder on the first line and its
#                                         connection URI on the second
#   scripts/pgserver.sh stop STATEFILE    stops it and removes its folder
#
# The server refuses to run as root: run as root (as CI does), the folder
# belongs to the unprivileged user "nobody" and the server programs run as
# that user through runuser. Authentication is "trust" on the private
# socket, whose folder only that user and root can enter, except for the
# role "pwrole", which the tests of the password question make: it logs in
# with a password (scram-sha-256) only.
set -euo pipefail

bindir=${T4E_PG_BINDIR:-/usr/lib/postgresql/15/bin}
command=${1:?usage: pgserver.sh start|stop STATEFILE}
statefile=${2:?usage: pgserver.sh start|stop STATEFILE}

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    as_owner=(runuser -u nobody --)
fi

stop_server() {
    [ -f "$statefile" ] || return 0
    local dir
    dir=$(sed -n 1p "$statefile")
    if [ -n "$dir" ] && [ -d "$dir/data" ]; then
        "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    [ -n "$dir" ] && rm -rf -- "$dir"
    rm -f -- "$statefile"
}

case "$command" in
start)
    stop_server # a server left by an interrupted run
    if [ ! -x "$bindir/initdb" ]; then
        echo "pgserver.sh: no PostgreSQL server programs in $bindir (Debian package postgresql)" >&2
        exit 1
    fi
    dir=$(mktemp -d /tmp/t4e-pg.XXXXXX)
    port=$((20000 + $$ % 20000))
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody "$dir"
    fi
    chmod 0700 "$dir"
    printf '%s\n' "$dir" >"$statefile"
    if ! "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -A trust -U t4e -E UTF8 --locale=C --no-sync \
        >"$dir/initdb.log" 2>&1; then
        cat "$dir/initdb.log" >&2
        stop_server
        exit 1
    fi
    # The first matching line wins: the password role's before initdb's trust.
    "${as_owner[@]}" sed -i '1i local all pwrole scram-sha-256' "$dir/data/pg_hba.conf"
    if ! "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -o "-k $dir -p $port -c listen_addresses='' -c fsync=off -c max_connections=200" start >/dev/null; then
        cat "$dir/server.log" >&2 || true
        stop_server
        exit 1
    fi
    printf 'postgresql:///postgres?host=%s&port=%s&user=t4e\n' "$dir" "$port" >>"$statefile"
    ;;
stop)
    stop_server
    ;;
*)
    echo "usage: pgserver.sh start|stop STATEFILE" >&2
    exit 2
    ;;
esac
