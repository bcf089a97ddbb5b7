#pragma once
// The virtual printer: a port named "VER:" + folder that draws every stream it receives as PNG
// pictures in that folder instead of printing, one file per label form.

#include <filesystem>
#include <string>
#include <vector>

#include "etq/MvkDevice.h"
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
  int trava_ = -1;
};

// The folder of a "VER:" port name (any case), or nothing for other names.
bool EhPortaVirtual(const std::string& nome, std::filesystem::path* pasta = nullptr);

// Makes `device` accept "VER:" port names, in the place of any extra port factory set before.
// The port may be named before or after; the program must have a QGuiApplication (or an
// AmbienteGrafico) when streams are written.
void InstalarImpressoraVirtual(etq::TMvkDevice& device, OpcoesRender opcoes);

}  // namespace render
