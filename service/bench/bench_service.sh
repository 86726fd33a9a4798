#!/usr/bin/env bash
# Benchmarks parlavox-service beside Apertium's APy (scripts/bench-deps.sh installs it) and
# behind HAProxy: start, memory, cold and warm latency, throughput, slow clients, one copy
# against two. Usage: bench_service.sh [build-dir] [bench_service.py options]
# (an optimised build; default build/, as the run command makes it).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
shift || true
if [ ! -d "$build" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target parlavox-service
exec python3 service/bench/bench_service.py "$build/bin/parlavox-service" "$@"
