#!/usr/bin/env bash
# Prepares an existing PostgreSQL server for Vardelia: the program's database
# account and an empty database owned by it. The program creates and updates
# its tables itself at the first connection.
#
#   preparar-servidor.sh [--usuario NOMBRE] [--base NOMBRE] [-- opciones de psql]
#
# --usuario  the account the desks log in with (default userWeb, the
#            installation setting UsuarioBase)
# --base     the database (default vardelia, DATABASE NAME of the alias)
# After "--", options for psql to reach the server as an administrator
# (for example -h 192.168.0.10 -U postgres); psql then runs as the user who
# runs the script and logs in with those options. Without them the server of
# this machine is reached through its socket as the system user postgres (run
# the script as root or with sudo). Either way PGHOST and PGPORT, when set,
# choose the server and port (PGPORT=5433 for a second cluster).
#
# The account's password is read from standard input, never from the command
# line: typed twice at a terminal, or one line from a file or a pipe. Only its
# SCRAM-SHA-256 verifier, computed here, is sent to the server.
#
# Running it again changes the account's password and leaves the database
# and its data as they are.
set -euo pipefail

usuario="userWeb"
base="vardelia"
while [ $# -gt 0 ]; do
  case "$1" in
    --usuario) usuario="${2:?falta el nombre de la cuenta}"; shift 2 ;;
    --base) base="${2:?falta el nombre de la base}"; shift 2 ;;
    --) shift; break ;;
    -h|--help|--ayuda) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "Opción desconocida: $1 (vea $0 --ayuda)" >&2; exit 2 ;;
  esac
done
psql_opciones=("$@")

leer_clave() {
  local clave confirmacion
  if [ -t 0 ]; then
    read -r -s -p "Contraseña de la cuenta $usuario: " clave; echo >&2
    read -r -s -p "Repita la contraseña: " confirmacion; echo >&2
    if [ "$clave" != "$confirmacion" ]; then
      echo "Las contraseñas no coinciden." >&2
      exit 1
    fi
  else
    IFS= read -r clave || true
  fi
  if [ ${#clave} -lt 8 ]; then
    echo "La contraseña debe tener al menos 8 caracteres." >&2
    exit 1
  fi
  printf '%s' "$clave"
}

# The SCRAM-SHA-256 verifier PostgreSQL keeps for a password (RFC 5802/7677),
# so that the password itself never travels to the server nor reaches its log.
verificador() {
  python3 -c '
import base64, hashlib, hmac, os, stringprep, sys, unicodedata
texto = sys.stdin.buffer.read().decode("utf-8")
# SASLprep (RFC 4013), as the server applies it; a password it refuses is
# used as it stands, as the server does too.
def saslprep(t):
    t = "".join(" " if stringprep.in_table_c12(c) else c for c in t if not stringprep.in_table_b1(c))
    t = unicodedata.normalize("NFKC", t)
    prohibidas = (stringprep.in_table_c12, stringprep.in_table_c21, stringprep.in_table_c22,
                  stringprep.in_table_c3, stringprep.in_table_c4, stringprep.in_table_c5,
                  stringprep.in_table_c6, stringprep.in_table_c7, stringprep.in_table_c8,
                  stringprep.in_table_c9, stringprep.in_table_a1)
    if any(f(c) for c in t for f in prohibidas):
        return None
    return t
preparada = saslprep(texto) if any(ord(c) > 127 for c in texto) else texto
clave = (preparada if preparada is not None else texto).encode("utf-8")
sal = os.urandom(16)
iteraciones = 4096
salada = hashlib.pbkdf2_hmac("sha256", clave, sal, iteraciones)
cliente = hmac.new(salada, b"Client Key", hashlib.sha256).digest()
servidor = hmac.new(salada, b"Server Key", hashlib.sha256).digest()
guardada = hashlib.sha256(cliente).digest()
b = lambda x: base64.b64encode(x).decode()
print(f"SCRAM-SHA-256${iteraciones}:{b(sal)}${b(guardada)}:{b(servidor)}")
'
}

clave="$(leer_clave)"
verif="$(printf '%s' "$clave" | verificador)"
unset clave

# PGHOST and PGPORT choose the server and port as psql reads them, also when
# psql runs as the system user postgres: runuser keeps the environment, sudo
# does not unless they are handed on.
entorno_pg=()
for variable in PGHOST PGPORT; do
  if [ -n "${!variable:-}" ]; then entorno_pg+=("$variable=${!variable}"); fi
done

psql_admin() {
  if [ ${#psql_opciones[@]} -eq 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then
      runuser -u postgres -- psql -X -q -v ON_ERROR_STOP=1 "$@"
    else
      sudo -u postgres env "${entorno_pg[@]}" psql -X -q -v ON_ERROR_STOP=1 "$@"
    fi
  else
    psql -X -q -v ON_ERROR_STOP=1 "${psql_opciones[@]}" "$@"
  fi
}

# A value as a psql meta-command argument: single-quoted, with quotes doubled
# and backslashes escaped; psql then quotes it for SQL itself (%I, %L).
texto_psql() {
  local v="${1//\\/\\\\}"
  printf "'%s'" "${v//\'/\'\'}"
}

# Names and the verifier reach psql on its standard input, not on the command
# line where other users of the machine could read them.
{
  echo "\\set usuario $(texto_psql "$usuario")"
  echo "\\set base $(texto_psql "$base")"
  echo "\\set verif $(texto_psql "$verif")"
  cat <<'SQL'
SELECT format('CREATE ROLE %I LOGIN PASSWORD %L', :'usuario', :'verif')
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'usuario') \gexec
SELECT format('ALTER ROLE %I LOGIN PASSWORD %L', :'usuario', :'verif') \gexec
SELECT format('CREATE DATABASE %I OWNER %I ENCODING %L TEMPLATE template0', :'base', :'usuario', 'UTF8')
 WHERE NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = :'base') \gexec
SELECT format('ALTER DATABASE %I OWNER TO %I', :'base', :'usuario') \gexec
SQL
} | psql_admin -d postgres
# The public schema of the database belongs to the account too, so that it
# can create its tables and functions there on any server version.
{
  echo "\\set usuario $(texto_psql "$usuario")"
  echo "SELECT format('ALTER SCHEMA public OWNER TO %I', :'usuario') \\gexec"
} | psql_admin -d "$base"
echo "Listo: la cuenta \"$usuario\" y la base \"$base\" (de su propiedad) están en el servidor."
