#!/usr/bin/env bash
# Builds and runs every test. Needs no display: the suite starts its own private Xvfb.
# Its arguments go to ctest (for example -R to pick tests).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
build="${GLINTARA_BUILD_DIR:-$here/build}"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
