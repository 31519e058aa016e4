#!/usr/bin/env bash
# Sets up and builds, then runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
# Without debug information the build takes about a sixth less time, and the
# test programs' own code compiles in less than half the time unoptimised.
# ZARP_CMAKE_ARGS="-DZARP_DEBUG_INFO=ON -DZARP_TESTS_DEBUG_INFO=ON" brings debug information back.
# The benchmarks are no tests: scripts/bench.sh builds and runs them. The
# libraries compile at -O1 here (a fifth less compile time than the
# program's -O2). The try-out programs are compiled, so that a change that
# breaks them is seen, but no test runs them.
export ZARP_CMAKE_ARGS="-DZARP_DEBUG_INFO=OFF -DZARP_TESTS_DEBUG_INFO=OFF -DZARP_TESTS_OPTIMIZED=OFF -DZARP_BUILD_BENCH=OFF -DZARP_OPTIMIZATION=1 -DZARP_BUILD_TRYOUTS=ON ${ZARP_CMAKE_ARGS:-}"
./scripts/setup.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$(nproc)"
