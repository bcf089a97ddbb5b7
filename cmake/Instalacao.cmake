# Where an installed copy keeps its files. Read before the libraries, which compile these places in.

include(GNUInstallDirs)

set(ETQ_PROGRAMA morvek-etiquetas)
# The Windows installers' names, the edition's width (32 or 64) added: the program names the
# other edition's installer when it finds only a Firebird client of the other width.
set(ETQ_INSTALADOR_WINDOWS ${ETQ_PROGRAMA}-${PROJECT_VERSION}-win)
# The data folder relative to the executables, so a copy installed under another prefix finds it.
# The Windows installer keeps everything in the program's own folder.
if(WIN32)
  set(ETQ_DADOS_RELATIVO .)
else()
  file(RELATIVE_PATH ETQ_DADOS_RELATIVO ${CMAKE_INSTALL_FULL_BINDIR}
       ${CMAKE_INSTALL_FULL_DATADIR}/${ETQ_PROGRAMA})
endif()
# The connection file for the shop's database is the system's, whatever the prefix.
set(ETQ_PASTA_SISTEMA /etc/${ETQ_PROGRAMA})

configure_file(${CMAKE_CURRENT_LIST_DIR}/Instalacao.h.in
               ${CMAKE_BINARY_DIR}/gerado/settings/Instalacao.h @ONLY)
