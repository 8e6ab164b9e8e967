#!/usr/bin/env bash
# Builds the Debian package and checks it the way a player meets it: its files and
# dependencies, the menu entry and metainfo validators, an install with dpkg, the installed
# command starting, and a removal that leaves the player's game folder alone. Installs and
# removes the package kovra on this machine (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

scripts/package.sh >/dev/null
deb=$(ls build/packages/kovra_*_amd64.deb)
work=$(mktemp -d)
kovra_pid=""
installed=""
cleanup() {
  [ -z "$kovra_pid" ] || $sudo kill "$kovra_pid" 2>/dev/null || true
  [ -z "$installed" ] || $sudo dpkg --purge kovra >/dev/null || true
  $sudo rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "check-package: $*" >&2
  exit 1
}

echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends
contents=$(dpkg-deb --contents "$deb")
awk '{print $1, $3, $6, $7, $8}' <<<"$contents"
for path in ./usr/lib/kovra/kovra ./usr/lib/kovra/unrar.so ./usr/lib/kovra/43787 \
  ./usr/lib/kovra/kovra.ini ./usr/lib/kovra/activemod.dta ./usr/lib/kovra/MODS/ \
  "./usr/lib/kovra/SAVES/Default savegameset/" ./usr/share/applications/org.kovra.Kovra.desktop \
  ./usr/share/metainfo/org.kovra.Kovra.metainfo.xml ./usr/share/man/man1/kovra.1.gz \
  ./usr/share/icons/hicolor/48x48/apps/org.kovra.Kovra.png; do
  grep -qF " $path" <<<"$contents" || fail "the package lacks $path"
done
grep -qF "./usr/bin/kovra -> ../lib/kovra/kovra" <<<"$contents" || fail "no kovra command"
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 || fail "no computed dependencies"

tarball=$(ls build/packages/kovra-*-linux-x86_64.tar.gz)
listing=$(tar -tzf "$tarball")
for path in kovra unrar.so 43787 kovra.ini "SAVES/Default savegameset/"; do
  grep -qxF "$(basename "$tarball" .tar.gz)/$path" <<<"$listing" || fail "the tarball lacks $path"
done

dpkg-deb --extract "$deb" "$work/deb"
desktop-file-validate "$work/deb/usr/share/applications/org.kovra.Kovra.desktop"
appstreamcli validate --no-net "$work/deb/usr/share/metainfo/org.kovra.Kovra.metainfo.xml"

$sudo dpkg -i "$deb" >/dev/null
installed=yes
files_before=$(find /usr/lib/kovra -printf '%p %s %T@ %m\n' | sort)

# Kovra as a player runs it: an ordinary user (nobody) with a home of their own, offscreen.
home="$work/home"
mkdir -p "$home"
$sudo chown -R 65534:65534 "$work"
as_player() {
  $sudo setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$home" QT_QPA_PLATFORM=offscreen "$@"
}
log="$home/.local/state/kovra/kovra.log"
# Starts the installed command from the player's home; waits until the log shows `line`, then
# notes the executable that runs (in $running) and ends it.
running=""
start_until() {
  local line="$1"
  $sudo rm -f "$log"
  (cd "$home" && as_player /usr/bin/kovra) >/dev/null 2>&1 &
  local starter=$!
  for _ in $(seq 100); do
    [ -f "$log" ] && grep -qF -- "$line" "$log" && break
    sleep 0.2
  done
  kovra_pid=$(pgrep -n -u 65534 -x kovra) || fail "Kovra ended early"
  running=$(readlink "/proc/$kovra_pid/exe")
  grep -qF -- "$line" "$log" 2>/dev/null || fail "no \"$line\" in the log within 20 s"
  $sudo kill "$kovra_pid"
  wait "$starter" 2>/dev/null || true
  kovra_pid=""
}
starts_into_setup() {
  start_until "##Call: Cool_A_New_User"
  [ "$running" = /usr/lib/kovra/kovra ] || fail "the first start did not run setup from /usr/lib/kovra"
}
# The installed command answers without a display, and its first start runs setup.
as_player /usr/bin/kovra --version || fail "kovra --version failed"
starts_into_setup

# Later starts open the installation that setup made (here copied as setup copies it, and
# remembered as setup remembers it), until it is uninstalled (its executable deleted).
game="$home/Games/SS2"
as_player mkdir -p "$game/KOVRA" "$home/.config/kovra"
as_player cp -a /usr/lib/kovra/. "$game/KOVRA/"
as_player rm "$game/KOVRA/43787"
as_player touch "$game/shock2.exe"
as_player sh -c "echo '$game/KOVRA' > '$home/.config/kovra/installation'"
start_until "##Call: InitializePlease"
[ "$running" = "$game/KOVRA/kovra" ] || fail "a later start did not open the installed copy"
grep -qF "Cool_A_New_User" "$log" && fail "a later start offered setup again"
(cd "$home" && as_player /usr/bin/kovra --sets) | grep -qF "Default savegameset" ||
  fail "a command from the menu's kovra did not reach the installed copy"
as_player mv "$game/KOVRA/kovra" "$game/KOVRA/kovra.gone"
starts_into_setup
as_player mv "$game/KOVRA/kovra.gone" "$game/KOVRA/kovra"

[ "$(find /usr/lib/kovra -printf '%p %s %T@ %m\n' | sort)" = "$files_before" ] ||
  fail "starting Kovra changed /usr/lib/kovra"
$sudo dpkg --verify kovra || fail "the installed files differ from the package's"

game_before=$(cd "$game" && find . -printf '%p %s %T@\n' | sort)
$sudo dpkg -r kovra >/dev/null
installed=""
for path in /usr/lib/kovra /usr/bin/kovra /usr/share/applications/org.kovra.Kovra.desktop \
  /usr/share/man/man1/kovra.1.gz; do
  if [ -e "$path" ] || [ -L "$path" ]; then fail "$path is left after dpkg -r"; fi
done
[ "$(cd "$game" && find . -printf '%p %s %T@\n' | sort)" = "$game_before" ] ||
  fail "dpkg -r changed the game folder"
# What dpkg still records of a removed package (its ldconfig call, which CPack adds for any
# shared object under /usr/lib) goes too.
$sudo dpkg --purge kovra >/dev/null
echo "check-package: the package installs, starts and removes cleanly"
