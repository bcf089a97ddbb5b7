#!/usr/bin/env bash
# Makes a Windows dependency cache again from Debian 12's own sources, with Debian's MinGW-w64 GCC
# (posix threads): Qt 6 Core/Gui/Widgets/Test from the source package qt6-base, zint from the
# source package zint, GoogleTest from /usr/src/googletest. The 64-bit cache is mingw-deps.tar.xz,
# the 32-bit one mingw-deps-i686.tar.xz (DWARF-2 exceptions: its DLLs import libgcc_s_dw2-1.dll).
#
#   bash scripts/windows-deps.sh [options]
#     --arch ARCH         x86_64 (default) or i686
#     --parts LIST        comma-separated subset of zint,gtest,qt (default: all three)
#     --work DIR          work folder (default: build-win/windows-deps, or windows-deps-i686)
#     --out FILE          the tarball to write (default: DIR/mingw-deps[-i686].tar.xz, with .sha256);
#                         written only when all three parts were built
#     --compare           unpack the cache (../shared/windows/ or its i686/, or ETQ_CACHE_WINDOWS)
#                         and compare what was built with it, part by part
#     --qt-configure-only configure Qt and stop (Qt takes 15 to 50 minutes at -j2)
#     --jobs N            parallel jobs (default: the number of cores)
#
# The tree installs under /opt/mingw-deps (or /opt/mingw-deps-i686), the prefix recorded inside;
# its CMake packages are relocatable, so scripts/install-windows-deps.sh unpacks it anywhere.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"

arq=x86_64
partes="zint,gtest,qt"
trabalho=""
saida=""
comparar=0
qt_so_configurar=0
jobs="$(nproc)"
while (($#)); do
  case "$1" in
    --arch) arq="$2"; shift 2 ;;
    --parts) partes="$2"; shift 2 ;;
    --work) trabalho="$2"; shift 2 ;;
    --out) saida="$2"; shift 2 ;;
    --compare) comparar=1; shift ;;
    --qt-configure-only) qt_so_configurar=1; shift ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
    *) echo "error: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
quer() { [[ ",$partes," == *",$1,"* ]]; }
for p in ${partes//,/ }; do
  case "$p" in zint|gtest|qt) ;; *) echo "error: unknown part '$p' (zint, gtest, qt)" >&2; exit 2 ;; esac
done

# The source versions the cache was made from; the host's Qt tools must be of the same Qt.
QT_FONTE="qt6-base=6.4.2+dfsg-10"
ZINT_FONTE="zint=2.11.1-1"
case "$arq" in
  x86_64) PREFIXO=/opt/mingw-deps PROCESSADOR=x86_64 ;;
  i686) PREFIXO=/opt/mingw-deps-i686 PROCESSADOR=x86 ;;
  *) echo "error: unknown architecture '$arq' (x86_64, i686)" >&2; exit 2 ;;
