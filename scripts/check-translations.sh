#!/usr/bin/env bash
# Fails when the window-text catalogues (src/translations/*.ts) are not up to date
# with the sources: runs the update_translations target's own lupdate
# command on copies of them and compares. Needs a configured build folder
# (default: build/default).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
refresh="cmake --build --preset default --target update_translations"

# The target's commands: write the lupdate project, then run lupdate on it.
mapfile -t commands < <(ninja -C "$build" -t commands update_translations)
if [ ${#commands[@]} -eq 0 ] || [[ "${commands[-1]}" != *lupdate* ]]; then
    echo "check-translations: no lupdate command in the update_translations target of $build" >&2
    exit 2
fi

copies=$(mktemp -d)
trap 'rm -rf "$copies"' EXIT
catalogues=(src/translations/t4e_fr.ts src/translations/t4e_en.ts)
cp "${catalogues[@]}" "$copies/"

# -ts replaces the project's catalogues by the copies.
if ! log=$(bash -c "${commands[-1]} -ts $copies/t4e_fr.ts $copies/t4e_en.ts" 2>&1); then
    echo "$log" >&2
    echo "check-translations: lupdate failed" >&2
    exit 2
fi

stale=0
for catalogue in "${catalogues[@]}"; do
    if ! diff -u "$catalogue" "$copies/$(basename "$catalogue")" >&2; then
        stale=1
    fi
done
if [ "$stale" -ne 0 ]; then
    echo "check-translations: the catalogues above are not up to date with the sources;" \
         "refresh them with: $refresh (then translate what it adds)" >&2
    exit 1
fi
