#!/usr/bin/env bash
# Installs what is missing, builds and starts Vardelia on the embedded database
# (created in the user's data folder on the first start).
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VARDELIA_BUILD_DIR:-$RAIZ/build}"
"$RAIZ/scripts/compilar.sh" programa --target vardelia
exec "$BUILD/vardelia" "$@"
