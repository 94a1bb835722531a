#!/usr/bin/env bash
# Lays out every source file by the formatter configurations: clang-format for the host and the
# service (host/.clang-format, service/.clang-format), Prettier for the client, the end-to-end
# tests and the scripts (.prettierrc.json). `--check` lists what is out of layout and fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/env.sh"
cd "$root"

mode="${1:-}"
cpp_files() { git ls-files 'host/*.cpp' 'host/*.hpp' 'service/*.cpp' 'service/*.hpp'; }
web_globs=('client/**/*.{ts,html,css,json}' 'e2e/**/*.{ts,mjs,json}' 'scripts/*.mjs' 'host/**/*.{ts,mjs}' 'service/bench/*.ts')
prettier="$root/client/node_modules/.bin/prettier"

if [ "$mode" = "--check" ]; then
  cpp_files | xargs clang-format --dry-run -Werror
  "$prettier" --check --log-level warn "${web_globs[@]}"
else
  cpp_files | xargs clang-format -i
  "$prettier" --write --log-level warn "${web_globs[@]}"
fi
