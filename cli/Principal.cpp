#include "cli/Principal.h"
#include "cli/SaidaSegura.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <locale.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "cli/Demo.h"
#include "cli/Opcoes.h"
#include "cli/Retomada.h"
#include "data/ConexaoFirebird.h"
#include "data/DmEtiquetas.h"
#include "data/GravadorHistorico.h"
#include "data/Historico.h"
#include "data/Sinais.h"
#include "etq/MvkETQ.h"
#include "labels/DescricaoFormato.h"
#include "labels/Formatos.h"
#include "labels/MensagensTrabalho.h"
#include "labels/Simulacao.h"
#include "labels/Textos.h"
#include "labels/TrabalhoEtiquetas.h"
#include "platform/Acesso.h"
#include "platform/ChamadasDeArquivo.h"
#include "platform/EstaMaquina.h"
#include "render/Avisos.h"
#include "render/ImpressoraVirtual.h"
#include "render/Renderizador.h"
#include "render/Verificacao.h"
#include "settings/ArquivosDoPrograma.h"
#include "settings/Configuracao.h"
#include "settings/Instalacao.h"
#include "settings/Locais.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The name the window's settings file takes from the window's executable.
constexpr const char* kJanela = "morvek-etiquetas";

// The free-text lines are limited by the format, as the window's edits are.
int LimiteLinha(const labels::CatalogoFormatos& formatos, int formato) {
  const labels::Formato* f = formatos.Achar(labels::telaTexto, formato);
  return (f != nullptr ? *f : *formatos.Achar(labels::telaTexto, 0)).maximoTexto;
}

// The shop's formats, shared by every PC, then the user's own.
std::vector<labels::PastaFormatos> PastasDeFormatos(const settings::Locais& l) {
  return {{settings::PastaFormatosLoja(l), labels::Origem::Loja},
          {settings::PastaFormatosUsuario(l), labels::Origem::Usuario}};
}

// `formatos`: the list of each screen, or one format written as a file.
int Formatos(const Opcoes& o, const labels::CatalogoFormatos& formatos, std::ostream& saida) {
  const char* telas[] = {"produtos", "clientes", "texto"};
  if (!o.exportar.empty()) {
    const labels::Formato& f = *formatos.Achar(static_cast<int>(*o.tela), o.formato);
    settings::SubstituirArquivo(platform::CaminhoUtf8(o.exportar), labels::EscreverFormato(f));
    saida << "formato \"" << f.nome.substr(1) << "\" gravado em " << o.exportar
          << "; mude o nome dentro do arquivo e copie-o para uma pasta de formatos\n";
    return 0;
  }
  for (int t = 0; t < 3; ++t) {
    if (o.tela && static_cast<int>(*o.tela) != t) continue;
    saida << telas[t] << ":\n";
    const auto lista = formatos.DaTela(t);
    for (std::size_t i = 0; i < lista.size(); ++i) {
      const labels::Formato& f = lista[i];
      if (o.impressora && f.DoPerfil(static_cast<labels::Perfil>(*o.impressora)) == nullptr) continue;
      saida << "  " << i + 1 << ": " << f.nome.substr(1) << " (" << labels::DescricaoOrigem(f) << ")\n";
    }
  }
  return 0;
}

class Entradas : public labels::EntradasTrabalho {
public:
  Entradas(const Opcoes& o, settings::Configuracao& cfg, etq::TMvkETQ& etq,
           std::vector<std::string> linhas)
      : o_(o), cfg_(cfg), etq_(etq), linhas_(std::move(linhas)) {}

  int IndiceImpressora() const override { return cfg_.modelo; }
  int IndiceTela() const override { return static_cast<int>(*o_.tela); }
  int IndiceFiltro() const override { return o_.filtro.value_or(-1); }
  int IndiceEtq() const override { return o_.formato; }
  int IndiceCampos() const override { return o_.campos; }
  int IndiceIgnorar() const override { return o_.inicio; }
  std::string TextoCopias() const override { return o_.copias.value_or("1"); }
  std::string TextoAvanco() const override { return o_.avanco.value_or(cfg_.avanco); }
  std::string TextoCampo(int linha) const override {
    const auto i = static_cast<std::size_t>(linha - 1);
    return i < linhas_.size() ? linhas_[i] : std::string();
  }
  void AtivarImpressora() override { settings::AtivarImpressora(etq_, cfg_); }
  // Only when asked: a script's streams do not change with the window's check box.
  bool ContinuarCarreira() const override { return o_.continuar; }
  std::optional<labels::Interrupcao> Retomar() const override { return retomada; }
  const labels::CatalogoFormatos& Formatos() const override {
    return formatos != nullptr ? *formatos : labels::CatalogoFormatos::Embutidos();
  }

