#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds
# one of the two build folders:
#   compilar.sh programa [ninja arguments]   build/: the program and the
#       measurements, optimised, with debug information;
#   compilar.sh pruebas [ninja arguments]    build-pruebas/: the library and the
#       test program, lightly optimised and without debug information, which
#       is what makes a cold build of the tests cheap.
# Both build each target in batches of sources (unity build) through ccache;
# paths are hashed relative to the checkout, and written relative to it in the
# compiled code and the debug information (CMakeLists.txt), so a second clone
# of the same commit hits the cache.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
tipo="${1:-programa}"
[ $# -gt 0 ] && shift
case "$tipo" in
  programa)
    BUILD="${VARDELIA_BUILD_DIR:-$RAIZ/build}"
    opciones=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDELIA_PRUEBAS=OFF)
    ;;
  pruebas)
    BUILD="${VARDELIA_BUILD_PRUEBAS_DIR:-$RAIZ/build-pruebas}"
    # The measurements are compiled too (not run), so that a change that
    # breaks them fails here and not at the first start of the program.
    opciones=(-DCMAKE_BUILD_TYPE=Pruebas -DVARDELIA_PRUEBAS=ON -DVARDELIA_MEDIDAS=ON)
    # No debug information here, so the build folder need not be hashed.
    export CCACHE_NOHASHDIR=1
    ;;
  *)
    echo "uso: $0 programa|pruebas [argumentos de ninja]" >&2
    exit 2
    ;;
esac
# A fresh machine gets what the build needs first, as the README's two
# commands do.
"$RAIZ/scripts/instalar-dependencias.sh"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_BASEDIR="$RAIZ"
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$RAIZ" -B "$BUILD" -G Ninja "${opciones[@]}" >/dev/null
fi
cmake --build "$BUILD" --parallel "${VARDELIA_HILOS:-$(nproc)}" "$@"
