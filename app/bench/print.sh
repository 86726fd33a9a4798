#!/usr/bin/env bash
# Preview and printing of a 100-page document to the PDF queue (see PrintBench.cpp).
# Usage: app/bench/print.sh [build dir] [pages]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
bash scripts/cups-pdf-queue.sh
cmake --build "$build" --target print_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build/bin/print_bench" "${2:-100}"
