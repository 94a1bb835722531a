#!/usr/bin/env bash
# Starts the local service on loopback, opens the desktop window on it, and stops the service
# when the window closes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The local client build talks to this port.
port=5080
data="$root/.data/service"
mkdir -p "$data"

"$root/build/service/cloverhub-service" --port "$port" --data-dir "$data" --seed-demo &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null; wait "$service_pid" 2>/dev/null || true' EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display is set (DISPLAY or WAYLAND_DISPLAY); the window needs a desktop session." >&2
fi
"$root/build/host/cloverhub-desktop"