esac
TRIPLE=$arq-w64-mingw32
TARBALL=${PREFIXO##*/}.tar.xz
trabalho="${trabalho:-$raiz/build-win/windows-deps${PREFIXO#/opt/mingw-deps}}"

packages=(
  cmake ninja-build xz-utils dpkg-dev perl
  gcc-mingw-w64-${arq/_/-}-posix g++-mingw-w64-${arq/_/-}-posix
  qt6-base-dev-tools qt6-base-dev googletest
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
qt_host="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
if quer qt && [ "$qt_host" != "${QT_FONTE#*=}" ]; then
  echo "error: qt6-base-dev-tools is $qt_host; the cache's Qt is ${QT_FONTE#*=}: host tools and" >&2
  echo "       the cross-built Qt must be the same release" >&2
  exit 1
fi

mkdir -p "$trabalho"
trabalho="$(cd "$trabalho" && pwd)"
fontes="$trabalho/src"
palco="$trabalho/stage"          # DESTDIR: the tree lands in $palco$PREFIXO
mkdir -p "$fontes" "$palco"

# A toolchain for the dependencies themselves (the project's own needs them unpacked already).
cat >"$trabalho/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR $PROCESSADOR)
set(CMAKE_C_COMPILER $TRIPLE-gcc-posix)
set(CMAKE_CXX_COMPILER $TRIPLE-g++-posix)
set(CMAKE_RC_COMPILER $TRIPLE-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$TRIPLE)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

# apt-get source through a private list of deb-src lines for the machine's own archives (its
# lists are binary-only), with lists and caches of its own, so the system's apt is untouched.
apt_fonte() {
  local apt="$trabalho/apt"
  if [ ! -f "$apt/.atualizado" ]; then
    rm -rf "$apt"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt/sources.list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    $SUDO apt-get "${apt_opcoes[@]}" update -qq
    touch "$apt/.atualizado"
  fi
  (cd "$fontes" && $SUDO apt-get "${apt_opcoes[@]}" source -qq "$1")
}
apt_opcoes=(
  -o "Dir::Etc::SourceList=$trabalho/apt/sources.list"
  -o "Dir::Etc::SourceParts=$trabalho/apt/sources.list.d"
  -o "Dir::State::Lists=$trabalho/apt/lists"
  -o "Dir::Cache=$trabalho/apt/cache"
)

# The folder dpkg-source unpacked a source package into (name-upstreamversion).
pasta_fonte() {
  local nome="${1%%=*}" versao="${1#*=}"
  versao="${versao#*:}"
  echo "$fontes/$nome-${versao%-*}"
}

cmake_cruzado() {
  cmake -G Ninja -DCMAKE_TOOLCHAIN_FILE="$trabalho/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIXO" "$@"
}

tempo() { local t0=$SECONDS; "$@"; echo "== $1: $((SECONDS - t0)) s"; }

construir_zint() {
  echo "== zint ($ZINT_FONTE)"
  local src
  src="$(pasta_fonte "$ZINT_FONTE")"
  [ -d "$src" ] || apt_fonte "$ZINT_FONTE"
  rm -rf "$trabalho/build-zint"
  # The library (DLL and static) and the command line; no Qt front end, no PNG output.
  cmake_cruzado -S "$src" -B "$trabalho/build-zint" \
    -DZINT_QT=OFF -DZINT_USE_QT=OFF -DZINT_USE_PNG=OFF -DZINT_STATIC=ON -DZINT_FRONTEND=ON
  cmake --build "$trabalho/build-zint" -j "$jobs"
  DESTDIR="$palco" cmake --install "$trabalho/build-zint"
}

construir_gtest() {
  echo "== GoogleTest (/usr/src/googletest, googletest $(dpkg-query -W -f='${Version}' googletest))"
  rm -rf "$trabalho/build-gtest"
  cmake_cruzado -S /usr/src/googletest -B "$trabalho/build-gtest" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  cmake --build "$trabalho/build-gtest" -j "$jobs"
  DESTDIR="$palco" cmake --install "$trabalho/build-gtest"
}

# Qt 6.4.2 builds without OpenGL and Direct2D only with these two fixes (configuration bugs of
# that release: the Windows plugin then fails to compile, or uses no font database).
corrigir_qt() {
  local w="$1/src/plugins/platforms/windows"
  sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' "$w/qwindowswindow.cpp"
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' \
    "$w/qwindowsintegration.cpp"
  local n1 n2
  n1="$(grep -c '^#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)$' "$w/qwindowswindow.cpp" || true)"
  n2="$(grep -c '^#if QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)$' "$w/qwindowsintegration.cpp" || true)"
  if [ "$n1" != 2 ] || [ "$n2" != 2 ]; then
    echo "error: the Qt source fixes did not apply (dynamicgl: $n1 of 2, directwrite3: $n2 of 2)" >&2
    exit 1
  fi
}

construir_qt() {
  echo "== Qt ($QT_FONTE, host tools from qt6-base-dev-tools $qt_host)"
  local src
  src="$(pasta_fonte "$QT_FONTE")"
  [ -d "$src" ] || apt_fonte "$QT_FONTE"
  corrigir_qt "$src"
  rm -rf "$trabalho/build-qt"
  # Core, Gui, Widgets and Test as DLLs with the bundled image, font and regex libraries; no
  # network, SQL, D-Bus, OpenGL, Direct2D or printing. The Debian tarball drops wintab, hence
  # tabletevent.
  cmake_cruzado -S "$src" -B "$trabalho/build-qt" \
    -DCMAKE_INSTALL_PREFIX="$PREFIXO/qt6" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_direct2d1_1=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF
  if ((qt_so_configurar)); then
    echo "Qt configured in $trabalho/build-qt (not built: --qt-configure-only)"
    return
  fi
  cmake --build "$trabalho/build-qt" -j "$jobs"
  DESTDIR="$palco" cmake --install "$trabalho/build-qt"
}

quer zint && tempo construir_zint
quer gtest && tempo construir_gtest
quer qt && tempo construir_qt

# Which files of the tree belong to which part.
padrao_parte() {
  case "$1" in
    qt) echo '^qt6/' ;;
    zint) echo '^(include/zint\.h|lib/libzint|bin/(libzint\.dll|zint\.exe)|share/apps/)' ;;
    gtest) echo '^(include/g(test|mock)/|lib/libg(test|mock)|lib/cmake/GTest/|lib/pkgconfig/g(test|mock))' ;;
  esac
}

