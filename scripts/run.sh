#!/usr/bin/env bash
# Builds Parlavox and starts it. Only what the program needs is built: the program, its
# libraries, the speaking characters and the data tree (no tests, no benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARLAVOX_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target parlavox agent-characters parlavox_data
# The speaking characters go to the per-user character folder, as an installed copy has them.
bash platform/agent/install-characters.sh build
exec build/bin/parlavox "$@"
