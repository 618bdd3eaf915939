#!/usr/bin/env bash
# The windowed client plays one auto-played match3 match on a virtual X display with SDL's disk
# audio driver; the recorded mix is sound, not silence, barely clipped, and holds the count-in's
# 880 Hz beeps one second apart.
#   windowed_sound_test.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_dir="$1"
data="$(mktemp -d "${TMPDIR:-/tmp}/velmora-sound.XXXXXX")"
trap 'rm -rf "$data"' EXIT

if ! SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$data/mix.raw" VELMORA_SERVER_OPTIONS="--house-wait 1" \
    xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
    "$root/app/launcher.sh" "$build_dir" --data-dir "$data" --location 48.85,2.35 \
    --autoplay match3 --timeout 400 >"$data/result.json" 2>"$data/stderr.txt"; then
    echo "the windowed match failed:" >&2
    tail -n 20 "$data/stderr.txt" "$data/velmora.log" >&2 || true
    exit 1
fi
"$build_dir/app/velmora-tool/velmora-tool" audio-stats "$data/mix.raw" >"$data/stats.json"
python3 - "$data/stats.json" <<'PY'
import json, sys
stats = json.load(open(sys.argv[1]))
rms = stats["rms_dbfs"]
audible = sum(1 for value in rms if value > -50) / max(1, len(rms))
beeps = stats["tones_880"]
spaced = any(round(b - a, 1) == 1.0 and round(c - b, 1) == 1.0
             for a, b, c in zip(beeps, beeps[1:], beeps[2:]))
problems = []
if audible < 0.9:
    problems.append(f"only {audible:.0%} of the seconds are above -50 dBFS")
if stats["full_scale_share"] >= 0.001:
    problems.append(f"{stats['full_scale_share']:.3%} of the samples are at full scale")
if not spaced:
    problems.append(f"no three 880 Hz beeps one second apart in {beeps}")
if problems:
    print("; ".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"{len(rms)} s recorded, {audible:.0%} audible, peak {stats['peak_dbfs']} dBFS")
PY
