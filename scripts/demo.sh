#!/usr/bin/env bash
# Installs what is missing, builds Kovra, makes a demo game folder (demo/game) with Kovra in
# its KOVRA folder, and opens Kovra on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh kovra kovra_make_demo
build/src/fixture/kovra_make_demo "$PWD/demo/game" "$PWD/build/dist" >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
Kovra is built and the demo game folder is ready in demo/game, but there is no display to
open a window on. Run the demo under a virtual X server instead:

  xvfb-run -a -s "-screen 0 1024x768x24" scripts/demo.sh

(and take a screenshot with: DISPLAY=:99 import -window root shot.png), or run it from a
desktop session.
MSG
  exit 1
fi
echo "Opening Kovra on $PWD/demo/game"
exec demo/game/KOVRA/kovra
