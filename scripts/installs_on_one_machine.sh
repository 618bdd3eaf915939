#!/usr/bin/env bash
# Starts CLIENTS headless clients at once, each with its own data folder (installs on one
# machine), against one fresh local server, and prints how many came up and how many guests the
# server made. Each install must be its own guest, up to the server's new-guests-per-address limit.
#   installs_on_one_machine.sh [CLIENTS [GUESTS_PER_ADDRESS]]   (defaults 32 and 1000000)
# BUILD_DIR (default build) chooses the build. Needs the sqlite3 command.
set -euo pipefail
if [[ "${1:-}" == --help ]]; then
    sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"
clients="${1:-32}"
limit="${2:-1000000}"
work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-installs-XXXXXX")"
server_pid=""
cleanup() {
    [[ -n "$server_pid" ]] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$build_dir/app/velmora-server/velmora-server" --port 0 --db "$work/server.db" \
    --fast-passwords --guests-per-address "$limit" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
url=""
for _ in $(seq 1 100); do
    url="$(sed -n 's/^listening on //p' "$work/server.out")"
    [[ -n "$url" ]] && break
    sleep 0.1
done
[[ -n "$url" ]] || { echo "the server did not start (see $work/server.err)" >&2; exit 1; }

pids=()
for i in $(seq 1 "$clients"); do
    "$build_dir/app/velmora/velmora" --headless --data-dir "$work/install-$i" --quit-when-ready \
        --timeout 30 --location 48.85,2.35 --server "$url" --geocoder "$url/reverse" \
        >"$work/install-$i.out" 2>"$work/install-$i.err" &
    pids+=($!)
done
ready=0
for pid in "${pids[@]}"; do
    if wait "$pid"; then ready=$((ready + 1)); fi
done
guests="$(sqlite3 "$work/server.db" \
    "SELECT COUNT(*) FROM players WHERE is_guest = 1 AND is_house = 0")"
distinct="$(cat "$work"/install-*.out | grep -o '"account_id":[0-9]*' | sort -u | wc -l)"
echo "installs=$clients ready=$ready guests_made=$guests distinct_guests_ready=$distinct" \
    "guests_per_address=$limit"
