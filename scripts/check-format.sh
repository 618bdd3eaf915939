#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from the root .clang-format, naming each file.
# Format one with: clang-format -i FILE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/scripts/install-deps.sh"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' '*.cc')
else
    mapfile -t files < <(find app bench client engine server tests \
        \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' -o -name '*.cc' \) | sort)
fi
# A tracked file deleted in the working tree is not checked.
present=()
for file in "${files[@]}"; do
    [[ -f "$file" ]] && present+=("$file")
done
files=("${present[@]}")
if clang-format --dry-run -Werror "${files[@]}"; then
    echo "format: ${#files[@]} files follow .clang-format"
else
    echo "format: the files above differ from .clang-format (clang-format -i FILE)" >&2
    exit 1
fi
