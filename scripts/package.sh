#!/usr/bin/env bash
# Builds Kovra's packages into build/packages/: the Debian package kovra_<version>_amd64.deb and
# kovra-<version>-linux-x86_64.tar.gz, the distribution folder for other distributions.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh kovra unrar kovra_man_page
rm -rf build/packages
(cd build && cpack -B "$PWD/packages" >/dev/null)
rm -rf build/packages/_CPack_Packages
ls build/packages/*.deb build/packages/*.tar.gz