# Unpack the cache and hold what was built against it: file lists, then contents; a binary
# that differs only in its bytes (time stamps, paths) is judged by the symbols it defines.
if ((comparar)); then
  cache="${ETQ_CACHE_WINDOWS:-$raiz/../shared/windows}"
  if [ ! -f "$cache/mingw-deps.tar.xz" ] && comum="$(git -C "$raiz" rev-parse --path-format=absolute --git-common-dir 2>/dev/null)"; then
    cache="$(dirname "$comum")/../shared/windows"
  fi
  [ -f "$cache/$TARBALL" ] || [ ! -f "$cache/i686/$TARBALL" ] || cache="$cache/i686"
  [ -f "$cache/$TARBALL" ] || { echo "error: no $TARBALL to compare with in $cache" >&2; exit 1; }
  rm -rf "$trabalho/cache" && mkdir -p "$trabalho/cache"
  tar -xJf "$cache/$TARBALL" -C "$trabalho/cache"
  a="$trabalho/cache/${PREFIXO##*/}" b="$palco$PREFIXO"
  falhas=0
  for p in ${partes//,/ }; do
    if [ "$p" = qt ] && ((qt_so_configurar)); then
      # Only configured: the features Qt chose, module by module, against the cache's.
      diferencas=0
      for m in core gui widgets testlib; do
        for k in "" _private; do
          novo="$(find "$trabalho/build-qt" -name "qt_lib_$m$k.pri" | head -1)"
          [ -n "$novo" ] || continue
          for tipo in enabled disabled; do
            d="$(diff <(sed -n "s/.*\.${tipo}_features = //p" "$a/qt6/mkspecs/modules/qt_lib_$m$k.pri" | tr ' ' '\n' | grep . | sort -u) \
                      <(sed -n "s/.*\.${tipo}_features = //p" "$novo" | tr ' ' '\n' | grep . | sort -u) | grep '^[<>]' || true)"
            [ -z "$d" ] && continue
            sed "s/^</   $m$k $tipo in the cache only:/; s/^>/   $m$k $tipo in the new build only:/" <<<"$d"
            diferencas=1
          done
        done
      done
      echo "== compare qt (configured only): the features $( ((diferencas)) && echo differ || echo match)"
      ((diferencas == 0)) || falhas=1
      continue
    fi
    re="$(padrao_parte "$p")"
    (cd "$a" && find . -type f | sed 's|^\./||' | grep -E "$re" | sort) >"$trabalho/lista-cache-$p"
    (cd "$b" && find . -type f | sed 's|^\./||' | grep -E "$re" | sort) >"$trabalho/lista-nova-$p"
    iguais=0 simbolos=0 diferentes=()
    while read -r f; do
      if cmp -s "$a/$f" "$b/$f"; then
        iguais=$((iguais + 1))
      elif [[ "$f" =~ \.(dll|exe|a)$ ]] &&
           cmp -s <($TRIPLE-nm -g --defined-only "$a/$f" 2>/dev/null | awk '{print $NF}' | sort) \
                  <($TRIPLE-nm -g --defined-only "$b/$f" 2>/dev/null | awk '{print $NF}' | sort) &&
           cmp -s <($TRIPLE-objdump -p "$a/$f" 2>/dev/null | grep 'DLL Name' | sort) \
                  <($TRIPLE-objdump -p "$b/$f" 2>/dev/null | grep 'DLL Name' | sort); then
        simbolos=$((simbolos + 1))
      else
        diferentes+=("$f")
      fi
    done < <(comm -12 "$trabalho/lista-cache-$p" "$trabalho/lista-nova-$p")
    so_cache="$(comm -23 "$trabalho/lista-cache-$p" "$trabalho/lista-nova-$p")"
    so_novo="$(comm -13 "$trabalho/lista-cache-$p" "$trabalho/lista-nova-$p")"
    echo "== compare $p: $iguais identical, $simbolos with the same symbols and imports," \
         "${#diferentes[@]} different, $(grep -c . <<<"$so_cache" || true) only in the cache," \
         "$(grep -c . <<<"$so_novo" || true) only in the new build"
    for f in "${diferentes[@]}"; do echo "   different: $f"; done
    [ -n "$so_cache" ] && sed 's/^/   only in the cache: /' <<<"$so_cache"
    [ -n "$so_novo" ] && sed 's/^/   only in the new build: /' <<<"$so_novo"
    if ((${#diferentes[@]})) || [ -n "$so_cache" ] || [ -n "$so_novo" ]; then falhas=1; fi
  done
  ((falhas == 0)) || { echo "The new build differs from the cache (listed above)." >&2; exit 1; }
fi

# The tarball, reproducible: sorted names, no owners, one date.
if quer zint && quer gtest && quer qt && ! ((qt_so_configurar)); then
  saida="${saida:-$trabalho/$TARBALL}"
  tar --sort=name --owner=0 --group=0 --numeric-owner --mtime='2023-01-01 00:00Z' \
    -C "$palco${PREFIXO%/*}" -cJf "$saida" "${PREFIXO##*/}"
  (cd "$(dirname "$saida")" && sha256sum "$(basename "$saida")" >"$(basename "$saida").sha256")
  echo "Wrote $saida and $saida.sha256"
fi
