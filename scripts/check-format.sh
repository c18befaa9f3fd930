#!/usr/bin/env bash
# Fails when a tracked C++ file is not formatted as .clang-format says.
# Files given as arguments are checked instead (for trying the check itself).
# Fix with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi

if ! printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format --dry-run -Werror; then
    echo "check-format: the files named above are not formatted; run: clang-format -i FILE..." >&2
    exit 1
fi
