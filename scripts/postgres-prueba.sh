#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests, on loopback only.
#   postgres-prueba.sh iniciar CARPETA   -> prints the port it listens on
#   postgres-prueba.sh detener CARPETA
# The server runs as the unprivileged user "postgres" when started by root.
set -euo pipefail
accion="$1"
carpeta="$2"
BIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)"

como() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$accion" in
  iniciar)
    mkdir -p "$carpeta"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$carpeta"; fi
    puerto="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')"
    como "$BIN/initdb" -D "$carpeta/datos" -A trust -U postgres -E UTF8 --locale=C.UTF-8 >"$carpeta/initdb.log" 2>&1
    # Every account trusted, except the members of the group
    # vardelia_con_clave, which log in only with their password, as on an
    # office's server (the tests of a start with a wrong or missing password).
    # The first matching line wins: these go before initdb's.
    hba="$carpeta/datos/pg_hba.conf"
    {
      echo "local all +vardelia_con_clave scram-sha-256"
      echo "host all +vardelia_con_clave 127.0.0.1/32 scram-sha-256"
      echo "host all +vardelia_con_clave ::1/128 scram-sha-256"
      cat "$hba"
    } >"$hba.nuevo"
    mv "$hba.nuevo" "$hba"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$hba"; fi
    # A synchronous standby that never connects: commits do not wait for it
    # (synchronous_commit=off), except in a session that turns
    # synchronous_commit on, whose COMMIT then waits until its session is
    # ended (the tests of a confirmation cut while the server stays up).
    como "$BIN/pg_ctl" -D "$carpeta/datos" -l "$carpeta/servidor.log" -w -t 60 \
      -o "-p $puerto -k $carpeta -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -c synchronous_standby_names=replica_ausente" \
      start >/dev/null
    como "$BIN/psql" -X -q -h 127.0.0.1 -p "$puerto" -U postgres -d postgres \
      -c "CREATE ROLE vardelia_con_clave NOLOGIN" >/dev/null
    echo "$puerto"
    ;;
  detener)
    if [ -d "$carpeta/datos" ]; then
      como "$BIN/pg_ctl" -D "$carpeta/datos" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$carpeta"
    ;;
  *)
    echo "uso: $0 iniciar|detener CARPETA" >&2
    exit 2
    ;;
esac
