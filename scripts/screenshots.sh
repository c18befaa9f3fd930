#!/usr/bin/env bash
# Draws the main frame in English and in French, the payer list, a slip
# form, the slip print settings in French, and the windows of the README's
# guide (data directory, preferences, operators, transmitter, the filing
# file's name, the French help, the windows of the data transfers) into
# docs/screenshots/ on the
# offscreen platform (no display needed). The pictures are the same on every
# run: Fusion style, Liberation Sans at a fixed pixel size, a fixed data
# directory and fresh settings.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target t4e-screenshot

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
shot=build/default/tools/t4e-screenshot
out=docs/screenshots
mkdir -p "$out"

"$shot" --lang en --menu menuFile --item actionPrintSetup --out "$out/frame-en.png" 2>/dev/null
"$shot" --lang fr --menu menuReports/menuPayerStatus --item actionPayerStatusByName \
    --out "$out/frame-fr.png" 2>/dev/null
"$shot" --lang en --window payers --out "$out/payers-en.png" 2>/dev/null
"$shot" --lang en --window slip --out "$out/slip-en.png" 2>/dev/null
"$shot" --lang fr --window slipsettings --out "$out/print-settings-fr.png" 2>/dev/null
"$shot" --lang en --window preview --out "$out/report-preview.png" 2>/dev/null
for picture in datapath:en preferences:fr operators:en transmitter:en filing:en help:fr; do
    window=${picture%%:*} lang=${picture#*:}
    "$shot" --lang "$lang" --window "$window" --out "$out/$window-$lang.png" 2>/dev/null
done
"$shot" --lang en --window reconcolumns --out "$out/recon-columns-en.png" 2>/dev/null
for picture in prioryear:en copyfolders:fr; do
    window=${picture%%:*} lang=${picture#*:}
    "$shot" --lang "$lang" --window "$window" --out "$out/$window-$lang.png" 2>/dev/null
done
ls -l "$out"/frame-en.png "$out"/frame-fr.png "$out"/payers-en.png "$out"/slip-en.png "$out"/print-settings-fr.png "$out"/report-preview.png \
    "$out"/datapath-en.png "$out"/preferences-fr.png "$out"/operators-en.png "$out"/transmitter-en.png \
    "$out"/filing-en.png "$out"/help-fr.png "$out"/recon-columns-en.png "$out"/prioryear-en.png \
    "$out"/copyfolders-fr.png
