#!/usr/bin/env bash
# Validates the desktop entries and the AppStream metainfo the install puts on the desktop.
# Exit 77 (skipped) when the validators are not installed.
set -euo pipefail
dist="$1"
if ! command -v desktop-file-validate >/dev/null || ! command -v appstreamcli >/dev/null; then
  echo "desktop-file-validate or appstreamcli missing (tools/setup.sh installs them)"
  exit 77
fi
desktop-file-validate "$dist"/*.desktop
appstreamcli validate --no-net "$dist"/*.metainfo.xml
# Every entry names an icon that ovgen draws and a program that is installed.
for entry in "$dist"/*.desktop; do
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ "$icon" = "$(basename "$entry" .desktop)" ] || { echo "$entry: icon $icon is not its own id"; exit 1; }
  exec=$(sed -n 's/^Exec=//p' "$entry")
  case "$exec" in orvane|ovlaunch|modrel) ;; *) echo "$entry: unexpected Exec=$exec"; exit 1 ;; esac
done
echo "desktop files valid"
