#include "ImpressoraVirtual.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "etq/MvkETQTypes.h"
#include "etq/Portas.h"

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
  Fechar();
  std::error_code ec;
  fs::create_directories(pasta_, ec);
  if (ec || !fs::is_directory(pasta_))
    throw etq::EMvkETQ("Porta " + nome_ + ": não foi possível criar a pasta " + pasta_.string() +
                       (ec ? " (" + ec.message() + ")" : ""));
  // The folder is the port: one job at a time numbers its pictures.
  const int fd = ::open(pasta_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    throw etq::EMvkETQ("Porta " + nome_ + ": não foi possível abrir a pasta " + pasta_.string() +
                       " (" + std::strerror(errno) + ")");
  try {
    etq::TravarPorta(fd, nome_, tempoLimite_, cancelamento_);
  } catch (...) {
    ::close(fd);
    throw;
  }
  trava_ = fd;
}

void PortaVirtual::Fechar() {
  if (trava_ >= 0) ::close(trava_);
  trava_ = -1;
}

namespace {

// Creates `arquivo` only if no entry of that name exists, a dangling link included; -1 with
// errno otherwise.
int CriarNovo(const fs::path& arquivo) {
  return ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool GravarTudo(int fd, const char* dados, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, dados, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    dados += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace

fs::path GravarPng(FormularioDesenhado& f, const fs::path& pasta, int& proximo) {
  // Taking the name and creating the file is one step, so two writers never share a number.
  fs::path arquivo;
  int fd = -1;
  for (;; ++proximo) {
    std::ostringstream nome;
    nome << "etiqueta-" << std::setw(4) << std::setfill('0') << proximo << ".png";
    arquivo = pasta / nome.str();
    fd = CriarNovo(arquivo);
    if (fd >= 0 || errno != EEXIST) break;
  }
  if (fd < 0)
    throw std::runtime_error("não foi possível gravar " + arquivo.string() + " (" +
                             std::strerror(errno) + ")");
  ++proximo;
  f.imagem.setText("Quantidade", QString::number(f.quantidade));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  const bool ok = f.imagem.save(&buffer, "PNG") &&
                  GravarTudo(fd, png.constData(), static_cast<std::size_t>(png.size()));
  if (::close(fd) != 0 || !ok) throw std::runtime_error("não foi possível gravar " + arquivo.string());
  return arquivo;
}

std::vector<fs::path> GravarPng(Resultado& r, const fs::path& pasta, int& proximo) {
  std::vector<fs::path> gravados;
  for (auto& f : r.formularios) gravados.push_back(GravarPng(f, pasta, proximo));
  return gravados;
}

namespace {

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

long GravarFluxo(std::string_view fluxo, const OpcoesRender& opcoes, const fs::path& pasta,
                 int& proximo, std::ostream* lista, std::ostream* erros, bool elementos,
                 const etq::Cancelamento* parar) {
  // Problems go beside the pictures, under the picture of their form: a program sending the
  // stream to the virtual printer expects no answer. Each form is saved as soon as it is drawn.
  long contagem = 0;
  std::ostringstream log;
  std::vector<Problema> pendentes;
  const auto gravarLog = [&] {
    const std::string texto = log.str();
    if (texto.empty()) return;
    log.str({});
    const int fd = ::open((pasta / "problemas.txt").c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0666);
    const bool ok = fd >= 0 && GravarTudo(fd, texto.data(), texto.size());
    if (fd >= 0) ::close(fd);
    if (!ok) throw std::runtime_error("não foi possível gravar " + (pasta / "problemas.txt").string());
  };
  const auto pendentesNoLog = [&] {
    for (const auto& p : pendentes) log << "  linha " << p.linha << ": " << p.mensagem << '\n';
    pendentes.clear();
  };
  RenderizarCada(
      fluxo, opcoes,
      [&](FormularioDesenhado& f) {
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
        if (pendentes.empty()) return;
        log << arquivo.filename().string() << ": quantidade " << f.quantidade << '\n';
        pendentesNoLog();
        gravarLog();
      },
      [&](Problema p) {
        ++contagem;
        if (erros) *erros << "linha " << p.linha << ": " << p.mensagem << '\n';
        pendentes.push_back(std::move(p));
        // A stream of nothing but bad lines must not pile its problems up in memory.
        if (pendentes.size() >= 1000) {
          pendentesNoLog();
          gravarLog();
        }
      });
  pendentesNoLog();
  gravarLog();
  return contagem;
}

int VerArquivo(const fs::path& arquivo, const fs::path& pasta, const OpcoesRender& opcoes,
               const std::string& programa, std::ostream& lista, std::ostream& erros,
               bool elementos, const etq::Cancelamento* parar) {
  const auto falha = [&](const std::string& msg) {
    erros << programa << ": " << msg << '\n';
    return 1;
  };
  // Opened first and judged on the descriptor: a folder or a device is not a stream file.
  const int fd = ::open(arquivo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return falha("não foi possível ler '" + arquivo.string() + "' (" + std::strerror(errno) + ")");
  std::string bytes;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return falha("'" + arquivo.string() + "'" +
                 (S_ISDIR(st.st_mode) ? " é uma pasta" : " não é um arquivo") +
                 "; informe um arquivo de fluxo");
  }
  char bloco[65536];
  for (;;) {
    const ssize_t n = ::read(fd, bloco, sizeof bloco);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int erro = errno;
      ::close(fd);
      return falha("não foi possível ler '" + arquivo.string() + "' (" + std::strerror(erro) + ")");
    }
    if (n == 0) break;
    bytes.append(bloco, static_cast<std::size_t>(n));
  }
  ::close(fd);
  try {
    std::error_code ec;
    fs::create_directories(pasta, ec);
    if (!fs::is_directory(pasta))
      return falha("não foi possível criar a pasta '" + pasta.string() + "'" +
                   (ec ? " (" + ec.message() + ")" : ""));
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

void PortaVirtual::Escrever(const std::string& bytes) {
  try {
    GravarFluxo(bytes, opcoes_, pasta_, proximo_, nullptr, nullptr, false, cancelamento_);
  } catch (const etq::Cancelado&) {
    throw;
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
