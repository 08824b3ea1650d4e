#!/usr/bin/env bash
# Formats every C++ source of the project with its .clang-format.
#   bash scripts/format.sh          reformat in place
#   bash scripts/format.sh --check  list the files that differ and fail (used by the tests)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--check" ]]; then
    bad=()
    for f in "${files[@]}"; do
        if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
    done
    if ((${#bad[@]})); then
        printf 'Not formatted (run bash scripts/format.sh):\n' >&2
        printf '  %s\n' "${bad[@]}" >&2
        exit 1
    fi
    echo "Formatting: ${#files[@]} files checked, all formatted."
else
    clang-format -i "${files[@]}"
fi
