#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Kidora needs.
# Idempotent: when everything is present it only checks and prints nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  qt6-charts-dev libqt6opengl6-dev libgl-dev qt6-l10n-tools
  tdsodbc unixodbc-dev unixodbc
  libsodium-dev libsqlite3-dev libical-dev libgsf-1-dev libfreexl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-apps xdotool imagemagick poppler-utils twm
  python3 python3-xlrd
  at-spi2-core python3-pyatspi dbus-daemon
  fonts-dejavu-core
  coinor-libcbc-dev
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

# The editor's SQL Server connection names the ODBC driver "FreeTDS"; tdsodbc
# registers it in /etc/odbcinst.ini on Debian, but a set-up that skipped that
# step is mended here. (The wire tests register the driver privately anyway.)
if command -v odbcinst >/dev/null 2>&1 && ! odbcinst -q -d -n FreeTDS >/dev/null 2>&1; then
  tds_driver="$(ls /usr/lib/*/odbc/libtdsodbc.so 2>/dev/null | head -n 1 || true)"
  if [ -n "$tds_driver" ]; then
    template="$(mktemp)"
    printf '[FreeTDS]\nDescription=FreeTDS ODBC driver\nDriver=%s\n' "$tds_driver" > "$template"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO odbcinst -i -d -f "$template" >/dev/null
    rm -f "$template"
  fi
fi

# node-sql-parser for the SQL Server syntax check (tests/sqlparse), at the version
# pinned by its lock file; only when it is not installed yet. Without it (no
# network) the build still works and those tests report themselves skipped.
SQLPARSE="$(cd "$(dirname "$0")/.." && pwd)/tests/sqlparse"
if [ ! -d "$SQLPARSE/node_modules/node-sql-parser" ] && command -v npm >/dev/null 2>&1; then
  npm ci --prefix "$SQLPARSE" --no-audit --no-fund --loglevel=error >/dev/null \
    || echo "warning: npm ci in tests/sqlparse failed; the SQL Server syntax checks will be skipped" >&2
fi
