#!/usr/bin/env bash
# Installs what Kovra needs to build, test and run on Debian 12 (as root, or through sudo).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libarchive-dev libgtest-dev libgmock-dev libbenchmark-dev
  libarchive-tools      # bsdtar: the yardstick of the extraction benchmark
  btrfs-progs xfsprogs  # mkfs.btrfs, mkfs.xfs: bench/filesystems.sh's images, where files are cloned
  xvfb xauth x11-apps imagemagick  # the demo without a display, and screenshots
  xdg-utils xdg-user-dirs libglib2.0-bin shared-mime-info desktop-file-utils  # the .ss2mod binding
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
