#!/usr/bin/env bash
# Installs what is missing, builds Kovra, makes a demo (demo/: a made-up game folder on drive
# C: of a Wine prefix, a copy of the distribution folder with a few mods, archives to import)
# and starts Kovra from the distribution folder: setup finds the game, installs Kovra into its
# KOVRA folder, prepares the game and opens the main window on it. The demo keeps to its own
# home folder (demo/home), so the player's file types, desktop and trash stay untouched.
# Without a display it runs itself on a virtual X server (Xvfb) with the openbox window manager.
set -euo pipefail
cd "$(dirname "$0")/.."
# The run under Xvfb is this script again: what it needs is installed already.
[ -n "${KOVRA_DEMO_VIRTUAL:-}" ] || scripts/install-deps.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "There is no display to open a window on, and no xvfb-run to make one." >&2
    exit 1
  fi
  echo "No display: the demo runs on a virtual X server (Xvfb) with the openbox window manager."
  KOVRA_DEMO_VIRTUAL=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
if [ -n "${KOVRA_DEMO_VIRTUAL:-}" ]; then
  command -v openbox >/dev/null && { openbox >/dev/null 2>&1 & }
  cat <<MSG
Kovra shows on the virtual display $DISPLAY. To see it, take a screenshot from another terminal:
  DISPLAY=$DISPLAY XAUTHORITY=${XAUTHORITY:-} import -window root shot.png
and drive it with xdotool (same DISPLAY and XAUTHORITY), e.g. xdotool key Return.
MSG
fi
scripts/build.sh kovra kovra_make_demo
demo="$PWD/demo"
game=$(build/src/fixture/kovra_make_demo "$demo" "$PWD/build/dist")
rar="$PWD/../shared/fixtures/archives/rar4-stored-windows-folders.rar"
[ -f "$rar" ] && cp "$rar" "$demo/archives/windows-folders.rar"
cat <<MSG
Setup opens with the demo game folder filled in: press "Setup". Kovra installs itself into
  $game/KOVRA
and opens on that game folder. To add a mod, use File > "Install mod from archive..." (Ctrl+O)
on $demo/archives, drop an archive on the window, or, while Kovra runs:
  HOME=$demo/home $game/KOVRA/kovra $demo/archives/better-hud.ss2mod
MSG
export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
cd "$demo/dist"
HOME="$demo/home" exec ./kovra
