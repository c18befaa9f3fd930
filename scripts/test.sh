#!/usr/bin/env bash
# Installs what is missing, checks the formatting, the layers of the
# includes and the translation catalogues, builds with warnings as errors, and runs the whole test suite.
# --asan also builds and runs it under AddressSanitizer and UBSan.
# Extra arguments after "--" go to ctest (e.g. -- -R tst_money).
set -euo pipefail
cd "$(dirname "$0")/.."

asan=0
ctest_args=()
while [ $# -gt 0 ]; do
    case "$1" in
        --asan) asan=1 ;;
        --) shift; ctest_args=("$@"); break ;;
        *) echo "usage: scripts/test.sh [--asan] [-- CTEST-ARGS...]" >&2; exit 2 ;;
    esac
    shift
done

scripts/setup.sh
scripts/check-format.sh
scripts/check-layers.sh

# Tests must never see the user's settings, working folder or session. Each
# test program makes folders of its own too (tests/support/testmain.h); these
# cover ctest and anything else the run starts.
export XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_CONFIG_HOME=$(mktemp -d)
export XDG_DATA_HOME=$(mktemp -d)
unset T4E_WORKDIR T4E_CONFIG_DIR
# A test that cannot reach a real part it starts itself (the private print
# server) fails here instead of being skipped.
export T4E_REQUIRE_REAL_PARTS=1
trap 'rm -rf "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"' EXIT

presets=(default)
[ "$asan" -eq 1 ] && presets+=(asan)
# Both libraries as unity builds: a run from a clean clone compiles them in
# about half the time (README, "Folders and layers").
for preset in "${presets[@]}"; do
    scripts/build.sh "$preset" -DT4E_WERROR=ON -DT4E_UNITY_BUILD=ON
    if [ "$preset" = default ]; then
        scripts/check-translations.sh build/default
    fi
    ctest --preset "$preset" -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "${ctest_args[@]}"
done
