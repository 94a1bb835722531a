#!/usr/bin/env bash
# Runs every test suite (C++ through CTest, the client through Vitest, end to end through
# Node's test runner under a private X server and D-Bus session) and ends with one line
# "N passed, N failed". Exits non-zero when anything failed or a suite could not run.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/env.sh"
logs="$root/build/test-logs"
mkdir -p "$logs"

passed=0 failed=0 broken=()

add_counts() {  # suite, passed, failed, exit status
  local suite_passed="${2:-0}" suite_failed="${3:-0}"
  echo "== $1: $suite_passed passed, $suite_failed failed"
  passed=$((passed + suite_passed))
  failed=$((failed + suite_failed))
  # A suite that failed without failing a test (it crashed, or did not build) still fails the run.
  if [ "$4" -ne 0 ] && [ "$suite_failed" -eq 0 ]; then broken+=("$1"); fi
}

run_ctest() {  # suite name, build dir
  local log="$logs/$1.log" status total failures
  ctest --test-dir "$2" --output-on-failure >"$log" 2>&1
  status=$?
  cat "$log"
  total=$(sed -n 's/.* tests failed out of \([0-9]\+\).*/\1/p' "$log" | tail -1)
  failures=$(sed -n 's/.*, \([0-9]\+\) tests failed out of.*/\1/p' "$log" | tail -1)
  add_counts "$1" $(( ${total:-0} - ${failures:-0} )) "${failures:-0}" "$status"
}

run_ctest host "$root/build/host"
run_ctest service "$root/build/service"

client_log="$logs/client.log"
(cd "$root/client" && npx ng test --watch=false --no-progress) >"$client_log" 2>&1
status=$?
cat "$client_log"
plain=$(sed 's/\x1b\[[0-9;]*m//g' "$client_log" | grep -E '^ *Tests ' | tail -1)
add_counts client "$(grep -oE '[0-9]+ passed' <<<"$plain" | grep -oE '[0-9]+' || echo 0)" \
  "$(grep -oE '[0-9]+ failed' <<<"$plain" | grep -oE '[0-9]+' || echo 0)" "$status"

e2e_log="$logs/e2e.log"
(cd "$root/e2e" && dbus-run-session -- node --test --test-concurrency=1 'tests/**/*.test.ts') >"$e2e_log" 2>&1
status=$?
grep -v '^dbus-daemon\[' "$e2e_log"
add_counts e2e "$(sed -n 's/^ℹ pass \([0-9]\+\)/\1/p' "$e2e_log" | tail -1)" \
  "$(sed -n 's/^ℹ fail \([0-9]\+\)/\1/p' "$e2e_log" | tail -1)" "$status"

if ((${#broken[@]})); then
  echo "suites that failed to run: ${broken[*]} (see $logs)"
  failed=$((failed + ${#broken[@]}))
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
