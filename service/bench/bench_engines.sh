#!/usr/bin/env bash
# Benchmarks parlavox-service's engines: idle footprint, cold and warm answers, one client
# among heavy ones. Usage: bench_engines.sh [build-dir] [service options...]
# (an optimised build; default build/, as the run command makes it).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
shift || true
if [ ! -d "$build" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target parlavox-service
exec python3 service/bench/bench_engines.py "$build/bin/parlavox-service" "$@"