  // --retomar: the record a run of this job stopped in.
  std::optional<labels::Interrupcao> retomada;
  const labels::CatalogoFormatos* formatos = nullptr;

private:
  const Opcoes& o_;
  settings::Configuracao& cfg_;
  etq::TMvkETQ& etq_;
  std::vector<std::string> linhas_;
};

// Ticks the rows the command line asks for; returns the listed codes that no row has.
std::vector<std::int64_t> MarcarRegistros(data::FonteSql& fonte, const Opcoes& o) {
  if (o.marcar == Marcar::Nenhum || !fonte.TemMarca()) return {};
  int coluna = -1;
  const auto& campos = fonte.Campos();
  for (std::size_t c = 0; c < campos.size(); ++c)
    if (campos[c].nome == "COD" || campos[c].nome == "ENT_ID") coluna = static_cast<int>(c);
  const std::set<std::int64_t> listados(o.codigos.begin(), o.codigos.end());
  std::set<std::int64_t> faltam = listados;
  for (std::size_t l = 0; l < fonte.RecordCount(); ++l) {
    if (o.marcar == Marcar::Todos) {
      fonte.Marcar(l, true);
      continue;
    }
    const auto c = static_cast<std::size_t>(coluna);
    const bool listado = coluna >= 0 && !fonte.Nulo(l, c) && listados.count(fonte.Numero(l, c));
    if (listado) faltam.erase(fonte.Numero(l, c));
    fonte.Marcar(l, listado);
  }
  return {faltam.begin(), faltam.end()};
}

// A value as one field of a tab-separated line: its own tabs and line breaks would split the row.
std::string CampoDaLinha(const std::string& v) {
  std::string r;
  r.reserve(v.size());
  for (const char c : v) {
    switch (c) {
      case '\t': r += "\\t"; break;
      case '\r': r += "\\r"; break;
      case '\n': r += "\\n"; break;
      case '\\': r += "\\\\"; break;
      default: r += c;
    }
  }
  return r;
}

void Listar(const data::FonteSql& fonte, std::ostream& saida) {
  const auto& campos = fonte.Campos();
  for (std::size_t c = 0; c < campos.size(); ++c) saida << (c ? "\t" : "") << campos[c].nome;
  saida << '\n';
  for (std::size_t l = 0; l < fonte.RecordCount(); ++l) {
    for (std::size_t c = 0; c < campos.size(); ++c)
      saida << (c ? "\t" : "") << CampoDaLinha(fonte.Texto(l, c));
    saida << '\n';
  }
}

// Why the folder of --pasta cannot serve, or "" when it can.
std::string PastaIlegivel(const std::string& pasta) {
  if (pasta.empty()) return "";
  std::error_code ec;
  const auto estado = fs::status(platform::CaminhoUtf8(pasta), ec);
  if (!fs::exists(estado)) return "a pasta '" + pasta + "' não existe";
  if (!fs::is_directory(estado)) return "'" + pasta + "' não é uma pasta";
  if (const auto erro = platform::ProibidoLerEPercorrer(platform::CaminhoUtf8(pasta)))
    return "a pasta '" + pasta + "' não pode ser lida: " + erro.message();
  return "";
}

// Why a settings file that is there cannot be read, or "" (absent files read as empty).
std::string ArquivoIlegivel(const fs::path& arquivo) {
  std::error_code ec;
  const auto estado = fs::status(arquivo, ec);
  if (!fs::exists(estado)) return "";
  if (fs::is_directory(estado)) return "'" + arquivo.string() + "' é uma pasta, não um arquivo de configuração";
  // Opened without waiting: a FIFO there would hold the program for good.
  try {
    if (settings::LerArquivoComum(arquivo)) return "";
  } catch (const settings::EArquivo& e) {
    return e.what();
  }
  std::error_code erro;
  platform::AbrirParaLer(arquivo, erro);
  return "não foi possível ler '" + arquivo.string() + "': " + erro.message();
}

