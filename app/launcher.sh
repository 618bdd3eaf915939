#!/usr/bin/env bash
# Plays Velmora locally: starts velmora-server on a free loopback port with its database
# in the data folder, runs the client against it, and stops the server when the client quits.
#   launcher.sh BUILD_DIR [client options...]
# Every client option is passed through (--data-dir also chooses where the server's
# database lives). VELMORA_SERVER_OPTIONS adds options to the server's command line.
# A local server sells through the sandbox checkout (--sandbox-payments), which pays
# without money; a headless client without --realtime plays faster than the wall clock,
# so its saves get a wide --save-allowance.
set -euo pipefail

if [[ $# -lt 1 || "$1" == --help ]]; then
    echo "usage: launcher.sh BUILD_DIR [velmora options...]" >&2
    exit 2
fi
build_dir="$1"
shift
client="$build_dir/app/velmora/velmora"
server="$build_dir/app/velmora-server/velmora-server"
for program in "$client" "$server"; do
    if [[ ! -x "$program" ]]; then
        echo "launcher: $program not found (build it first: cmake --build $build_dir)" >&2
        exit 1
    fi
done

data_dir=""
previous=""
headless=""
realtime=""
for argument in "$@"; do
    if [[ "$previous" == --data-dir ]]; then data_dir="$argument"; fi
    if [[ "$argument" == --data-dir=* ]]; then data_dir="${argument#--data-dir=}"; fi
    if [[ "$argument" == --headless ]]; then headless=1; fi
    if [[ "$argument" == --realtime ]]; then realtime=1; fi
    previous="$argument"
done
local_options=(--sandbox-payments)
if [[ -n "$headless" && -z "$realtime" ]]; then local_options+=(--save-allowance 3600); fi
if [[ -z "$data_dir" ]]; then
    if [[ -n "${XDG_DATA_HOME:-}" ]]; then
        data_dir="$XDG_DATA_HOME/velmora"
    elif [[ -n "${HOME:-}" ]]; then
        data_dir="$HOME/.local/share/velmora"
    else
        echo "launcher: no data folder: HOME is not set (pass --data-dir DIR)" >&2
        exit 1
    fi
fi
mkdir -p "$data_dir"

server_output="$(mktemp "${TMPDIR:-/tmp}/velmora-server.XXXXXX")"
server_pid=""
stop_server() {
    if [[ -n "$server_pid" ]] && kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -f "$server_output"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

# shellcheck disable=SC2086
"$server" --port 0 --db "$data_dir/server.db" "${local_options[@]}" ${VELMORA_SERVER_OPTIONS:-} \
    >"$server_output" 2>>"$data_dir/server.log" &
server_pid=$!

address=""
for _ in $(seq 1 200); do
    address="$(sed -n 's/^listening on //p' "$server_output" | head -n 1)"
    [[ -n "$address" ]] && break
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "launcher: velmora-server stopped before it listened (see $data_dir/server.log)" >&2
        exit 1
    fi
    sleep 0.05
done
if [[ -z "$address" ]]; then
    echo "launcher: velmora-server did not report its address within 10 s (see $data_dir/server.log)" >&2
    exit 1
fi

set +e
"$client" --server "$address" "$@"
status=$?
set -e
exit "$status"
