#!/usr/bin/env bash
# Runs the test suite of one ctest preset and prints what a reader needs:
# every failing test with its whole output, why tests were skipped, and the
# counts at the end. ctest's line per test is padded with dots to the
# longest test name (hundreds of columns here), so passing and skipped
# tests are counted, not listed. The exit code is ctest's.
#
# Usage: tests/run-suite.sh BUILD_DIR [ctest arguments...]
set -uo pipefail

build_dir=$1
shift
log="$build_dir/Testing/Temporary/LastTest.log"
rm -f "$log"

ctest --output-on-failure "$@" 2>&1 | awk -v logfile="$log" '
# "  12/345 Test  #17: Suite.Name ......   Passed    0.02 sec"
function status_of(line) {
    sub(/ +[0-9.]+ sec$/, "", line)
    if (!match(line, / \.+(\*\*\*| +)[A-Z]/)) return "unknown"
    line = substr(line, RSTART)
    sub(/^ \.+(\*\*\*| +)/, "", line)
    return line
}
function name_of(line) {
    sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", line)
    if (match(line, / \.+(\*\*\*| +)[A-Z]/)) line = substr(line, 1, RSTART - 1)
    return line
}
# gtest writes "FILE:LINE: Skipped", the reason, then "[  SKIPPED ] NAME";
# the window test prints "SKIP: reason" before exiting with 77.
function count_skip_reasons(   line, reason, inReason) {
    while ((getline line < logfile) > 0) {
        if (line ~ /^SKIP: /) { reasons[substr(line, 7)]++; continue }
        if (line ~ /: Skipped$/) { inReason = 1; reason = ""; continue }
        if (!inReason) continue
        if (line ~ /^\[  SKIPPED \]/) {
            reasons[reason == "" ? "(no reason given)" : reason]++
            inReason = 0
        } else {
            reason = reason == "" ? line : reason " " line
        }
    }
    close(logfile)
}
/^ +Start +[0-9]+: / { next }
/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    status = status_of($0)
    if (status == "Passed") { passed++; next }
    if (status == "Skipped" || status ~ /Disabled/) { skipped++; next }
    failed++
    print "FAILED (" status "): " name_of($0)
    next
}
/^The following tests did not run:/ { inSkipList = 1; next }
inSkipList && /^\t/ { next }
{ inSkipList = 0; print }
END {
    if (skipped) {
        count_skip_reasons()
        print "Skipped, and why:"
        for (reason in reasons) printf "  %4d  %s\n", reasons[reason], reason
    }
    printf "%d tests run: %d passed, %d failed, %d skipped\n", passed + failed + skipped, passed, failed, skipped
}'
