#!/usr/bin/env bash
# Builds and runs the performance measurements (bench/), printing the figures:
# each one beside the bare query of what it reads, measured in the same run
# (the bare and the program's runs alternate), their ratio, and the
# statements the figure sent to the database.
#   medir.sh [corridas] [--pg-prueba | --postgres] [temas...]
#       runs the measurements that many times (default 1), one after the
#       other, so that the ratios show over several runs on a busy machine;
#       the subjects named (lista, caja, consorcios, balance, cobranzas,
#       reglas, deudas, propietarios, deudasconsorcios, asientos, personas,
#       sentencias, arranque) alone, else all of them.
#   --pg-prueba   the same figures on the embedded engine and then on a
#                 throwaway PostgreSQL server started here (as the tests do)
#                 and stopped at the end;
#   --postgres    the same on both engines, the server being the one named by
#                 VARDELIA_PG_SERVIDOR (default 127.0.0.1), VARDELIA_PG_PUERTO
#                 and VARDELIA_PG_USUARIO (default postgres), an account that
#                 may create databases; its password, when it needs one, from
#                 ~/.pgpass or PGPASSWORD. Each measurement creates its own
#                 database (vmedida_<pid>_...) and drops it at the end.
# The measurements are built with the rest of the program; the top
# CMakeLists.txt must include the folder with add_subdirectory(bench).
set -euo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${VARDELIA_BUILD_DIR:-$RAIZ/build}"
corridas=1
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  corridas="$1"
  shift
fi
servidor=""
temas=()
for a in "$@"; do
  case "$a" in
    --pg-prueba | --postgres) servidor="$a" ;;
    -*)
      echo "uso: $0 [corridas] [--pg-prueba | --postgres] [temas...]" >&2
      exit 2
      ;;
    *) temas+=("$a") ;;
  esac
done
if [ "$corridas" -lt 1 ]; then
  echo "uso: $0 [corridas] [--pg-prueba | --postgres] [temas...]" >&2
  exit 2
fi
if ! grep -q 'add_subdirectory(bench)' "$RAIZ/CMakeLists.txt"; then
  echo "Falta add_subdirectory(bench) en $RAIZ/CMakeLists.txt" >&2
  exit 1
fi
"$RAIZ/scripts/compilar.sh" programa --target vardelia_medidas

if [ "$servidor" = "--pg-prueba" ]; then
  . "$RAIZ/scripts/servidor-de-prueba.sh"
  iniciar_servidor_de_prueba vardelia-pg-medidas
fi

resultado=0
for ((i = 1; i <= corridas; i++)); do
  [ "$corridas" -gt 1 ] && echo "=== Corrida $i de $corridas"
  echo "=== SQLite"
  QT_QPA_PLATFORM=offscreen "$BUILD/bench/vardelia_medidas" "${temas[@]}" || resultado=$?
  if [ -n "$servidor" ]; then
    echo "=== PostgreSQL (${VARDELIA_PG_SERVIDOR:-127.0.0.1}:${VARDELIA_PG_PUERTO:-5432})"
    QT_QPA_PLATFORM=offscreen "$BUILD/bench/vardelia_medidas" --postgres "${temas[@]}" || resultado=$?
  fi
done
exit "$resultado"
