#include "ImpressoraVirtual.h"

#include <cctype>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "etq/MvkETQTypes.h"

namespace fs = std::filesystem;

namespace render {

bool EhPortaVirtual(const std::string& nome, fs::path* pasta) {
  if (nome.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (std::toupper(static_cast<unsigned char>(nome[i])) != "VER:"[i]) return false;
  if (nome.size() == 4) return false;  // a folder is required
  if (pasta) *pasta = fs::path(nome.substr(4));
  return true;
}

void PortaVirtual::Abrir() {
  std::error_code ec;
  fs::create_directories(pasta_, ec);
  if (ec || !fs::is_directory(pasta_))
    throw etq::EMvkETQ("Porta " + nome_ + ": não foi possível criar a pasta " + pasta_.string() +
                       (ec ? " (" + ec.message() + ")" : ""));
}

fs::path GravarPng(FormularioDesenhado& f, const fs::path& pasta, int& proximo) {
  fs::path arquivo;
  for (std::error_code ec;; ++proximo) {
    std::ostringstream nome;
    nome << "etiqueta-" << std::setw(4) << std::setfill('0') << proximo << ".png";
    arquivo = pasta / nome.str();
    if (!fs::exists(arquivo, ec)) break;
  }
  ++proximo;
  f.imagem.setText("Quantidade", QString::number(f.quantidade));
  if (!f.imagem.save(QString::fromStdString(arquivo.string()), "PNG"))
    throw std::runtime_error("não foi possível gravar " + arquivo.string());
  return arquivo;
}

std::vector<fs::path> GravarPng(Resultado& r, const fs::path& pasta, int& proximo) {
  std::vector<fs::path> gravados;
  for (auto& f : r.formularios) gravados.push_back(GravarPng(f, pasta, proximo));
  return gravados;
}

void PortaVirtual::Escrever(const std::string& bytes) {
  try {
    // Problems go beside the pictures, under the picture of their form: the program sending
    // the stream expects no answer. Each form is saved as soon as it is drawn.
    std::ofstream log;
    std::vector<Problema> pendentes;
    const auto gravarPendentes = [&] {
      if (pendentes.empty()) return;
      if (!log.is_open()) log.open(pasta_ / "problemas.txt", std::ios::app);
      for (const auto& p : pendentes) log << "  linha " << p.linha << ": " << p.mensagem << '\n';
      pendentes.clear();
      if (!log) throw std::runtime_error("não foi possível gravar problemas.txt");
    };
    RenderizarCada(
        bytes, opcoes_,
        [&](FormularioDesenhado& f) {
          const fs::path arquivo = GravarPng(f, pasta_, proximo_);
          if (pendentes.empty()) return;
          if (!log.is_open()) log.open(pasta_ / "problemas.txt", std::ios::app);
          log << arquivo.filename().string() << ": quantidade " << f.quantidade << '\n';
          gravarPendentes();
        },
        [&](Problema p) {
          pendentes.push_back(std::move(p));
          // A stream of nothing but bad lines must not pile its problems up in memory.
          if (pendentes.size() >= 1000) gravarPendentes();
        });
    gravarPendentes();
  } catch (const std::exception& e) {
    throw etq::EMvkETQ("Porta " + nome_ + ": " + e.what());
  }
}

void InstalarImpressoraVirtual(etq::TMvkDevice& device, OpcoesRender opcoes) {
  device.DefinirFabricaExtra(
      [opcoes = std::move(opcoes)](const std::string& nome) -> std::unique_ptr<etq::Porta> {
        fs::path pasta;
        if (!EhPortaVirtual(nome, &pasta)) return nullptr;
        return std::make_unique<PortaVirtual>(nome, pasta, opcoes);
      });
}

}  // namespace render
