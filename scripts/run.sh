#!/usr/bin/env bash
# Sets up everything, builds, and runs the program's main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
mkdir -p out
cd out
../build/bin/etq-demo .
echo
echo "== the demo ERP database through the record sources (build/bin/dbxconnections.ini)"
../build/bin/etq-dados
