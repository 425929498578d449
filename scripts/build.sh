#!/usr/bin/env bash
# Installs what is missing, then configures and builds into build/ (or $GLINTARA_BUILD_DIR).
# Its arguments go to CMake; GLINTARA_BUILD_TYPE overrides the build type (RelWithDebInfo);
# GLINTARA_BUILD_TARGETS names the targets to build (default: everything).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/deps.sh"
build="${GLINTARA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE="${GLINTARA_BUILD_TYPE:-RelWithDebInfo}" "$@"
targets=()
for t in ${GLINTARA_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" "${targets[@]}" -j "$(nproc)"
