#include "Aplicacao.h"

#include "Avisos.h"
#include "U_EtqVisualizacao.h"
#include "U_MorvekEtiquetas.h"

namespace app {

bool AplicacaoQt::notify(QObject* alvo, QEvent* evento) {
  bool tratado = false;
  Executar(avisos_, [&] { tratado = QApplication::notify(alvo, evento); });
  return tratado;
}

Aplicacao::Aplicacao(Avisos& avisos, std::filesystem::path pasta, std::filesystem::path arquivoConfiguracao)
    : avisos_(avisos),
      pasta_(std::move(pasta)),
      arquivoConfiguracao_(std::move(arquivoConfiguracao)),
      Dm(pasta_),
      Dm_Etiquetas(Dm),
      dados_(Dm_Etiquetas) {}

Aplicacao::~Aplicacao() {
  F_EtqVisualizacao.reset();
  F_MorvekEtiquetas.reset();
}

void Aplicacao::Iniciar() {
  Executar(avisos_, [&] { Dm_Etiquetas.DataModuleCreate(); });
  F_MorvekEtiquetas = std::make_unique<TF_MorvekEtiquetas>(
      avisos_, &dados_, Ambiente{pasta_, arquivoConfiguracao_});
  Executar(avisos_, [&] { F_MorvekEtiquetas->FormCreate(); });
  // Never shown: its creation installs the application's window hooks.
  F_EtqVisualizacao = std::make_unique<TF_EtqVisualizacao>(nullptr);
}

}  // namespace app
