# Install rules and the Debian package (cpack -G DEB): the programs in bin, the pictures, the demo
# database and the icons under share, the connection file for the real database in /etc.

if(WIN32)
  # The Windows installer instead.
  include(${CMAKE_CURRENT_LIST_DIR}/PacoteWindows.cmake)
  return()
endif()

set(ETQ_DADOS ${CMAKE_INSTALL_DATADIR}/${ETQ_PROGRAMA})

install(TARGETS morvek-etiquetas-cli etq-ver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${ETQ_BANCO_DEMO} DESTINATION ${ETQ_DADOS}/demo)
if(ETQ_GUI)
  install(TARGETS morvek-etiquetas RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${ETQ_BIN_DIR}/Recursos DESTINATION ${ETQ_DADOS} FILES_MATCHING PATTERN "*.jpg")
  install(DIRECTORY ${ETQ_ICONES}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
  install(FILES ${PROJECT_SOURCE_DIR}/pacote/${ETQ_PROGRAMA}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

# The connection file for the shop's own database: the sample without its demo database and
# password, which the technician fills in.
file(READ ${PROJECT_SOURCE_DIR}/data/dbxconnections.ini ETQ_CONEXOES_SISTEMA)
string(REGEX REPLACE "Database=[^\r\n]*" "Database=" ETQ_CONEXOES_SISTEMA "${ETQ_CONEXOES_SISTEMA}")
string(REGEX REPLACE "Password=[^\r\n]*" "Password=" ETQ_CONEXOES_SISTEMA "${ETQ_CONEXOES_SISTEMA}")
string(REGEX REPLACE "Role=[^\r\n]*" "Role=" ETQ_CONEXOES_SISTEMA "${ETQ_CONEXOES_SISTEMA}")
file(READ ${PROJECT_SOURCE_DIR}/pacote/dbxconnections-cabecalho.ini ETQ_CABECALHO)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/pacote/dbxconnections.ini
     CONTENT "${ETQ_CABECALHO}${ETQ_CONEXOES_SISTEMA}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/pacote/dbxconnections-cabecalho.ini)
# Readable by root and the group the package makes for the clerks (see postinst).
install(FILES ${CMAKE_BINARY_DIR}/pacote/dbxconnections.ini
        DESTINATION ${ETQ_PASTA_SISTEMA}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME ${ETQ_PROGRAMA})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Morvek Etiquetas <etiquetas@morvek.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "prints price, address and free-text labels on PPLA thermal printers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Reads products and customers from the MorvekEmpresarial ERP's Firebird database and prints\n\
labels on Argox OS-214 Plus and Elgin L42 printers: a desktop window (morvek-etiquetas) and a\n\
command line (morvek-etiquetas-cli).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The embedded engine (a plugin, invisible to dpkg-shlibdeps) opens local database files: the
# demo database and a database on this machine; a server's database needs only the client.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS firebird3.0-server-core)
set(CPACK_STRIP_FILES ON)
configure_file(${PROJECT_SOURCE_DIR}/pacote/conffiles.in ${CMAKE_BINARY_DIR}/pacote/conffiles @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${CMAKE_BINARY_DIR}/pacote/conffiles
    ${PROJECT_SOURCE_DIR}/pacote/postinst
    ${PROJECT_SOURCE_DIR}/pacote/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
