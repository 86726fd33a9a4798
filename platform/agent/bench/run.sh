#!/usr/bin/env bash
# Builds and runs the speaking benchmarks: bash platform/agent/bench/run.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=${BENCH_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target bench_agent_speak_start bench_agent_read_long \
    bench_agent_balloon_flow agent-characters
"$build"/bin/bench_agent_speak_start "${1:-20}"
"$build"/bin/bench_agent_read_long 10 30 "${1:-5}"
"$build"/bin/bench_agent_balloon_flow 10 200000