// Knows when the job reached the refresh read at its end: every row had reached the port by then.
class FonteObservada final : public labels::FonteRepassada {
public:
  FonteObservada(labels::FonteRegistros& f, bool& releu) : FonteRepassada(f), releu_(releu) {}
  void Reabrir() override { releu_ = true; FonteRepassada::Reabrir(); }
  void Reabrir(std::int32_t p) override { releu_ = true; FonteRepassada::Reabrir(p); }
  void Reabrir(const std::string& p) override { releu_ = true; FonteRepassada::Reabrir(p); }

private:
  bool& releu_;
};

class FontesObservadas final : public labels::FontesRepassadas {
public:
  using FontesRepassadas::FontesRepassadas;
  bool Releu() const { return releu_; }

private:
  std::unique_ptr<labels::FonteRegistros> Embrulhar(labels::FonteRegistros& f) override {
    return std::make_unique<FonteObservada>(f, releu_);
  }

  bool releu_ = false;
};

class Parada final : public labels::AcompanhamentoTrabalho {
public:
  explicit Parada(const etq::Cancelamento& c) : c_(c) {}
  bool Cancelado() const override { return c_.Pedido(); }
  void RegistroConcluido(int posicao) override { concluidos.push_back(posicao); }

  // Positions of the records whose labels all reached the port, for --retomar.
  std::vector<int> concluidos;

private:
  const etq::Cancelamento& c_;
};

// A Ctrl+C or kill asks for a stop; the job ends at the next row boundary.
etq::Cancelamento& PedidoDeParada() {
  static etq::Cancelamento pedido;
  return pedido;
}

int StatusDoSinal() {
  const int s = data::SinaisDeParada::Ultimo();
  return 128 + (s != 0 ? s : SIGINT);
}

const char* NomeDoSinal() { return data::SinaisDeParada::Ultimo() == SIGTERM ? "SIGTERM" : "SIGINT"; }

int Interrompido(std::ostream& erros) {
  erros << "morvek-etiquetas-cli: interrompido por " << NomeDoSinal() << '\n';
  return StatusDoSinal();
}

// A print job stopped before its first row still says what reached the port: nothing.
int ImpressaoInterrompida(const Opcoes& o, std::ostream& saida, std::ostream& erros) {
  if (o.comando == Comando::Imprimir) {
    labels::ResumoTrabalho nada;
    nada.cancelado = true;
    saida << labels::TextoResumo(nada, etq::Cancelado().what(), {}, 0, o.tela && *o.tela == Tela::Texto) << '\n';
  }
  return Interrompido(erros);
}

// The pause after a row, cut short by a stop request.
void Pausar(int ms, const etq::Cancelamento& pedido) {
  const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!pedido.Pedido() && std::chrono::steady_clock::now() < fim)
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        std::chrono::milliseconds(20), fim - std::chrono::steady_clock::now()));
}

// The job checked before anything is sent: each warning on stderr as soon as it is found, led by
// its record. The command line has no one to ask, so the caller decides (--estrito).
render::Verificacao AvisarAntes(labels::EntradasTrabalho& entradas, labels::ProvedorFontes& fontes,
                                const settings::Configuracao& cfg, const etq::Cancelamento& pedido,
                                std::ostream& erros) {
  const auto avisar = [&erros](const std::string& aviso) { erros << "aviso: " << aviso << '\n'; };
  return render::VerificarTrabalho(entradas, fontes, cfg, avisar, &pedido);
}

int Ver(const Opcoes& o, std::ostream& saida, std::ostream& erros) {
  // The same drawing, pictures, problemas.txt and exit status as etq-ver.
  render::AmbienteGrafico ambiente;
  return render::VerArquivo(platform::CaminhoUtf8(o.arquivo), platform::CaminhoUtf8(o.saida),
                            render::OpcoesRender{},
                            "morvek-etiquetas-cli: ver", saida, erros, false, &PedidoDeParada());
}

// The print history of this run: a script's --pasta keeps its files, the history among them, in
// that folder; otherwise the connection file's [HISTORICO] or the user's data folder.
std::unique_ptr<data::ConexaoFirebird> ConexaoHistorico(const fs::path& pasta, const settings::Locais& l,
                                                        const Opcoes& o) {
  auto c = pasta.empty() ? data::ConexaoDoHistorico(settings::PastasConexao(l), l.dados)
                         : data::ConexaoDoHistorico({pasta}, pasta);
  if (o.esperaBanco) c->SetTempoEspera(std::chrono::seconds(*o.esperaBanco));
  return c;
}

