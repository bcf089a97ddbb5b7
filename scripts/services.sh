#!/usr/bin/env bash
# Starts the services the tests talk to and exports where they are. Source it:
#   source scripts/services.sh
# Safe to run again: what already runs is left alone.

etq_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# ---- CUPS, with a raw queue that sends to a socket the ports test listens on ----
export ETQ_TESTE_FILA_CUPS=etq-teste
export ETQ_TESTE_PORTA_CUPS=9109
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  mkdir -p /run/cups
  cupsd
  for _ in $(seq 1 50); do
    lpstat -r 2>/dev/null | grep -q "is running" && break
    sleep 0.2
  done
fi
lpstat -r | grep -q "is running" || { echo "cupsd did not start" >&2; return 1 2>/dev/null || exit 1; }
if ! lpstat -v "$ETQ_TESTE_FILA_CUPS" >/dev/null 2>&1; then
  lpadmin -p "$ETQ_TESTE_FILA_CUPS" -E -v "socket://127.0.0.1:$ETQ_TESTE_PORTA_CUPS" 2>&1 |
    grep -v -i "deprecated" || true
fi
lpstat -v "$ETQ_TESTE_FILA_CUPS" >/dev/null || { echo "cannot create the test queue" >&2; return 1 2>/dev/null || exit 1; }
