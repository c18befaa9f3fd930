#!/usr/bin/env bash
# The installed program: `cmake --install` into a temporary prefix puts the
# programs, the lookup files, the help pages, the desktop entry, the
# AppStream metadata and the icon where they belong; the desktop entry and
# the metadata pass their validators; the installed programs start with
# fresh XDG folders and take their lookup files from the prefix, not from
# the build folder. Then `cpack -G DEB` makes a package whose files are the
# same tree under /usr, whose dependencies apt can satisfy on this system,
# and whose programs start from the unpacked package.
#
# Without a validator or the Debian tools the test is skipped (exit 77),
# unless T4E_REQUIRE_REAL_PARTS=1 is set: then it fails.
set -uo pipefail
build=$1
source=$2

missing=()
for tool in desktop-file-validate appstreamcli dpkg-deb cpack apt-get; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "tst_install: cannot run without: ${missing[*]} (scripts/setup.sh installs them)"
    [ "${T4E_REQUIRE_REAL_PARTS:-}" = 1 ] && exit 1
    exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
expect_file() {
    [ -f "$1" ] || fail "missing $1"
}

# Starts the programs of `root`/`prefix` with XDG folders of their own and checks
# that they use the lookup files of that prefix.
check_programs() {
    local root=$1 prefix=$2 label=$3
    local bin=$root$prefix/bin share=$root$prefix/share/t4e/
    local home=$scratch/home-$label
    mkdir -p "$home/config" "$home/data" "$home/runtime"
    chmod 700 "$home/runtime"
    local env=(env -u T4E_WORKDIR -u T4E_CONFIG_DIR -u T4E_SHIPPED_DIR XDG_CONFIG_HOME=$home/config
               XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime)
    local status
    status=$("${env[@]}" "$bin/t4e-cli" status) || fail "$label: t4e-cli status exited $?"
    grep -qx "ShippedDir=$share" <<<"$status" || fail "$label: lookup files not taken from $share: $(grep ShippedDir <<<"$status")"
    grep -qx "ProgramDir=$home/data/t4e/" <<<"$status" || fail "$label: working folder is not \$XDG_DATA_HOME/t4e"
    grep -qx "SettingsDir=$home/config/" <<<"$status" || fail "$label: settings folder is not \$XDG_CONFIG_HOME"
    for file in English.TPS French.TPS; do
        cmp -s "$share$file" "$home/data/t4e/$file" || fail "$label: $file not installed into the working folder"
    done
    # A command that draws pages, which t4e-cli hands to the installed page
    # program beside it (with the same lookup files).
    "${env[@]}" "$bin/t4e-cli" report test-page --pdf "$home/test-page.pdf" >/dev/null ||
        fail "$label: t4e-cli report test-page exited $?"
    [ -s "$home/test-page.pdf" ] || fail "$label: t4e-cli report test-page wrote no PDF"
    rm -rf "$home/data/t4e"

    # The desktop program: still running after three seconds, with its
    # working folder made and its lookup files in it.
    "${env[@]}" QT_QPA_PLATFORM=offscreen timeout 3 "$bin/t4e" >"$home/t4e.log" 2>&1
    local code=$?
    [ "$code" = 124 ] || fail "$label: t4e ended with $code before it was stopped: $(cat "$home/t4e.log")"
    cmp -s "$share/English.TPS" "$home/data/t4e/English.TPS" || fail "$label: t4e did not install its lookup files"
    [ -f "$home/config/Tilvo.ini" ] || fail "$label: t4e wrote no settings file in \$XDG_CONFIG_HOME"
}

# --- cmake --install ------------------------------------------------------
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log"
    fail "cmake --install failed"
}
app=ca.t4e.T4E
for file in bin/t4e bin/t4e-cli bin/t4e-cli-pages share/t4e/English.TPS share/t4e/French.TPS \
    share/doc/t4e/help/Overview.htm share/doc/t4e/help/Contents.htm share/doc/t4e/help/fr/Overview.htm \
    share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app.svg; do
    expect_file "$prefix/$file"
done
desktop-file-validate "$prefix/share/applications/$app.desktop" || fail "desktop-file-validate refused the desktop entry"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app.metainfo.xml" \
    || fail "appstreamcli refused the metadata"
grep -q "version=\"$(sed -n 's/^project(t4e VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")\"" \
    "$prefix/share/metainfo/$app.metainfo.xml" || fail "the metadata does not carry the project version"
check_programs "" "$prefix" installed

# --- cpack -G DEB ---------------------------------------------------------
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log"
    fail "cpack -G DEB failed"
}
deb=$(ls "$scratch"/package/*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    fail "cpack made no .deb"
else
    contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||')
    for file in usr/bin/t4e usr/bin/t4e-cli usr/bin/t4e-cli-pages usr/share/t4e/English.TPS usr/share/applications/$app.desktop \
        usr/share/metainfo/$app.metainfo.xml usr/share/icons/hicolor/scalable/apps/$app.svg; do
        grep -qx "$file" <<<"$contents" || fail "the package lacks /$file"
    done
    depends=$(dpkg-deb -f "$deb" Depends)
    grep -q "libqt6widgets6" <<<"$depends" || fail "the package does not depend on Qt Widgets: $depends"
    # apt resolves the package's dependencies against this system without installing anything.
    apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 \
        || { cat "$scratch/apt.log"; fail "apt cannot install the package"; }
    dpkg-deb -x "$deb" "$scratch/root"
    check_programs "$scratch/root" /usr package
fi

if [ "$failures" -gt 0 ]; then
    echo "tst_install: $failures failure(s)"
    exit 1
fi
echo "tst_install: installed tree and package pass"
