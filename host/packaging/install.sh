#!/usr/bin/env bash
# Installs the Cloverhub folder this script sits in for the current user, without root:
# the folder goes to $XDG_DATA_HOME/cloverhub/versions/<version>/, `current` is switched to it
# in one rename, ~/.local/bin/cloverhub links to its launcher, and the desktop entry (which
# registers the "cloverhub" URL scheme) and the icons go to the user's data folder.
#
# Everything is checked before anything changes, and the new version is copied aside before
# `current` moves, so a failure leaves the version installed before working as it was.
# Installing the same folder again changes nothing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)"
version='@CLOVERHUB_VERSION@'
# shellcheck source=host/packaging/layout.sh
source "$here/layout.sh"

fail() {
  echo "install.sh: $*" >&2
  exit 1
}

# --- checks -------------------------------------------------------------------------------
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+([-+][0-9A-Za-z.+-]*)?$ ]] ||
  fail "this copy of install.sh names no version; run the one inside an unpacked release archive"
for file in cloverhub-desktop cloverhub uninstall.sh layout.sh "$entry_name" "${icon_sizes[@]/#*:/icons/}"; do
  [ -f "$here/$file" ] || fail "the folder $here is incomplete: $file is missing"
done
[ -x "$here/cloverhub-desktop" ] || fail "$here/cloverhub-desktop is not executable"
# A launcher of an install under another data folder is still ours to replace.
if [ -e "$launcher" ] || [ -L "$launcher" ]; then
  [[ "$(readlink "$launcher")" == */cloverhub/current/cloverhub ]] ||
    fail "$launcher exists and is not Cloverhub's launcher; move it away and run install.sh again"
fi
[ ! -e "$current" ] || [ -L "$current" ] || fail "$current exists and is not a link; move it away first"
case "$HOME" in *$'\n'*) fail "HOME contains a line break, which a desktop entry cannot name" ;; esac

# --- failure handling ---------------------------------------------------------------------
created=()
staging=""
aside=""
switched=0
finished=0
# On any failure: the copy in progress goes, a version moved aside comes back, and folders
# made for this run go again if still empty. `current` is touched only after the copy is
# complete, so it still names a whole version.
on_exit() {
  [ "$finished" -eq 1 ] && return
  [ -z "$staging" ] || rm -rf -- "$staging"
  if [ -n "$aside" ] && [ -d "$aside" ] && [ ! -e "$versions/$version" ]; then mv -T -- "$aside" "$versions/$version"; fi
  local i
  for ((i = ${#created[@]} - 1; i >= 0; i--)); do rmdir -- "${created[i]}" 2>/dev/null || true; done
  if [ "$switched" -eq 1 ]; then
    echo "install.sh: Cloverhub $version is in place but its desktop files are not; run install.sh again" >&2
  else
    echo "install.sh: nothing was changed" >&2
  fi
}
trap on_exit EXIT

# Makes a folder and its missing parents, noting each one made.
make_dir() {
  local dir="$1" missing=()
  while [ ! -d "$dir" ]; do
    missing=("$dir" "${missing[@]}")
    dir="$(dirname "$dir")"
  done
  for dir in "${missing[@]}"; do
    mkdir -- "$dir"
    created+=("$dir")
  done
}

# Replaces a file or link in one rename, so a reader never sees half of it.
put_file() {  # source, destination
  cp -- "$1" "$2.new"
  mv -Tf -- "$2.new" "$2"
}
put_link() {  # target, link
  ln -sfn -- "$1" "$2.new"
  mv -Tf -- "$2.new" "$2"
}

# The shipped desktop entry with its Exec line naming the launcher.
write_entry() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do
    if [[ "$line" == Exec=* ]]; then printf '%s\n' "$entry_exec"; else printf '%s\n' "$line"; fi
  done <"$here/$entry_name" >"$entry.new"
  mv -Tf -- "$entry.new" "$entry"
}

# --- the version folder -------------------------------------------------------------------
make_dir "$versions"
target="$versions/$version"
if [ "$here" != "$target" ]; then
  staging="$(mktemp -d "$versions/.$version.partial.XXXXXX")"
  cp -R -- "$here/." "$staging/"
  chmod 755 "$staging"
  if [ -d "$target" ] && diff -r -q -- "$staging" "$target" >/dev/null; then
    rm -rf -- "$staging"
  else
    if [ -e "$target" ]; then
      aside="$versions/.$version.replaced.$$"
      mv -T -- "$target" "$aside"
    fi
    mv -T -- "$staging" "$target"
  fi
  staging=""
fi
put_link "versions/$version" "$current"
switched=1

# --- what the desktop sees ----------------------------------------------------------------
make_dir "$(dirname "$launcher")"
put_link "$launcher_target" "$launcher"
make_dir "$applications"
write_entry
for icon in "${icon_sizes[@]}"; do
  make_dir "$hicolor/${icon%%:*}/apps"
  put_file "$here/icons/${icon#*:}" "$hicolor/${icon%%:*}/apps/$icon_name"
done
make_dir "$config_home"

# Noted before the optional tools run, so that their failure cannot lose the record.
touch "$created_record"
if ((${#created[@]})); then
  new_folders="$(printf '%s\n' "${created[@]}" | grep -v -x -F -f "$created_record" || true)"
  [ -z "$new_folders" ] || printf '%s\n' "$new_folders" >>"$created_record"
fi
finished=1

if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$applications" || echo "install.sh: update-desktop-database failed; carrying on" >&2
fi
if command -v xdg-mime >/dev/null 2>&1; then
  xdg-mime default "$entry_name" "$scheme_type" || echo "install.sh: xdg-mime failed; carrying on" >&2
fi

# Other versions go once this one is in place; an update in progress would have used a
# .partial folder, which a finished install makes pointless too.
for old in "$versions"/* "$versions"/.[!.]*; do
  [ -e "$old" ] || [ -L "$old" ] || continue
  [ "$old" = "$target" ] || rm -rf -- "$old"
done

echo "Cloverhub $version is installed: start it with $launcher or from the desktop's application list."
case ":$PATH:" in *":$(dirname "$launcher"):"*) ;; *) echo "($(dirname "$launcher") is not on PATH in this shell.)" ;; esac
