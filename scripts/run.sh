#!/usr/bin/env bash
# Installs what is missing, builds, prepares a working folder of its own under
# build/demo/ and runs the program there: the desktop program when there is a
# display, else the start-up of t4e-cli with what it set up.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default

work=build/demo/work
config=build/demo/config
mkdir -p "$work" "$config"
options=(--workdir "$work" --config "$config")
cli=(build/default/src/cli/t4e-cli "${options[@]}")

echo "== t4e-cli init: the working folder's files"
"${cli[@]}" init
if [ -z "$("${cli[@]}" payer list)" ]; then
    echo "== t4e-cli demo: a few payers and their slips to look at"
    "${cli[@]}" demo --payers 5 --recipients 12
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "== t4e: the desktop program"
    exec build/default/src/t4e "${options[@]}"
fi

echo "== no display: t4e-cli status shows what the start-up set up"
"${cli[@]}" status
echo "== the settings file it keeps: $config/Tilvo.ini"
cat "$config/Tilvo.ini"
