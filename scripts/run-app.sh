#!/usr/bin/env bash
# Starts the local service on loopback, opens the desktop window once the service listens, and
# stops the service when the window closes. When the service cannot start (most often because
# its port is taken), says so and never opens the window: a window without its service would
# only fail at sign-in with a message that does not say why.
#
# The local client build talks to port 5080. Tests of this script point it elsewhere:
# CLOVERHUB_PORT, CLOVERHUB_DATA_DIR, CLOVERHUB_SERVICE and CLOVERHUB_HOST (the window's program).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
port="${CLOVERHUB_PORT:-5080}"
data="${CLOVERHUB_DATA_DIR:-$root/.data/service}"
service="${CLOVERHUB_SERVICE:-$root/build/service/cloverhub-service}"
host="${CLOVERHUB_HOST:-$root/build/host/cloverhub-desktop}"
# Opening the demo data and seeding it takes a moment; a service silent for this long is stuck.
ready_timeout_seconds=60

if [ ! -x "$service" ]; then
  echo "run: $service is missing; build it first (make build)." >&2
  exit 1
fi
mkdir -p "$data"
scratch="$(mktemp -d)"
service_pid=""
host_pid=""
stop_all() {
  local pid
  for pid in $host_pid $service_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap stop_all EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The service says "listening on http://ADDRESS:PORT" on stdout once it accepts connections.
mkfifo "$scratch/service-out"
"$service" --port "$port" --data-dir "$data" --seed-demo >"$scratch/service-out" &
service_pid=$!
exec 3<"$scratch/service-out"

ready=""
ended="no"
deadline=$((SECONDS + ready_timeout_seconds))
while [ -z "$ready" ] && [ "$SECONDS" -lt "$deadline" ]; do
  # read fails after its time-out with a status above 128, and at the end of the output with 1.
  IFS= read -r -t "$((deadline - SECONDS))" line <&3 || { [ $? -gt 128 ] || ended="yes"; break; }
  if [[ "$line" == "listening on "* ]]; then ready="$line"; else echo "$line"; fi
done

if [ -z "$ready" ]; then
  if [ "$ended" = "no" ]; then
    echo "run: the local service did not report listening on port $port within ${ready_timeout_seconds} s; not opening the window." >&2
  else
    status=0
    wait "$service_pid" || status=$?
    service_pid=""
    echo "run: the local service could not start on port $port (exit status $status); not opening the window." >&2
    echo "run: if another program holds port $port (an earlier \"make run\"?), stop it and try again." >&2
  fi
  exit 1
fi
echo "run: local service $ready"
# Whatever the service prints later still has to be read, or it would block on a full pipe.
cat <&3 &
exec 3<&-

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display is set (DISPLAY or WAYLAND_DISPLAY); the window needs a desktop session." >&2
fi
# Waiting on a background window, rather than running it in the foreground, lets a signal to
# this script end the window and the service at once.
"$host" &
host_pid=$!
host_status=0
wait "$host_pid" || host_status=$?
host_pid=""
exit "$host_status"
