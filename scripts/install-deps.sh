#!/usr/bin/env bash
# Installs what Kovra needs to build, test and run on Debian 12 (as root, or through sudo).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libarchive-dev libgtest-dev libgmock-dev libbenchmark-dev
  libarchive-tools      # bsdtar: the yardstick of the extraction benchmark
  btrfs-progs xfsprogs  # mkfs.btrfs, mkfs.xfs: bench/filesystems.sh's images, where files are cloned
  xvfb xauth x11-apps imagemagick  # the demo without a display, and screenshots
  openbox               # a window manager for the demo under Xvfb, so windows get title bars
  xdg-utils xdg-user-dirs libglib2.0-bin shared-mime-info desktop-file-utils  # the .ss2mod binding
  dpkg-dev file appstream procps  # the package: dpkg-shlibdeps, its ELF finder, metainfo check, pgrep
  wine gcc-mingw-w64-x86-64  # the Wine tests: a stand-in game built with mingw-w64, run by wine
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
