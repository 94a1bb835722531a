#!/usr/bin/env bash
# Benchmarks: the host's start-up time and memory against a bare web-view window, the client's
# initial bundle, per-request asset cost, the executable's size, the page-to-host command round
# trip, and the local service's REST throughput. Figures, not pass/fail tests.
# The long runs (500 launches of each window, the 30-minute soak) take their short form with
# BENCH_SHORT=1.
# The window benchmarks read page frame numbers, so they need root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/env.sh"
host="$root/build/host/cloverhub-desktop"

node "$root/scripts/bench-startup.mjs" "$host" "$root/build/host/bare_webview" "$root/build/client/browser"
node "$root/host/bench/launch-loop.ts" "$host" "$root/build/host/bare_webview" "$root/build/client/browser"
node "$root/host/bench/soak.ts"
node "$root/scripts/bench-bundle.mjs" "$root/build/client/browser"
"$root/build/host/asset_lookup_bench"
printf 'host executable: %s bytes (%s stripped)\n' "$(stat -c %s "$host")" \
  "$(strip -o /tmp/cloverhub-desktop.stripped "$host" && stat -c %s /tmp/cloverhub-desktop.stripped)"
"$root/service/bench/rest-throughput.sh" "$root/build/service/cloverhub-service" 10
node "$root/service/bench/mixed-load.ts" "$root/build/service/cloverhub-service"
node "$root/service/bench/health-during-logins.ts" "$root/build/service/cloverhub-service"
dbus-run-session -- node "$root/host/bench/command-roundtrip.ts" 2> >(grep -v '^dbus-daemon\[' >&2)
dbus-run-session -- node "$root/host/bench/shell-signin.ts" 2> >(grep -v '^dbus-daemon\[' >&2)
node "$root/service/bench/hub-fanout.ts" "$root/build/service/cloverhub-service" 500 20
node "$root/service/bench/hub-slow-readers.ts" "$root/build/service/cloverhub-service"
node "$root/service/bench/chat-latency.ts" "$root/build/service/cloverhub-service" 1000
node "$root/service/bench/inbox-broadcast.ts" "$root/build/service/cloverhub-service" 1000
(cd "$root/e2e" && node support/chat-latency-benchmark.ts 1000)
(cd "$root/e2e" && node bench/busy-room.ts 10000)
(cd "$root/e2e" && node bench/post-open.ts 500)
(cd "$root/e2e" && node bench/feed-scroll.ts 500)
(cd "$root/e2e" && node bench/safe-html.ts 300)
(cd "$root/e2e" && dbus-run-session -- node bench/update-restart.ts 3) 2> >(grep -v '^dbus-daemon\[' >&2)
