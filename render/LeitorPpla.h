#pragma once
// Reads a PPLA byte stream the way a printer does: label forms between STX L and E, with their
// text and bar code records. Never throws on bad input: whatever cannot be read becomes a
// problem entry with its line number, and reading goes on with the next line.

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace render {

// The unit of row, column and bar height fields: STX m (tenths of a millimetre) or STX n
// (hundredths of an inch).
enum class UnidadePpla { Metrica, Polegadas };

struct RegistroTexto {
  int rotacao = 1;    // 1 = 0°, 2 = 90°, 3 = 180°, 4 = 270°, counter-clockwise
  char fonte = '0';   // '0' to '9'
  int multH = 1, multV = 1;
  int subFonte = 0;
  bool reverso = false;  // A5 in force: white text on a black box
};

struct RegistroBarras {
  int rotacao = 1;
  char tipo = 'F';    // letter as sent: upper case prints the digit line
  int larga = 0, fina = 0;  // dots
  int altura = 0;           // row unit
};

struct Registro {
  int linha = 0;          // 1-based line of the stream
  std::string bruto;      // the line as received, for messages and element lists
  UnidadePpla unidade = UnidadePpla::Metrica;
  int vertical = 0, horizontal = 0;  // row and column fields, in `unidade`
  std::string dados;
  std::variant<RegistroTexto, RegistroBarras> conteudo;
};

// One label format that reached its E: the printer prints it `quantidade` times.
struct Formulario {
  int linhaInicio = 0;
  int quantidade = 1;
  std::vector<Registro> registros;
};

struct Problema {
  int linha = 0;  // 0 when the problem belongs to no single line
  std::string mensagem;
};

struct FluxoLido {
  std::vector<Formulario> formularios;
  std::vector<Problema> problemas;
};

using AoFormulario = std::function<void(Formulario&)>;
using AoProblema = std::function<void(Problema)>;

// Reads the stream form by form: `formulario` gets each form as soon as its E is read (and may
// take it), `problema` each problem as it is found. Nothing is kept of the forms and lines
// already read, so memory does not grow with the stream's length.
// `unidadeInicial` is the printer's configured unit, in force until the stream sends STX m or n.
void PercorrerFluxoPpla(std::string_view bytes, UnidadePpla unidadeInicial,
                        const AoFormulario& formulario, const AoProblema& problema);

// Every form and problem of the stream at once.
FluxoLido LerFluxoPpla(std::string_view bytes, UnidadePpla unidadeInicial = UnidadePpla::Metrica);

// A multiplier or width character: '0'-'9' are 0 to 9, 'A'-'Z' are 10 and up; -1 otherwise.
int ValorMultiplicador(char c);

}  // namespace render
