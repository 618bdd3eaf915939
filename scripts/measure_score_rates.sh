#!/usr/bin/env bash
# Measures how fast each game's bot scores: plays RUNS headless autoplay runs of every game
# (each run: the free first match and two coin tournaments) against a fresh local server per
# game, then prints, per game, the matches played and the highest points per second of play
# (score / reported duration) the server stored. The score ceilings in
# content/catalogue/games.json are these figures with headroom.
#   scripts/measure_score_rates.sh BUILD_DIR [RUNS]
set -euo pipefail

build_dir="${1:?usage: measure_score_rates.sh BUILD_DIR [RUNS]}"
runs="${2:-3}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
server="$build_dir/app/velmora-server/velmora-server"
client="$build_dir/app/velmora/velmora"
work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-rates-XXXXXX")"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# One run: a fresh server (the machine is one device, so every run needs its own server to
# be a new player), the client's three matches, then the server stopped.
play() {
    local game="$1" folder="$2"
    mkdir -p "$folder"
    # As the launcher starts it for a headless client on its fast virtual clock.
    "$server" --port 0 --db "$folder/server.db" --catalogue "$source_dir/content/catalogue" \
        --fast-passwords --house-wait 1 --save-allowance 3600 >"$folder/server.out" \
        2>"$folder/server.err" &
    local server_pid=$!
    local address=""
    for _ in $(seq 1 200); do
        address="$(sed -n 's/^listening on //p' "$folder/server.out" | head -n 1)"
        [[ -n "$address" ]] && break
        sleep 0.05
    done
    "$client" --headless --data-dir "$folder/client" --autoplay "$game" --matches 3 \
        --location 48.8566,2.3522 --server "$address" --geocoder "$address/reverse" \
        --timeout 600 >"$folder/run.out" 2>"$folder/run.err" || true
    kill -TERM "$server_pid"
    wait "$server_pid" || true
}

measure() {
    local game="$1"
    for run in $(seq 1 "$runs"); do play "$game" "$work/$game/$run"; done
    local query="SELECT score * 1.0 / raw_duration AS rate, score, raw_duration FROM match_players
        WHERE is_house = 0 AND raw_duration > 0"
    for run in $(seq 1 "$runs"); do
        sqlite3 -separator ' ' "$work/$game/$run/server.db" "$query"
    done | awk -v game="$game" '{ n++; if ($1 > rate) rate = $1; if ($2 > score) score = $2;
        if (n == 1 || $3 < low) low = $3; if ($3 > high) high = $3 }
        END { printf "%s|%d|%.1f|%d|%.1f|%.1f\n", game, n, rate, score, low, high }'
}

echo "game|matches|max points per second|max score|shortest s|longest s"
for game in $("$build_dir/app/velmora-tool/velmora-tool" games); do
    measure "$game" &
    pids+=($!)
done
wait "${pids[@]}"
