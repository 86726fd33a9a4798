#!/usr/bin/env bash
# Dictionary benchmarks: script stripping and block extraction on pages up to 20 MB (with
# grep's speed on the same 20 MB page beside them), the word history listing 10,000 words,
# and a lookup round trip on 127.0.0.1.
#   bash app/bench/bench_dictionary.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bench="$build/app/bench/dictionary_bench"
[ -x "$bench" ] || bench="$build/bin/dictionary_bench"
[ -x "$bench" ] || { echo "no dictionary_bench in $build: build it first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-page "$work/page.html"
bytes=$(stat -c %s "$work/page.html")

# grep, case-insensitive, over the same page (three runs, the best one).
best=""
for _ in 1 2 3; do
    start=$(date +%s%N)
    grep -ci '<script' "$work/page.html" >/dev/null
    ns=$(( $(date +%s%N) - start ))
    if [ -z "$best" ] || [ "$ns" -lt "$best" ]; then best=$ns; fi
done
awk -v b="$bytes" -v ns="$best" 'BEGIN { printf "grep -ci \"<script\" on %.1f MB: %.0f MB/s\n", b / 1048576, b / 1048576 / (ns / 1e9) }'

"$bench" --benchmark_counters_tabular=true
