// Prints one label (ARROZ with its EAN-13) through the label printer component into a file port
// and shows the bytes sent and the log written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "etq/MvkETQ.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  // The first argument, if given, is the folder for both the stream file and the log. Otherwise
  // the current folder is used.
  const fs::path pasta = argc > 1 ? fs::path(argv[1]) : fs::current_path();
  const fs::path saida = pasta / "etiqueta.prn";
  const fs::path log = pasta / "etq.txt";
  try {
    etq::TMvkETQ etq;
    etq.SetArqLOG(log.string());
    etq.SetDPI(etq::TMvkETQDPI::dpi203);
    etq.SetModelo(etq::TMvkETQModelo::etqPpla);
    // The part after "FILE:" names the file that receives the stream. Its bytes are read back
    // below.
    etq.SetPorta("FILE:" + saida.string());
    etq.SetLimparMemoria(true);
    etq.Ativar();
    etq.ImprimirTexto(etq::TMvkETQOrientacao::orNormal, 2, 1, 2, 180, 50, "ARROZ", 0, false);
    etq.ImprimirBarras(etq::TMvkETQOrientacao::orNormal, "F", "3", "3", 20, 70, "7891234567895",
                       70, etq::TMvkETQBarraExibeCodigo::becPadrao);
    etq.Imprimir(1, 600);
    etq.Desativar();
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }

  // This point is reached only when nothing threw, because a failure returns 1 first. Reading in
  // binary keeps the CR bytes that split the dump into lines.
  std::ifstream f(saida, std::ios::binary);
  std::stringstream bytes;
  bytes << f.rdbuf();
  std::cout << "Stream sent to " << saida.string() << " (" << bytes.str().size() << " bytes):\n";
  std::string linha;
  // Unsigned, so bytes of 128 and up, such as UTF-8 letters, are copied as text instead of landing
  // in the control branch. A CR ends a printed line. Byte 2 shows as <STX>, and another control
  // byte such as LF shows as <10>.
  for (unsigned char c : bytes.str()) {
    if (c == '\r') {
      std::cout << "  " << linha << '\n';
      linha.clear();
    } else if (c < 32) {
      linha += c == 2 ? "<STX>" : "<" + std::to_string(c) + ">";
    } else {
      linha += static_cast<char>(c);
    }
  }
  std::cout << "\nLog " << log.string() << ":\n";
  std::ifstream l(log, std::ios::binary);
  std::stringstream texto;
  texto << l.rdbuf();
  // CR bytes are dropped, so CRLF lines in the log print as plain newlines.
  for (char c : texto.str())
    if (c != '\r') std::cout << c;
  return 0;
}
