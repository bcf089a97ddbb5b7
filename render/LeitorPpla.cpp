#include "LeitorPpla.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

namespace render {

namespace {

constexpr char STX = '\x02';

// Lines end in CR on the wire; LF and CR LF are taken too, so hand-edited files read the same.
// Calls `linha` for each line in turn, keeping nothing of the lines already read.
template <class F>
void PorLinha(std::string_view s, const F& linha) {
  std::size_t ini = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') continue;
    linha(s.substr(ini, i - ini));
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    ini = i + 1;
  }
  if (ini < s.size()) linha(s.substr(ini));
}

// Every numeric field is at most four digits wide; longer digit runs are not fields, and are
// refused before they could overflow.
std::optional<int> Numero(std::string_view s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Control and non-ASCII bytes shown by value, so messages stay readable UTF-8.
std::string Legivel(std::string_view s) {
  std::string r;
  for (unsigned char c : s) {
    if (c == 2)
      r += "<STX>";
    else if (c < 32 || c >= 127)
      r += "<" + std::to_string(c) + ">";
    else
      r += static_cast<char>(c);
  }
  return r;
}

class Leitor {
public:
  Leitor(UnidadePpla unidade, const AoFormulario& formulario, const AoProblema& problema)
      : unidade_(unidade), formulario_(formulario), problema_(problema) {}

  void Ler(std::string_view bytes) {
    PorLinha(bytes, [this](std::string_view l) {
      // Past 2^31 lines the numbers stop growing rather than wrap.
      if (linha_ < INT32_MAX) ++linha_;
      Linha(l);
    });
    if (aberto_)
      Problema("o formato aberto na linha " + std::to_string(atual_.linhaInicio) +
               " não termina com E: a impressora não o imprime");
  }

private:
  void Problema(std::string msg) { problema_(render::Problema{linha_, std::move(msg)}); }

  void Linha(std::string_view l) {
    if (l.empty()) return;
    if (l[0] == STX) return Sistema(l.substr(1));
    if (!aberto_) {
      Problema("linha fora de um formato (falta STX L): " + Legivel(l));
      return;
    }
    if (l[0] >= '1' && l[0] <= '4') return RegistroDeElemento(l);
    Formato(l);
  }

  void Sistema(std::string_view c) {
    if (c.empty()) return Problema("STX sem comando");
    switch (c[0]) {
      case 'L':
        if (aberto_)
          Problema("novo formato antes do E do formato da linha " +
                   std::to_string(atual_.linhaInicio) + ": o anterior é descartado");
        atual_ = Formulario{};
        atual_.linhaInicio = linha_;
        aberto_ = true;
        reverso_ = false;
        return;
      case 'm': unidade_ = UnidadePpla::Metrica; return;
      case 'n': unidade_ = UnidadePpla::Polegadas; return;
      // Memory clearing, cutter, form stop, code page, status and similar settings change
      // nothing on the label's face.
      case 'Q': case 'V': case 'f': case 'K': case 'A': case 'O': case 'e': case 'c':
      case 'M': case 'S': case 'W': case 'F': case 'B': case 'E': case 'G':
        return;
      default:
        Problema("comando de sistema desconhecido: <STX>" + Legivel(c));
    }
  }

  // Format lines that are not records.
  void Formato(std::string_view l) {
    const std::string_view resto = l.substr(1);
    switch (l[0]) {
      case 'E':
        if (resto.empty()) {
          Formulario pronto = std::move(atual_);
          atual_ = Formulario{};
          formulario_(pronto);
          aberto_ = false;
          return;
        }
        break;
      case 'X':
        if (resto.empty()) {
          Problema("formato encerrado com X: a impressora não o imprime");
          aberto_ = false;
          return;
        }
        break;
      case 'Q':
        if (const auto n = Numero(resto); n && resto.size() == 4) {
          atual_.quantidade = *n;
          if (*n == 0) Problema("quantidade Q0000");
          return;
        }
        break;
      case 'H':
        if (Numero(resto) && resto.size() == 2) return;
        break;
      case 'D':
        if (resto == "11") return;
        if (resto.size() == 2 && Numero(resto))
          return Problema("tamanho de ponto D" + std::string(resto) +
                          " não é desenhado: a imagem usa D11");
        break;
      case 'P': case 'S':
        if (resto.size() == 1) return;  // speeds
        break;
      case 'A':
        if (resto.size() == 1 && resto[0] >= '1' && resto[0] <= '5') {
          reverso_ = resto[0] == '5';
          return;
        }
        break;
      case 'm': if (resto.empty()) { unidade_ = UnidadePpla::Metrica; return; } break;
      case 'n': if (resto.empty()) { unidade_ = UnidadePpla::Polegadas; return; } break;
      default: break;
    }
    Problema("linha de formato desconhecida: " + Legivel(l));
  }

  void RegistroDeElemento(std::string_view l) {
    if (l.size() < 15)
      return Problema("registro com menos de 15 caracteres fixos: " + Legivel(l));
    Registro reg;
    reg.linha = linha_;
    reg.bruto = std::string(l);
    reg.unidade = unidade_;
    reg.dados = std::string(l.substr(15));
    const auto vertical = Numero(l.substr(7, 4));
    const auto horizontal = Numero(l.substr(11, 4));
    if (!vertical || !horizontal)
      return Problema("linha ou coluna não numérica: " + Legivel(l));
    reg.vertical = *vertical;
    reg.horizontal = *horizontal;
    const int rotacao = l[0] - '0';
    const char tipo = l[1];

    if (tipo >= '0' && tipo <= '9') {
      RegistroTexto t;
      t.rotacao = rotacao;
      t.fonte = tipo;
      t.multH = ValorMultiplicador(l[2]);
      t.multV = ValorMultiplicador(l[3]);
      if (t.multH < 0 || t.multV < 0)
        return Problema("multiplicador inválido: " + Legivel(l));
      if (t.multH == 0 || t.multV == 0) {
        Problema("multiplicador 0 desenhado como 1: " + Legivel(l));
        t.multH = std::max(t.multH, 1);
        t.multV = std::max(t.multV, 1);
      }
      const auto sub = Numero(l.substr(4, 3));
      if (!sub) return Problema("subfonte não numérica: " + Legivel(l));
      t.subFonte = *sub;
      t.reverso = reverso_;
      if (reg.dados.size() > 255) Problema("texto com mais de 255 caracteres");
      reg.conteudo = t;
    } else if (std::isalpha(static_cast<unsigned char>(tipo))) {
      RegistroBarras b;
      b.rotacao = rotacao;
      b.tipo = tipo;
      b.larga = ValorMultiplicador(l[2]);
      b.fina = ValorMultiplicador(l[3]);
      if (b.larga < 0 || b.fina < 0)
        return Problema("largura de barra inválida: " + Legivel(l));
      const auto altura = Numero(l.substr(4, 3));
      if (!altura) return Problema("altura de barras não numérica: " + Legivel(l));
      b.altura = *altura;
      reg.conteudo = b;
    } else {
      return Problema("tipo de registro desconhecido '" + Legivel(l.substr(1, 1)) +
                      "': " + Legivel(l));
    }
    atual_.registros.push_back(std::move(reg));
  }

  UnidadePpla unidade_;
  const AoFormulario& formulario_;
  const AoProblema& problema_;
  Formulario atual_;
  bool aberto_ = false;
  bool reverso_ = false;
  int linha_ = 0;
};

}  // namespace

int ValorMultiplicador(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return -1;
}

void PercorrerFluxoPpla(std::string_view bytes, UnidadePpla unidadeInicial,
                       const AoFormulario& formulario, const AoProblema& problema) {
  Leitor(unidadeInicial, formulario, problema).Ler(bytes);
}

FluxoLido LerFluxoPpla(std::string_view bytes, UnidadePpla unidadeInicial) {
  FluxoLido r;
  PercorrerFluxoPpla(
      bytes, unidadeInicial, [&r](Formulario& f) { r.formularios.push_back(std::move(f)); },
      [&r](Problema p) { r.problemas.push_back(std::move(p)); });
  return r;
}

}  // namespace render
