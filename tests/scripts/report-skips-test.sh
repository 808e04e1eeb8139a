#!/usr/bin/env bash
# The skip report (scripts/report-skips.sh) on reports made up for each case:
# a skip passes only when its whole message is one of the allowed reasons.
#
#   bash tests/scripts/report-skips-test.sh <path of report-skips.sh>
set -uo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/allowed.txt" <<'LIST'
# a comment
needs root to give a file to another user

this machine gives no private mount namespace for a root folder of the test's own
LIST

# A report with one case skipped with `message` (already XML-escaped).
report() {
  local folder="$1" message="$2"
  mkdir -p "$folder"
  cat >"$folder/test_x.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<testsuites tests="2" failures="0" disabled="0" errors="0" time="0" name="AllTests">
  <testsuite name="Suite" tests="2" failures="0" disabled="0" skipped="1" errors="0" time="0">
    <testcase name="Skips" file="x.cpp" line="2" status="run" result="skipped" time="0" classname="Suite">
      <skipped message="x.cpp:2&#x0A;$message"><![CDATA[x.cpp:2
]]></skipped>
    </testcase>
    <testcase name="Runs" file="x.cpp" line="3" status="run" result="completed" time="0" classname="Suite" />
  </testsuite>
</testsuites>
XML
}

failures=0
checks=0
check() {
  local name="$1" message="$2" expected="$3"
  local folder="$work/$name"
  report "$folder" "$message"
  local output status
  checks=$((checks + 1))
  output="$(bash "$script" "$folder" "$work/allowed.txt" 2>&1)"
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAILED $name: exit $status, not $expected"
    echo "$output" | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

check "an allowed reason" "needs root to give a file to another user" 0
check "an allowed reason with an escaped quote" "this machine gives no private mount namespace for a root folder of the test&apos;s own" 0
check "an allowed reason under a trace" "needs root to give a file to another user&#x0A;Google Test trace:&#x0A;x.cpp:9: row 2" 0
check "an allowed reason with more after it" "needs root to give a file to another user, or so we think" 1
check "an allowed reason inside another" "the code broke; needs root to give a file to another user" 1
check "part of an allowed reason" "needs root" 1
check "a comment line of the list" "# a comment" 1
check "an empty reason" "" 1
check "another reason" "golden dump written to /tmp/x" 1

# No skip at all passes, and says so.
checks=$((checks + 1))
mkdir -p "$work/none"
output="$(bash "$script" "$work/none" "$work/allowed.txt")" || { echo "FAILED no reports"; failures=$((failures + 1)); }
grep -q '^0 test cases skipped, 0 of them' <<<"$output" || { echo "FAILED the count: $output"; failures=$((failures + 1)); }

echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
