#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the records tests, in a folder of its own
# and reachable only through a Unix socket in that folder.
#
#   postgres-cluster.sh start DIR   creates and starts it; DIR/uri then holds
#                                   the URI to connect with
#   postgres-cluster.sh stop DIR    stops it and removes DIR
#   postgres-cluster.sh halt DIR    stops it at once, as a crash would (kept)
#   postgres-cluster.sh resume DIR  starts a halted cluster again
#
# Without the server's programs (KIVINPUT_POSTGRES_BIN names their folder;
# the newest /usr/lib/postgresql/*/bin otherwise), start writes the reason
# into DIR/skipped and succeeds, so that the tests skip with that message. The server refuses to
# run as root: as root the cluster belongs to the user "nobody".
set -euo pipefail

action=${1:?usage: postgres-cluster.sh start|stop|halt|resume DIR}
dir=$(realpath -m "${2:?usage: postgres-cluster.sh start|stop|halt|resume DIR}")

bin=${KIVINPUT_POSTGRES_BIN:-}
if [ -z "$bin" ]; then
  for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$candidate/initdb" ] && [ -x "$candidate/pg_ctl" ]; then
      bin=$candidate
      break
    fi
  done
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

pg_ctl_in() {
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" "$@"
}

start_server() {
  # No TCP at all; fsync off: the cluster lives for one test run.
  pg_ctl_in -w -t 60 -o "-k $dir -c listen_addresses= -p 5432 -F" start >/dev/null
}

case $action in
  start)
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
      echo "no PostgreSQL server programs (initdb, pg_ctl) in ${bin:-/usr/lib/postgresql/*/bin}" >"$dir/skipped"
      exit 0
    fi
    if [ "$(id -u)" -eq 0 ]; then
      chown nobody "$dir"
    fi
    as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    start_server || { cat "$dir/server.log" >&2; exit 1; }
    echo "postgresql:///postgres?host=$dir&user=postgres" >"$dir/uri"
    ;;
  halt)
    pg_ctl_in -m immediate -w stop >/dev/null
    ;;
  resume)
    start_server || { cat "$dir/server.log" >&2; exit 1; }
    ;;
  stop)
    if [ -n "$bin" ] && [ -f "$dir/data/postmaster.pid" ]; then
      pg_ctl_in -m fast -w stop >/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "postgres-cluster.sh: unknown action $action" >&2
    exit 2
    ;;
esac
