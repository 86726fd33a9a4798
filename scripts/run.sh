#!/usr/bin/env bash
# Builds Parlavox and starts it. Only what the program needs is built: the program, its
# libraries, the speaking characters, the data tree and the service (no tests, no benchmarks).
# The program starts parlavox-service itself when data/services.ini points at this machine
# and nothing answers there; the service outlives the program and ends itself when idle.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARLAVOX_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target parlavox agent-characters parlavox_data parlavox-service
# The speaking characters go to the per-user character folder, as an installed copy has them.
bash platform/agent/install-characters.sh build
exec build/bin/parlavox "$@"
