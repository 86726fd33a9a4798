#!/usr/bin/env bash
# Builds Parlavox and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
# The speaking characters go to the per-user character folder, as an installed copy has them.
bash platform/agent/install-characters.sh build
if [ -x build/bin/parlavox ]; then
    exec build/bin/parlavox "$@"
fi
echo "Built the libraries and tools under build/. The program itself comes with a later step."
