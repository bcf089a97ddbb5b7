#!/usr/bin/env bash
# Sets up everything (packages, services, build) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/services.sh
cmake --preset default
cmake --build build
ctest --test-dir build --output-on-failure -j2
