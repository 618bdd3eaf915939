#!/usr/bin/env bash
# Starts a fresh velmora-server for each hostile peer and prints what it measured:
#   scripts/hostile/run.sh [idle|logins|chunked|all]      (default: all)
# idle:    200 silent sockets (from one other address, from 200 addresses, then from the
#          requests' own address), while 500 real requests are timed (p50/p99/max)
# logins:  64 parallel log-ins (to one address, then to 64), with the server's peak
#          resident memory (VmHWM) before and after
# chunked: a chunked 50 MiB body: how much was sent before the refusal, and when
# IDLE_REQUESTS=N times N requests instead of 500 (each waits up to 30 s).
# VELMORA_SERVER=FILE measures another server binary (an older build, say);
# BUILD_DIR is the build folder (default build/), which must hold velmora-hostile.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
server="${VELMORA_SERVER:-$build_dir/app/velmora-server/velmora-server}"
hostile="$build_dir/tests/hostile/velmora-hostile"
for binary in "$server" "$hostile"; do
    [[ -x "$binary" ]] || { echo "run.sh: $binary is missing: build first (scripts/build.sh)" >&2; exit 1; }
done
folder="$(mktemp -d)"
pid=""
trap '[[ -n "$pid" ]] && kill "$pid" 2>/dev/null; rm -rf "$folder"' EXIT

start_server() {
    rm -f "$folder"/server.db*
    "$server" --port 0 --db "$folder/server.db" "$@" >"$folder/out" 2>"$folder/log" &
    pid=$!
    for _ in $(seq 100); do
        grep -q "listening on" "$folder/out" 2>/dev/null && break
        sleep 0.1
    done
    port="$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$folder/out" | head -1)"
    [[ -n "$port" ]] || { echo "run.sh: the server did not start" >&2; cat "$folder/log" >&2; exit 1; }
}
stop_server() {
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
}
peak_memory() { awk '/VmHWM/ {printf "%.0f MB", $2 / 1024}' "/proc/$pid/status"; }

idle() {
    local requests="${IDLE_REQUESTS:-500}"
    for from in 127.0.0.2 spread 127.0.0.1; do
        start_server
        echo "== 200 idle sockets ($from), $requests requests"
        "$hostile" idle-sockets "$port" 200 "$from" "$requests" || true
        stop_server
    done
}

logins() {
    for emails in same distinct; do
        start_server
        echo "== 64 parallel log-ins ($emails)"
        echo "peak memory after start: $(peak_memory)"
        "$hostile" parallel-logins "$port" 64 "$emails"
        echo "peak memory after the log-ins: $(peak_memory)"
        stop_server
    done
}

chunked() {
    start_server
    echo "== chunked 50 MiB body"
    echo "peak memory after start: $(peak_memory)"
    "$hostile" chunked-body "$port" 50
    echo "peak memory after the body: $(peak_memory)"
    echo "still serving: $(curl -s -o /dev/null -w '%{http_code}' "http://127.0.0.1:$port/health")"
    stop_server
}

case "${1:-all}" in
    idle) idle ;;
    logins) logins ;;
    chunked) chunked ;;
    all) idle; logins; chunked ;;
    *) echo "usage: scripts/hostile/run.sh [idle|logins|chunked|all]" >&2; exit 2 ;;
esac
