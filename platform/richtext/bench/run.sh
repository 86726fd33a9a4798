#!/usr/bin/env bash
# Builds an optimised copy and runs the rich-text benchmarks:
#   bash platform/richtext/bench/run.sh [MEGABYTES]
# bench_rtf: WriteRtf, ReadRtf and the conversion library's RTF converter on one document
# of about MEGABYTES (default 10) MB, in MB/s; the box's TextRTF read and write on it.
# bench_editor: on a 1 MB document, a snapshot (time, memory of 1,000 undo steps), a key
# press with the status bar and font boxes, and Replace All of 10,000 words.
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=${BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target bench_rtf bench_editor
export QT_QPA_PLATFORM=offscreen
"$build"/bin/bench_rtf "${1:-10}"
"$build"/bin/bench_editor
