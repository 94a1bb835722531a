#!/usr/bin/env bash
# Builds the release packages into dist/ and prints their paths: the per-user archive
# cloverhub-<version>-linux-<arch>.tar.gz (unpack it and run install.sh) and the Debian package.
# It is the normal build (scripts/build.sh) with the client's production settings unless
# CLIENT_CONFIG says otherwise; scripts/sign-release.sh then signs the archive.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dist="$root/dist"
host_build="$root/build/host"

export CLIENT_CONFIG="${CLIENT_CONFIG:-production}"
# The Debian package puts the program under /usr, and the program looks for its data where it
# was configured to be installed, so the build is configured for /usr before it runs. The
# setting stays in the build's cache, so later builds do not start over.
cmake -S "$root/host" -B "$host_build" -DCMAKE_INSTALL_PREFIX=/usr -DCLOVERHUB_DIST_DIR="$dist" >/dev/null
"$root/scripts/build.sh"

version="$(cmake -N -LA "$host_build" | sed -n 's/^CLOVERHUB_VERSION:STRING=//p')"
[ -n "$version" ] || { echo "release: the build names no CLOVERHUB_VERSION" >&2; exit 1; }
archive="$("$root/host/packaging/make-archive.sh" --executable "$host_build/cloverhub-desktop" \
  --version "$version" --out "$dist")"

# CPack's staging folder stays in the build; only the package goes to dist/.
cpack_log="$(cd "$host_build" && cpack --config CPackConfig.cmake -B "$host_build/cpack" 2>&1)" ||
  { echo "$cpack_log" >&2; exit 1; }
deb="$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$cpack_log")"
[ -f "$deb" ] || { echo "$cpack_log" >&2; echo "release: CPack made no package" >&2; exit 1; }

echo "$archive"
echo "$deb"
