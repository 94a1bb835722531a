#!/usr/bin/env bash
# Removes the current user's Cloverhub install and only what install.sh put in place: every
# version folder, the launcher link, the desktop entry and its URL-scheme default, the icons,
# and the folders the install made that nothing else has used since. A launcher or desktop
# entry that is not the install's own is left alone. Running it again does no harm.
#
# What the program itself keeps (the web view's sign-in and storage) is not part of the install
# and stays.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd -P)"
# shellcheck source=host/packaging/layout.sh
source "$here/layout.sh"

removed=0
remove() {  # path
  rm -rf -- "$1"
  removed=1
}

created=()
[ ! -f "$created_record" ] || mapfile -t created <"$created_record"

if [ -L "$launcher" ] && [ "$(readlink "$launcher")" = "$launcher_target" ]; then
  remove "$launcher"
elif [ -e "$launcher" ] || [ -L "$launcher" ]; then
  echo "uninstall.sh: leaving $launcher, which is not this install's launcher" >&2
fi

if [ -f "$entry" ] && grep -q -x -F -- "$entry_exec" "$entry"; then
  remove "$entry"
elif [ -e "$entry" ]; then
  echo "uninstall.sh: leaving $entry, which does not start this install's launcher" >&2
fi
for icon in "${icon_sizes[@]}"; do
  [ ! -e "$hicolor/${icon%%:*}/apps/$icon_name" ] || remove "$hicolor/${icon%%:*}/apps/$icon_name"
done

# The scheme's default as xdg-mime wrote it; a list left holding only section headers goes.
if [ -f "$mimeapps" ] && grep -q -x -E "$scheme_type=$entry_name;?" "$mimeapps"; then
  sed -i -E "\\#^$scheme_type=${entry_name//./\\.};?\$#d" "$mimeapps"
  grep -q -v -x -E '[[:space:]]*|\[.*\]' "$mimeapps" || rm -f -- "$mimeapps"
  removed=1
fi

# The desktop's scheme cache must forget the entry; with no entry left it describes nothing.
if [ -d "$applications" ]; then
  if compgen -G "$applications/*.desktop" >/dev/null; then
    if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database -q "$applications" || true; fi
  else
    rm -f -- "$applications/mimeinfo.cache"
  fi
fi

[ ! -e "$base" ] || remove "$base"

# Deepest first: a folder goes only when empty.
for ((i = ${#created[@]} - 1; i >= 0; i--)); do rmdir -- "${created[i]}" 2>/dev/null || true; done

if [ "$removed" -eq 1 ]; then echo "Cloverhub is removed."; else echo "Cloverhub is not installed for this user."; fi
