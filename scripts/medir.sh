#!/usr/bin/env bash
# Builds and runs the performance measurements (bench/), printing the figures.
# The measurements are built with the rest of the program; the top
# CMakeLists.txt must include the folder with add_subdirectory(bench).
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VARDELIA_BUILD_DIR:-$RAIZ/build}"
if ! grep -q 'add_subdirectory(bench)' "$RAIZ/CMakeLists.txt"; then
  echo "Falta add_subdirectory(bench) en $RAIZ/CMakeLists.txt" >&2
  exit 1
fi
"$RAIZ/scripts/compilar.sh" programa --target vardelia_medidas
QT_QPA_PLATFORM=offscreen "$BUILD/bench/vardelia_medidas" "$@"
