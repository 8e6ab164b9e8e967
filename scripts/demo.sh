#!/usr/bin/env bash
# Installs what is missing, builds Kovra, makes a demo (demo/: a made-up game folder on drive
# C: of a Wine prefix, a copy of the distribution folder with a few mods, archives to import)
# and starts Kovra from the distribution folder: setup finds the game, installs Kovra into its
# KOVRA folder, prepares the game and opens the main window on it. The demo keeps to its own
# home folder (demo/home), so the player's file types, desktop and trash stay untouched.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh kovra kovra_make_demo
demo="$PWD/demo"
game=$(build/src/fixture/kovra_make_demo "$demo" "$PWD/build/dist")
rar="$PWD/../shared/fixtures/archives/rar4-stored-windows-folders.rar"
[ -f "$rar" ] && cp "$rar" "$demo/archives/windows-folders.rar"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
Kovra is built and the demo is ready in demo/, but there is no display to open a window on.
Run the demo under a virtual X server instead:

  xvfb-run -a -s "-screen 0 1024x768x24" scripts/demo.sh

(a screenshot: DISPLAY=<its display> import -window root shot.png), or from a desktop session.
MSG
  exit 1
fi
cat <<MSG
Setup opens with the demo game folder filled in: press "Setup". Kovra installs itself into
  $game/KOVRA
and opens on that game folder. To import an archive afterwards:
  HOME=$demo/home $game/KOVRA/kovra $demo/archives/better-hud.ss2mod
MSG
export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
cd "$demo/dist"
HOME="$demo/home" exec ./kovra
