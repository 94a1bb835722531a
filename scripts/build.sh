#!/usr/bin/env bash
# Builds the web client, embeds it into the desktop host, and builds the host and the local
# service. CLIENT_CONFIG picks the client's build configuration (local or production).
# What is up to date is skipped, quietly.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/env.sh"
config="${CLIENT_CONFIG:-local}"
jobs="$(nproc)"

# The client build takes half a minute even when nothing changed, so it runs only when its
# inputs did: every file of the workspace that the build reads (the specs are not read), the
# pinned Node.js and the configuration. The fingerprint is written only after a build succeeded,
# so a fresh clone or a failed build always builds.
client_fingerprint() {
  {
    echo "configuration $config"
    sha256sum "$root/scripts/node-toolchain/package-lock.json"
    (cd "$root/client" &&
      find . \( -path ./node_modules -o -path ./.angular \) -prune -o -type f ! -name '*.spec.ts' -print0 |
      LC_ALL=C sort -z | xargs -0 sha256sum)
  } | sha256sum | cut -d' ' -f1
}
fingerprint_file="$root/build/client.fingerprint"
fingerprint="$(client_fingerprint)"
if [ ! -f "$root/build/client/browser/index.html" ] || [ "$(cat "$fingerprint_file" 2>/dev/null)" != "$fingerprint" ]; then
  echo "build: web client ($config)"
  rm -f "$fingerprint_file"
  (cd "$root/client" && npx ng build --configuration "$config")
  echo "$fingerprint" >"$fingerprint_file"
fi

# CMake's own builds are incremental. Configuring first (quietly) keeps its "-- " lines out of
# the build, and without the per-target lines a build that has nothing to do says nothing.
cmake_build() {  # source dir, build dir, extra configure options
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TARGET_MESSAGES=OFF "${@:3}" >/dev/null
  cmake --build "$2" -j "$jobs"
}
cmake_build "$root/host" "$root/build/host" -DCLIENT_DIST="$root/build/client/browser"
cmake_build "$root/service" "$root/build/service"
