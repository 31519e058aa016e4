#!/usr/bin/env bash
# Sets up and builds, then starts the desktop program on the bundled sample
# installation. Arguments go to the program (for example a .bfr report);
# without any it opens the German sample report, in every locale: the
# desktop program reads every report with the German type files.
set -euo pipefail
# A report named relative to the caller's folder keeps pointing at it.
args=()
for a in "$@"; do
  if [ -e "$a" ]; then args+=("$(realpath "$a")"); else args+=("$a"); fi
done
set -- "${args[@]+"${args[@]}"}"
cd "$(dirname "$0")/.."
./scripts/setup.sh --program
export ZARP_INSTALL_DIR="$PWD/resources/install"
if [ $# -eq 0 ]; then
  set -- "$PWD/examples/vda25_lagergehaeuse.bfr"
fi
# The machine store of a development checkout lives in the build folder, so
# that running never changes the sources.
export ZARP_MACHINE_CONFIG="${ZARP_MACHINE_CONFIG:-$PWD/build/machine.reg}"
# The program finds its installation through its installation key, as an
# installer leaves it.
build/tools/zarpregsvr --install-path "$ZARP_INSTALL_DIR"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)."
  exec xvfb-run -a build/host/zarpdesk "$@"
fi
exec build/host/zarpdesk "$@"
