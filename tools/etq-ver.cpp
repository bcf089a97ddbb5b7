// Draws the label forms of a PPLA stream file as PNG pictures, as the printer would print them.
#include <iostream>
#include <string>

#include "platform/ChamadasDeArquivo.h"
#include "render/ImpressoraVirtual.h"
#include "render/Renderizador.h"
#include "settings/Instalacao.h"

namespace {

// The same text is printed for -h and --help and after every option error, followed by Falha's
// message.
constexpr const char* kUso =
    "uso: etq-ver ARQUIVO.prn --saida PASTA [--dpi 203|300|600] [--origem baixo|cima]\n"
    "              [--perfil argox|elgin] [--formato 100x40|2x52x25|2x50x30|3x33x22|LxA]\n"
    "              [--unidade pol|mm] [--elementos]\n"
    "Grava etiqueta-NNNN.png na PASTA, uma por formato do fluxo, e problemas.txt ao lado\n"
    "quando o fluxo tem algo que a impressora recusaria ou que não é desenhado.\n"
    "--unidade: a unidade da impressora enquanto o fluxo não manda STX m ou STX n\n"
    "(pol, o padrão da impressora, ou mm).\n"
    "Saída 0: desenhado (com ou sem problemas); 1: erro; 2: opção errada.\n";

// Returns 2, the "opção errada" status in the usage text, so each check can end main with return
// Falha(...).
int Falha(const std::string& msg) {
  std::cerr << "etq-ver: " << msg << '\n' << kUso;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string arquivo, saida;
  render::OpcoesRender opcoes;
  // origemDada records an explicit --origem, so that a --perfil given later does not override it.
  bool origemDada = false, listar = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Takes the next argument by advancing i. At the end of argv it returns "", which fails the
    // checks below. For example, a trailing "--dpi" yields "" and is rejected, and a trailing
    // "--saida" leaves saida empty for the check after the loop.
    auto valor = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--saida") {
      saida = valor();
    } else if (a == "--dpi") {
      const std::string v = valor();
      // Only the three exact strings get this far, so stoi always receives a valid number.
      if (v != "203" && v != "300" && v != "600") return Falha("--dpi deve ser 203, 300 ou 600");
      opcoes.dpi = std::stoi(v);
    } else if (a == "--origem") {
      const std::string v = valor();
      if (v != "baixo" && v != "cima") return Falha("--origem deve ser baixo ou cima");
      opcoes.origem = v == "cima" ? render::Origem::Cima : render::Origem::Baixo;
      origemDada = true;
    } else if (a == "--perfil") {
      const std::string v = valor();
      if (v != "argox" && v != "elgin") return Falha("--perfil deve ser argox ou elgin");
      // The origin is saved before the profile is applied and restored only if --origem was given.
      // Thus "--origem cima --perfil elgin" keeps Cima, just as the reverse order does.
      const render::Origem origem = opcoes.origem;
      render::AplicarPerfil(opcoes, v == "elgin" ? render::Perfil::Elgin : render::Perfil::Argox);
      if (origemDada) opcoes.origem = origem;
    } else if (a == "--formato") {
      const std::string v = valor();
      const auto g = render::GeometriaPorNome(v);
      if (!g) return Falha("formato desconhecido: " + v);
      // A repeated --formato replaces the earlier geometry.
      opcoes.geometria = *g;
    } else if (a == "--unidade") {
      const std::string v = valor();
      if (v != "pol" && v != "mm") return Falha("--unidade deve ser pol ou mm");
      opcoes.unidadeInicial = v == "mm" ? render::UnidadePpla::Metrica : render::UnidadePpla::Polegadas;
    } else if (a == "--elementos") {
      listar = true;
    } else if (a == "--version") {
      std::cout << "etq-ver " << settings::kVersao << '\n';
      return 0;
    } else if (a == "-h" || a == "--help") {
      std::cout << kUso;
      return 0;
    } else if (!a.empty() && a[0] != '-' && arquivo.empty()) {
      arquivo = a;
    } else {
      return Falha("argumento inesperado: " + a);
    }
  }
  // Both the input file and --saida are required. Their absence is an option error with status 2.
  if (arquivo.empty() || saida.empty()) return Falha("informe o arquivo e --saida");
  try {
    // The graphics environment is held for the whole drawing call and released when the try block
    // ends.
    render::AmbienteGrafico ambiente;
    // Both paths go through CaminhoUtf8 before use, and VerArquivo's return value becomes the exit
    // status directly.
    return render::VerArquivo(platform::CaminhoUtf8(arquivo), platform::CaminhoUtf8(saida), opcoes,
                              "etq-ver", std::cout, std::cerr, listar);
  } catch (const std::exception& e) {
    // Exceptions from drawing map to status 1, the "erro" case in the usage text, as opposed to 2
    // for bad options.
    std::cerr << "etq-ver: " << e.what() << '\n';
    return 1;
  }
}
