#include "ImpressoraVirtual.h"

#include <cctype>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "etq/MvkETQTypes.h"
#include "labels/Formatos.h"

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

std::vector<fs::path> GravarPng(Resultado& r, const fs::path& pasta, int& proximo) {
  std::vector<fs::path> gravados;
  for (auto& f : r.formularios) {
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
    gravados.push_back(arquivo);
  }
  return gravados;
}

void PortaVirtual::Escrever(const std::string& bytes) {
  try {
    Resultado r = Renderizar(bytes, opcoes_);
    const auto arquivos = GravarPng(r, pasta_, proximo_);
    if (r.problemas.empty()) return;
    // Problems go beside the pictures: the program sending the stream expects no answer.
    std::ofstream log(pasta_ / "problemas.txt", std::ios::app);
    for (std::size_t i = 0; i < arquivos.size(); ++i)
      log << arquivos[i].filename().string() << ": quantidade " << r.formularios[i].quantidade
          << '\n';
    for (const auto& p : r.problemas) log << "  linha " << p.linha << ": " << p.mensagem << '\n';
    if (!log) throw std::runtime_error("não foi possível gravar problemas.txt");
  } catch (const std::exception& e) {
    throw etq::EMvkETQ("Porta " + nome_ + ": " + e.what());
  }
}

OpcoesRender OpcoesDoTrabalho(int impressora, int indiceDpi, int tela, int formato) {
  OpcoesRender opcoes;
  opcoes.dpi = labels::PontosPorPolegada(indiceDpi);
  AplicarPerfil(opcoes, impressora == 1 ? Perfil::Elgin : Perfil::Argox);
  opcoes.geometria = GeometriaDoTrabalho(tela, formato).value_or(GeometriaUnica(100, 40));
  return opcoes;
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
