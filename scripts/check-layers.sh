#!/usr/bin/env bash
# Fails when a source file under src/ includes a header of a folder above
# its own layer, or of another folder of its own layer: dependencies go one
# way, downward, so the folders cannot form a cycle. A folder missing from
# the table fails too, so that a new folder is given its place.
set -euo pipefail
cd "$(dirname "$0")/.."

# The layers, bottom first; folders on one line are side by side and do not
# include each other. A sub-folder belongs to the folder above it.
layers=(
    "core/base"
    "core/store"
    "core/session core/forms"
    "core/records core/report core/printsettings"
    "core/selection"
    "core/filing core/integrity core/slips core/reports core/labels"
    "core/filingreports core/filingcheck"
    "core/transfer core/csv"
    "printing"
    "widgets/services"
    "widgets/report"
    "widgets/records widgets/printsettings"
    "widgets/selection"
    "widgets/slips widgets/labels widgets/reports"
    "widgets/filingcheck"
    "widgets/filing"
    "widgets/transfer widgets/csv"
    "widgets/frame"
    "desktop cli"
)

declare -A layer_of
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do
        layer_of[$folder]=$i
    done
done

# The listed folder a path lies in, or nothing.
folder_of() {
    local dir=$1
    while [[ "$dir" == */* ]]; do
        dir=${dir%/*}
        if [ -n "${layer_of[$dir]+set}" ]; then
            echo "$dir"
            return
        fi
    done
}

faults=0
cd src
while IFS= read -r file; do
    from=$(folder_of "$file")
    if [ -z "$from" ]; then
        echo "src/$file: its folder has no layer in scripts/check-layers.sh" >&2
        faults=$((faults + 1))
        continue
    fi
    while IFS=: read -r line header; do
        # Headers of the file's own folder (named without a path), of Qt and
        # of the system are not the project's folders.
        [ -f "$header" ] || continue
        to=$(folder_of "$header")
        [ "$to" = "$from" ] && continue
        if [ -z "$to" ] || [ "${layer_of[$to]}" -ge "${layer_of[$from]}" ]; then
            echo "src/$file:$line: includes $header, which is not below $from" >&2
            faults=$((faults + 1))
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
done < <(git ls-files '*.cpp' '*.h')

if [ "$faults" -gt 0 ]; then
    echo "check-layers: $faults include(s) against the layers" >&2
    exit 1
fi
echo "check-layers: every include goes down a layer"
