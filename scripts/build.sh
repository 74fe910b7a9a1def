#!/usr/bin/env bash
# Configures and builds Orvanta into ./build (Ninja, optimised, no debug
# information): the program and every test. `bash scripts/build.sh orvanta`
# builds only the program; `bash scripts/build.sh bench` the benchmarks.
# ORVANTA_UNITY_BATCH, when set, is the number of sources per compile unit
# (.ci/run sets a large one: a build from nothing compiles fewer, larger
# units faster, while a developer's change recompiles a small one).
# ORVANTA_TEST_GROUP, when set, is the number of test classes of a program one
# CTest entry runs (.ci/run sets it; developers keep an entry per class).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja ${ORVANTA_UNITY_BATCH:+-DORVANTA_UNITY_BATCH=$ORVANTA_UNITY_BATCH} \
  ${ORVANTA_TEST_GROUP:+-DORVANTA_TEST_GROUP=$ORVANTA_TEST_GROUP} >/dev/null
cmake --build build --parallel "$(nproc)" ${1:+--target "$@"}
