#!/usr/bin/env bash
# Tries scripts/comprobar-capas.sh on a small tree of sources: with sound
# files it must pass, and each planted fault alone must make it fail.
# Run by ./scripts/probar.sh (comprobar-capas.sh --prueba does the same).
set -uo pipefail
RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
TMP="$(mktemp -d)"
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/src/FrameWork/sesion" "$TMP/src/properties/windows" "$TMP/src/properties/prints" \
         "$TMP/src/properties/engine" "$TMP/src/shell/kit"
cp "$RAIZ"/src/FrameWork/sesion/*.h "$TMP/src/FrameWork/sesion/"

ventana="$TMP/src/properties/windows/Plantada.cpp"
impreso="$TMP/src/properties/prints/Plantado.cpp"
kit="$TMP/src/shell/kit/Plantado.cpp"
motor="$TMP/src/properties/engine/Plantado.cpp"

# Sound files: reads, messages that speak of updating, a counter's own text
# in a comment, an engine that takes its agency from the work context.
sanos() {
  cat >"$ventana" <<'EOF'
// The engine runs "UPDATE Personas SET ..." for us.
void leer(Dataset &q)
{
    q.SetSQL(QStringLiteral("SELECT idPersona, Nombre FROM Personas "
                            "WHERE idEmpresa = :idEmpresa"));
    MostrarInformacion(QStringLiteral("No se pudo actualizar la lista: vuelva a intentarlo."));
}
EOF
  cat >"$impreso" <<'EOF'
QString titulo() { return QStringLiteral("Insertar en el recibo"); }
EOF
  cat >"$kit" <<'EOF'
void aplicar(Dataset &q, Conexion &c) { q.AplicarActualizaciones(c); }
EOF
  cat >"$motor" <<'EOF'
int empresa(const ContextoDeTrabajo &ctx, Dataset &q) { return ctx.idEmpresa + (q.ConexionActual() ? 1 : 0); }
EOF
}

fallos=0
comprobar() { # comprobar <descripción> <resultado esperado: 0 pasa, 1 falla>
  "$RAIZ/scripts/comprobar-capas.sh" "$TMP" >/dev/null 2>&1
  local rc=$?
  if [ "$rc" -ne "$2" ]; then
    echo "comprobar-capas.sh: $1: salió con $rc y se esperaba $2" >&2
    fallos=1
  fi
}

sanos
comprobar "fuentes sanas" 0

# plantar <archivo> <descripción> <texto agregado al archivo sano>
plantar() {
  sanos
  printf '%s\n' "$3" >>"$1"
  comprobar "$2" 1
}

plantar "$ventana" "update en minúsculas" \
  'void a(Conexion &c) { c.Modificar("update Personas set Nombre = :n", {}); }'
plantar "$ventana" "insert into en minúsculas" \
  'const char *sql = "insert into Personas (Nombre) values (:n)";'
plantar "$impreso" "delete from en minúsculas en un impreso" \
  'void b(Conexion &c) { c.Modificar(QStringLiteral("delete from Personas where idPersona = :id"), {}); }'
plantar "$kit" "tabla dada por %1" \
  'void c(Conexion &c, const QString &t) { c.Modificar(QStringLiteral("UPDATE %1 SET activo = 0").arg(t), {}); }'
plantar "$ventana" "literal partido en líneas" \
  'void d(Conexion &c) { c.Modificar("UPDATE Personas "
                                   "SET Nombre = :n "
                                   "WHERE idPersona = :id", {}); }'
plantar "$ventana" "literal partido entre QStringLiteral" \
  'void e(Conexion &c) { c.Modificar(QStringLiteral("DELETE ") + QStringLiteral("FROM Personas"), {}); }'
plantar "$ventana" "escrituras generadas del dataset" \
  'void f(Dataset &q) { q.SetSentencias(SentenciasDeTabla("Personas", "idPersona", {"Nombre"})); }'
plantar "$ventana" "una ventana que aplica las escrituras de su dataset" \
  'void g(Dataset &q, Conexion &c) { q.AplicarActualizaciones(c); }'
plantar "$motor" "un motor que declara y lee otra global de la sesión" \
  'extern TParametrosInterfaz ParametrosInterfaz;
bool h() { return ParametrosInterfaz.buscarConClic; }'
plantar "$impreso" "un impreso que incluye una ventana" \
  '#include "properties/windows/Inmuebles.h"'
plantar "$motor" "un motor que lee un preset del menú" \
  'int i() { return FiltroMesesVtoContratos; }'
plantar "$motor" "un motor que incluye la sesión" \
  '#include "FrameWork/sesion/VarGlobales_Proyecto.h"'
plantar "$motor" "un motor que se hace pasar por la sesión" \
  '#define VARDELIA_SESION'
plantar "$motor" "un motor que se da acceso a los pasos internos de la grabación única" \
  'class GrabacionUnicaPrueba { public: static void a(); };'

if [ "$fallos" -eq 0 ]; then
  echo "comprobar-capas.sh detecta cada falta plantada."
fi
exit $fallos
