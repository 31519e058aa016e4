#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer under AddressSanitizer and
# UBSan into build-fuzz/ and runs one target for the given number of seconds
# on its seed corpus (fuzz/corpus/<target>/) and saved crash inputs.
#
#   scripts/fuzz.sh <target> <seconds> [extra libFuzzer options]
#
# New interesting inputs collect in build-fuzz/corpus/<target>/ (not
# committed); a crash input is saved to fuzz/crashes/<target>/, where it
# becomes a regression input that CI replays once it is committed.
# ZARP_FUZZ_JOBS sets the build's parallel jobs (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(textfile registry reportfile reportxml berichtstyp maskdef printformdef calibration exchangefile messprotokoll clpreader stareader dfqreader transferdfq machineprotocol ziparchive codepage xmlbackground labeltemplate cadxml igesreader dxfreader drawingformats stampeddrawing iqsimport officedoc htmlvorlage settingsstring explorer excelschema formupdate transferlists)
usage() {
  echo "usage: $0 <target> <seconds> [libFuzzer options]" >&2
  echo "targets: ${targets[*]}" >&2
  exit 2
}
(($# >= 2)) || usage
target=$1
seconds=$2
shift 2
[[ " ${targets[*]} " == *" $target "* ]] || usage
[[ $seconds =~ ^[0-9]+$ ]] || usage
command -v clang++ >/dev/null || { echo "clang++ is needed: apt-get install clang libclang-rt-14-dev" >&2; exit 1; }

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZARP_FUZZ=ON -DZARP_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build build-fuzz -j "${ZARP_FUZZ_JOBS:-2}" --target "fuzz_$target"

found=build-fuzz/corpus/$target
crashes=fuzz/crashes/$target
mkdir -p "$found" "$crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
exec "build-fuzz/fuzz/fuzz_$target" "$found" "fuzz/corpus/$target" "$crashes" \
  -max_total_time="$seconds" -max_len=65536 -timeout=30 -rss_limit_mb=4096 \
  -artifact_prefix="$crashes/" -print_final_stats=1 "$@"
