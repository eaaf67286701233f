# Sourced by the scripts that run against a throwaway PostgreSQL server (the
# tests, the measurements), not run by itself.
#   iniciar_servidor_de_prueba NOMBRE
# starts a cluster in a new folder /tmp/NOMBRE.XXXXXX, stops and removes it
# when the calling script ends, and exports what the programs read to reach
# it (VARDELIA_PG_PUERTO, VARDELIA_PG_SERVIDOR, VARDELIA_PG_USUARIO).
# Needs RAIZ, the checkout's root.
iniciar_servidor_de_prueba() {
  PGDIR="$(mktemp -d "/tmp/$1.XXXXXX")"
  chmod 755 "$PGDIR"
  detener() { "$RAIZ/scripts/postgres-prueba.sh" detener "$PGDIR/cluster" >/dev/null 2>&1 || true; rm -rf "$PGDIR"; }
  trap detener EXIT INT TERM
  export VARDELIA_PG_PUERTO="$("$RAIZ/scripts/postgres-prueba.sh" iniciar "$PGDIR/cluster")"
  export VARDELIA_PG_SERVIDOR=127.0.0.1
  export VARDELIA_PG_USUARIO=postgres
}
