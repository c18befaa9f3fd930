#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those missing.
# Run as root, or as a user who may use sudo.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config lld
    qt6-base-dev qt6-svg-dev qt6-tools-dev qt6-l10n-tools
    libsqlite3-dev sqlite3 postgresql libpq-dev
    libxml2-utils libxml2-dev poppler-utils strace clang-format
    fonts-liberation2 iso-codes
    xvfb xauth
    cups cups-bsd printer-driver-cups-pdf libcups2-dev
    desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
