#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs (only those missing),
# then configures and builds into build/. Safe to run again.
# --packages-only stops after the packages (scripts/sanitize.sh uses it);
# --program builds only the desktop program and what it loads (scripts/run.sh),
# leaving the tests and benchmarks to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-5compat-dev qt6-svg-dev qt6-pdf-dev qt6-serialport-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-odbc unixodbc odbcinst libsqliteodbc libquazip1-qt6-dev libgl-dev
  fonts-liberation2 fonts-noto-core fonts-dejavu-core fonts-noto-cjk
  libgtest-dev libbenchmark-dev python3 python3-numpy
  xvfb xauth
  poppler-utils libxml2-utils qpdf sqlite3
  libtiff-dev libtiff-tools python3-ezdxf python3-openpyxl python3-html5lib python3-pyftpdlib curl xdg-utils unzip
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[ "${1:-}" = "--packages-only" ] && exit 0

targets=()
[ "${1:-}" = "--program" ] && targets=(--target program)
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${ZARP_BUILD_TYPE:-RelWithDebInfo}" ${ZARP_CMAKE_ARGS:-}
cmake --build build -j "$jobs" "${targets[@]+"${targets[@]}"}"
