#!/usr/bin/env bash
# Builds the benchmarks (which CI leaves out) into build/ and runs them.
#   scripts/bench.sh [PATTERN] [BENCHMARK ARGUMENTS...]
# PATTERN picks the programs whose name holds it (default: all of them);
# the arguments go to every program, e.g. --benchmark_filter=Load.
# ZARP_BENCH_CPU=<n> pins each run to that core (taskset), as the figures in
# notes and issues are measured; ZARP_JOBS sets the build jobs (default: all
# cores).
set -euo pipefail
cd "$(dirname "$0")/.."
pattern="${1:-}"
[ $# -gt 0 ] && shift
jobs="${ZARP_JOBS:-$(nproc)}"
# Measured at the program's own optimisation, whatever scripts/test.sh set.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${ZARP_BUILD_TYPE:-RelWithDebInfo}" -DZARP_BUILD_BENCH=ON \
  -DZARP_OPTIMIZATION= ${ZARP_CMAKE_ARGS:-}
cmake --build build -j "$jobs" --target benchmarks
pin=()
[ -n "${ZARP_BENCH_CPU:-}" ] && pin=(taskset -c "$ZARP_BENCH_CPU")
status=0
for program in build/bench/bench_*; do
  # Programs only: the build's own folders (bench_*_autogen) are no benchmarks.
  [ -f "$program" ] && [ -x "$program" ] || continue
  case "$(basename "$program")" in *"$pattern"*) ;; *) continue ;; esac
  echo "== $(basename "$program")"
  "${pin[@]+"${pin[@]}"}" "$program" "$@" || { echo "$(basename "$program") failed"; status=1; }
done
exit $status
