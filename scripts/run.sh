#!/usr/bin/env bash
# Sets up everything (packages, build, the demo database beside the program) and launches the
# window, morvek-etiquetas. Without a display it runs on a virtual one and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
# build/bin holds the program with what it finds beside it: dbxconnections.ini naming the demo
# database build/demo/MORVEK.FDB, the preview pictures in Recursos/, and its settings file
# morvek-etiquetas.ini once saved. The print log etq.txt goes to the current folder, out/.
mkdir -p out
cd out
programa=../build/bin/morvek-etiquetas
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$programa"
fi
echo "No display (DISPLAY is empty): morvek-etiquetas starts on a virtual screen (xvfb-run),"
echo "where nobody can see it. To use the window, run this from a desktop session, or over"
echo "'ssh -X'. Ctrl+C ends it."
exec xvfb-run -a -s "-screen 0 1024x768x24" "$programa"
