#!/usr/bin/env bash
# Signs a release archive with minisign and writes the release manifest latest.json beside it,
# the file the program's updater reads from <base-url>/latest.json:
#   { "version", "notes", "pub_date" (RFC 3339), "platforms": { "linux-x86_64": { "url", "signature" } } }
# where url is <base-url>/<archive name> and signature the Base64 text of the .minisig file.
# Upload the archive and latest.json (the .minisig is for people checking by hand).
#
# usage: sign-release.sh ARCHIVE SECRET-KEY BASE-URL [NOTES]
# minisign asks for the key's password unless the key has none.
set -euo pipefail

fail() {
  echo "sign-release.sh: $*" >&2
  exit 1
}
[[ $# -ge 3 && $# -le 4 ]] || { echo "usage: ${0##*/} ARCHIVE SECRET-KEY BASE-URL [NOTES]" >&2; exit 2; }
archive="$1" secret_key="$2" base_url="${3%/}"
name="${archive##*/}"
[[ "$name" =~ ^cloverhub-([0-9]+\.[0-9]+\.[0-9]+([-+][0-9A-Za-z.+-]*)?)-(linux-[a-z0-9_]+)\.tar\.gz$ ]] ||
  fail "$name is not named like a release archive (cloverhub-<version>-linux-<arch>.tar.gz)"
version="${BASH_REMATCH[1]}" platform="${BASH_REMATCH[3]}"
notes="${4:-Cloverhub $version}"
[ -f "$archive" ] || fail "$archive does not exist"
[ -f "$secret_key" ] || fail "$secret_key does not exist"
# The program downloads only over https.
[[ "$base_url" =~ ^https://[^/?#]+ ]] || fail "the base URL must be an https address, not '$3'"
command -v minisign >/dev/null || fail "minisign is not installed (Debian package minisign)"

# A JSON string; control characters other than line breaks and tabs are refused.
json_string() {
  local text="$1"
  text="${text//\\/\\\\}"
  text="${text//\"/\\\"}"
  text="${text//$'\n'/\\n}"
  text="${text//$'\t'/\\t}"
  [[ ! "$text" =~ [[:cntrl:]] ]] || fail "the notes hold a control character"
  printf '"%s"' "$text"
}

signature_file="$archive.minisig"
minisign -S -s "$secret_key" -m "$archive" -x "$signature_file"
signature="$(base64 -w0 "$signature_file")"

manifest="$(dirname "$archive")/latest.json"
cat >"$manifest.partial" <<JSON
{
  "version": $(json_string "$version"),
  "notes": $(json_string "$notes"),
  "pub_date": "$(date -u +%Y-%m-%dT%H:%M:%SZ)",
  "platforms": {
    $(json_string "$platform"): {
      "url": $(json_string "$base_url/$name"),
      "signature": "$signature"
    }
  }
}
JSON
mv -f -- "$manifest.partial" "$manifest"
echo "$signature_file"
echo "$manifest"
