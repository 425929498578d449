#!/usr/bin/env bash
# Builds and starts the application; its arguments go to the program.
# The build folder is build/ (or $GLINTARA_BUILD_DIR), as for build.sh.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
build="${GLINTARA_BUILD_DIR:-$here/build}"
exec "$build/app/glintara" "$@"
