#!/usr/bin/env bash
# Installs what is missing, checks that the source folders keep their layers and that the sources
# follow .clang-format, builds every target under AddressSanitizer + UBSan, builds the fuzz
# targets with clang, runs the core tests on the plain build too, and runs every test through
# CTest.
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

# The sanitized build gives every node a heap block of its own, so that the sanitizers watch
# each one; the plain build keeps nodes in the node pool and links them by slot. The core tests
# run there as well, so that the pooled links are tested too.
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target core_tests
for program in build/default/tests/core_*_tests; do
  "$program" --gtest_brief=1
done

cd build/asan
ctest --output-on-failure -j "$jobs" --timeout 300
