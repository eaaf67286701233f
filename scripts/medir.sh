#!/usr/bin/env bash
# Builds and runs the performance measurements (bench/), printing the figures:
# each one beside the bare query of what it reads, measured in the same run
# (the bare and the program's runs alternate), and their ratio.
#   medir.sh [corridas] [temas...]
#       runs the measurements that many times (default 1), one after the
#       other, so that the ratios show over several runs on a busy machine;
#       the subjects named (lista, caja, consorcios, balance, cobranzas,
#       reglas, deudas, propietarios, deudasconsorcios, asientos, personas)
#       alone, else all of them.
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
if [ "$corridas" -lt 1 ]; then
  echo "uso: $0 [corridas] [temas...]" >&2
  exit 2
fi
if ! grep -q 'add_subdirectory(bench)' "$RAIZ/CMakeLists.txt"; then
  echo "Falta add_subdirectory(bench) en $RAIZ/CMakeLists.txt" >&2
  exit 1
fi
"$RAIZ/scripts/compilar.sh" programa --target vardelia_medidas
for ((i = 1; i <= corridas; i++)); do
  [ "$corridas" -gt 1 ] && echo "=== Corrida $i de $corridas"
  QT_QPA_PLATFORM=offscreen "$BUILD/bench/vardelia_medidas" "$@"
done
