# Cross build for Windows with Debian's MinGW-w64 GCC, against the libraries that
# scripts/install-windows-deps.sh unpacks (Qt, zint, GoogleTest, Firebird's ibase.h):
#
#   bash scripts/install-windows-deps.sh
#   cmake --preset mingw64        (or mingw32: the 32-bit edition)
#
# ETQ_WINDOWS_ARCH: x86_64 (the default) or i686, the 32-bit edition for PCs whose only Firebird
# client is a 32-bit one. ETQ_WINDOWS_DEPS (cache or environment) names the folder of the
# unpacked libraries when it is not build-win/deps.

set(CMAKE_SYSTEM_NAME Windows)
if(NOT ETQ_WINDOWS_ARCH)
  set(ETQ_WINDOWS_ARCH x86_64)
endif()
set(ETQ_WINDOWS_ARCH ${ETQ_WINDOWS_ARCH} CACHE STRING "Windows edition: x86_64 or i686")
if(ETQ_WINDOWS_ARCH STREQUAL x86_64)
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
  set(ETQ_WINDOWS_BITS 64)
  # The cache's top folder, and the GCC runtime's unwinder: SEH on x86-64.
  set(ETQ_MINGW_DEPS_NAME mingw-deps)
  set(_etq_libgcc_dll libgcc_s_seh-1.dll)
elseif(ETQ_WINDOWS_ARCH STREQUAL i686)
  set(CMAKE_SYSTEM_PROCESSOR x86)
  set(ETQ_WINDOWS_BITS 32)
  # Debian's i686 MinGW GCC unwinds with DWARF-2 tables.
  set(ETQ_MINGW_DEPS_NAME mingw-deps-i686)
  set(_etq_libgcc_dll libgcc_s_dw2-1.dll)
  # Floating point in SSE2 registers, as in the 64-bit edition and in the Qt DLLs (which need SSE2
  # anyway): x87's wider intermediates would round the drawing's coordinates otherwise, and the
  # pictures would differ from the other editions'.
  set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
  set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
else()
  message(FATAL_ERROR "ETQ_WINDOWS_ARCH is '${ETQ_WINDOWS_ARCH}': x86_64 or i686")
endif()
set(ETQ_MINGW_TRIPLE ${ETQ_WINDOWS_ARCH}-w64-mingw32)

# The posix thread model, named directly so the alternatives' choice does not matter: GCC 12's
# win32 model has no std::thread, std::mutex or std::condition_variable.
set(CMAKE_C_COMPILER ${ETQ_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ETQ_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ETQ_MINGW_TRIPLE}-windres)

if(NOT ETQ_WINDOWS_DEPS)
  if(DEFINED ENV{ETQ_WINDOWS_DEPS})
    set(ETQ_WINDOWS_DEPS $ENV{ETQ_WINDOWS_DEPS})
  else()
    get_filename_component(ETQ_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build-win/deps ABSOLUTE)
  endif()
endif()
set(ETQ_WINDOWS_DEPS ${ETQ_WINDOWS_DEPS} CACHE PATH "Windows dependencies (scripts/install-windows-deps.sh)")
# try_compile projects read this file again: hand them the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ETQ_WINDOWS_DEPS ETQ_WINDOWS_ARCH)
set(ETQ_MINGW_DEPS ${ETQ_WINDOWS_DEPS}/${ETQ_MINGW_DEPS_NAME})
if(NOT EXISTS ${ETQ_MINGW_DEPS}/qt6)
  message(FATAL_ERROR "No Windows dependencies in ${ETQ_WINDOWS_DEPS}: "
                      "run scripts/install-windows-deps.sh first (or set ETQ_WINDOWS_DEPS)")
endif()

# Libraries, headers and CMake packages come only from the MinGW side; programs (moc, uic, rcc,
# Wine, the host's tools) only from the build machine.
set(CMAKE_FIND_ROOT_PATH
  ${ETQ_MINGW_DEPS}
  ${ETQ_MINGW_DEPS}/qt6
  ${ETQ_WINDOWS_DEPS}/firebird
  /usr/${ETQ_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's host tools are the build machine's whatever the target's width: Debian's own
# (qt6-base-dev-tools), of the same 6.4.2.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# Tests and build-time helpers (etq-figuras) run under Wine. Wine keeps the caller's QT_*
# variables from the Windows program; WINEQT_QPA_PLATFORM=offscreen reaches it as
# QT_QPA_PLATFORM (likewise WINEQT_QPA_FONTDIR: the offscreen platform finds no fonts there).
find_program(ETQ_WINE NAMES wine wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(ETQ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ETQ_WINE})
endif()

# The GCC runtime is shipped as DLLs beside the programs, not linked in statically: the Qt DLLs
# of the cache already import libstdc++-6.dll, libgcc_s_seh-1.dll (libgcc_s_dw2-1.dll in 32 bits)
# and libwinpthread-1.dll, so the installer carries them anyway, and linking our code statically would put a second C++
# runtime in the process (two heaps for new/delete, two exception-handling tables) beside Qt's.
# One runtime for every module keeps exceptions, std::string and allocations safe to cross
# between ours and Qt's. Wine and the installer take them from here.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE _etq_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_etq_libgcc_dll}
                OUTPUT_VARIABLE _etq_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
set(ETQ_MINGW_RUNTIME_DLLS
  ${_etq_libstdcxx}
  ${_etq_libgcc}
  /usr/${ETQ_MINGW_TRIPLE}/lib/libwinpthread-1.dll)
