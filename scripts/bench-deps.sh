#!/usr/bin/env bash
# The peers our benchmarks compare against; only the benchmarks need them.
set -euo pipefail
bash "$(dirname "$0")/deps.sh"
packages=(cups-filters enscript ghostscript unrtf hyperfine time
    # the reference peer of service/bench: Apertium's own HTTP service
    apertium-apy)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
