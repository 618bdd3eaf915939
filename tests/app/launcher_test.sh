#!/usr/bin/env bash
# The launcher as a player starts it: a server on a free port, the client against it, and
# no server left behind once the client has quit.
set -euo pipefail
launcher="$1"
build_dir="$2"
data_dir="$(mktemp -d "${TMPDIR:-/tmp}/velmora-launcher-XXXXXX")"
trap 'rm -rf "$data_dir"' EXIT

ready="$("$launcher" "$build_dir" --headless --quit-when-ready --timeout 30 --location 48.85,2.35 \
    --data-dir "$data_dir" 2>"$data_dir/client.err" | tail -n 1)"
case "$ready" in
    '{"ready_ms":'*'"is_guest":true}') ;;
    *) echo "no ready line: $ready"; cat "$data_dir/client.err"; exit 1 ;;
esac
[[ -f "$data_dir/server.db" ]] || { echo "the server's database is not in the data folder"; exit 1; }
if pgrep -f -- "--db $data_dir/server.db" >/dev/null; then
    echo "velmora-server still running after the client quit"
    exit 1
fi

# A client that cannot start still stops the server, and its exit status comes through.
set +e
"$launcher" "$build_dir" --headless --quit-when-ready --timeout 2 --location 52.52,13.40 \
    --data-dir "$data_dir" >/dev/null 2>&1
status=$?
set -e
[[ $status -eq 3 ]] || { echo "expected exit 3, got $status"; exit 1; }
if pgrep -f -- "--db $data_dir/server.db" >/dev/null; then
    echo "velmora-server still running after a failed start"
    exit 1
fi
echo "launcher ok"
