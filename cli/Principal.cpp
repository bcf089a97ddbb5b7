#include "cli/Principal.h"

#include <chrono>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <locale.h>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "cli/Opcoes.h"
#include "data/ConexaoFirebird.h"
#include "data/DmEtiquetas.h"
#include "etq/MvkETQ.h"
#include "labels/Formatos.h"
#include "labels/Simulacao.h"
#include "labels/Textos.h"
#include "labels/TrabalhoEtiquetas.h"
#include "render/Avisos.h"
#include "render/ImpressoraVirtual.h"
#include "render/Renderizador.h"
#include "settings/Configuracao.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The name the window's settings file takes from the window's executable.
constexpr const char* kJanela = "morvek-etiquetas";

fs::path PastaDoPrograma() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : exe.parent_path();
}

// What the filter edit does to typed letters: capitals, accented ones included.
std::string Maiusculas(const std::string& utf8) {
  static const locale_t utf = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  if (utf == nullptr) return utf8;
  const locale_t antes = ::uselocale(utf);
  std::mbstate_t estado{};
  std::wstring largo(utf8.size(), L'\0');
  const char* p = utf8.c_str();
  const std::size_t n = std::mbsrtowcs(largo.data(), &p, largo.size(), &estado);
  std::string r = utf8;
  if (n != static_cast<std::size_t>(-1)) {
    largo.resize(n);
    for (auto& c : largo) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    std::string volta(largo.size() * 4 + 1, '\0');
    const wchar_t* q = largo.c_str();
    estado = {};
    const std::size_t m = std::wcsrtombs(volta.data(), &q, volta.size(), &estado);
    if (m != static_cast<std::size_t>(-1)) r = volta.substr(0, m);
  }
  ::uselocale(antes);
  return r;
}

// The free-text lines are limited by the format, as the window's edits are.
int LimiteLinha(int formato) {
  const auto& limites = labels::kFormatosTextoLimites;
  return formato >= 0 && formato < static_cast<int>(std::size(limites)) ? limites[formato].maximo
                                                                          : limites[0].maximo;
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

void Listar(const data::FonteSql& fonte, std::ostream& saida) {
  const auto& campos = fonte.Campos();
  for (std::size_t c = 0; c < campos.size(); ++c) saida << (c ? "\t" : "") << campos[c].nome;
  saida << '\n';
  for (std::size_t l = 0; l < fonte.RecordCount(); ++l) {
    for (std::size_t c = 0; c < campos.size(); ++c) saida << (c ? "\t" : "") << fonte.Texto(l, c);
    saida << '\n';
  }
}

std::string Plural(std::int64_t n, const char* um, const char* varios) {
  return std::to_string(n) + " " + (n == 1 ? um : varios);
}

std::string Resumo(const labels::ResumoTrabalho& r, bool texto) {
  std::string s = Plural(r.carreiras, "carreira impressa", "carreiras impressas") + ", " +
                  Plural(r.etiquetas, "etiqueta", "etiquetas");
  if (texto) return s;
  s += "; " + Plural(r.registros, "registro marcado", "registros marcados");
  std::vector<std::string> motivos;
  if (r.naoMarcados) motivos.push_back(Plural(r.naoMarcados, "não marcado", "não marcados"));
  if (r.semCopias)
    motivos.push_back(Plural(r.semCopias, "sem cópias (quantidade 0 ou menos)",
                             "sem cópias (quantidade 0 ou menos)"));
  if (r.codigoBarrasInvalido)
    motivos.push_back(Plural(r.codigoBarrasInvalido,
                             "com código de barras sem 13 ou 8 caracteres",
                             "com código de barras sem 13 ou 8 caracteres"));
  if (!motivos.empty()) {
    s += "; ignorados: ";
    for (std::size_t i = 0; i < motivos.size(); ++i) s += (i ? ", " : "") + motivos[i];
  }
  return s;
}

// The job checked before anything is sent: each warning on stderr, led by its record; true
// when there is any. The command line has no one to ask, so the caller decides (--estrito).
bool AvisarAntes(labels::EntradasTrabalho& entradas, labels::ProvedorFontes& fontes,
                 const settings::Configuracao& cfg, std::ostream& erros) {
  const render::OpcoesTrabalho opcoes =
      render::OpcoesDoTrabalho(cfg.modelo, entradas.IndiceTela(), entradas.IndiceEtq(), cfg.dpi);
  std::set<std::string> vistos;  // a record's copies repeat its warnings
  int carreira = 0;
  labels::SimularTrabalho(
      entradas, fontes,
      [&cfg](etq::TMvkETQ& etq, const std::string& porta) {
        settings::Configuracao c = cfg;
        c.porta = porta;
        settings::AtivarImpressora(etq, c);
      },
      [&](labels::CarreiraSimulada& c) {
        for (auto& aviso : render::AvisosDaCarreira(c.fluxo, c.registros, ++carreira, opcoes))
          if (vistos.insert(aviso).second) erros << "aviso: " << aviso << '\n';
      });
  return !vistos.empty();
}

int Ver(const Opcoes& o, std::ostream& saida, std::ostream& erros) {
  std::ifstream f(o.arquivo, std::ios::binary);
  if (!f) {
    erros << "Cannot open file \"" << o.arquivo << "\". " << std::strerror(errno) << '\n';
    return 1;
  }
  std::stringstream bytes;
  bytes << f.rdbuf();
  render::AmbienteGrafico ambiente;
  render::OpcoesRender opcoes;
  int proximo = 1;
  fs::create_directories(o.saida);
  // Each form is saved as soon as it is drawn, so a long stream never piles up in memory.
  render::RenderizarCada(
      bytes.str(), opcoes,
      [&](render::FormularioDesenhado& f) {
        saida << render::GravarPng(f, o.saida, proximo).string() << '\n';
      },
      [&](const render::Problema& p) { erros << p.linha << ": " << p.mensagem << '\n'; });
  return 0;
}

}  // namespace

