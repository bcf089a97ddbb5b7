# The Windows installer (cpack -G NSIS, from the cross build): one folder under Program Files with
# the window, the command line and etq-ver, the Qt and MinGW DLLs, Qt's plugins, the fonts, the
# pictures and the demo database; a Start-menu shortcut to the window; a sample connection file
# in %PROGRAMDATA%\Morvek Etiquetas. The uninstaller removes the folder, the shortcuts and the
# registry keys; it keeps the settings and the connection files and offers to remove the
# user's records (pacote/windows/NSIS.template.in).

set(ETQ_DESTINO_WINDOWS .)

install(TARGETS morvek-etiquetas-cli etq-ver RUNTIME DESTINATION ${ETQ_DESTINO_WINDOWS})
if(ETQ_GUI)
  install(TARGETS morvek-etiquetas RUNTIME DESTINATION ${ETQ_DESTINO_WINDOWS})
  install(DIRECTORY ${ETQ_BIN_DIR}/Recursos DESTINATION ${ETQ_DESTINO_WINDOWS}
          FILES_MATCHING PATTERN "*.jpg")
endif()
install(FILES ${ETQ_BANCO_DEMO} DESTINATION ${ETQ_DESTINO_WINDOWS}/demo)
install(FILES ${ETQ_DLLS_WINDOWS} DESTINATION ${ETQ_DESTINO_WINDOWS})
foreach(p ${ETQ_PLUGINS_WINDOWS})
  get_filename_component(pasta ${p} DIRECTORY)
  install(FILES ${ETQ_QT_WINDOWS}/plugins/${p} DESTINATION ${ETQ_DESTINO_WINDOWS}/${pasta})
endforeach()
# The DLLs come with their symbols: the installer carries them stripped, as it does the programs.
set(_etq_dlls_instaladas)
foreach(d ${ETQ_DLLS_WINDOWS})
  get_filename_component(n ${d} NAME)
  list(APPEND _etq_dlls_instaladas ${n})
endforeach()
list(APPEND _etq_dlls_instaladas ${ETQ_PLUGINS_WINDOWS})
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(d ${_etq_dlls_instaladas})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${d}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
foreach(f ${ETQ_FONTES_WINDOWS})
  install(FILES ${ETQ_FONTES_SISTEMA}/${f} DESTINATION ${ETQ_DESTINO_WINDOWS}/fonts)
endforeach()
# The fonts' licence travels with them.
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${ETQ_DESTINO_WINDOWS}/fonts
        RENAME LICENCA-DejaVu.txt)

# The sample connection file, without the demo database and password, in Windows line ends.
# It waits in the program's folder under a name the program does not read (one named
# dbxconnections.ini there would make the install a portable copy); the installer copies it to
# %PROGRAMDATA%\Morvek Etiquetas unless one is there already.
file(READ ${PROJECT_SOURCE_DIR}/data/dbxconnections.ini ETQ_CONEXOES_WINDOWS)
string(REGEX REPLACE "^(;[^\n]*\n)+" "" ETQ_CONEXOES_WINDOWS "${ETQ_CONEXOES_WINDOWS}")
string(REGEX REPLACE "Database=[^\r\n]*" "Database=" ETQ_CONEXOES_WINDOWS "${ETQ_CONEXOES_WINDOWS}")
string(REGEX REPLACE "Password=[^\r\n]*" "Password=" ETQ_CONEXOES_WINDOWS "${ETQ_CONEXOES_WINDOWS}")
string(REGEX REPLACE "Role=[^\r\n]*" "Role=" ETQ_CONEXOES_WINDOWS "${ETQ_CONEXOES_WINDOWS}")
string(REGEX REPLACE "(VendorLib|LibraryName)=[^\r\n]*" "\\1=fbclient.dll" ETQ_CONEXOES_WINDOWS
       "${ETQ_CONEXOES_WINDOWS}")
file(READ ${PROJECT_SOURCE_DIR}/pacote/windows/dbxconnections-cabecalho.ini ETQ_CABECALHO_WINDOWS)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/pacote/dbxconnections-exemplo.ini
     CONTENT "${ETQ_CABECALHO_WINDOWS}${ETQ_CONEXOES_WINDOWS}" NEWLINE_STYLE CRLF)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/pacote/windows/dbxconnections-cabecalho.ini)
install(FILES ${CMAKE_BINARY_DIR}/pacote/dbxconnections-exemplo.ini DESTINATION ${ETQ_DESTINO_WINDOWS})

set(CPACK_GENERATOR NSIS)
set(CPACK_PACKAGE_NAME ${ETQ_PROGRAMA})
set(CPACK_PACKAGE_VENDOR "Morvek")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "prints price, address and free-text labels on PPLA thermal printers")
set(CPACK_PACKAGE_FILE_NAME ${ETQ_INSTALADOR_WINDOWS}${ETQ_WINDOWS_BITS})
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Morvek Etiquetas")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Morvek Etiquetas")
# Without the version: it names the Start-menu folder, which an upgrade keeps.
set(CPACK_NSIS_PACKAGE_NAME "Morvek Etiquetas")
set(CPACK_NSIS_DISPLAY_NAME "Morvek Etiquetas")
set(CPACK_NSIS_CONTACT "etiquetas@morvek.example")
# A Unicode installer of the edition's own width, into the Program Files of that width (on a
# 64-bit Windows, the 32-bit edition goes to Program Files (x86), where Windows expects it).
if(ETQ_WINDOWS_BITS EQUAL 32)
  set(CPACK_NSIS_DEFINES "Target x86-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES32")
else()
  set(CPACK_NSIS_DEFINES "Target amd64-unicode")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
endif()
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_UNINSTALL_NAME "Desinstalar")
set(CPACK_NSIS_INSTALLED_ICON_NAME "morvek-etiquetas.exe")
# The Start-menu shortcut to the window (the programs sit at the top of the folder).
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_PACKAGE_EXECUTABLES morvek-etiquetas "Morvek Etiquetas")
# The sample connection file for every user, kept when the technician already filled one in.
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  SetShellVarContext all
  CreateDirectory '$APPDATA\\\\Morvek Etiquetas'
  IfFileExists '$APPDATA\\\\Morvek Etiquetas\\\\dbxconnections.ini' +2 0
    CopyFiles /SILENT '$INSTDIR\\\\dbxconnections-exemplo.ini' '$APPDATA\\\\Morvek Etiquetas\\\\dbxconnections.ini'
")
set(CPACK_STRIP_FILES ON)
# Our own NSIS.template.in (pacote/windows): Portuguese throughout, the upgrade and the uninstall
# as a shop needs them.
list(APPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/pacote/windows)
include(CPack)
