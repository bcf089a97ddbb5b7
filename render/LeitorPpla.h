#pragma once
// Reads a PPLA byte stream the way a printer does: label forms between STX L and E, with their
// text, bar code, line, box and image records, and the images downloaded with STX I. Never
// throws on bad input: whatever cannot be read becomes a problem entry with its line number,
// and reading goes on with the next line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace render {

// The unit of row, column and bar height fields: STX m (tenths of a millimetre) or STX n
// (hundredths of an inch, the printer's power-on default).
enum class UnidadePpla { Metrica, Polegadas };

// Rotation digit of a record: 1 = 0°, 2 = 90°, 3 = 180°, 4 = 270°, turned clockwise as the
// label is read, about the record's row and column; a "4" text reads from bottom to top.

// A height or width of a scalable font: "P" and three digits are points, four digits dots.
struct MedidaFonte {
  int valor = 0;
  bool emPontos = true;
};

struct RegistroTexto {
  int rotacao = 1;
  char fonte = '0';   // '0' to '9'
  int multH = 1, multV = 1;
  // Font 9: its size in points, from the sub-font field ("000"-"010", a capital letter and
  // two digits, or the points as three digits). Fonts 0 to 8 ignore the field.
  int pontos = 0;
  // Font 9 with a scalable font ("S", "U" or "u" and two characters in the sub-font field):
  // the record's own height and width fields size it, and `pontos` is unused.
  bool escalavel = false;
  MedidaFonte altura, largura;
  bool reverso = false;  // A5 in force: white text on a black box
};

struct RegistroBarras {
  int rotacao = 1;
  char tipo = 'F';    // letter as sent: upper case prints the digit line
  char tipoW = 0;     // records "W1" + letter (two-dimensional and other symbols): that letter
  int larga = 0, fina = 0;  // dots; 0 takes the printer's default
  int altura = 0;           // row unit; 0 takes the printer's default
};

// Record type X: a line ('l', a filled rectangle) or a box ('b', a frame).
struct RegistroGrafico {
  int rotacao = 1;
  char forma = 'l';
  int largura = 0, altura = 0;           // row unit
  int espessuraH = 0, espessuraV = 0;    // box: bottom and top edges, and the sides
};

// A picture stored with STX I: one byte per dot, 1 = ink, rows from the top.
struct Imagem {
  int largura = 0, altura = 0;
  std::vector<std::uint8_t> pontos;
};

// Record type Y: prints a stored picture, each of its dots `multH` × `multV` printer dots.
struct RegistroImagem {
  int rotacao = 1;
  int multH = 1, multV = 1;
  std::shared_ptr<const Imagem> imagem;  // null when the name was never stored
};

// A record whose place can be read but whose content the printer would print differently or
// not at all: drawn as a crossed box so that it is seen, and named.
struct RegistroRecusado {
  int rotacao = 1;
  std::string motivo;
  bool comoTexto = false;  // a text in a font the printer lacks: its box follows the data
};

struct Registro {
  int linha = 0;          // 1-based line of the stream
  // The start of the line as received, for messages and element lists: a line of megabytes
  // is not copied whole.
  std::string bruto;
  UnidadePpla unidade = UnidadePpla::Polegadas;
  int vertical = 0, horizontal = 0;  // row and column fields, in `unidade`
  std::string dados;
  std::variant<RegistroTexto, RegistroBarras, RegistroGrafico, RegistroImagem, RegistroRecusado>
      conteudo;
};

// One label format that reached its E (or a stored one printed again by STX G): the printer
// prints it `quantidade` times.
struct Formulario {
  int linhaInicio = 0;
  int quantidade = 1;
  int pontoH = 1, pontoV = 1;  // dot size (D11, D22...): every element scaled by it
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
// already read but the last format (STX G prints it again) and the stored pictures, so memory
// does not grow with the stream's length.
// `unidadeInicial` is the printer's configured unit, in force until the stream sends STX m or n.
void PercorrerFluxoPpla(std::string_view bytes, UnidadePpla unidadeInicial,
                        const AoFormulario& formulario, const AoProblema& problema);

// Every form and problem of the stream at once.
FluxoLido LerFluxoPpla(std::string_view bytes,
                       UnidadePpla unidadeInicial = UnidadePpla::Polegadas);

// A multiplier or width character: '0'-'9' are 0 to 9, 'A'-'Z' 10 to 35, 'a'-'z' 36 to 61;
// -1 otherwise.
int ValorMultiplicador(char c);

// The points of font 9's sub-font field, or 0 when the field names no size (a scalable font
// is sized by the record's own fields, and is 0 here too).
int PontosDaSubfonte(std::string_view campo);

// Whether font 9's sub-font field names a scalable font ("S", "U" or "u" and two characters).
bool SubfonteEscalavel(std::string_view campo);

// A piece of a line fit to quote in a message: control and non-ASCII bytes by value, and no
// more than a few dozen characters of a long line, with how much was left out.
std::string Trecho(std::string_view linha);

}  // namespace render