int Executar(const std::vector<std::string>& args, std::ostream& saida, std::ostream& erros) {
  Opcoes o;
  try {
    o = Interpretar(args);
  } catch (const ErroUso& e) {
    erros << "morvek-etiquetas-cli: " << e.what() << "\n\n" << kUso;
    return 2;
  }
  if (o.comando == Comando::Ajuda) {
    saida << kUso;
    return 0;
  }

  try {
    if (o.comando == Comando::Ver) return Ver(o, saida, erros);

    const fs::path pasta =
        o.pasta.empty() ? PastaDoPrograma() : fs::weakly_canonical(fs::absolute(o.pasta));
    settings::Configuracao cfg;
    settings::LerConfiguracao(settings::CaminhoConfiguracao(pasta / kJanela), cfg);
    if (o.impressora) cfg.modelo = *o.impressora;
    if (o.porta) cfg.porta = *o.porta;
    if (o.comando == Comando::Imprimir && cfg.modelo < 0) {
      erros << "morvek-etiquetas-cli: nenhum modelo de impressora: use --impressora argox|elgin "
               "ou salve o Modelo nas configurações\n\n"
            << kUso;
      return 2;
    }

    data::ConexaoFirebird conexao(pasta);
    data::TDm_Etiquetas dm(conexao);
    if (*o.tela != Tela::Texto) {
      const int tela = static_cast<int>(*o.tela);
      const bool porData = *o.tela == Tela::Clientes && (*o.filtro == 1 || *o.filtro == 2);
      const bool todos = (*o.tela == Tela::Produtos && *o.filtro == 5) ||
                         (*o.tela == Tela::Clientes && *o.filtro == 4);
      if (todos) dm.LerTodos(tela);
      const data::Vinculo v = dm.AplicarFiltro(tela, *o.filtro, porData ? "" : Maiusculas(o.valor),
                                               porData ? o.valor : "");
      if (v.fonte == nullptr) throw std::runtime_error("nenhuma fonte de registros para o filtro");
      if (o.comando == Comando::Listar) {
        Listar(*v.fonte, saida);
        return 0;
      }
      for (const auto c : MarcarRegistros(*v.fonte, o))
        erros << "morvek-etiquetas-cli: código " << c << " não encontrado no filtro\n";
    }

    std::vector<std::string> linhas;
    for (const auto& l : o.linhas) {
      const int limite = LimiteLinha(o.formato);
      if (labels::Comprimento(l) > static_cast<std::size_t>(limite))
        erros << "morvek-etiquetas-cli: linha cortada em " << limite << " caracteres: " << l << '\n';
      linhas.push_back(labels::Copy(l, 1, limite));
    }

    etq::TMvkETQ etq;
    etq.SetArqLOG("etq.txt");
    std::unique_ptr<render::AmbienteGrafico> ambiente;
    if (render::EhPortaVirtual(cfg.porta)) {
      ambiente = std::make_unique<render::AmbienteGrafico>();
      render::OpcoesRender opcoes;
      render::AplicarPerfil(opcoes, cfg.modelo == 1 ? render::Perfil::Elgin : render::Perfil::Argox);
      if (const auto g = render::GeometriaDoTrabalho(static_cast<int>(*o.tela), o.formato))
        opcoes.geometria = *g;
      render::InstalarImpressoraVirtual(etq.Device(), opcoes);
    }
    Entradas entradas(o, cfg, etq, std::move(linhas));
    if (AvisarAntes(entradas, dm, cfg, erros) && o.estrito) {
      erros << "morvek-etiquetas-cli: --estrito: há avisos, nada foi impresso\n";
      return 1;
    }
    const int pausa = o.pausaMs.value_or(cfg.pausa);
    labels::TrabalhoEtiquetas trabalho(entradas, dm, etq, [pausa](int) {
      if (pausa > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pausa));
    });
    try {
      trabalho.bEtqCarreirasClick();
    } catch (const std::exception& e) {
      erros << e.what() << '\n';
      erros << "(" << Resumo(trabalho.Resumo(), *o.tela == Tela::Texto) << " antes do erro)\n";
      return 1;
    }
    saida << Resumo(trabalho.Resumo(), *o.tela == Tela::Texto) << '\n';
    return 0;
  } catch (const std::exception& e) {
    erros << e.what() << '\n';
    return 1;
  }
}

}  // namespace cli
