#!/usr/bin/env bash
# Installs what is missing, configures and builds with every core.
# BUILD_DIR (default build) and BUILD_TYPE (default Release: -O2, no debug information) can be set; extra
# arguments go to cmake's configure step (e.g. -DVELMORA_SANITIZE=ON).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
