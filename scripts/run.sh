#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program's main job on a
# working folder of its own under build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default

work=build/demo/work
config=build/demo/config
mkdir -p "$work" "$config"
cli=(build/default/src/cli/t4e-cli --workdir "$work" --config "$config")

echo "== t4e-cli status: what the start-up set up"
"${cli[@]}" status
echo "== the settings file it keeps: $config/Tilvo.ini"
cat "$config/Tilvo.ini"
