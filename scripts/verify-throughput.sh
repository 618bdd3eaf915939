#!/usr/bin/env bash
# Measures server-side verification: plays one auto-play match of each game against a fresh
# server that re-plays every save, prints each record's size and the verifier's CPU time as the
# server stored them, then runs velmora_verify_bench on those records (1 to 8 runs at once).
# usage: scripts/verify-throughput.sh [BUILD_DIR] [BENCH_BUILD_DIR]
# BENCH_BUILD_DIR is a build configured with -DVELMORA_BENCHMARKS=ON (default BUILD_DIR-bench).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
bench_build="${2:-$build-bench}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/records"
for game in match3 solitaire bubble runner; do
    VELMORA_SERVER_OPTIONS="--fast-passwords --house-wait 1 --verify-sample 1" \
        "$root/app/launcher.sh" "$build" --data-dir "$work/$game" --headless \
        --location 48.8566,2.3522 --autoplay "$game" >"$work/$game.json" 2>/dev/null
    python3 - "$work" "$game" <<'PY'
import base64, json, sqlite3, sys
work, game = sys.argv[1], sys.argv[2]
line = json.loads(open(f"{work}/{game}.json").readline())
db = sqlite3.connect(f"{work}/{game}/server.db")
state, score, cpu, record = db.execute(
    "SELECT state, verified_score, cpu_ms, input_record FROM score_checks WHERE match_id = ?",
    (line["match_id"],)).fetchone()
raw = base64.b64decode(record)
open(f"{work}/records/{game}.vrec", "wb").write(raw)
print(f"{game:10} {state:9} client {line['score']:>6} server {score:>6}  record {len(raw):>6} B"
      f"  frames {line['frames']:>6}  verifier cpu {cpu:7.1f} ms")
PY
done
if [ -x "$bench_build/bench/server/velmora_verify_bench" ]; then
    VELMORA_VERIFY_RECORDS="$work/records" \
        VELMORA_VERIFIER="$build/app/velmora-verify/velmora-verify" \
        "$bench_build/bench/server/velmora_verify_bench"
else
    echo "no $bench_build/bench/server/velmora_verify_bench: configure a build with" \
        "-DVELMORA_BENCHMARKS=ON to measure the throughput" >&2
fi
