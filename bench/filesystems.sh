#!/usr/bin/env bash
# Runs the activation and extraction benchmarks on the ordinary disk (the temporary folder's
# file system) and on loop-mounted btrfs and XFS images, where cp clones files, and prints one
# table of their ratios. Needs root (to mount the images) and btrfs-progs and xfsprogs
# (scripts/install-deps.sh). The images are sparse files of 4 GB in a temporary folder; they
# are unmounted and removed however the script ends.
# Usage: bench/filesystems.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
if [ "$(id -u)" -ne 0 ]; then
  echo "Run this as root: mounting the images needs it." >&2
  exit 1
fi
for tool in mkfs.btrfs mkfs.xfs; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
ninja -C "$build" -j2 engine_bench extract_bench >/dev/null

work=$(mktemp -d "${TMPDIR:-/var/tmp}/kovra-fs-bench-XXXXXX")
mounted=()
cleanup() {
  for point in "${mounted[@]}"; do
    umount "$point" 2>/dev/null || umount -l "$point" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# make_image NAME MKFS-COMMAND...: a sparse image made with the command, mounted at $work/NAME.
make_image() {
  local name=$1
  shift
  truncate -s 4G "$work/$name.img"
  "$@" "$work/$name.img" >/dev/null
  mkdir "$work/$name"
  mount -o loop "$work/$name.img" "$work/$name"
  mounted+=("$work/$name")
}
mkdir "$work/disk"
make_image btrfs mkfs.btrfs -q
make_image xfs mkfs.xfs -q -m reflink=1

# ratio NAME OUTPUT: the figure of the line "ratio NAME: X".
ratio() { sed -n "s/^ratio $1: //p" <<<"$2"; }

rows=()
for name in disk btrfs xfs; do
  folder=$work/$name
  kind=$(findmnt -n -o FSTYPE -T "$folder")
  echo "== $name ($kind): 5,000-file mod" >&2
  many=$("$build/bench/engine_bench" --dir "$folder" --runs "$runs" | tee >(cat >&2))
  echo "== $name ($kind): 5,000-file mod, all files new to the game" >&2
  new=$("$build/bench/engine_bench" --dir "$folder" --runs "$runs" --replaced 0 | tee >(cat >&2))
  echo "== $name ($kind): 1 GB texture pack" >&2
  pack=$("$build/bench/engine_bench" --dir "$folder" --runs "$runs" --texture-pack |
    tee >(cat >&2))
  echo "== $name ($kind): extraction" >&2
  extract=$("$build/bench/extract_bench" --dir "$folder" --rounds "$runs" | tee >(cat >&2))
  rows+=("$(printf '%-14s %12s %12s %12s %12s %12s %12s %12s %12s %10s' "$name ($kind)" \
    "$(ratio activation_5000_files "$many")" "$(ratio deactivation_5000_files "$many")" \
    "$(ratio activation_floor_5000_files "$many")" \
    "$(ratio deactivation_floor_5000_files "$many")" \
    "$(ratio activation_5000_files "$new")" "$(ratio deactivation_5000_files "$new")" \
    "$(ratio activation_texture_pack "$pack")" "$(ratio deactivation_texture_pack "$pack")" \
    "$(ratio extract "$extract")")")
done

echo
echo "Ratios to cp -r, rm -r and bsdtar -xf, and to the floor (the same files and backups in plain"
echo "system calls); medians of $runs paired runs; 1.1 or less is the target:"
printf '%-14s %12s %12s %12s %12s %12s %12s %12s %12s %10s\n' "file system" "activate" \
  "deactivate" "act./floor" "deact./floor" "activate" "deactivate" "activate" "deactivate" \
  "extract"
printf '%-14s %12s %12s %12s %12s %12s %12s %12s %12s %10s\n' "" "5,000 files" "5,000 files" \
  "5,000 files" "5,000 files" "5,000 new" "5,000 new" "1 GB pack" "1 GB pack" "200 MB zip"
printf '%s\n' "${rows[@]}"
