#!/usr/bin/env bash
# Builds the web client, embeds it into the desktop host, and builds the host and the local
# service. CLIENT_CONFIG picks the client's build configuration (local or production).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/env.sh"
config="${CLIENT_CONFIG:-local}"
jobs="$(nproc)"

(cd "$root/client" && npx ng build --configuration "$config")
cmake -S "$root/host" -B "$root/build/host" -DCMAKE_BUILD_TYPE=Release -DCLIENT_DIST="$root/build/client/browser" >/dev/null
cmake --build "$root/build/host" -j "$jobs"
cmake -S "$root/service" -B "$root/build/service" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/service" -j "$jobs"
