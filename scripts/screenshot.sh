#!/usr/bin/env bash
# Starts the editor under Xvfb, logs in with the given demo user and saves a
# screenshot after each step. Usage:
#   scripts/screenshot.sh OUTDIR USER PASSWORD [xdotool key/type steps...]
# A step "shot:NAME" saves OUTDIR/NAME.png; "key:KEYS" and "type:TEXT" send input;
# "sleep:N" waits. Example:
#   scripts/screenshot.sh /tmp/shots FAKD fakd123 shot:main
set -euo pipefail
out=$1; user=$2; password=$3; shift 3
mkdir -p "$out"
here=$(cd "$(dirname "$0")/.." && pwd)
size=${KIDORA_SCREEN:-1366x768}
xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
  out=$1; user=$2; password=$3; bin=$4; shift 4
  "$bin" & pid=$!
  sleep 3
  import -window root "$out/login.png"
  xdotool type --delay 30 "$user"; xdotool key Return
  xdotool type --delay 30 "$password"; xdotool key Return
  sleep 4
  # Without a window manager the main window is activated by a click on it.
  xdotool mousemove 640 748 click 1
  sleep 0.5
  for step in "$@"; do
    case "$step" in
      shot:*) import -window root "$out/${step#shot:}.png" ;;
      key:*) xdotool key ${step#key:}; sleep 1 ;;
      click:*) xy=${step#click:}; xdotool mousemove ${xy%,*} ${xy#*,} click 1; sleep 1 ;;
      type:*) xdotool type --delay 30 "${step#type:}"; sleep 1 ;;
      sleep:*) sleep "${step#sleep:}" ;;
    esac
  done
  kill $pid 2>/dev/null || true
' _ "$out" "$user" "$password" "$here/build/bin/kidora" "$@"
