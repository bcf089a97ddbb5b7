#pragma once
// Draws the label forms of a PPLA stream as the printer would print them: one picture per form,
// at the printer's resolution, covering the whole row of labels, with every element's box.
//
// Text is drawn with a Qt font, so a QGuiApplication must exist (AmbienteGrafico gives one to
// programs without a window).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "render/Folhas.h"
#include "render/LeitorPpla.h"

class QGuiApplication;

namespace render {

// The edge the printer counts rows from. The Argox prints a record's row as the distance of its
// bottom edge from the label's bottom edge; the Elgin counts rows down from the top edge.
enum class Origem { Baixo, Cima };

enum class Perfil { Argox, Elgin };
Origem OrigemDoPerfil(Perfil p);

struct OpcoesRender {
  int dpi = 203;  // 203, 300 or 600
  Origem origem = Origem::Baixo;
  Geometria geometria = GeometriaDaFolha(Folha::Simples100x40);
  // Until the stream sends STX m or n: inches, the printer's power-on default.
  UnidadePpla unidadeInicial = UnidadePpla::Polegadas;
  // The printer reads row, column and bar height fields as its own dots, whatever STX m or n
  // says: the Elgin does (its tables step the columns by 440, 425 and 280 for 55, 53 and 35 mm
  // of label and gap, which are those numbers of dots at 203 dpi).
  bool campoEmPontos = false;
  bool contornos = true;  // each label's outline
};

// The origin and the unit of fields of a profile's printer.
void AplicarPerfil(OpcoesRender& o, Perfil p);

// Erro: what the printer would print differently or not at all (a crossed box in its place).
enum class TipoElemento { Texto, Barras, Grafico, Imagem, Erro };

struct ElementoDesenhado {
  TipoElemento tipo = TipoElemento::Texto;
  int linha = 0;        // of the stream
  std::string registro; // the record line as received
  Caixa caixa;          // dots, in the picture's coordinates (may reach outside it)
  int etiqueta = -1;    // the label column the record's row and column point into; -1: none
  bool dentro = false;  // the whole box lies on that label
  std::string simbologia;  // bar codes: the symbology's name, when the type letter is known
  std::string erro;        // Erro: why the element is not drawn (a symbology refuses the data)
};

struct FormularioDesenhado {
  QImage imagem;
  int quantidade = 1;
  int linhaInicio = 0;
  std::vector<ElementoDesenhado> elementos;
};

struct Resultado {
  std::vector<FormularioDesenhado> formularios;
  std::vector<Problema> problemas;
};

using AoDesenhado = std::function<void(FormularioDesenhado&)>;

// Draws the stream form by form: each form is drawn as soon as it is read and handed to
// `desenhado`, and its picture is dropped when that returns, so a stream of any length needs the
// memory of one form. Problems go to `problema` as they are found, reading and drawing.
// Throws std::invalid_argument for a resolution other than 203, 300 or 600 or a sheet too large
// to draw, and std::logic_error without a QGuiApplication; everything wrong in the stream
// becomes a problem.
void RenderizarCada(std::string_view fluxo, const OpcoesRender& opcoes,
                    const AoDesenhado& desenhado, const AoProblema& problema);

// The same boxes, labels and problems without drawing anything (the forms have no picture): no
// QGuiApplication needed, and fast enough to check a whole job before it is sent.
void MedirCada(std::string_view fluxo, const OpcoesRender& opcoes, const AoDesenhado& medido,
               const AoProblema& problema);

// Every form at once, problems in line order: for short streams (one row, a test).
Resultado Renderizar(std::string_view fluxo, const OpcoesRender& opcoes);

// A QGuiApplication on the offscreen platform for programs without a window, kept for the
// guard's lifetime; does nothing when the program already has one. Construct it on the main
// thread.
class AmbienteGrafico {
public:
  AmbienteGrafico();
  ~AmbienteGrafico();
  AmbienteGrafico(const AmbienteGrafico&) = delete;
  AmbienteGrafico& operator=(const AmbienteGrafico&) = delete;

private:
  int argc_ = 1;
  char nome_[16] = "etiquetas";
  char* argv_[2] = {nome_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

}  // namespace render
