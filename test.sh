#!/usr/bin/env bash
# Installs what is missing, checks that the source folders keep their layers and that the sources
# follow .clang-format, builds every target under AddressSanitizer + UBSan, builds the fuzz
# targets with clang, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps
scripts/check-layers
scripts/check-format

jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

cmake --preset asan -DVANTREL_FUZZ_DIR="$PWD/build/fuzz/fuzz" >/dev/null
cmake --build --preset asan -j "$jobs"

cd build/asan
ctest --output-on-failure -j "$jobs" --timeout 300
