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

# ---- Firebird server on 127.0.0.1:3050, for the client/server tests ----
# The SYSDBA password is ETQ_FB_SENHA when given, otherwise one generated here. It is kept in a
# root-only file under /run (never in the repository) so that sourcing this again finds it.
export ETQ_TESTE_FB_HOST=127.0.0.1
export ETQ_TESTE_FB_PORTA=3050
etq_fb_estado=/run/etq-firebird
etq_fb_senha_arq=$etq_fb_estado/sysdba
etq_fb_no_ar() { (exec 3<>"/dev/tcp/$ETQ_TESTE_FB_HOST/$ETQ_TESTE_FB_PORTA") 2>/dev/null; }
etq_fb_falha() { echo "$1" >&2; return 1 2>/dev/null || exit 1; }
mkdir -p -m 700 "$etq_fb_estado"
etq_fb_senha_atual=$(cat "$etq_fb_senha_arq" 2>/dev/null || true)
if ! etq_fb_no_ar || [ -z "$etq_fb_senha_atual" ] ||
   { [ -n "${ETQ_FB_SENHA:-}" ] && [ "$ETQ_FB_SENHA" != "$etq_fb_senha_atual" ]; }; then
  etq_fb_senha=${ETQ_FB_SENHA:-$(head -c 32 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)}
  case "$etq_fb_senha" in *\'*) etq_fb_falha "ETQ_FB_SENHA must not hold a quote" ;; esac
  # The server keeps its security database to itself: stop it, set the password through the
  # embedded engine as the server's own user, start it again (no systemd here: the init script).
  /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
  # The lock folder is shared with the embedded engine, which may have made it as root first.
  mkdir -p /tmp/firebird && chown -R firebird:firebird /tmp/firebird && chmod 0770 /tmp/firebird
  echo "CREATE OR ALTER USER SYSDBA PASSWORD '$etq_fb_senha' USING PLUGIN Srp; COMMIT;" |
    runuser -u firebird -- isql-fb -q -bail -user SYSDBA /var/lib/firebird/3.0/system/security3.fdb ||
    etq_fb_falha "cannot set the Firebird SYSDBA password"
  (umask 077 && printf '%s' "$etq_fb_senha" >"$etq_fb_senha_arq")
  /etc/init.d/firebird3.0 start >/dev/null
  for _ in $(seq 1 50); do etq_fb_no_ar && break; sleep 0.2; done
  etq_fb_no_ar || etq_fb_falha "the Firebird server did not start"
fi
export ETQ_FB_SENHA=$(cat "$etq_fb_senha_arq")

# The demo database on the server, named after its scripts so a change makes a new one.
etq_fb_sql=("$etq_root/data/demo/esquema.sql" "$etq_root/data/demo/dados.sql")
etq_fb_banco=/var/lib/firebird/3.0/data/etq-demo-$(cat "${etq_fb_sql[@]}" | sha1sum | head -c 12).fdb
export ETQ_TESTE_FB_BANCO=$etq_fb_banco
if [ ! -f "$etq_fb_banco" ]; then
  (flock 9
   [ -f "$etq_fb_banco" ] ||
     bash "$etq_root/scripts/create-demo-db.sh" "$ETQ_TESTE_FB_HOST:$etq_fb_banco" "${etq_fb_sql[@]}"
  ) 9>"$etq_fb_estado/criar.lock" || etq_fb_falha "cannot create the demo database on the server"
fi
