#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building, running and testing Cloverhub
# desktop: Debian packages, the pinned Node.js toolchain and the npm packages. Safe to run
# again; it only acts on what is missing or out of date.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

apt_packages=(
  build-essential cmake pkg-config ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver libx11-dev libxtst-dev
  libbrotli-dev libsodium-dev libsoup-3.0-dev libarchive-dev libpng-dev nlohmann-json3-dev libsqlite3-dev libboost1.81-dev libgtest-dev
  xvfb xauth dbus dbus-x11 chromium wrk curl
  minisign openssl desktop-file-utils
  fonts-noto-color-emoji
)
# Only the first install of the pinned toolchain needs an npm of the machine's own.
command -v npm >/dev/null 2>&1 || apt_packages+=(nodejs npm)

# One query for all packages: asking for each in turn takes seconds on a busy machine.
installed=" $(dpkg-query -W -f='${Package}=${Status}\n' "${apt_packages[@]}" 2>/dev/null |
  sed -n 's/=install ok installed$//p' | tr '\n' ' ' || true) "
missing=()
for package in "${apt_packages[@]}"; do
  [[ "$installed" == *" $package "* ]] || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "setup: installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Installs a folder's npm packages from its lock file, again only when the lock file changed.
npm_ci_if_changed() {
  local dir="$1" stamp="$1/node_modules/.cloverhub-lock"
  if [ -f "$stamp" ] && cmp -s "$dir/package-lock.json" "$stamp"; then return 0; fi
  echo "setup: npm ci in ${dir#"$root"/}"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$dir/package-lock.json" "$stamp"
}

# The pinned Node.js comes from the npm registry into a git-ignored folder of the project.
npm_ci_if_changed "$root/scripts/node-toolchain"
# shellcheck source=scripts/env.sh
source "$root/scripts/env.sh"
npm_ci_if_changed "$root/client"
npm_ci_if_changed "$root/e2e"
