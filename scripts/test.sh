#!/usr/bin/env bash
# Builds everything and runs every test. One build serves both checks: warnings are errors,
# and every test runs under AddressSanitizer and UndefinedBehaviorSanitizer. Then each fuzz
# target runs for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/cups-pdf-queue.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

echo "== build: warnings are errors, AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Check -DCMAKE_CXX_FLAGS_CHECK="-O1 -g1" \
    -DCMAKE_C_FLAGS_CHECK="-O1 -g1" -DPARLAVOX_WERROR=ON -DPARLAVOX_SANITIZE=ON >/dev/null
cmake --build build-check -j "$jobs"
echo "== tests under sanitizers"
ctest --test-dir build-check -j "$jobs" --timeout 900

echo "== fuzz targets (clang, libFuzzer)"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPARLAVOX_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz-targets
FUZZ_SECONDS=${FUZZ_SECONDS:-60} bash scripts/fuzz.sh build-fuzz
