#!/usr/bin/env bash
# Builds and runs the browser component's benchmark: document-model speed on pages of
# growing size (the time per byte should stay flat) and a form round trip on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=${1:-build}
cmake --build "$build" --target browser_bench >/dev/null
QT_QPA_PLATFORM=offscreen "$build"/bin/browser_bench
