#!/usr/bin/env bash
# Plays one auto-played run per game in a real window on a virtual X display (Xvfb), against a
# fresh local server and data folder, and keeps the picture of each stage of the run.
#   screenshots.sh OUTDIR [GAME...] [-- velmora options...]
# GAME is an installed game (velmora-tool games lists them; default: all, side by side). Pictures land
# in OUTDIR/GAME/; each run's log and server database stay in OUTDIR/GAME/data/.
# BUILD_DIR (default build) chooses the build; only the client and the server are built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"

if [[ $# -lt 1 || "$1" == --help ]]; then
    echo "usage: screenshots.sh OUTDIR [GAME...] [-- velmora options...]" >&2
    exit 2
fi
out_dir="$1"
shift
requested=()
while [[ $# -gt 0 && "$1" != -- ]]; do
    requested+=("$1")
    shift
done
[[ $# -gt 0 ]] && shift

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target velmora velmora-server velmora-tool >&2

mapfile -t installed < <("$build_dir/app/velmora-tool/velmora-tool" games)
games=()
for game in "${requested[@]}"; do
    if [[ " ${installed[*]} " != *" $game "* ]]; then
        echo "screenshots: unknown game '$game' (${installed[*]})" >&2
        exit 2
    fi
    games+=("$game")
done
[[ ${#games[@]} -eq 0 ]] && games=("${installed[@]}")

# A fresh data folder takes the first-run road; the house players end the match quickly.
run_game() {
    local game="$1"
    shift
    local pictures="$out_dir/$game"
    local data="$pictures/data"
    rm -rf "$pictures"
    mkdir -p "$data"
    VELMORA_SERVER_OPTIONS="--house-wait 1" \
        xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
        "$root/app/launcher.sh" "$build_dir" --data-dir "$data" --location 48.8566,2.3522 \
        --autoplay "$game" --screenshot-dir "$pictures" "$@" \
        >"$pictures/result.json" 2>"$pictures/stderr.txt"
}

pids=()
for game in "${games[@]}"; do
    run_game "$game" "$@" &
    pids+=($!)
done
status=0
for index in "${!games[@]}"; do
    game="${games[$index]}"
    if wait "${pids[$index]}"; then
        echo "$game: $(ls "$out_dir/$game"/*.png 2>/dev/null | wc -l) pictures in $out_dir/$game"
    else
        echo "$game: the run failed (see $out_dir/$game/stderr.txt and data/velmora.log)" >&2
        status=1
    fi
done
exit "$status"
