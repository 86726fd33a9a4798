#!/usr/bin/env bash
# Runs every fuzz target found in the fuzz build for FUZZ_SECONDS each, from its seed corpus.
# Any crash, hang or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
status=0
passed=0
failed=0
for target in "$build"/fuzz/*; do
    [ -x "$target" ] && [ -f "$target" ] || continue
    name=$(basename "$target")
    seeds=$(find . -path "./build*" -prune -o -type d -path "*/fuzz/corpus/$name" -print | head -n 1)
    work=$(mktemp -d)
    [ -n "$seeds" ] && cp -r "$seeds"/. "$work"/
    echo "-- $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
            -max_len=262144 -print_final_stats=0 "$work" >"$work.log" 2>&1; then
        tail -n 60 "$work.log"
        status=1
        failed=$((failed + 1))
    else
        grep -E "^(Done|#[0-9]+ *DONE)" "$work.log" | tail -n 1 || true
        passed=$((passed + 1))
    fi
    rm -rf "$work" "$work.log"
done
echo "fuzz: $passed passed, $failed failed"
exit $status
