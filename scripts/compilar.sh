#!/usr/bin/env bash
# Configures and builds the program and the tests in build/.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_BASEDIR="$RAIZ"
if [ ! -f "$RAIZ/build/build.ninja" ]; then
  cmake -S "$RAIZ" -B "$RAIZ/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$RAIZ/build" --parallel "$(nproc)" "$@"
