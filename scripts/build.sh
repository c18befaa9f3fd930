#!/usr/bin/env bash
# Configures and builds one preset (default: "default"; "asan" for the
# sanitizer build). Further arguments go to the configure step, e.g.
# -DT4E_WERROR=ON (kept in that build folder's cache afterwards).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-default}
shift || true
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset"
