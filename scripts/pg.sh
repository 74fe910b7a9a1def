#!/usr/bin/env bash
# A private PostgreSQL server on loopback for the tests.
#   source scripts/pg.sh; pg_start; ...; pg_stop
# pg_start exports ORVANTA_TEST_PG. The server runs from a temporary folder,
# as a non-root user, and is thrown away by pg_stop.
PG_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

_pg_run() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_start() {
  PG_DIR=$(mktemp -d /tmp/orvanta-pg-XXXXXX)
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PG_DIR"
  PG_PORT=${ORVANTA_PG_PORT:-$((40000 + RANDOM % 20000))}
  _pg_run "$PG_BIN/initdb" -D "$PG_DIR/data" -U orvanta --auth=trust -E UTF8 --locale=C.UTF-8 >"$PG_DIR/initdb.log" 2>&1 \
    || { cat "$PG_DIR/initdb.log"; return 1; }
  _pg_run "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 start \
    -o "-p $PG_PORT -k $PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
    >/dev/null || { cat "$PG_DIR/server.log"; return 1; }
  export ORVANTA_TEST_PG="host=127.0.0.1 port=$PG_PORT user=orvanta"
  export PG_DIR
  echo "PostgreSQL test server on 127.0.0.1:$PG_PORT"
}

pg_stop() {
  [ -n "${PG_DIR:-}" ] || return 0
  _pg_run "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  unset PG_DIR ORVANTA_TEST_PG
}
