#!/usr/bin/env bash
# Installs what is needed, builds, starts a private PostgreSQL server and runs
# every test on SQLite and on PostgreSQL. Prints the wall time of the build and
# of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
start=$(date +%s)
bash scripts/build.sh
built=$(date +%s)
echo "Build: $((built - start)) s wall"
source scripts/pg.sh
trap pg_stop EXIT
# The suite's server runs without autovacuum (the copies are small and
# short-lived; its workers took about a tenth of the server's time over the
# suite) and without JIT (a plan on tables never analysed can pass its cost
# threshold, and a compile costs more than a test's statement). The
# benchmarks keep the defaults.
ORVANTA_PG_OPTIONS="-c autovacuum=off -c jit=off" pg_start
cd build
# Most tests wait on the database server rather than compute, so they run
# several to a core.
jobs=$(( $(nproc) * 4 ))
status=0
ctest --output-on-failure --parallel "$jobs" "$@" || status=$?
echo "Tests: $(( $(date +%s) - built )) s wall"
exit $status
