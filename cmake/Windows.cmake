# What the Windows build adds around the programs (read only with cmake/mingw-w64.cmake):
# zint linked in, every executable's manifest and version, and the bin folder laid out as the
# installed one is (the Qt and MinGW DLLs, Qt's plugins, the fonts), so the programs there run
# under Wine, as tests and as build steps, without any path set.

enable_language(RC)

# zint linked in: no DLL to ship. render/ finds the library under this name.
set(ZINT_LIBRARY ${ETQ_MINGW_DEPS}/lib/libzint-static.a CACHE FILEPATH "")

set(ETQ_QT_WINDOWS ${ETQ_MINGW_DEPS}/qt6)
# The DLLs every program needs, and the plugins: the window's platform and style, the pictures'
# JPEG reader, and the offscreen platform the renderer draws on.
set(ETQ_DLLS_WINDOWS
  ${ETQ_QT_WINDOWS}/bin/Qt6Core.dll
  ${ETQ_QT_WINDOWS}/bin/Qt6Gui.dll
  ${ETQ_QT_WINDOWS}/bin/Qt6Widgets.dll
  ${ETQ_MINGW_RUNTIME_DLLS})
set(ETQ_PLUGINS_WINDOWS
  platforms/qwindows.dll
  platforms/qoffscreen.dll
  styles/qwindowsvistastyle.dll
  imageformats/qjpeg.dll)
# The renderer draws with DejaVu Sans Mono, the window and its pictures with DejaVu Sans. Qt's
# offscreen platform on Windows reads fonts from one folder only, and the Windows platform reads
# only the system's: both are pointed at this one (render/FontesDoPrograma.h).
set(ETQ_FONTES_SISTEMA /usr/share/fonts/truetype/dejavu)
set(ETQ_FONTES_WINDOWS
  DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf DejaVuSansMono-Bold.ttf)
foreach(f ${ETQ_FONTES_WINDOWS})
  if(NOT EXISTS ${ETQ_FONTES_SISTEMA}/${f})
    message(FATAL_ERROR "${ETQ_FONTES_SISTEMA}/${f} is missing: run scripts/install-windows-deps.sh")
  endif()
endforeach()

# Copied into bin/ when they change.
set(_etq_copias)
macro(_etq_copiar origem destino)
  add_custom_command(OUTPUT ${ETQ_BIN_DIR}/${destino}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${origem} ${ETQ_BIN_DIR}/${destino}
    DEPENDS ${origem} VERBATIM)
  list(APPEND _etq_copias ${ETQ_BIN_DIR}/${destino})
endmacro()
foreach(d ${ETQ_DLLS_WINDOWS})
  get_filename_component(n ${d} NAME)
  _etq_copiar(${d} ${n})
endforeach()
foreach(p ${ETQ_PLUGINS_WINDOWS})
  _etq_copiar(${ETQ_QT_WINDOWS}/plugins/${p} ${p})
endforeach()
foreach(f ${ETQ_FONTES_WINDOWS})
  _etq_copiar(${ETQ_FONTES_SISTEMA}/${f} fonts/${f})
endforeach()
# The tests' own Qt module, beside them only (the installer leaves it out).
_etq_copiar(${ETQ_QT_WINDOWS}/bin/Qt6Test.dll Qt6Test.dll)
add_custom_target(etq-dlls-windows ALL DEPENDS ${_etq_copias})

# A program's manifest (UTF-8 code page, the Windows versions it knows; the window's DPI mode)
# and its version, as one resource script per kind of program.
# A manifest naming another architecture than the program's own stops it from starting.
if(ETQ_WINDOWS_BITS EQUAL 32)
  set(ETQ_ARQUITETURA_MANIFESTO x86)
else()
  set(ETQ_ARQUITETURA_MANIFESTO amd64)
endif()
set(ETQ_VERSAO_RC "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0")
set(ETQ_VERSAO_WINDOWS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
foreach(tipo programa janela)
  if(tipo STREQUAL janela)
    # Sharp on every monitor, each at its own scale, as Qt draws by default.
    set(ETQ_MANIFESTO_DPI "
      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>
      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>")
    set(ETQ_DESCRICAO "Morvek Etiquetas")
  else()
    set(ETQ_MANIFESTO_DPI "")
    set(ETQ_DESCRICAO "Morvek Etiquetas (linha de comando e ferramentas)")
  endif()
  set(ETQ_MANIFESTO ${CMAKE_BINARY_DIR}/windows/${tipo}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/pacote/windows/programa.manifest.in ${ETQ_MANIFESTO} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/pacote/windows/programa.rc.in
                 ${CMAKE_BINARY_DIR}/windows/${tipo}.rc @ONLY)
endforeach()

# Every executable target of the tree, from `pasta` down.
function(_etq_executaveis pasta saida)
  set(r)
  get_property(alvos DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(a ${alvos})
    get_target_property(tipo ${a} TYPE)
    if(tipo STREQUAL EXECUTABLE)
      list(APPEND r ${a})
    endif()
  endforeach()
  get_property(subpastas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
  foreach(s ${subpastas})
    _etq_executaveis(${s} deles)
    list(APPEND r ${deles})
  endforeach()
  set(${saida} ${r} PARENT_SCOPE)
endfunction()

# Called once the tree is read: each executable gets its resources, and waits for the DLLs
# (tests are listed, and pictures drawn, by running them as soon as they are linked).
function(etq_programas_windows)
  _etq_executaveis(${PROJECT_SOURCE_DIR} todos)
  foreach(a ${todos})
    if(a STREQUAL morvek-etiquetas)
      target_sources(${a} PRIVATE ${CMAKE_BINARY_DIR}/windows/janela.rc)
      # A window, not a console beside it.
      set_target_properties(${a} PROPERTIES WIN32_EXECUTABLE ON)
    else()
      target_sources(${a} PRIVATE ${CMAKE_BINARY_DIR}/windows/programa.rc)
    endif()
    add_dependencies(${a} etq-dlls-windows)
  endforeach()
endfunction()
