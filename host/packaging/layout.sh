# Where a per-user install of Cloverhub puts its files; read by install.sh and uninstall.sh
# so that the two always agree on what belongs to the install.
# shellcheck shell=bash disable=SC2034

# The XDG base-directory rules: an unset, empty or relative value means the default.
xdg_dir() {  # value, default
  if [[ "$1" == /* ]]; then printf '%s' "$1"; else printf '%s' "$2"; fi
}

[[ "${HOME:-}" == /* ]] || { echo "${0##*/}: HOME is not set to an absolute path" >&2; exit 1; }
data_home="$(xdg_dir "${XDG_DATA_HOME:-}" "$HOME/.local/share")"
config_home="$(xdg_dir "${XDG_CONFIG_HOME:-}" "$HOME/.config")"

# Every version lives in versions/<version>/; `current` links to the one in use. The updater
# inside the program keeps to the same layout.
base="$data_home/cloverhub"
versions="$base/versions"
current="$base/current"
# The folders (outside $base) that the install created, one a line, parents first.
created_record="$base/created-folders"

launcher="$HOME/.local/bin/cloverhub"
launcher_target="$current/cloverhub"
entry_name="com.cloverhub.desktop.desktop"
applications="$data_home/applications"
entry="$applications/$entry_name"
scheme_type="x-scheme-handler/cloverhub"
mimeapps="$config_home/mimeapps.list"
icon_name="com.cloverhub.desktop.png"
hicolor="$data_home/icons/hicolor"
# The theme size each shipped image stands for.
icon_sizes=("32x32:32x32.png" "128x128:128x128.png" "256x256:128x128@2x.png" "512x512:icon.png")

# The desktop entry's Exec line, the launcher quoted as the desktop entry rules ask: inside
# double quotes " ` $ and \ take a backslash, every backslash is then doubled again for the
# string value, and % is doubled.
entry_exec="$(
  arg="$launcher"
  arg="${arg//\\/\\\\}"
  arg="${arg//\"/\\\"}"
  arg="${arg//\`/\\\`}"
  arg="${arg//\$/\\\$}"
  arg="${arg//\\/\\\\}"
  printf 'Exec="%s" %%u' "${arg//%/%%}"
)"
