#!/usr/bin/env bash
# Installs what is needed, builds, starts a private PostgreSQL server and runs
# every test on SQLite and on PostgreSQL.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
source scripts/pg.sh
trap pg_stop EXIT
pg_start
cd build
ctest --output-on-failure --parallel "$(nproc)" "$@"
