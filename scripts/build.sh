#!/usr/bin/env bash
# Configures and builds Orvanta into ./build (Ninja, optimised, no debug
# information): the program and every test. `bash scripts/build.sh orvanta`
# builds only the program; `bash scripts/build.sh bench` the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --parallel "$(nproc)" ${1:+--target "$@"}
