#!/usr/bin/env bash
# Installs what is needed, builds and starts Orvanta on its embedded demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh orvanta
exec ./build/src/orvanta "$@"
