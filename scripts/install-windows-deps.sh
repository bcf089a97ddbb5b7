#!/usr/bin/env bash
# Installs what the Windows cross builds need (the 64-bit and the 32-bit edition) and unpacks the
# cached MinGW libraries (Qt, zint, GoogleTest) of both into the build tree, with Firebird's
# ibase.h beside them. Does nothing that is already done; safe to run again.
#
#   bash scripts/install-windows-deps.sh [DEST]     (DEST: build-win/deps unless given)
#
# DEST/mingw-deps holds the 64-bit libraries, DEST/mingw-deps-i686 the 32-bit ones. The cache is
# ../shared/windows/ beside the checkout (mingw-deps.tar.xz, and mingw-deps-i686.tar.xz there or
# in its i686/ folder, each with its .sha256); ETQ_CACHE_WINDOWS names another folder.
# scripts/windows-deps.sh makes either cache again.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
destino="${1:-$raiz/build-win/deps}"

# Debian's MinGW-w64 GCC of both widths with the posix thread model (the win32 model of GCC 12
# has no std::thread or std::mutex), Wine to run the tests (wine64 and wine32, both launched by
# `wine`), NSIS for the installers, the host's Qt tools (moc, uic, rcc) for the cross-built Qt, ibase.h for the Firebird
# client, and the fonts shipped beside the program (Wine offers Qt none).
packages=(
  cmake ninja-build xz-utils ccache
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix
  wine wine64 wine32:i386 nsis
  qt6-base-dev-tools
  firebird-dev
  # Headers only and the same on every system: the label formats' JSON reader.
  nlohmann-json3-dev
  fonts-dejavu-core
  # The far ends of the Windows port test: a pseudo-terminal and FIFOs held from the Linux side
  # (tests/etq/portas-windows.py), and a raw CUPS queue for Wine's spooler.
  python3 cups cups-client
  # 32-bit Wine reaches CUPS through the 32-bit library, which wine32 only suggests.
  libcups2:i386
)

# wine32 comes from the i386 half of the archive: that architecture is added once, and the
# package lists read again so apt knows its packages.
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture (for wine32)"
  $SUDO dpkg --add-architecture i386
  $SUDO apt-get update -qq
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The toolchain file names the posix compilers directly, whatever the alternatives point at.
for t in x86_64 i686; do
  for c in $t-w64-mingw32-gcc-posix $t-w64-mingw32-g++-posix; do
    if ! command -v "$c" >/dev/null; then
      echo "error: $c is missing after installing gcc/g++-mingw-w64-${t/_/-}-posix" >&2
      echo "       (update-alternatives --list $t-w64-mingw32-g++ shows what is there)" >&2
      exit 1
    fi
  done
done
# The 32-bit edition's tests need Wine's 32-bit loader.
[ -x /usr/lib/wine/wine ] || { echo "error: 32-bit Wine (wine32:i386) is missing" >&2; exit 1; }

# Where the cache sits: beside the checkout; for a git worktree elsewhere, beside its main
# checkout.
cache="${ETQ_CACHE_WINDOWS:-}"
if [ -z "$cache" ]; then
  cache="$raiz/../shared/windows"
  if [ ! -d "$cache" ] && comum="$(git -C "$raiz" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)"; then
    [ -d "$(dirname "$comum")/../shared/windows" ] && cache="$(dirname "$comum")/../shared/windows"
  fi
fi
# Debian's ibase.h serves the Windows build too (the client is loaded at run time), but it sits in
# /usr/include, which the cross compiler must not see: it gets a folder of its own.
mkdir -p "$destino/firebird/include"
if ! cmp -s /usr/include/ibase.h "$destino/firebird/include/ibase.h"; then
  cp /usr/include/ibase.h "$destino/firebird/include/ibase.h"
fi

# Unpacks one cache tarball (its top folder: `nome`) into DEST/nome, unless already there.
desempacotar() {
  local nome="$1" tarball="$2"
  if [ ! -f "$tarball" ] || [ ! -f "$tarball.sha256" ]; then
    echo "error: the Windows dependency cache is missing: expected $tarball" >&2
    echo "       and $tarball.sha256 (../shared/windows/ beside the checkout)." >&2
    echo "       Set ETQ_CACHE_WINDOWS to its folder, or make it with scripts/windows-deps.sh." >&2
    exit 1
  fi
  local esperado obtido
  esperado="$(awk '{print $1; exit}' "$tarball.sha256")"
  local marca="$destino/$nome/.sha256"
  if [ -f "$marca" ] && [ "$(cat "$marca")" = "$esperado" ]; then
    echo "Windows dependencies already in $destino/$nome"
    return
  fi
  obtido="$(sha256sum "$tarball" | awk '{print $1}')"
  if [ "$obtido" != "$esperado" ]; then
    echo "error: $tarball does not match its checksum" >&2
    echo "       expected $esperado, got $obtido: make the cache again with scripts/windows-deps.sh." >&2
    exit 1
  fi
  # Unpack beside the old copy, then swap, so an interrupted run never leaves half a tree.
  mkdir -p "$destino"
  temp="$(mktemp -d "$destino/.$nome.XXXXXX")"
  trap 'rm -rf "$temp"' EXIT
  tar -xJf "$tarball" -C "$temp"
  if [ ! -d "$temp/$nome/qt6" ]; then
    echo "error: $tarball does not hold $nome/qt6" >&2
    exit 1
  fi
  echo "$esperado" >"$temp/$nome/.sha256"
  rm -rf "${destino:?}/$nome"
  mv "$temp/$nome" "$destino/$nome"
  rm -rf "$temp"
  trap - EXIT
  echo "Windows dependencies unpacked into $destino/$nome"
}

desempacotar mingw-deps "$cache/mingw-deps.tar.xz"
i686="$cache/mingw-deps-i686.tar.xz"
[ -f "$i686" ] || i686="$cache/i686/mingw-deps-i686.tar.xz"
desempacotar mingw-deps-i686 "$i686"
