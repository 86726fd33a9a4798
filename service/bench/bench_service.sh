#!/usr/bin/env bash
# Benchmarks parlavox-service: warm translation against apertium afresh, dictionary pages,
# 50 requests at once, memory with every engine warm. Usage: bench_service.sh [build-dir]
# (an optimised build; default build/, as the run command makes it).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
if [ ! -d "$build" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target parlavox-service
exec python3 service/bench/bench_service.py "$build/bin/parlavox-service"
