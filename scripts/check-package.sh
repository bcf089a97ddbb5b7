#!/usr/bin/env bash
# Builds the Debian package from a build folder, checks it, installs it, runs it as an
# unprivileged user whose XDG folders start empty, and purges it again: the machine is left as
# it was. Run as root after the build:  bash scripts/check-package.sh [build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
usuario=nobody

falha() { echo "check-package: $*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' morvek-etiquetas 2>/dev/null | grep -q 'install ok installed'; then
  falha "morvek-etiquetas is already installed here; remove it first"
fi

echo "== package"
rm -f "$build"/morvek-etiquetas_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
versao=$(sed -n 's/.*kVersao = "\(.*\)";/\1/p' "$build/gerado/settings/Instalacao.h")
deb=$build/morvek-etiquetas_${versao}_amd64.deb
[ -f "$deb" ] || falha "no $deb"
temp=$(mktemp -d)
casa=$temp/casa
limpar() {
  apt-get purge -y -qq morvek-etiquetas >/dev/null 2>&1 || true
  rm -rf "$temp"
}
trap limpar EXIT

dpkg-deb --info "$deb" | tee "$temp/info"
dpkg-deb --contents "$deb" | tee "$temp/conteudo"
for f in usr/bin/morvek-etiquetas usr/bin/morvek-etiquetas-cli usr/bin/etq-ver \
         "usr/share/morvek-etiquetas/Recursos/Etiquetas 01.jpg" usr/share/morvek-etiquetas/demo/MORVEK.FDB \
         usr/share/applications/morvek-etiquetas.desktop \
         usr/share/icons/hicolor/48x48/apps/morvek-etiquetas.png; do
  grep -qF " ./$f" "$temp/conteudo" || falha "the package lacks /$f"
done
grep -qE '^-rw-r----- root/root .* ./etc/morvek-etiquetas/dbxconnections.ini$' "$temp/conteudo" ||
  falha "the connection file is not /etc/morvek-etiquetas/dbxconnections.ini, mode 0640"
[ "$(dpkg-deb -f "$deb" Depends | grep -c 'libfbclient2.*libqt6widgets6')" = 1 ] ||
  falha "the dependencies do not name the client library and Qt"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles | grep -qx /etc/morvek-etiquetas/dbxconnections.ini ||
  falha "the connection file is not a conffile"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./etc/morvek-etiquetas/dbxconnections.ini | grep -q '^Password=$' ||
  falha "the connection file carries a password"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/morvek-etiquetas.desktop >"$temp/morvek-etiquetas.desktop"
desktop-file-validate "$temp/morvek-etiquetas.desktop"

echo "== install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null 2>"$temp/apt.err" ||
  { cat "$temp/apt.err" >&2; falha "apt-get install failed"; }
[ "$(stat -c '%a %G' /etc/morvek-etiquetas/dbxconnections.ini)" = "640 morvek-etiquetas" ] ||
  falha "/etc/morvek-etiquetas/dbxconnections.ini is not 0640 for group morvek-etiquetas"

echo "== as $usuario, with empty XDG folders"
mkdir -p "$casa/runtime"
chmod 700 "$casa/runtime"
chown -R "$usuario" "$casa"
chmod 755 "$temp"
# Started from "/", as a desktop menu starts programs.
como() {
  (cd / && exec runuser -u "$usuario" -- env -i HOME="$casa" PATH=/usr/bin:/bin \
     XDG_CONFIG_HOME="$casa/config" XDG_DATA_HOME="$casa/data" XDG_STATE_HOME="$casa/state" \
     XDG_RUNTIME_DIR="$casa/runtime" "$@")
}
[ "$(como morvek-etiquetas-cli --version)" = "morvek-etiquetas-cli $versao" ] || falha "cli --version"
[ "$(como morvek-etiquetas --version)" = "morvek-etiquetas $versao" ] || falha "window --version"
# The system's connection file is for its group: the user is told so.
if como morvek-etiquetas-cli listar --tela produtos --filtro todos >/dev/null 2>"$temp/err"; then
  falha "listar worked without a readable connection file"
fi
grep -qF "Sem permissão para ler o arquivo de conexão '/etc/morvek-etiquetas/dbxconnections.ini'" "$temp/err" ||
  { cat "$temp/err" >&2; falha "no clear message for the unreadable connection file"; }

como morvek-etiquetas-cli demo
[ -f "$casa/data/morvek-etiquetas/MORVEK.FDB" ] && [ -f "$casa/config/morvek-etiquetas/dbxconnections.ini" ] ||
  falha "demo did not make its files in the XDG folders"
como morvek-etiquetas-cli listar --tela produtos --filtro todos >"$temp/lista"
[ "$(wc -l <"$temp/lista")" -gt 1 ] || falha "listar shows no products"
como morvek-etiquetas-cli imprimir --tela produtos --filtro todos --formato 1 --campos 1 \
  --impressora argox --avanco 600 --porta "FILE:$casa/saida.prn" --pausa 0
grep -q $'\x02L' "$casa/saida.prn" || falha "nothing printed into the file port"
[ -s "$casa/state/morvek-etiquetas/etq.txt" ] || falha "no log in the state folder"

# The window, offscreen: it stays up until told to close, and SIGTERM closes it cleanly.
como env QT_QPA_PLATFORM=offscreen morvek-etiquetas >"$temp/janela.out" 2>&1 &
janela=$!
sleep 3
kill -0 "$janela" 2>/dev/null || { cat "$temp/janela.out" >&2; falha "the window did not stay up"; }
# The program itself: the job's shell and runuser stand between it and `$janela`.
programa=$(pgrep -n -u "$usuario" -f '^morvek-etiquetas( |$)') || falha "the window's process is not found"
kill -TERM "$programa"
for _ in $(seq 100); do kill -0 "$programa" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$programa" 2>/dev/null; then
  kill -KILL "$programa"
  cat "$temp/janela.out" >&2
  falha "the window did not close on SIGTERM within 10 s"
fi
status=0
wait "$janela" || status=$?
[ "$status" -eq 0 ] && grep -q "SIGTERM recebido" "$temp/janela.out" ||
  { cat "$temp/janela.out" >&2; falha "the window did not close cleanly on SIGTERM (status $status)"; }
echo "window closed on SIGTERM, status $status"

# "Salvar Configurações" through the window's own code, over the installed files. The test is
# copied where the user can run it, whatever the clone's folder allows.
install -m 755 "$build/bin/app-instalacao-test" "$temp/"
como env QT_QPA_PLATFORM=offscreen ETQ_PROGRAMA_INSTALADO=/usr/bin/morvek-etiquetas \
  "$temp/app-instalacao-test" -silent
grep -q '^Porta=FILE:/tmp/etiquetas.prn' "$casa/config/morvek-etiquetas/morvek-etiquetas.ini" ||
  falha "the settings were not saved in the XDG folder"

echo "== purge"
apt-get purge -y -qq morvek-etiquetas >/dev/null
[ ! -e /etc/morvek-etiquetas ] && ! getent group morvek-etiquetas >/dev/null ||
  falha "the purge left /etc/morvek-etiquetas or the group behind"
echo "package checked: $deb"