// historico: the last jobs, newest first, one tab-separated line each.
int ListarHistorico(data::ConexaoFirebird& conexao, const Opcoes& o, std::ostream& saida) {
  data::Historico h(conexao);
  h.Preparar();
  static constexpr const char* kTelas[] = {"Produtos", "Clientes", "Texto livre"};
  saida << "ID\tINICIO\tUSUARIO\tPC\tTELA\tFILTRO\tFORMATO\tIMPRESSORA\tREGISTROS\tETIQUETAS\tSITUACAO\n";
  for (const auto& t : h.UltimosTrabalhos(o.quantos)) {
    const auto tela = t.dados.tela >= 0 && t.dados.tela < 3 ? kTelas[t.dados.tela] : "";
    saida << t.id << '\t' << t.inicio << '\t' << CampoDaLinha(t.dados.usuario) << '\t'
          << CampoDaLinha(t.dados.pc) << '\t' << tela << '\t' << CampoDaLinha(t.dados.filtro) << '\t'
          << CampoDaLinha(t.dados.formato) << '\t' << CampoDaLinha(t.dados.impressora) << '\t'
          << t.andamento.registros << '\t' << t.andamento.etiquetas << '\t'
          << data::TextoSituacao(t.andamento) << '\n';
  }
  return 0;
}

// What --retomar needs of this job: where it is noted, and the note it leaves if it stops.
struct Retomada {
  fs::path arquivo;
  TrabalhoInterrompido trabalho;
  int jaImpressos = 0;
};

int ImprimirTrabalho(Entradas& entradas, data::TDm_Etiquetas& dm, etq::TMvkETQ& etq,
                     const Opcoes& o, const labels::ResumoTrabalho& previsto, const Retomada& retomada,
                     const etq::Cancelamento& pedido,
                     std::unique_ptr<data::ConexaoFirebird> historico, const settings::Configuracao& cfg,
                     std::ostream& saida, std::ostream& erros) {
  const bool texto = *o.tela == Tela::Texto;
  FontesObservadas observadas(dm);
  Parada parada(pedido);
  data::DadosTrabalho dados =
      data::DadosDesteTrabalho(static_cast<int>(*o.tela), o.filtro.value_or(-1), o.formato, cfg.modelo);
  // Every row that reaches the port goes into the history as well, from a thread of its own.
  data::GravadorHistorico gravador(std::move(historico), std::move(dados), &parada);
  // The list of changed prices read again at the end must see this job's labels.
  labels::ProvedorFontes& fontes =
      gravador.Fontes(observadas, o.filtro == labels::kFiltroProdAlterados && *o.tela == Tela::Produtos);
  const int pausa = o.pausaMs.value_or(settings::kPausaPadrao);
  labels::TrabalhoEtiquetas trabalho(entradas, fontes, etq, [pausa, &pedido](int) {
    if (pausa > 0) Pausar(pausa, pedido);
  }, &gravador);
  // Said once, after the job's own summary: the labels are out either way.
  const auto registrar = [&](data::SituacaoTrabalho s) {
    if (const auto falha = gravador.Terminar(s); !falha.empty())
      erros << "morvek-etiquetas-cli: aviso: " << data::AvisoSemHistorico(falha) << '\n';
  };
  // A signal while the port waits for the printer abandons the write as well.
  etq.SetCancelamento(&pedido);
  // The line after the job, in the window's words.
  const auto resumo = [&](const std::string& erro) {
    return labels::TextoResumo(trabalho.Resumo(), erro, previsto, static_cast<int>(parada.concluidos.size()),
                               texto);
  };
  const auto parou = [&] {
    AnotarParada(retomada.arquivo, retomada.trabalho, trabalho.Resumo().parcial, parada.concluidos,
                 erros);
  };
  try {
    trabalho.bEtqCarreirasClick();
  } catch (const std::exception& e) {
    if (pedido.Pedido()) {
      // Stopped by a signal: at a row boundary (or wherever the error arose meanwhile).
      erros << etq::Cancelado().what() << " (" << NomeDoSinal() << ")\n";
      parou();
      saida << resumo(e.what()) << '\n';
      registrar(data::SituacaoTrabalho::Cancelado);
      return StatusDoSinal();
    }
    if (observadas.Releu()) {
      // Every label is on its way: exit 0, so a wrapper that retries does not print it all twice.
      erros << "morvek-etiquetas-cli: aviso: todas as etiquetas foram enviadas; falhou a releitura "
               "dos registros depois: "
            << e.what() << '\n';
      AnotarFim(retomada.arquivo, erros);
      saida << resumo("") << '\n';
      registrar(data::SituacaoTrabalho::Concluido);
      return 0;
    }
    erros << e.what() << '\n';
    parou();
    erros << resumo(e.what()) << '\n';
    registrar(data::SituacaoTrabalho::Falhou);
    return 1;
  }
  AnotarFim(retomada.arquivo, erros);
  saida << resumo("") << '\n';
  registrar(data::SituacaoTrabalho::Concluido);
  return 0;
}

}  // namespace

