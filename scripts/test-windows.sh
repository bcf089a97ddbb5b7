#!/usr/bin/env bash
# The Windows builds, tested under Wine: the 64-bit edition (preset mingw64, build-win/b) and the
# 32-bit one (preset mingw32, build-win/b32), each cross-built with the cached MinGW libraries of
# its width. For each: every test built runs under Wine of that width (the 32-bit edition leaves
# out the window's tests), its installer (build-win/b*/morvek-etiquetas-<version>-win64.exe or
# -win32.exe) is installed silently into a Wine prefix of its own (a 32-bit one for the 32-bit
# edition), prints with the installed command line and draws with the installed etq-ver, both
# held against the Linux programs (build/bin, when built), and is uninstalled with nothing left.
#
#   bash scripts/test-windows.sh [64|32]     (both editions unless one is named)
#
# ETQ_WINDOWS_DEPS names an unpacked copy of the dependencies to use instead of build-win/deps.
# Installs nothing itself but through scripts/install-windows-deps.sh.
set -euo pipefail
edicoes=("$@")
[ $# -gt 0 ] || edicoes=(64 32)
raiz="$(cd "$(dirname "$0")/.." && pwd)"
cd "$raiz"
inicio=$SECONDS

deps="${ETQ_WINDOWS_DEPS:-$raiz/build-win/deps}"
bash scripts/install-windows-deps.sh "$deps"
# The port test's printer queue needs CUPS running (already started when CI sourced this).
if [ -z "${ETQ_TESTE_FILA_CUPS:-}" ]; then
  source scripts/services.sh || echo "note: scripts/services.sh did not start every service"
fi

lancador=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$raiz")}" CCACHE_NOHASHDIR=1
  lancador=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# A Wine prefix of the build's own: the tests, the pictures drawn at build time and the
# installer run there, never in the user's ~/.wine. Without Wine's menu builder the installer's
# shortcuts stay inside the prefix instead of adding menu entries to the user's desktop.
# The 32-bit edition's is a 32-bit prefix, as a 32-bit Windows is.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Qt's variables reach the Windows programs as WINEQT_*. The tests draw offscreen, with the
# fonts the installer ships (bin/fonts).
export WINEQT_QPA_PLATFORM=offscreen
prefixos=()
trap 'for p in "${prefixos[@]}"; do WINEPREFIX="$p" wineserver -k 2>/dev/null || true; done' EXIT

# The folder the Apps entry names, as a path of this machine (empty when there is no entry). Wine's
# NSIS picks Program Files (x86) for a 64-bit installer too once the prefix runs 32-bit programs,
# so the copy is looked for where the installer says it put it.
chave_apps='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvek Etiquetas'
pasta_instalada() {
  local d
  d="$(wine reg query "$chave_apps" /v UninstallString /reg:64 2>/dev/null |
       sed -n 's/.*REG_SZ *"\{0,1\}\(.*\)\\Desinstalar\.exe"\{0,1\}.*/\1/p' | tr -d '\r')"
  [ -z "$d" ] || winepath -u "$d" 2>/dev/null | sed 's|/$||'
}

