#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: all of them on the
# embedded engine (SQLite) and the database tests again on a throwaway
# PostgreSQL server started here and stopped at the end whatever happens.
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VARDELIA_BUILD_PRUEBAS_DIR:-$RAIZ/build-pruebas}"
"$RAIZ/scripts/instalar-dependencias.sh"
# The layer rules the compiler cannot see (writes only in engines, engines
# without the session's globals) fail the run before anything is built; the
# check itself is tried first on planted faults.
"$RAIZ/scripts/probar-comprobar-capas.sh"
"$RAIZ/scripts/comprobar-capas.sh"
"$RAIZ/scripts/compilar.sh" pruebas
# What the linker still cannot refuse: a domain or engine library that needs
# a routine only the session defines.
"$RAIZ/scripts/comprobar-capas.sh" --simbolos "$BUILD"

. "$RAIZ/scripts/servidor-de-prueba.sh"
iniciar_servidor_de_prueba vardelia-pg
export VARDELIA_PG_OBLIGATORIO=1
export QT_QPA_PLATFORM=offscreen

cd "$BUILD"
ctest --output-on-failure --parallel "${VARDELIA_HILOS:-$(nproc)}" "$@"
