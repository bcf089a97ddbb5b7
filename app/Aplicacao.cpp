#include "Aplicacao.h"

#include <cstdio>
#include <string>

#include "CaixasDeMensagem.h"
#include "U_EtqVisualizacao.h"
#include "U_MorvekEtiquetas.h"
#include "settings/Configuracao.h"
#include "settings/Locais.h"

namespace app {

bool AplicacaoQt::notify(QObject* alvo, QEvent* evento) {
  bool tratado = false;
  Executar(avisos_, [&] { tratado = QApplication::notify(alvo, evento); });
  return tratado;
}

Aplicacao::Aplicacao(CaixasDeMensagem& avisos, std::filesystem::path pasta, std::filesystem::path arquivoConfiguracao)
    : Aplicacao(avisos, std::vector<std::filesystem::path>{pasta},
                Ambiente{pasta, std::move(arquivoConfiguracao), "etq.txt", {}, pasta}) {}

namespace {

// The installed program's files; a log file refused in the current folder is said on stderr.
Ambiente AmbienteInstalado(const settings::Locais& locais) {
  std::string aviso;
  Ambiente a{settings::PastaRecursos(locais), settings::ArquivoConfiguracao(locais),
             settings::ArquivoLog(locais, {}, &aviso), settings::ArquivoLogReserva(locais), locais.dados};
  if (!aviso.empty()) std::fprintf(stderr, "morvek-etiquetas: %s\n", aviso.c_str());
  return a;
}

}  // namespace

Aplicacao::Aplicacao(CaixasDeMensagem& avisos, const settings::Locais& locais)
    : Aplicacao(avisos, settings::PastasConexao(locais), AmbienteInstalado(locais)) {
  arquivosDoPrograma_ = settings::ArquivosDoPrograma(locais);
}

Aplicacao::Aplicacao(CaixasDeMensagem& avisos, std::vector<std::filesystem::path> pastasConexao, Ambiente ambiente)
    : avisos_(avisos),
      ambiente_(std::move(ambiente)),
      Dm(pastasConexao),
      Dm_Etiquetas(Dm),
      dados_(Dm_Etiquetas, ambiente_.pastaHistorico.empty()
                               ? std::function<std::unique_ptr<data::ConexaoFirebird>()>()
                               : [pastas = pastasConexao, pasta = ambiente_.pastaHistorico] {
                                   return data::ConexaoDoHistorico(pastas, pasta);
                                 }) {}

Aplicacao::~Aplicacao() {
  F_EtqVisualizacao.reset();
  F_MorvekEtiquetas.reset();
}

void Aplicacao::Iniciar() {
  std::string erroDados;
  try {
    Dm_Etiquetas.DataModuleCreate();
  } catch (const std::exception& e) {
    erroDados = e.what();
    avisos_.Erro(erroDados);
  }
  F_MorvekEtiquetas = std::make_unique<TF_MorvekEtiquetas>(
      avisos_, &dados_, ambiente_);
  // A database that failed once is not tried again before the clerk asks: one box, and the
  // reason stays under the empty grid.
  Executar(avisos_, [&] { F_MorvekEtiquetas->FormCreate(erroDados.empty()); });
  if (!erroDados.empty()) F_MorvekEtiquetas->MostrarFalhaDeLeitura(erroDados);
  // The database, the connection file and every other file of the program's own, the command
  // line's included, are no port's to write over.
  Executar(avisos_, [&] {
    for (const auto& a : Dm.ArquivosLocais())
      settings::ProtegerArquivos(F_MorvekEtiquetas->MvkETQ, {{a.caminho, a.descricao}});
    settings::ProtegerArquivos(F_MorvekEtiquetas->MvkETQ, arquivosDoPrograma_);
  });
  // Never shown: its creation installs the application's window hooks.
  F_EtqVisualizacao = std::make_unique<TF_EtqVisualizacao>(nullptr);
}

}  // namespace app
