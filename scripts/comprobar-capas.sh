#!/usr/bin/env bash
# Checks the rules of the layers that the compiler cannot see:
#  - no window, print, kit or program file holds SQL text that writes
#    (the engines own every write);
#  - no engine reads the logged-in session's globals (engines receive the
#    work context from their caller).
# Prints each offending line and exits 1 when there is any.
set -uo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
cd "$RAIZ/src"
fallo=0
ventanas=$(find . \( -path '*/windows/*' -o -path '*/prints/*' -o -path './shell/kit/*' -o -path './shell/program/*' \
  -o -path './FrameWork/Componentes/*' -o -path './plataforma/ui/*' \) -name '*.cpp' -o \( -path '*/windows/*' -o -path '*/prints/*' \) -name '*.h')
if grep -nE '"[^"]*\b(INSERT INTO|DELETE FROM|UPDATE [A-Za-z_]+ SET)\b|SetSentencias\(' $ventanas; then
  echo "Estas ventanas escriben SQL propio: la escritura corresponde al motor de su subsistema." >&2
  fallo=1
fi
motores=$(find . -path '*/engine/*' \( -name '*.cpp' -o -name '*.h' \))
if grep -nE '\b(EmpresaActual|ParametrosEmpresa|UsuarioActual|SoloLectura)\b' $motores | grep -vE '^\S+:[0-9]+:\s*//'; then
  echo "Estos motores leen el estado de la sesión: reciben el ContextoDeTrabajo de quien los llama." >&2
  fallo=1
fi
exit $fallo
