#!/usr/bin/env bash
# Starts a local cluster: a throw-away PostgreSQL, N velmora-server instances over it and
# nginx in front (TLS, round-robin, slow-client limits). Prints the addresses; Ctrl-C (or
# any exit) stops everything and removes the folder.
#   scripts/cluster.sh [--instances N] [--port P] [--books] [-- SERVER OPTIONS...]
# --books: on the way out, after the instances stopped, check the books
# (scripts/check-books.sh) on the database; the exit status says whether they balance.
# Environment: BUILD_DIR (default build/). The instances run as the launcher's server does
# (sandbox checkout) and allow many guests per address, since every local player has one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
server="$build_dir/app/velmora-server/velmora-server"
instances=3
port=8443
books=0
while [ $# -gt 0 ]; do
  case "$1" in
    --instances) instances="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --books) books=1; shift ;;
    --) shift; break ;;
    *) echo "usage: $0 [--instances N] [--port P] [--books] [-- SERVER OPTIONS...]" >&2; exit 2 ;;
  esac
done
extra=("$@")
[ -x "$server" ] || { echo "cluster: $server not found (build first)" >&2; exit 1; }
command -v nginx >/dev/null || { echo "cluster: nginx is not installed (scripts/install-deps.sh)" >&2; exit 1; }

run="$(mktemp -d "${TMPDIR:-/tmp}/velmora-cluster.XXXXXX")"
chmod 755 "$run"
pids=()
database=""
status=0
cleanup() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if [ "$books" -eq 1 ] && [ -n "$database" ]; then
    echo "cluster: the books"
    "$root/scripts/check-books.sh" "$database" || status=1
  fi
  "$root/scripts/postgres.sh" stop "$run/postgres" 2>/dev/null || true
  rm -rf "$run"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 0' INT TERM

free_port() {
  local p
  for p in $(seq "$1" $(($1 + 500))); do
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then echo "$p"; return; fi
  done
  return 1
}

# The database password: made up for this run, handed over in the environment only.
PGPASSWORD="$(openssl rand -hex 24)"
export PGPASSWORD
pg_port="$(free_port 55432)"
admin="$("$root/scripts/postgres.sh" start "$run/postgres" "$pg_port")"
psql -q "$admin" -c "CREATE DATABASE velmora" >/dev/null
database="${admin%/postgres}/velmora"

mkdir -p "$run/tls"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
  -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
  -keyout "$run/tls/key.pem" -out "$run/tls/cert.pem" >/dev/null 2>&1

upstreams=""
first_port="$(free_port 18480)"
for i in $(seq 1 "$instances"); do
  p=$((first_port + i - 1))
  "$server" --port "$p" --db "$database" --key-file "$run/server.key" \
    --outbox "$run/outbox.jsonl" --trusted-proxy 127.0.0.1 --sandbox-payments \
    --guests-per-address 1000000 "${extra[@]}" >"$run/instance-$i.log" 2>&1 &
  pids+=($!)
  echo "$!" >"$run/instance-$i.pid"
  # The first instance migrates the database and makes the key; the others then share them.
  for _ in $(seq 100); do
    grep -q "^listening on" "$run/instance-$i.log" && break
    kill -0 "$!" 2>/dev/null || { cat "$run/instance-$i.log" >&2; exit 1; }
    sleep 0.1
  done
  grep -q "^listening on" "$run/instance-$i.log" || { echo "cluster: instance $i did not start" >&2; exit 1; }
  upstreams+="        server 127.0.0.1:$p max_fails=1 fail_timeout=3s;"$'\n'
done

http_port=$((port + 1))
mkdir -p "$run/nginx"
sed -e "s|@RUN@|$run/nginx|g; s|@TLS_PORT@|$port|g; s|@HTTP_PORT@|$http_port|g" \
  -e "s|@PER_CLIENT@|${VELMORA_PER_CLIENT_CONNECTIONS:-4096}|g" \
  -e "s|/tls/|/../tls/|g" "$root/deploy/nginx/velmora.conf.in" |
  awk -v ups="$upstreams" '{ if ($0 == "@UPSTREAMS@") printf "%s", ups; else print }' >"$run/nginx/nginx.conf"
[ "$(id -u)" -eq 0 ] && sed -i "1i user nobody nogroup;" "$run/nginx/nginx.conf"
nginx -p "$run/nginx" -c "$run/nginx/nginx.conf" -e "$run/nginx/nginx-error.log" &
pids+=($!)
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$http_port") 2>/dev/null && break
  sleep 0.1
done

echo "cluster: https://127.0.0.1:$port (certificate $run/tls/cert.pem)"
echo "cluster: http://127.0.0.1:$http_port (loopback, for local tools)"
echo "cluster: $instances instances, logs and pid files in $run (instance-N.log, instance-N.pid)"
echo "cluster: Ctrl-C stops everything"
wait "${pids[-1]}"
