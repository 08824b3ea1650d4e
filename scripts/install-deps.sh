#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Kidora needs.
# Idempotent: when everything is present it only checks and prints nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  qt6-charts-dev libqt6opengl6-dev libgl-dev
  tdsodbc unixodbc-dev unixodbc
  libsodium-dev libsqlite3-dev libical-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps xdotool imagemagick poppler-utils twm
  python3 python3-xlrd
  at-spi2-core python3-pyatspi dbus-daemon
  fonts-dejavu-core
)
# Node.js runs the statement parser test; this machine may carry a Node.js build
# that bundles npm, so Debian's npm is only asked for when npm is absent.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# node-sql-parser for the SQL Server syntax check (tests/sqlparse), at the version
# pinned by its lock file; only when it is not installed yet. Without it (no
# network) the build still works and those tests report themselves skipped.
SQLPARSE="$(cd "$(dirname "$0")/.." && pwd)/tests/sqlparse"
if [ ! -d "$SQLPARSE/node_modules/node-sql-parser" ] && command -v npm >/dev/null 2>&1; then
  npm ci --prefix "$SQLPARSE" --no-audit --no-fund --loglevel=error >/dev/null \
    || echo "warning: npm ci in tests/sqlparse failed; the SQL Server syntax checks will be skipped" >&2
fi
