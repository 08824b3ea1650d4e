#!/usr/bin/env bash
# Runs atspi_walk.py against the editor under Xvfb in a private D-Bus session.
# Exit 77 (skipped) only when a needed tool is absent; the reason is printed.
set -u
editor="$1"; fixture="$2"
here="$(cd "$(dirname "$0")" && pwd)"
skip() { echo "SKIPPED: $1 (scripts/install-deps.sh installs it)"; exit 77; }
command -v xvfb-run >/dev/null || skip "xvfb-run not found"
command -v dbus-run-session >/dev/null || skip "dbus-run-session not found"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi-bus-launcher (at-spi2-core) not found"
# Debian's interpreter carries the bindings; another python3 may come first on PATH.
py=""
for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c "import pyatspi" 2>/dev/null; then py="$candidate"; break; fi
done
[ -n "$py" ] || skip "python3-pyatspi not found"
exec xvfb-run -a -s "-screen 0 1600x1000x24" \
    dbus-run-session -- timeout 240 "$py" "$here/atspi_walk.py" "$editor" "$fixture"
