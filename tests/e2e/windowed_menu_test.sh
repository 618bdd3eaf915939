#!/usr/bin/env bash
# The windowed client, on a virtual X display against a local server, reaches the menu and
# saves a picture of its window.
#   windowed_menu_test.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_dir="$1"
data="$(mktemp -d "${TMPDIR:-/tmp}/velmora-windowed.XXXXXX")"
trap 'rm -rf "$data"' EXIT

if ! xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
    "$root/app/launcher.sh" "$build_dir" --data-dir "$data" --location 48.85,2.35 \
    --screenshot "$data/menu.png" --quit-when-ready --timeout 120 >/dev/null 2>"$data/stderr.txt"; then
    echo "the windowed client failed:" >&2
    tail -n 20 "$data/stderr.txt" "$data/velmora.log" >&2 || true
    exit 1
fi
# A PNG signature and more than a blank frame's worth of data.
if [[ "$(head -c 8 "$data/menu.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]]; then
    echo "menu.png is not a PNG" >&2
    exit 1
fi
size=$(stat -c %s "$data/menu.png")
if ((size < 4000)); then
    echo "menu.png holds $size bytes: the menu was not drawn" >&2
    exit 1
fi
echo "windowed menu drawn ($size bytes)"
