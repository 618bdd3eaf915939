#!/usr/bin/env bash
# Starts the velmora client from a build folder: launcher.sh BUILD_DIR [client options...]
set -euo pipefail
build_dir="$1"
shift
exec "$build_dir/app/velmora/velmora" "$@"
