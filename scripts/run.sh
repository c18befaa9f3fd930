#!/usr/bin/env bash
# Installs what is missing, builds, prepares a working folder of its own under
# build/demo/ and runs the program there: the desktop program when there is a
# display, else the program's main job on the command line: the electronic
# filing of the demonstration payers, checked against the tax authority's
# schema.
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
echo "== t4e-cli file --payers all: the electronic filing of every demonstration payer"
xml=$("${cli[@]}" file --payers all 2>/dev/null)
echo "$xml"
head -n 12 "$xml"
echo "..."
xmllint --noout --schema tests/filing/cra-schema/layout-topologie.xsd "$xml"
