#!/usr/bin/env bash
# Builds and starts the application.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/build.sh"
build="${GLINTARA_BUILD_DIR:-$here/build}"
if [ -x "$build/app/glintara" ]; then
  exec "$build/app/glintara" "$@"
else
  echo "The application is not built yet: only the libraries and tests exist so far."
fi