namespace {

int ExecutarComando(const std::vector<std::string>& args, std::ostream& saida, std::ostream& erros) {
  // A Ctrl+C or kill asks the work to stop where it can (between rows) instead of ending the
  // program; installed before any thread starts.
  etq::Cancelamento& pedido = PedidoDeParada();
  data::SinaisDeParada::Instalar(&pedido);
  // The formats are read first: --formato counts in the shop's too, and names them.
  const labels::CatalogoFormatos formatos = labels::CatalogoFormatos::ComPastas(PastasDeFormatos(settings::LocaisDoProcesso()));
  Opcoes o;
  try {
    o = Interpretar(args, formatos);
  } catch (const ErroUso& e) {
    erros << "morvek-etiquetas-cli: " << e.what() << "\n\n" << kUso;
    return 2;
  }
  if (o.comando == Comando::Ajuda) {
    saida << kUso;
    return 0;
  }
  if (o.comando == Comando::Versao) {
    saida << "morvek-etiquetas-cli " << settings::kVersao << '\n';
    return 0;
  }

  // A broken file does not stop the others, nor the job: it is named for whoever can fix it.
  if (o.comando == Comando::Imprimir || o.comando == Comando::Formatos)
    for (const auto& r : formatos.Recusados())
      erros << "morvek-etiquetas-cli: aviso: formato deixado de fora: " << r.motivo << '\n';

  try {
    if (o.comando == Comando::Ver) return Ver(o, saida, erros);
    if (o.comando == Comando::Formatos) return Formatos(o, formatos, saida);

    if (const std::string erro = PastaIlegivel(o.pasta); !erro.empty()) {
      erros << "morvek-etiquetas-cli: --pasta: " << erro << "\n\n" << kUso;
      return 2;
    }
    const fs::path pasta =
        o.pasta.empty() ? fs::path() : fs::weakly_canonical(fs::absolute(platform::CaminhoUtf8(o.pasta)));
    if (o.comando == Comando::Demo) return Demo(pasta, saida, erros);
    // --pasta names the one folder of both files; without it they are looked up.
    const settings::Locais locais = settings::LocaisDoProcesso();
    settings::PrepararTravasFirebird(locais);
    if (o.comando == Comando::Historico) {
      auto historico = ConexaoHistorico(pasta, locais, o);
      historico->SetCancelamento(&pedido);
      return ListarHistorico(*historico, o, saida);
    }
    settings::Configuracao cfg;
    const fs::path arquivoCfg = pasta.empty() ? settings::ArquivoConfiguracao(locais)
                                              : settings::CaminhoConfiguracao(pasta / kJanela);
    if (const std::string erro = ArquivoIlegivel(arquivoCfg); !erro.empty()) {
      erros << "morvek-etiquetas-cli: " << erro << '\n';
      return 1;
    }
    settings::LerConfiguracao(arquivoCfg, cfg);
    if (o.impressora) cfg.modelo = *o.impressora;
    if (o.porta) cfg.porta = *o.porta;
    if (o.dpi) cfg.dpi = *o.dpi;
    if (o.limparMemoria) cfg.limparMemoria = *o.limparMemoria;
    if (o.comando == Comando::Imprimir && cfg.modelo < 0) {
      erros << "morvek-etiquetas-cli: nenhum modelo de impressora: use --impressora argox|elgin "
               "ou salve o Modelo nas configurações\n\n"
            << kUso;
      return 2;
    }

    data::ConexaoFirebird conexao(pasta.empty() ? settings::PastasConexao(locais)
                                                : std::vector<fs::path>{pasta});
    // Ctrl+C or kill also breaks off a read the server does not answer.
    conexao.SetCancelamento(&pedido);
    if (o.esperaBanco) conexao.SetTempoEspera(std::chrono::seconds(*o.esperaBanco));
    data::TDm_Etiquetas dm(conexao);
    // "alterados" compares with the last labels; read through a connection of its own.
    auto leituraHistorico = ConexaoHistorico(pasta, locais, o);
    leituraHistorico->SetCancelamento(&pedido);
    data::Historico historicoLido(*leituraHistorico);
    dm.SetHistorico([&historicoLido]() -> data::Historico& {
      historicoLido.Preparar();
      return historicoLido;
    });
    dm.SetIncluirNuncaImpressos(o.nuncaImpressos);
    if (o.repetir > 0) {
      historicoLido.Preparar();
      const auto produtos = historicoLido.ProdutosDoTrabalho(o.repetir);
      if (produtos.empty()) {
        erros << "morvek-etiquetas-cli: --repetir: o trabalho " << o.repetir
              << " não tem etiquetas de produtos no histórico de impressões (veja os trabalhos com "
                 "'morvek-etiquetas-cli historico'); nada foi impresso\n";
        return 2;
      }
      o.marcar = Marcar::Lista;
      o.codigos.assign(produtos.begin(), produtos.end());
    }
    data::FonteSql* lida = nullptr;  // the source the job walks
    if (*o.tela != Tela::Texto) {
      const int tela = static_cast<int>(*o.tela);
      const bool porData = *o.tela == Tela::Clientes && (*o.filtro == labels::kFiltroCliDataCadastro ||
                                                         *o.filtro == labels::kFiltroCliNascimento);
      if (labels::FiltroTodos(tela, *o.filtro)) dm.LerTodos(tela);
      std::string valor = o.valor;
      if (labels::FiltroEmMaiusculas(tela, *o.filtro))
        for (char& c : valor)
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      const data::Vinculo v = dm.AplicarFiltro(tela, *o.filtro, porData ? "" : valor,
                                               porData ? o.valor : "");
      if (v.fonte == nullptr) throw std::runtime_error("nenhuma fonte de registros para o filtro");
      if (pedido.Pedido()) return ImpressaoInterrompida(o, saida, erros);
      if (o.comando == Comando::Listar) {
        Listar(*v.fonte, saida);
        return 0;
      }
      // A code that names no record shown is a wrong value: printing the others would hide it.
      if (const auto faltam = MarcarRegistros(*v.fonte, o); !faltam.empty() && o.repetir > 0) {
        // Products removed from the ERP since: the others print.
        for (const auto c : faltam)
          erros << "morvek-etiquetas-cli: aviso: o produto " << c
                << " do trabalho não existe mais no banco de dados e fica de fora\n";
      } else if (!faltam.empty()) {
        for (const auto c : faltam)
          erros << "morvek-etiquetas-cli: --marcar: código " << c
                << " não encontrado no filtro; nada foi impresso\n";
        erros << '\n' << kUso;
        return 2;
      }
      lida = v.fonte;
    }

    // Only the same job over the same records goes on where a run of it stopped.
    Retomada retomada{locais.estado / kArquivoRetomada,
                      {IdentidadeDoTrabalho(o, cfg), lida ? LerRegistros(*lida) : RegistrosLidos{}, {}, {}},
                      0};
    std::optional<labels::Interrupcao> parcial;
    if (o.retomar) {
      const auto anotado = ConferirRetomada(retomada.arquivo, retomada.trabalho, erros);
      if (!anotado) return 2;
      retomada.trabalho.concluidos = anotado->concluidos;
      parcial = anotado->parcial;
      // The records printed whole are unticked, as the window leaves them after a stop.
      for (const int p : anotado->concluidos)
        if (lida != nullptr && static_cast<std::size_t>(p) < lida->RecordCount() &&
            lida->Marcado(static_cast<std::size_t>(p))) {
          lida->Marcar(static_cast<std::size_t>(p), false);
          ++retomada.jaImpressos;
        }
    }

    std::vector<std::string> linhas;
    for (const auto& l : o.linhas) {
      const int limite = LimiteLinha(formatos, o.formato);
      if (labels::Comprimento(l) > static_cast<std::size_t>(limite))
        erros << "morvek-etiquetas-cli: linha cortada em " << limite << " caracteres: " << l << '\n';
      linhas.push_back(labels::Copy(l, 1, limite));
    }

    etq::TMvkETQ etq;
    std::string avisoLog;
    etq.SetArqLOG(platform::TextoUtf8(settings::ArquivoLog(locais, {}, &avisoLog)));
    etq.SetArqLOGReserva(platform::TextoUtf8(settings::ArquivoLogReserva(locais)));
    etq.OnAvisoLog = [&erros](const std::string& aviso) {
      erros << "morvek-etiquetas-cli: " << aviso << '\n';
    };
    if (!avisoLog.empty()) etq.OnAvisoLog(avisoLog);
    // Every file of the program's own, those the window keeps included.
    for (const auto& a : conexao.ArquivosLocais())
      settings::ProtegerArquivos(etq, {{a.caminho, a.descricao}});
    for (const auto& a : leituraHistorico->ArquivosLocais())
      settings::ProtegerArquivos(etq, {{a.caminho, a.descricao}});
    settings::ProtegerArquivos(etq, settings::ArquivosDoPrograma(locais));
    std::unique_ptr<render::AmbienteGrafico> ambiente;
    if (render::EhPortaVirtual(cfg.porta)) {
      ambiente = std::make_unique<render::AmbienteGrafico>();
      render::InstalarImpressoraVirtual(
          etq.Device(), render::OpcoesDoTrabalho(cfg.modelo, static_cast<int>(*o.tela), o.formato, cfg.dpi).render);
    }
    Entradas entradas(o, cfg, etq, std::move(linhas));
    entradas.retomada = parcial;
    entradas.formatos = &formatos;
    if (o.limite > 0) {
      // Counted as the job would walk it, before the port is even opened.
      const auto total = labels::ContarTrabalho(entradas, dm, o.limite);
      if (total.etiquetas > o.limite) {
        erros << "morvek-etiquetas-cli: o trabalho tem mais de " << o.limite
              << " etiquetas; nada foi enviado (use --limite N para um limite maior ou --limite 0 "
                 "para nenhum)\n";
        return 2;
      }
    }
    const render::Verificacao verificacao = AvisarAntes(entradas, dm, cfg, pedido, erros);
    if (!verificacao.avisos.empty() && o.estrito) {
      erros << "morvek-etiquetas-cli: --estrito: há avisos, nada foi impresso\n";
      return 1;
    }
    if (pedido.Pedido()) return ImpressaoInterrompida(o, saida, erros);
    // Without --pausa, the pause of the settings file.
    Opcoes comPausa = o;
    if (!comPausa.pausaMs) comPausa.pausaMs = cfg.pausa;
    if (o.retomar) {
      erros << "morvek-etiquetas-cli: retomando o trabalho interrompido";
      if (parcial)
        erros << ": " << parcial->nome << " a partir da etiqueta " << parcial->impressas + 1
              << " de " << parcial->total;
      if (retomada.jaImpressos > 0)
        erros << (parcial ? ", " : ": ")
              << labels::Plural(retomada.jaImpressos, "registro já impresso fica", "registros já impressos ficam")
              << " de fora";
      erros << '\n';
    }
    return ImprimirTrabalho(entradas, dm, etq, comPausa, verificacao.previsto, retomada, pedido,
                            ConexaoHistorico(pasta, locais, o), cfg, saida, erros);
  } catch (const std::exception& e) {
    if (PedidoDeParada().Pedido()) return ImpressaoInterrompida(o, saida, erros);
    erros << e.what() << '\n';
    return 1;
  }
}

}  // namespace

int Executar(const std::vector<std::string>& args, std::ostream& saida, std::ostream& erros) {
  SaidaSegura filtroSaida(saida), filtroErros(erros);
  std::ostream seguraSaida(&filtroSaida), seguraErros(&filtroErros);
  const int status = ExecutarComando(args, seguraSaida, seguraErros);
  seguraSaida.flush();
  seguraErros.flush();
  return status;
}

}  // namespace cli
