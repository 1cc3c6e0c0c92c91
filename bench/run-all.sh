#!/usr/bin/env bash
# Runs every benchmark program in a folder, its counters as table columns.
# Debian's libbenchmark is compiled without NDEBUG, so every program warns
# "Library was built as DEBUG": the warning is about the library's own
# checks, not about our code (an optimised build), and is said once here
# instead.
#
# Usage: bench/run-all.sh BENCH_DIR [benchmark arguments...]
set -uo pipefail

bench_dir=$1
shift
status=0
for program in "$bench_dir"/*_bench; do
    [ -x "$program" ] || continue
    "$program" --benchmark_counters_tabular=true "$@" 2>&1 | grep -v '^\*\*\*WARNING\*\*\* Library was built as DEBUG'
    [ "${PIPESTATUS[0]}" = 0 ] || status=1
    echo
done
echo "Note: \"Library was built as DEBUG\" comes from Debian's libbenchmark package, built without"
echo "NDEBUG; the code measured here is optimised. See docs/performance.md."
exit $status
