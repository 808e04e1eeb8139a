#!/usr/bin/env bash
# Prints how many test cases were skipped, and why, from the XML reports the
# test programs wrote into a folder (GTEST_OUTPUT=xml:<folder>/), and fails
# when a case skipped for a reason that is not one of the documented machine
# conditions in the allow-list (one whole reason a line; # starts a comment).
# A reason counts only when it is the whole skip message (the lines of
# SCOPED_TRACE after it aside): an allowed reason inside a longer message, or
# a message that merely contains one, is refused.
#
#   bash scripts/report-skips.sh <reports folder> <allow-list>
set -euo pipefail
reports="$1"
allowed="$2"

# "Suite.Case<TAB>reason" for every skipped case: the reason is the message
# after its "file:line" line, with the XML escapes undone.
skipped="$(find "$reports" -name '*.xml' -print0 | sort -z | xargs -0 -r awk '
  function attribute(line, name,    rest) {
    if (!match(line, name "=\"[^\"]*\"")) return ""
    rest = substr(line, RSTART + length(name) + 2, RLENGTH - length(name) - 3)
    return rest
  }
  function unescape(text) {
    gsub(/&#x0A;/, " / ", text); gsub(/&quot;/, "\"", text); gsub(/&apos;/, "\047", text)
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&amp;/, "\\&", text)
    return text
  }
  /<testcase / { current = attribute($0, "classname") "." attribute($0, "name") }
  /<skipped message=/ {
    reason = attribute($0, "message")
    sub(/^[^&]*&#x0A;/, "", reason)
    sub(/&#x0A;Google Test trace:.*$/, "", reason)
    print current "\t" unescape(reason)
  }')"

reasons="$(grep -v '^[[:space:]]*\(#\|$\)' "$allowed" || true)"
count=0
refused=0
while IFS=$'\t' read -r name reason; do
  [ -n "$name" ] || continue
  count=$((count + 1))
  if [ -n "$reasons" ] && grep -qxF -- "$reason" <<<"$reasons"; then
    echo "skipped (machine condition): $name: $reason"
  else
    echo "skipped for no documented machine condition: $name: $reason"
    refused=$((refused + 1))
  fi
done <<<"$skipped"

echo "$count test cases skipped, $refused of them for no documented machine condition ($allowed)."
[ "$refused" -eq 0 ]
