/*
 * A virtual printer that draws a PPLA stream into numbered PNG files in a folder instead of
 * sending it to a device. A port named "VER:<folder>" locks the folder while it is open. Each
 * written stream goes through GravarFluxo, which saves one picture per drawn form and appends the
 * stream's problems to problemas.txt. VerArquivo runs the same path for a stream file.
 * InstalarImpressoraVirtual adds the factory that turns such port names into PortaVirtual objects.
 */
#include "ImpressoraVirtual.h"

#include <QBuffer>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "etq/MensagensPorta.h"
#include "etq/MvkETQTypes.h"
#include "etq/Portas.h"

namespace fs = std::filesystem;

namespace render {

// The prefix is compared without regard to case, so "ver:" also matches. The rest of the name,
// read as UTF-8, is the folder. `pasta` may be null when only the test is wanted.
bool EhPortaVirtual(const std::string& nome, fs::path* pasta) {
  if (nome.size() < 4) return false;
  for (std::size_t i = 0; i < 4; ++i)
    if (std::toupper(static_cast<unsigned char>(nome[i])) != "VER:"[i]) return false;
  if (nome.size() == 4) return false;  // a folder is required
  if (pasta) *pasta = platform::CaminhoUtf8(std::string_view(nome).substr(4));
  return true;
}

// Any earlier lock is released first, so opening twice does not hold two locks.
void PortaVirtual::Abrir() {
  Fechar();
  std::error_code ec;
  fs::create_directories(pasta_, ec);
  if (ec || !fs::is_directory(pasta_))
    throw etq::EMvkETQ("Porta " + nome_ + ": não foi possível criar a pasta " + pasta_.string() +
                       (ec ? " (" + ec.message() + ")" : ""));
  // The folder is the port: one job at a time numbers its pictures.
  std::error_code erro;
  // Waits up to tempoLimite_ milliseconds for the folder, and gives up early when a cancel is
  // requested.
  const auto trava = platform::TravarPasta(
      pasta_, trava_, std::chrono::milliseconds(tempoLimite_),
      [this] { return cancelamento_ && cancelamento_->Pedido(); }, erro);
  if (erro)
    throw etq::EMvkETQ("Porta " + nome_ + ": não foi possível abrir a pasta " + pasta_.string() +
                       " (" + erro.message() + ")");
  // A busy result caused by a cancel request is reported as Cancelado, not as a port in use.
  if (trava == platform::Trava::Ocupada) {
    if (cancelamento_ && cancelamento_->Pedido()) throw etq::Cancelado();
    throw etq::EMvkETQ(etq::PortaEmUso(nome_, tempoLimite_));
  }
}

void PortaVirtual::Fechar() { trava_.Fechar(); }

// Tries numbers from `proximo` upward, skipping only names that already exist. For example, with
// proximo 3 and etiqueta-0003.png present, the picture becomes etiqueta-0004.png and proximo ends
// at 5. Numbers past 9999 simply get longer names.
fs::path GravarPng(FormularioDesenhado& f, const fs::path& pasta, int& proximo) {
  // Taking the name and creating the file is one step, so two writers never share a number.
  fs::path arquivo;
  platform::Arquivo png;
  std::error_code erro;
  for (;; ++proximo) {
    std::ostringstream nome;
    nome << "etiqueta-" << std::setw(4) << std::setfill('0') << proximo << ".png";
    arquivo = pasta / nome.str();
    png = platform::CriarNovo(arquivo, 0666, erro);
    if (png.Aberto() || erro != std::errc::file_exists) break;
  }
  if (!png.Aberto())
    throw std::runtime_error("não foi possível gravar " + arquivo.string() + " (" + erro.message() + ")");
  ++proximo;
  // The form's quantity travels inside the PNG as a text entry.
  f.imagem.setText("Quantidade", QString::number(f.quantidade));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // The image is encoded in memory first. A failed encode, write or close all raise the same
  // error.
  const bool ok = f.imagem.save(&buffer, "PNG") &&
                  !platform::Escrever(png, std::string_view(bytes.constData(),
                                                            static_cast<std::size_t>(bytes.size())));
  if (png.Fechar() || !ok) throw std::runtime_error("não foi possível gravar " + arquivo.string());
  return arquivo;
}

std::vector<fs::path> GravarPng(Resultado& r, const fs::path& pasta, int& proximo) {
  std::vector<fs::path> gravados;
  for (auto& f : r.formularios) gravados.push_back(GravarPng(f, pasta, proximo));
  return gravados;
}

namespace {

// Element kinds as they are written in the element listing.
const char* NomeDoTipo(TipoElemento t) {
  switch (t) {
    case TipoElemento::Texto: return "texto";
    case TipoElemento::Barras: return "barras";
    case TipoElemento::Grafico: return "linha";
    case TipoElemento::Imagem: return "imagem";
    case TipoElemento::Erro: return "ERRO";
  }
  return "";
}

}  // namespace

// Returns how many problems the stream had. Problems wait in `pendentes` until the next form's
// picture is saved, and are then logged under that picture's name.
long GravarFluxo(std::string_view fluxo, const OpcoesRender& opcoes, const fs::path& pasta,
                 int& proximo, std::ostream* lista, std::ostream* erros, bool elementos,
                 const etq::Cancelamento* parar) {
  // Problems go beside the pictures, under the picture of their form: a program sending the
  // stream to the virtual printer expects no answer. Each form is saved as soon as it is drawn.
  long contagem = 0;
  std::ostringstream log;
  std::vector<Problema> pendentes;
  // Appends whatever the log holds to problemas.txt and empties the log. An empty log touches no
  // file.
  const auto gravarLog = [&] {
    const std::string texto = log.str();
    if (texto.empty()) return;
    log.str({});
    std::error_code erro;
    platform::Arquivo problemas = platform::AbrirParaAcrescentar(pasta / "problemas.txt", 0666, erro);
    const bool ok = problemas.Aberto() && !platform::Escrever(problemas, texto) && !problemas.Fechar();
    if (!ok) throw std::runtime_error("não foi possível gravar " + (pasta / "problemas.txt").string());
  };
  const auto pendentesNoLog = [&] {
    for (const auto& p : pendentes) log << "  linha " << p.linha << ": " << p.mensagem << '\n';
    pendentes.clear();
  };
  RenderizarCada(
      fluxo, opcoes,
      [&](FormularioDesenhado& f) {
        // Cancelling between forms keeps the pictures already saved.
        if (parar && parar->Pedido()) throw etq::Cancelado();
        const fs::path arquivo = GravarPng(f, pasta, proximo);
        if (lista) {
          *lista << arquivo.string() << "  (linha " << f.linhaInicio << ", quantidade "
                 << f.quantidade << ")\n";
          if (elementos)
            for (const auto& e : f.elementos)
              *lista << "  linha " << e.linha << " " << NomeDoTipo(e.tipo) << " x=" << e.caixa.x
                     << " y=" << e.caixa.y << " " << e.caixa.largura << "x" << e.caixa.altura
                     << (e.etiqueta < 0 ? " fora das etiquetas"
                                        : " etiqueta " + std::to_string(e.etiqueta + 1) +
                                              (e.dentro ? "" : " SAI DA ETIQUETA"))
                     << "\n";
        }
        // Forms drawn while no problem is waiting add nothing to problemas.txt.
        if (pendentes.empty()) return;
        log << arquivo.filename().string() << ": quantidade " << f.quantidade << '\n';
        pendentesNoLog();
        gravarLog();
      },
      [&](Problema p) {
        // Every problem is counted, including those already flushed to the log.
        ++contagem;
        if (erros) *erros << "linha " << p.linha << ": " << p.mensagem << '\n';
        pendentes.push_back(std::move(p));
        // A stream of nothing but bad lines must not pile its problems up in memory.
        if (pendentes.size() >= 1000) {
          pendentesNoLog();
          gravarLog();
        }
      });
  // Problems reported after the last form, or in a stream with no form, are listed without a
  // picture heading.
  pendentesNoLog();
  gravarLog();
  return contagem;
}

// Returns 0 on success and 1 after writing the message to `erros`. A cancel is passed on to the
// caller.
int VerArquivo(const fs::path& arquivo, const fs::path& pasta, const OpcoesRender& opcoes,
               const std::string& programa, std::ostream& lista, std::ostream& erros,
               bool elementos, const etq::Cancelamento* parar) {
  const auto falha = [&](const std::string& msg) {
    erros << programa << ": " << msg << '\n';
    return 1;
  };
  // Opened first and judged on the handle: a folder or a device is not a stream file.
  std::error_code erro;
  const platform::Arquivo fluxo = platform::AbrirParaLer(arquivo, erro);
  if (!fluxo.Aberto())
    return falha("não foi possível ler '" + arquivo.string() + "' (" + erro.message() + ")");
  const auto estado = platform::Estado(fluxo);
  if (!estado || estado->tipo != platform::TipoArquivo::Comum)
    return falha("'" + arquivo.string() + "'" +
                 (estado && estado->tipo == platform::TipoArquivo::Pasta ? " é uma pasta"
                                                                        : " não é um arquivo") +
                 "; informe um arquivo de fluxo");
  std::string bytes;
  // The whole file is read before the folder is touched.
  if (const auto e = platform::LerTudo(fluxo, bytes))
    return falha("não foi possível ler '" + arquivo.string() + "' (" + e.message() + ")");
  try {
    std::error_code ec;
    fs::create_directories(pasta, ec);
    // An existing folder is accepted even when create_directories reported an error.
    if (!fs::is_directory(pasta))
      return falha("não foi possível criar a pasta '" + pasta.string() + "'" +
                   (ec ? " (" + ec.message() + ")" : ""));
    // Counting starts at 1 each run, and names already in the folder are skipped.
    int proximo = 1;
    const long problemas =
        GravarFluxo(bytes, opcoes, pasta, proximo, &lista, &erros, elementos, parar);
    if (problemas > 0)
      erros << programa << ": problemas no fluxo: " << problemas << " (veja "
            << (pasta / "problemas.txt").string() << ")\n";
    return 0;
  } catch (const etq::Cancelado&) {
    throw;
  } catch (const std::exception& e) {
    return falha(e.what());
  }
}

// proximo_ lives in the port, so successive writes continue the numbering. Other errors are
// reported with the port's name.
void PortaVirtual::Escrever(const std::string& bytes) {
  try {
    GravarFluxo(bytes, opcoes_, pasta_, proximo_, nullptr, nullptr, false, cancelamento_);
  } catch (const etq::Cancelado&) {
    throw;
  } catch (const std::exception& e) {
    throw etq::EMvkETQ("Porta " + nome_ + ": " + e.what());
  }
}

// The options are copied into the factory, and each virtual port receives its own copy. Names
// without the "VER:" prefix and a folder get no port from this factory.
void InstalarImpressoraVirtual(etq::TMvkDevice& device, OpcoesRender opcoes) {
  device.DefinirFabricaExtra(
      [opcoes = std::move(opcoes)](const std::string& nome) -> std::unique_ptr<etq::Porta> {
        fs::path pasta;
        if (!EhPortaVirtual(nome, &pasta)) return nullptr;
        return std::make_unique<PortaVirtual>(nome, pasta, opcoes);
      });
}

}  // namespace render
