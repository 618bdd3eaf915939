#!/usr/bin/env bash
# Plays one auto-play match of GAME against a fresh local server, then re-plays the input record
# the client kept (and sent with its save) through velmora-verify, and prints both scores.
# usage: scripts/replay-check.sh GAME [BUILD_DIR]
set -euo pipefail
game="${1:?usage: scripts/replay-check.sh GAME [BUILD_DIR]}"
build="${2:-build}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
VELMORA_SERVER_OPTIONS="--fast-passwords --house-wait 1" "$root/app/launcher.sh" "$build" \
    --data-dir "$data" --headless --location 48.8566,2.3522 --autoplay "$game" >"$data/match.json" 2>"$data/client.log"
python3 - "$data" <<'PY'
import base64, json, sys
data = sys.argv[1]
values = json.load(open(f"{data}/preferences.json"))["values"]
open(f"{data}/match.vrec", "wb").write(base64.b64decode(values["LastInputRecord"]["string"]))
PY
played="$(head -n 1 "$data/match.json")"
verified="$("$root/$build/app/velmora-verify/velmora-verify" "$data/match.vrec" || true)"
echo "played:   $played"
echo "verified: $verified"
echo "record:   $(stat -c %s "$data/match.vrec") bytes"
