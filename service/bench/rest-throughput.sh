#!/usr/bin/env bash
# REST throughput and latency of an authenticated GET /api/community/mine, measured
# with wrk at 64 connections against a freshly seeded local service.
# Usage: service/bench/rest-throughput.sh [path/to/cloverhub-service] [seconds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
service="${1:-$root/build/service/cloverhub-service}"
seconds="${2:-10}"
connections=64
threads=2

command -v wrk >/dev/null || { echo "rest bench: wrk is not installed (Debian package wrk)" >&2; exit 1; }
command -v curl >/dev/null || { echo "rest bench: curl is not installed" >&2; exit 1; }

work="$(mktemp -d)"
service_pid=""
cleanup() {
  if [ -n "$service_pid" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$service" --port 0 --data-dir "$work/data" --seed-demo >"$work/stdout" 2>/dev/null &
service_pid=$!
for _ in $(seq 1 100); do
  grep -q '^listening on ' "$work/stdout" 2>/dev/null && break
  sleep 0.1
done
url="$(sed -n 's/^listening on //p' "$work/stdout")"
[ -n "$url" ] || { echo "rest bench: the service did not start" >&2; exit 1; }

token="$(curl -sf -X POST "$url/api/auth/login" -H 'Content-Type: application/json' \
  -d '{"email":"ada@example.com","password":"cloverhub-demo"}' |
  sed -n 's/.*"token":"\([^"]*\)".*/\1/p')"
[ -n "$token" ] || { echo "rest bench: demo sign-in failed" >&2; exit 1; }

wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency \
  -H "Authorization: Bearer $token" "$url/api/community/mine" >"$work/wrk.txt"
requests="$(sed -n 's/^Requests\/sec: *//p' "$work/wrk.txt")"
p99="$(awk '$1 == "99%" { print $2 }' "$work/wrk.txt")"
errors="$(grep -E 'Non-2xx|Socket errors' "$work/wrk.txt" || true)"
echo "rest: GET /api/community/mine, $connections connections, ${seconds}s: $requests requests/s, p99 $p99"
[ -z "$errors" ] || echo "rest: $errors"
