#pragma once
// The virtual printer: a port named "VER:" + folder that draws every stream it receives as PNG
// pictures in that folder instead of printing, one file per label form.

#include <filesystem>
#include <ostream>
#include <string_view>
#include <string>
#include <vector>

#include "etq/Cancelamento.h"
#include "etq/MvkDevice.h"
#include "platform/ChamadasDeArquivo.h"
#include "render/Renderizador.h"

namespace render {

// Saves each form as etiqueta-NNNN.png in `pasta`, taking the first numbers from `proximo` on
// whose names are free (earlier pictures and links are never written over or through), with the
// form's quantity in the PNG text "Quantidade". Throws std::runtime_error when a file cannot be
// written.
std::vector<std::filesystem::path> GravarPng(Resultado& r, const std::filesystem::path& pasta,
                                             int& proximo);
// One form, at the first free number from `proximo`.
std::filesystem::path GravarPng(FormularioDesenhado& f, const std::filesystem::path& pasta,
                                int& proximo);

// Draws `fluxo` into `pasta` as the virtual printer does: each form as etiqueta-NNNN.png as
// soon as it is drawn (from `proximo` on, never over an existing file), and the stream's
// problems appended to problemas.txt, under the name of the picture of their form. When given,
// `lista` gets a line per picture ("PASTA/etiqueta-0001.png  (linha 1, quantidade 1)", with
// the boxes of its elements when `elementos`) and `erros` a line per problem. Returns the
// number of problems; throws std::runtime_error when a file cannot be written, and
// etq::Cancelado between two forms once `parar` is asked.
long GravarFluxo(std::string_view fluxo, const OpcoesRender& opcoes,
                 const std::filesystem::path& pasta, int& proximo, std::ostream* lista = nullptr,
                 std::ostream* erros = nullptr, bool elementos = false,
                 const etq::Cancelamento* parar = nullptr);

// What `etq-ver ARQUIVO --saida PASTA` and `morvek-etiquetas-cli ver` do: reads the stream
// file, creates the folder and draws into it with GravarFluxo. Returns the exit status: 0 when
// drawn, with or without problems (they are in problemas.txt and on `erros`); 1 when the file
// cannot be read or the pictures written, the reason on `erros` after `programa`. A stop asked
// through `parar` throws etq::Cancelado between two forms. Needs a QGuiApplication or an
// AmbienteGrafico.
int VerArquivo(const std::filesystem::path& arquivo, const std::filesystem::path& pasta,
               const OpcoesRender& opcoes, const std::string& programa, std::ostream& lista,
               std::ostream& erros, bool elementos = false,
               const etq::Cancelamento* parar = nullptr);

class PortaVirtual : public etq::Porta {
public:
  PortaVirtual(std::string nome, std::filesystem::path pasta, OpcoesRender opcoes)
      : nome_(std::move(nome)), pasta_(std::move(pasta)), opcoes_(std::move(opcoes)) {}
  ~PortaVirtual() override { Fechar(); }
  // Creates the folder and holds its lock until Fechar: one job at a time on a folder.
  void Abrir() override;
  // Writes etiqueta-NNNN.png for each form as soon as it is drawn, at the first free numbers,
  // and appends the stream's problems to problemas.txt. Throws etq::EMvkETQ when a file cannot be written.
  void Escrever(const std::string& bytes) override;
  void Fechar() override;

private:
  std::string nome_;
  std::filesystem::path pasta_;
  OpcoesRender opcoes_;
  int proximo_ = 1;
  platform::Arquivo trava_;
};

// The folder of a "VER:" port name (any case), or nothing for other names.
bool EhPortaVirtual(const std::string& nome, std::filesystem::path* pasta = nullptr);

// Makes `device` accept "VER:" port names, in the place of any extra port factory set before.
// The port may be named before or after; the program must have a QGuiApplication (or an
// AmbienteGrafico) when streams are written.
void InstalarImpressoraVirtual(etq::TMvkDevice& device, OpcoesRender opcoes);

}  // namespace render
