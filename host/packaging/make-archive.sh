#!/usr/bin/env bash
# Makes the release archive cloverhub-<version>-linux-<arch>.tar.gz: one folder
# cloverhub-<version>/ that holds everything a per-user install needs (the program, its
# launcher, install.sh and uninstall.sh, the desktop entry and the icons) and prints its path.
#
# usage: make-archive.sh --executable FILE --version VERSION --out DIR [--extra FILE]...
#   --extra adds a file to the folder as it is (benchmarks pad the archive with one).
set -euo pipefail
packaging="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
host="$(dirname "$packaging")"

usage() {
  echo "usage: ${0##*/} --executable FILE --version VERSION --out DIR [--extra FILE]..." >&2
  exit 2
}
executable="" version="" out="" extras=()
while (($#)); do
  [ $# -ge 2 ] || usage
  case "$1" in
    --executable) executable="$2" ;;
    --version) version="$2" ;;
    --out) out="$2" ;;
    --extra) extras+=("$2") ;;
    *) usage ;;
  esac
  shift 2
done
[[ -n "$executable" && -n "$version" && -n "$out" ]] || usage
[[ -x "$executable" && -f "$executable" ]] || { echo "${0##*/}: $executable is not an executable file" >&2; exit 1; }
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+([-+][0-9A-Za-z.+-]*)?$ ]] ||
  { echo "${0##*/}: '$version' is not a version like 1.2.3" >&2; exit 1; }
for extra in "${extras[@]}"; do [ -f "$extra" ] || { echo "${0##*/}: $extra is not a file" >&2; exit 1; }; done

stage="$(mktemp -d)"
trap 'rm -rf -- "$stage"' EXIT
folder="$stage/cloverhub-$version"
mkdir -p "$folder/icons"

# Symbols only help a debugger; the release goes without them.
strip --strip-unneeded -o "$folder/cloverhub-desktop" "$executable"
install -m 755 "$packaging/cloverhub" "$packaging/uninstall.sh" "$folder/"
install -m 644 "$packaging/layout.sh" "$folder/"
sed "s/@CLOVERHUB_VERSION@/$version/" "$packaging/install.sh" >"$folder/install.sh"
chmod 755 "$folder/install.sh"
# install.sh writes the Exec line for the user's own launcher path.
sed 's/^Exec=.*/Exec=cloverhub %u/' "$host/data/com.cloverhub.desktop.desktop.in" >"$folder/com.cloverhub.desktop.desktop"
for icon in 32x32.png 128x128.png 128x128@2x.png icon.png tray-icon-macos.png; do
  install -m 644 "$host/icons/$icon" "$folder/icons/"
done
for extra in "${extras[@]}"; do install -m 644 "$extra" "$folder/"; done

# Sorted, owned by root and dated alike, so the same inputs give the same archive.
mkdir -p "$out"
archive="$(cd "$out" && pwd)/cloverhub-$version-linux-$(uname -m).tar.gz"
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime="@${SOURCE_DATE_EPOCH:-$(stat -c %Y "$executable")}" \
  -C "$stage" -cf - "cloverhub-$version" | gzip -n -9 >"$archive.partial"
mv -f -- "$archive.partial" "$archive"
echo "$archive"
