#!/usr/bin/env bash
# Sets up, builds and starts the game. Every argument goes to the velmora client
# (try --help, or --headless for a run without a window).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"

BUILD_DIR="$build_dir" "$root/scripts/build.sh" >&2
exec "$root/app/launcher.sh" "$build_dir" "$@"
