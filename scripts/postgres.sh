#!/usr/bin/env bash
# A throw-away PostgreSQL in a folder, for the tests and scripts/cluster.sh.
#   scripts/postgres.sh start DIR [PORT]   initdb (first time) and start; prints the address
#   scripts/postgres.sh stop DIR           stop it (the folder stays)
# It listens on a socket in DIR/socket (and on 127.0.0.1:PORT when PORT is given), trusting
# socket connections only (the socket folder is private to the user that runs it); with
# PGPASSWORD set when it is first started, TCP connections need that password (scram).
# initdb refuses to run as root, so as root the server runs as the unprivileged user "nobody".
# Exits 3 when PostgreSQL is not installed.
set -euo pipefail

command="${1:?start or stop}"
dir="${2:?folder}"
port="${3:-}"

bin=""
for candidate in /usr/lib/postgresql/*/bin; do
  [ -x "$candidate/pg_ctl" ] && bin="$candidate"
done
if [ -z "$bin" ] && command -v pg_ctl >/dev/null; then bin="$(dirname "$(command -v pg_ctl)")"; fi
if [ -z "$bin" ]; then
  echo "PostgreSQL is not installed (scripts/install-deps.sh installs it)" >&2
  exit 3
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

case "$command" in
  start)
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    [ "$(id -u)" -eq 0 ] && chown nobody "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      auth=(--auth-local=trust --auth-host=reject)
      if [ -n "${PGPASSWORD:-}" ]; then
        # The password reaches initdb through a private file, never an argument.
        (umask 077; printf '%s\n' "$PGPASSWORD" >"$dir/pw")
        [ "$(id -u)" -eq 0 ] && chown nobody "$dir/pw"
        auth=(--auth-local=trust --auth-host=scram-sha-256 --pwfile="$dir/pw")
      fi
      as_owner "$bin/initdb" -D "$dir/data" -U velmora "${auth[@]}" -E UTF8 --no-locale \
        >"$dir/initdb.log" 2>&1 || { rm -f "$dir/pw"; cat "$dir/initdb.log" >&2; exit 1; }
      rm -f "$dir/pw"
      as_owner mkdir -p -m 700 "$dir/socket"
    fi
    address="postgresql://velmora@/postgres?host=$dir/socket&port=5432"
    [ -n "$port" ] && address="postgresql://velmora@127.0.0.1:$port/postgres"
    if as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
      echo "$address"  # already running
      exit 0
    fi
    listen="''"
    [ -n "$port" ] && listen="127.0.0.1"
    # fsync stays on: an acknowledged commit must survive a crash here as in production.
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w -t 60 \
      -o "-c listen_addresses=$listen -p ${port:-5432} -k $dir/socket -c max_connections=300" \
      start >/dev/null || { tail -20 "$dir/postgres.log" >&2; exit 1; }
    echo "$address"
    ;;
  stop)
    [ -f "$dir/data/postmaster.pid" ] || exit 0
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  *)
    echo "usage: $0 start|stop DIR [PORT]" >&2
    exit 2
    ;;
esac
