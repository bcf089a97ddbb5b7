#!/usr/bin/env bash
# Creates a Firebird database from SQL scripts (UTF-8 text, stored as Windows-1252).
#   scripts/create-demo-db.sh DATABASE SCRIPT.sql...
# DATABASE is a local file (made through the embedded engine, no server needed) or
# "host:/path" for a server; a server needs ETQ_FB_SENHA, the SYSDBA password, which is passed
# on isql's standard input and never on a command line.
# A local file is built beside its final name and moved there at the end, so an interrupted run
# never leaves a half-made database behind.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 DATABASE SCRIPT.sql..." >&2; exit 2; }
destino=$1
shift

case "$destino" in
  *:*) remoto=1; alvo=$destino ;;
  *)   remoto=0
       mkdir -p "$(dirname "$destino")"
       destino=$(cd "$(dirname "$destino")" && pwd)/$(basename "$destino")
       alvo="$destino.tmp$$"
       rm -f "$alvo"
       trap 'rm -f "$alvo"' EXIT ;;
esac

credenciais="USER 'SYSDBA'"
if [ "$remoto" = 1 ]; then
  [ -n "${ETQ_FB_SENHA:-}" ] || { echo "ETQ_FB_SENHA is needed for a server database" >&2; exit 2; }
  credenciais="$credenciais PASSWORD '${ETQ_FB_SENHA//\'/\'\'}'"
fi

{
  echo "SET NAMES UTF8;"
  echo "CREATE DATABASE '$alvo' $credenciais PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;"
  cat "$@"
} | isql-fb -q -bail -m >/dev/null

if [ "$remoto" = 0 ]; then
  mv "$alvo" "$destino"
  trap - EXIT
fi
