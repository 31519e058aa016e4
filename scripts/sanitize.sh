#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan (ZARP_SANITIZE) into
# build-sanitize/ and runs every test through CTest on the offscreen
# platform. Any sanitizer report stops its test program, so it fails.
#
#   scripts/sanitize.sh [ctest options, e.g. -R ValueChart]
#
# ZARP_JOBS sets the parallel build and test jobs (default: nproc).
# Leak checking is on; a leak inside Qt or a system library goes into
# scripts/lsan.supp. ZARP_CMAKE_ARGS passes more options.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

./scripts/setup.sh --packages-only

jobs=${ZARP_JOBS:-$(nproc)}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "ZARP_JOBS must be a positive number" >&2; exit 2; }

# The build runs its own programs too (registration, test discovery), so the
# options hold from here on. halt_on_error also stops on UBSan findings that
# the compiler left recoverable.
# intercept_tls_get_addr=0: this toolchain's sanitizer records a block with a
# bogus start for the thread-local storage of a library loaded at run time
# (the printing support loads the CUPS client), and the leak pass then
# crashes in its own tracer ("Tracer caught signal 11") reading it, so the
# leak check of every printing test never happened. Static thread-local
# storage is still scanned.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0}
export QT_QPA_PLATFORM=offscreen

# -O1 keeps compiling and running reasonably fast; the libraries keep line
# tables for readable stacks, the test programs carry no debug information.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DZARP_SANITIZE=ON -DZARP_BUILD_BENCH=OFF -DZARP_TESTS_DEBUG_INFO=OFF \
  ${ZARP_CMAKE_ARGS:-}
cmake --build build-sanitize -j "$jobs"

cd build-sanitize
ctest --output-on-failure --timeout 900 -j "$jobs" "$@"
