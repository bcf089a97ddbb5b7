// Draws the label forms of a PPLA stream file as PNG pictures, as the printer would print them.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "render/ImpressoraVirtual.h"
#include "render/Renderizador.h"
#include "settings/Instalacao.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUso =
    "uso: etq-ver ARQUIVO.prn --saida PASTA [--dpi 203|300|600] [--origem baixo|cima]\n"
    "              [--perfil argox|elgin] [--formato 100x40|2x52x25|2x50x30|3x33x22|LxA]\n"
    "              [--elementos]\n"
    "Grava etiqueta-NNNN.png na PASTA, uma por formato do fluxo.\n"
    "Saída 0: desenhado; 2: desenhado com problemas; 1: erro.\n";

int Falha(const std::string& msg) {
  std::cerr << "etq-ver: " << msg << '\n' << kUso;
  return 1;
}

const char* Nome(render::TipoElemento t) {
  switch (t) {
    case render::TipoElemento::Texto: return "texto";
    case render::TipoElemento::Barras: return "barras";
    case render::TipoElemento::Erro: return "ERRO";
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::string arquivo, saida;
  render::OpcoesRender opcoes;
  bool origemDada = false, listar = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valor = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--saida") {
      saida = valor();
    } else if (a == "--dpi") {
      const std::string v = valor();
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
      const render::Origem origem = opcoes.origem;
      render::AplicarPerfil(opcoes, v == "elgin" ? render::Perfil::Elgin : render::Perfil::Argox);
      if (origemDada) opcoes.origem = origem;
    } else if (a == "--formato") {
      const std::string v = valor();
      const auto g = render::GeometriaPorNome(v);
      if (!g) return Falha("formato desconhecido: " + v);
      opcoes.geometria = *g;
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
  if (arquivo.empty() || saida.empty()) return Falha("informe o arquivo e --saida");

  std::ifstream f(arquivo, std::ios::binary);
  if (!f) return Falha("não foi possível ler " + arquivo);
  std::stringstream bytes;
  bytes << f.rdbuf();

  try {
    render::AmbienteGrafico ambiente;
    fs::create_directories(saida);
    int proximo = 1;
    long problemas = 0;
    // Each form is written as soon as it is drawn and dropped: a long stream never piles up.
    render::RenderizarCada(
        bytes.str(), opcoes,
        [&](render::FormularioDesenhado& form) {
          const fs::path gravado = render::GravarPng(form, saida, proximo);
          std::cout << gravado.string() << "  (linha " << form.linhaInicio << ", quantidade "
                    << form.quantidade << ")\n";
          if (!listar) return;
          for (const auto& e : form.elementos)
            std::cout << "  linha " << e.linha << " " << Nome(e.tipo) << " x=" << e.caixa.x
                      << " y=" << e.caixa.y << " " << e.caixa.largura << "x" << e.caixa.altura
                      << (e.etiqueta < 0 ? " fora das etiquetas"
                                         : " etiqueta " + std::to_string(e.etiqueta + 1) +
                                               (e.dentro ? "" : " SAI DA ETIQUETA"))
                      << "\n";
        },
        [&](const render::Problema& p) {
          ++problemas;
          std::cerr << "linha " << p.linha << ": " << p.mensagem << '\n';
        });
    return problemas == 0 ? 0 : 2;
  } catch (const std::exception& e) {
    std::cerr << "etq-ver: " << e.what() << '\n';
    return 1;
  }
}
