#!/usr/bin/env bash
# Builds the application and what it needs (not the tests and benchmarks), then starts it;
# its arguments go to the program. The build folder is build/ (or $GLINTARA_BUILD_DIR), as for
# build.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GLINTARA_BUILD_TARGETS=glintara bash "$here/scripts/build.sh"
build="${GLINTARA_BUILD_DIR:-$here/build}"
exec "$build/programs/glintara" "$@"
