#!/usr/bin/env bash
# Builds Parlavox and starts it. Only what the program needs is built: the program, its
# libraries, the speaking characters, the data tree and the service (no tests, no benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPARLAVOX_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target parlavox agent-characters parlavox_data parlavox-service
# The speaking characters go to the per-user character folder, as an installed copy has them.
bash platform/agent/install-characters.sh build
# parlavox-service answers the program's translations, look-ups and update checks
# (data/services.ini points at it). Start it unless something already answers there, and
# stop the one started here when the program ends.
service=http://127.0.0.1:8731
if ! curl -fs -o /dev/null --max-time 2 "$service/parlavox"; then
    build/bin/parlavox-service --listen 127.0.0.1:8731 2>build/parlavox-service.log &
    service_pid=$!
    trap 'kill "$service_pid" 2>/dev/null; wait "$service_pid" 2>/dev/null || true' EXIT
    for _ in $(seq 150); do
        curl -fs -o /dev/null --max-time 1 "$service/parlavox" && break
        kill -0 "$service_pid" 2>/dev/null || { cat build/parlavox-service.log >&2; break; }
        sleep 0.2
    done
fi
build/bin/parlavox "$@"
