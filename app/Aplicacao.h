#pragma once
// The program as a whole: the data modules and the windows it owns for the whole run, created in
// start-up order, and the application object that keeps exceptions out of the event loop.

#include <QApplication>

#include <filesystem>
#include <memory>
#include <vector>

#include "DadosEtiquetas.h"
#include "U_MorvekEtiquetas.h"
#include "data/ConexaoFirebird.h"
#include "data/DmEtiquetas.h"
#include "settings/Locais.h"

namespace app {

class CaixasDeMensagem;
class TF_EtqVisualizacao;
class TF_MorvekEtiquetas;

// A handler's exception that reached the event loop is shown in the error box, and the loop
// goes on: the window stays usable.
class AplicacaoQt final : public QApplication {
public:
  AplicacaoQt(int& argc, char** argv, CaixasDeMensagem& avisos) : QApplication(argc, argv), avisos_(avisos) {}
  bool notify(QObject* alvo, QEvent* evento) override;

private:
  CaixasDeMensagem& avisos_;
};

class Aplicacao {
public:
  // `pasta` is the executable's folder: the connection file, the pictures and (by default)
  // the settings file are there.
  Aplicacao(CaixasDeMensagem& avisos, std::filesystem::path pasta, std::filesystem::path arquivoConfiguracao);
  // The connection file from the first of `pastasConexao` that holds it; the window's files
  // where `ambiente` says.
  Aplicacao(CaixasDeMensagem& avisos, std::vector<std::filesystem::path> pastasConexao, Ambiente ambiente);
  // The installed program's: every file looked up through `locais`, the settings file the same
  // as the command line's.
  Aplicacao(CaixasDeMensagem& avisos, const settings::Locais& locais);
  ~Aplicacao();

  // Opens the record sources, creates the main window (reading the settings) and the hidden
  // preview window. An error in one step is shown and start-up goes on with the next.
  void Iniciar();

  TF_MorvekEtiquetas& Janela() { return *F_MorvekEtiquetas; }
  data::TDm_Etiquetas& Dados() { return Dm_Etiquetas; }

private:
  CaixasDeMensagem& avisos_;
  Ambiente ambiente_;
  data::ConexaoFirebird Dm;
  data::TDm_Etiquetas Dm_Etiquetas;
  DadosEtiquetas dados_;
  std::unique_ptr<TF_MorvekEtiquetas> F_MorvekEtiquetas;
  std::unique_ptr<TF_EtqVisualizacao> F_EtqVisualizacao;
  std::vector<settings::ArquivoDoPrograma> arquivosDoPrograma_;
};

}  // namespace app