# One edition, 64 or 32 bits: built, tested, installed, used and uninstalled.
edicao() {
  bits="$1"
  inicio_edicao=$SECONDS
  if [ "$bits" = 64 ]; then
    preset=mingw64 b="$raiz/build-win/b" WINEPREFIX="$raiz/build-win/wine" WINEARCH=win64
  else
    preset=mingw32 b="$raiz/build-win/b32" WINEPREFIX="$raiz/build-win/wine32" WINEARCH=win32
  fi
  export WINEPREFIX WINEARCH
  prefixos+=("$WINEPREFIX")
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== Wine prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || { echo "error: wineboot could not make $WINEPREFIX" >&2; exit 1; }
    wineserver -w
  fi
  grep -qx "#arch=$WINEARCH" "$WINEPREFIX/system.reg" ||
    { echo "error: $WINEPREFIX is not a $WINEARCH prefix: remove it to have it made again" >&2; exit 1; }
  # Programs built outside bin/ (tests that need a folder of their own) take the DLLs from there.
  export WINEPATH="Z:$b/bin"
  export WINEQT_QPA_FONTDIR="Z:${b//\//\\}\\bin\\fonts"

  echo "== Windows $bits-bit cross build"
  t0=$SECONDS
  cmake --preset "$preset" -DETQ_WINDOWS_DEPS="$deps" "${lancador[@]}" >/dev/null
  cmake --build "$b"
  tempo_build=$((SECONDS - t0))

  echo "== Windows $bits-bit tests under Wine"
  # One Wine server for the whole run, rather than one started for each test program; Wine's own
  # services started now, so they do not hold a test's output open. Stopped when the script ends.
  # What it prints (a dump of its state when a serial line it holds hangs up) goes to a file of
  # its own, not among the tests' lines.
  servidor_wine() { wineserver -p >>"$b/wineserver.log" 2>&1; }
  : >"$b/wineserver.log"
  servidor_wine
  wine cmd /c exit </dev/null >/dev/null 2>&1
  t0=$SECONDS
  # Now and then Wine fails to start a program at all (it ends at once, before the test's first
  # line, with nothing on either stream): a test that failed is run once more, and the names of
  # those that needed it are printed. A test that fails twice fails the pass.
  if ! ctest --test-dir "$b" --output-on-failure -j2 | tee "$b/ctest.log"; then
    echo "== run again once: $(cut -d: -f2 "$b/Testing/Temporary/LastTestsFailed.log" | tr '\n' ' ')"
    ctest --test-dir "$b" --output-on-failure --rerun-failed
  fi
  testes="$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$b/ctest.log" | tail -1)"
  tempo_testes=$((SECONDS - t0))
  wineserver -k 2>/dev/null || true

  echo "== Windows $bits-bit installer"
  (cd "$b" && cpack -G NSIS >/dev/null)
  instalador="$(ls "$b"/morvek-etiquetas-*-win"$bits".exe)"
  echo "$instalador"

  echo "== installed under $bits-bit Wine, run, uninstalled"
  rm -rf "$WINEPREFIX/drive_c/Program Files/Morvek Etiquetas" "$WINEPREFIX/drive_c/Program Files (x86)/Morvek Etiquetas"
  wine reg delete "$chave_apps" /f /reg:64 >/dev/null 2>&1 || true
  wine "$instalador" /S
  wineserver -w
  pasta="$(pasta_instalada)"
  [ -n "$pasta" ] || { echo "error: the installer left no Apps entry" >&2; exit 1; }
  for f in morvek-etiquetas.exe morvek-etiquetas-cli.exe etq-ver.exe Qt6Core.dll libstdc++-6.dll \
           platforms/qwindows.dll platforms/qoffscreen.dll styles/qwindowsvistastyle.dll \
           fonts/DejaVuSansMono-Bold.ttf "Recursos/Etiquetas 01.jpg" demo/MORVEK.FDB; do
    [ -f "$pasta/$f" ] || { echo "error: the installer left out $f" >&2; exit 1; }
  done
  [ -f "$WINEPREFIX/drive_c/ProgramData/Morvek Etiquetas/dbxconnections.ini" ] ||
    { echo "error: no sample connection file in ProgramData" >&2; exit 1; }
  [ -n "$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name 'Morvek Etiquetas.lnk')" ] ||
    { echo "error: no Start-menu shortcut" >&2; exit 1; }
  [ -n "$(find "$WINEPREFIX/drive_c" -path '*Start Menu*/Morvek Etiquetas/*' -name 'Desinstalar Morvek Etiquetas.lnk')" ] ||
    { echo "error: no Portuguese uninstall shortcut in a Start-menu folder without the version" >&2; exit 1; }

  # Installed again over itself, unattended: the copy is replaced, the shop's connection file kept.
  conexao_loja="$WINEPREFIX/drive_c/ProgramData/Morvek Etiquetas/dbxconnections.ini"
  printf '[MORVEKEMPRESARIAL]\r\nDatabase=erp:C:\\ERP\\MORVEK.FDB\r\n' >"$conexao_loja"
  cp "$conexao_loja" "$b/conexao-loja.ini"
  wine "$instalador" /S
  wineserver -w
  [ -f "$pasta/morvek-etiquetas.exe" ] && [ -f "$pasta/Desinstalar.exe" ] ||
    { echo "error: the upgrade left no program" >&2; exit 1; }
  cmp "$conexao_loja" "$b/conexao-loja.ini" || { echo "error: the upgrade changed the shop's connection file" >&2; exit 1; }
  [ "$(pasta_instalada)" = "$pasta" ] || { echo "error: the upgrade left no Apps entry for $pasta" >&2; exit 1; }
  wine "$pasta/morvek-etiquetas-cli.exe" --version

  # The same free-text job and the same stream drawn, by the installed programs and by Linux's.
  saida="$raiz/build-win/instalado$bits"
  rm -rf "$saida" && mkdir -p "$saida/win" "$saida/linux"
  trabalho=(imprimir --tela texto --formato 1 --linha "AÇÚCAR CRISTAL 5 kg" --linha "R\$ 1.234,50"
            --copias 2 --impressora argox --pausa 0)
  (cd "$saida/win" && wine "$pasta/morvek-etiquetas-cli.exe" "${trabalho[@]}" --pasta . \
     --porta "FILE:saida.prn")
  wine "$pasta/etq-ver.exe" tests/render/fluxos/padroes.prn --saida "$saida/win/ver" >/dev/null
  [ -s "$saida/win/saida.prn" ] || { echo "error: the installed command line printed nothing" >&2; exit 1; }
  if [ -x build/bin/morvek-etiquetas-cli ] && [ -x build/bin/etq-ver ]; then
    (cd "$saida/linux" && "$raiz/build/bin/morvek-etiquetas-cli" "${trabalho[@]}" --pasta . \
       --porta "FILE:saida.prn")
    build/bin/etq-ver tests/render/fluxos/padroes.prn --saida "$saida/linux/ver" >/dev/null
    cmp "$saida/win/saida.prn" "$saida/linux/saida.prn"
    for png in "$saida"/linux/ver/*.png; do
      cmp "$png" "$saida/win/ver/$(basename "$png")"
    done
    echo "the installed $bits-bit programs printed and drew the same bytes as Linux's"
  else
    echo "note: no Linux build in build/: the stream and pictures were not held against Linux's"
  fi

  desinstalador="$pasta/Desinstalar.exe"
  wine "$desinstalador" /S
  wineserver -w
  # The uninstaller runs from a copy of itself: wait for it to be done with the folder.
  for _ in $(seq 1 60); do
    [ -e "$pasta" ] || break
    sleep 1
  done
  if [ -e "$pasta" ]; then
    echo "error: the uninstaller left $pasta:" >&2
    find "$pasta" >&2
    exit 1
  fi
  [ -z "$(find "$WINEPREFIX/drive_c" -path '*Start Menu*' -name '*Morvek Etiquetas.lnk')" ] ||
    { echo "error: the Start-menu shortcuts are still there" >&2; exit 1; }
  if wine reg query 'HKLM\Software\Morvek' >/dev/null 2>&1; then
    echo "error: the uninstaller left HKLM\Software\Morvek" >&2; exit 1
  fi
  cmp "$conexao_loja" "$b/conexao-loja.ini" || { echo "error: the uninstaller did not keep the shop's connection file" >&2; exit 1; }

  wineserver -k 2>/dev/null || true
  resumo+=("Windows $bits bits: built in ${tempo_build}s, ${testes:-?} tests under Wine in ${tempo_testes}s; installer $(basename "$instalador"); all in $((SECONDS - inicio_edicao))s")
}

# On a 64-bit Windows either edition replaces the other: the 32-bit installer run over the 64-bit
# copy leaves one copy (in Program Files (x86)) and one Apps entry, and its uninstaller leaves
# nothing. Needs both installers, and a 64-bit prefix that runs 32-bit programs (made once
# wine32 was installed).
trocar_edicao() {
  export WINEPREFIX="$raiz/build-win/wine" WINEARCH=win64
  if [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
    echo "note: $WINEPREFIX runs no 32-bit programs (made before wine32): the editions were not" \
         "installed over each other; remove it to have it made again"
    return
  fi
  echo "== the 32-bit edition installed over the 64-bit one, under 64-bit Wine"
  wine "$(ls "$raiz"/build-win/b/morvek-etiquetas-*-win64.exe)" /S
  wineserver -w
  local p64 p32
  p64="$(pasta_instalada)"
  file "$p64/morvek-etiquetas.exe" | grep -q 'PE32+' || { echo "error: the 64-bit edition was not installed" >&2; exit 1; }
  wine "$(ls "$raiz"/build-win/b32/morvek-etiquetas-*-win32.exe)" /S
  wineserver -w
  sleep 2
  p32="$(pasta_instalada)"
  file "$p32/morvek-etiquetas.exe" | grep -q 'PE32 ' ||
    { echo "error: the Apps entry does not name a 32-bit copy" >&2; exit 1; }
  [ "$p32" = "$p64" ] || [ ! -e "$p64" ] || { echo "error: the 32-bit installer left the 64-bit copy in $p64" >&2; exit 1; }
  if wine reg query "$chave_apps" /reg:32 >/dev/null 2>&1; then
    echo "error: a second Apps entry, in the 32-bit registry" >&2; exit 1
  fi
  wine "$p32/Desinstalar.exe" /S
  wineserver -w
  for _ in $(seq 1 60); do
    [ -e "$p32" ] || break
    sleep 1
  done
  [ ! -e "$p32" ] || { echo "error: the uninstaller left $p32" >&2; exit 1; }
  if wine reg query "$chave_apps" /reg:64 >/dev/null 2>&1; then
    echo "error: the uninstaller left the Apps entry" >&2; exit 1
  fi
  wineserver -k 2>/dev/null || true
  echo "one copy and one Apps entry after the 32-bit edition replaced the 64-bit one; none after its uninstall"
}

resumo=()
for e in "${edicoes[@]}"; do
  case "$e" in
    64|32) edicao "$e" ;;
    *) echo "error: no Windows edition '$e' (64 or 32)" >&2; exit 2 ;;
  esac
done
[ "${#edicoes[@]}" -lt 2 ] || trocar_edicao
printf '== %s\n' "${resumo[@]}"
echo "== Windows: all in $((SECONDS - inicio))s"
