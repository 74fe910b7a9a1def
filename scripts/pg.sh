#!/usr/bin/env bash
# A private PostgreSQL server on loopback for the tests.
#   source scripts/pg.sh; pg_start; ...; pg_stop
# pg_start exports ORVANTA_TEST_PG. ORVANTA_PG_OPTIONS adds server settings
# ("-c name=value ..."). The server runs from a temporary folder
# (in memory when there is room), as a non-root user, and is thrown away by
# pg_stop. A checkout keeps one
# server: pg_start in another shell of the same checkout reuses the running
# one (recorded in .pg-server at the checkout's top) instead of starting more.
PG_STATE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/.pg-server"
PG_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)

_pg_run() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

pg_start() {
  if [ -f "$PG_STATE" ]; then
    local dir port
    read -r dir port <"$PG_STATE"
    if [ -d "$dir/data" ] && _pg_run "$PG_BIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
      PG_DIR=$dir PG_PORT=$port
      export ORVANTA_TEST_PG="host=127.0.0.1 port=$PG_PORT user=orvanta"
      export PG_DIR
      echo "PostgreSQL test server on 127.0.0.1:$PG_PORT (already running)"
      return 0
    fi
    rm -f "$PG_STATE"
  fi
  # The tests copy a template database for each test function and drop it
  # afterwards: about a thousand files made and removed each time. On a disk
  # file system that is kernel work of about 0.5 s a copy; in memory (tmpfs)
  # a twelfth of it. The server lives in /dev/shm when it has 2 GB free;
  # ORVANTA_PG_BASE names another parent folder (a large benchmark, say).
  local base=${ORVANTA_PG_BASE:-}
  if [ -z "$base" ]; then
    base=/tmp
    if [ -d /dev/shm ] && [ -w /dev/shm ] &&
      [ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')" -gt 2097152 ] 2>/dev/null; then
      base=/dev/shm
    fi
  fi
  PG_DIR=$(mktemp -d "$base/orvanta-pg-XXXXXX")
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PG_DIR"
  PG_PORT=${ORVANTA_PG_PORT:-$((40000 + RANDOM % 20000))}
  _pg_run "$PG_BIN/initdb" -D "$PG_DIR/data" -U orvanta --auth=trust -E UTF8 --locale=C.UTF-8 >"$PG_DIR/initdb.log" 2>&1 \
    || { cat "$PG_DIR/initdb.log"; return 1; }
  _pg_run "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 start \
    -o "-p $PG_PORT -k $PG_DIR -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300 ${ORVANTA_PG_OPTIONS:-}" \
    >/dev/null || { cat "$PG_DIR/server.log"; return 1; }
  export ORVANTA_TEST_PG="host=127.0.0.1 port=$PG_PORT user=orvanta"
  export PG_DIR
  echo "$PG_DIR $PG_PORT" >"$PG_STATE"
  echo "PostgreSQL test server on 127.0.0.1:$PG_PORT"
}

pg_stop() {
  [ -n "${PG_DIR:-}" ] || return 0
  _pg_run "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$PG_DIR"
  [ -f "$PG_STATE" ] && [ "$(cut -d' ' -f1 "$PG_STATE")" = "$PG_DIR" ] && rm -f "$PG_STATE"
  unset PG_DIR ORVANTA_TEST_PG
}
