#include "LeitorPpla.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>

namespace render {

namespace {

constexpr char STX = '\x02';
constexpr char SOH = '\x01';

// Stored pictures are kept as one byte per dot; past this many dots in all, a download is
// refused rather than let a stream take the memory.
constexpr std::int64_t kPontosDeImagemMax = 16 * 1024 * 1024;

// Numeric fields are a few digits wide; longer digit runs are not fields, and are refused
// before they could overflow.
std::optional<int> Numero(std::string_view s) {
  if (s.empty() || s.size() > 9) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool Digito(char c) { return c >= '0' && c <= '9'; }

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

// Lines as long as this are quoted whole; a longer one is quoted by its start.
constexpr std::size_t kTrechoMax = 48;

// Record lines kept for messages and element lists: the fixed fields and the start of the data.
constexpr std::size_t kBrutoMax = 80;

bool ComandoDeSistema(char c) {
  return std::string_view("LIimnQqEGOfcMKVeSWFBrdxXJpoakKtwTvYZzyU").find(c) !=
         std::string_view::npos;
}

// The line of a record: the whole line, or its first bytes for a very long one.
std::string Bruto(std::string_view l) { return std::string(l.substr(0, kBrutoMax)); }

// The bytes of a download, raw or as pairs of hexadecimal digits (line ends between pairs
// skipped), read from `pos` on.
class FonteBytes {
public:
  FonteBytes(std::string_view b, std::size_t pos, bool hex) : b_(b), pos_(pos), hex_(hex) {}

  bool Proximo(std::uint8_t& v) {
    if (!hex_) {
      if (pos_ >= b_.size()) return false;
      v = static_cast<std::uint8_t>(b_[pos_++]);
      return true;
    }
    while (pos_ < b_.size() && (b_[pos_] == '\r' || b_[pos_] == '\n' || b_[pos_] == ' ')) ++pos_;
    if (pos_ + 1 >= b_.size()) return false;
    const int a = Hex(b_[pos_]), c = Hex(b_[pos_ + 1]);
    if (a < 0 || c < 0) return false;
    pos_ += 2;
    v = static_cast<std::uint8_t>(a * 16 + c);
    return true;
  }
  bool Ler(std::uint8_t* destino, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      if (!Proximo(destino[i])) return false;
    return true;
  }
  std::optional<std::uint8_t> Espiar() {
    const std::size_t antes = pos_;
    std::uint8_t v = 0;
    const bool ok = Proximo(v);
    pos_ = antes;
    return ok ? std::optional<std::uint8_t>(v) : std::nullopt;
  }
  std::size_t Posicao() const { return pos_; }
  // At most this many bytes are left (hexadecimal data takes two characters a byte).
  std::size_t Restantes() const {
    const std::size_t n = pos_ < b_.size() ? b_.size() - pos_ : 0;
    return hex_ ? n / 2 : n;
  }

private:
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }
  std::string_view b_;
  std::size_t pos_;
  bool hex_;
};

int Le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A BMP file: its length is in its header. Decoded by Qt; dark dots print.
std::string LerBmp(FonteBytes& f, bool inverter, Imagem& img) {
  std::uint8_t cab[14];
  if (!f.Ler(cab, sizeof cab) || cab[0] != 'B' || cab[1] != 'M') return "não é um arquivo BMP";
  const std::uint32_t tamanho = Le32(cab + 2);
  if (tamanho < 14 || tamanho > 64u * 1024 * 1024) return "tamanho de BMP inválido";
  if (tamanho - 14 > f.Restantes()) return "o BMP termina antes do tamanho do seu cabeçalho";
  QByteArray dados(static_cast<qsizetype>(tamanho), '\0');
  std::copy(cab, cab + 14, dados.data());
  if (!f.Ler(reinterpret_cast<std::uint8_t*>(dados.data()) + 14, tamanho - 14))
    return "o BMP termina antes do tamanho do seu cabeçalho";
  if (tamanho >= 26) {
    // The size the header declares, before Qt allocates it.
    const auto* d = reinterpret_cast<const std::uint8_t*>(dados.constData());
    const bool os2 = Le32(d + 14) == 12;  // the old header: 16-bit sizes
    const std::int64_t l = os2 ? Le16(d + 18) : static_cast<std::int32_t>(Le32(d + 18));
    const std::int64_t a = os2 ? Le16(d + 20) : static_cast<std::int32_t>(Le32(d + 22));
    if ((l < 0 ? -l : l) * (a < 0 ? -a : a) > kPontosDeImagemMax) return "imagem grande demais";
  }
  const QImage q = QImage::fromData(dados, "BMP");
  if (q.isNull()) return "BMP que não pôde ser lido";
  if (static_cast<std::int64_t>(q.width()) * q.height() > kPontosDeImagemMax)
    return "imagem grande demais";
  img.largura = q.width();
  img.altura = q.height();
  img.pontos.resize(static_cast<std::size_t>(img.largura) * img.altura);
  for (int y = 0; y < img.altura; ++y)
    for (int x = 0; x < img.largura; ++x) {
      const bool escuro = qGray(q.pixel(x, y)) < 128;
      img.pontos[static_cast<std::size_t>(y) * img.largura + x] = escuro != inverter;
    }
  return {};
}

// A PCX file: no length field, so its run-length data is decoded until every line is full.
std::string LerPcx(FonteBytes& f, bool inverter, Imagem& img) {
  std::uint8_t cab[128];
  if (!f.Ler(cab, sizeof cab) || cab[0] != 0x0A) return "não é um arquivo PCX";
  const int bits = cab[3];
  const int largura = Le16(cab + 8) - Le16(cab + 4) + 1;
  const int altura = Le16(cab + 10) - Le16(cab + 6) + 1;
  const int planos = cab[65];
  const int porLinha = Le16(cab + 66);
  if (largura < 1 || altura < 1 || planos < 1 || porLinha < 1 ||
      static_cast<std::int64_t>(largura) * altura > kPontosDeImagemMax ||
      static_cast<std::int64_t>(porLinha) * planos * 8 < static_cast<std::int64_t>(largura) * bits ||
      static_cast<std::int64_t>(porLinha) * planos * altura > 4 * kPontosDeImagemMax)
    return "cabeçalho de PCX inválido";
  // Run-length data: each pair of bytes holds at most 63 of them.
  const std::size_t total = static_cast<std::size_t>(porLinha) * planos * altura;
  if (total > f.Restantes() * 63) return "o PCX termina antes da última linha";
  std::vector<std::uint8_t> bruto;
  while (bruto.size() < total) {
    std::uint8_t b = 0, v = 0;
    if (!f.Proximo(b)) return "o PCX termina antes da última linha";
    if ((b & 0xC0) == 0xC0) {
      if (!f.Proximo(v)) return "o PCX termina antes da última linha";
      bruto.insert(bruto.end(), std::min<std::size_t>(b & 0x3F, total - bruto.size()), v);
    } else {
      bruto.push_back(b);
    }
  }
  std::uint8_t paleta[768] = {};
  const bool com256 = bits == 8 && planos == 1 && f.Espiar() == 0x0C;
  if (com256) {
    std::uint8_t marca = 0;
    f.Proximo(marca);
    if (!f.Ler(paleta, sizeof paleta)) return "a paleta do PCX termina antes do fim";
  }
  img.largura = largura;
  img.altura = altura;
  img.pontos.assign(static_cast<std::size_t>(largura) * altura, 0);
  for (int y = 0; y < altura; ++y) {
    const std::uint8_t* linha = bruto.data() + static_cast<std::size_t>(y) * porLinha * planos;
    for (int x = 0; x < largura; ++x) {
      bool escuro = false;
      if (bits == 1 && planos == 1) {
        escuro = !((linha[x / 8] >> (7 - x % 8)) & 1);  // a set bit is paper
      } else if (bits == 8 && planos == 1) {
        const int i = linha[x];
        escuro = com256 ? (paleta[3 * i] * 30 + paleta[3 * i + 1] * 59 + paleta[3 * i + 2] * 11) <
                              12800
                        : i < 128;
      } else {
        return "PCX de " + std::to_string(bits) + " bits em " + std::to_string(planos) +
               " planos não é desenhado";
      }
      img.pontos[static_cast<std::size_t>(y) * largura + x] = escuro != inverter;
    }
  }
  return {};
}

// A GEM IMG file: a header of 16-bit big-endian words (its own length in words, the planes,
// the pattern length, the width and the lines), then run-length scan lines with no length
// field, so they are decoded until every line is full. A set bit prints; in a picture of
// several planes, a dot whose colour is not 0 (white) prints.
std::string LerImg(FonteBytes& f, bool inverter, Imagem& img) {
  std::uint8_t cab[16];
  if (!f.Ler(cab, sizeof cab)) return "não é um arquivo IMG";
  const auto palavra = [&](int i) { return (cab[2 * i] << 8) | cab[2 * i + 1]; };
  const int palavras = palavra(1), planos = palavra(2), padrao = palavra(3);
  const int largura = palavra(6), altura = palavra(7);
  if (palavras < 8 || planos < 1 || padrao < 1 || padrao > 8 || largura < 1 || altura < 1)
    return "cabeçalho de IMG inválido";
  if (planos > 8) return "IMG de " + std::to_string(planos) + " planos";
  if (static_cast<std::int64_t>(largura) * altura > kPontosDeImagemMax)
    return "imagem grande demais";
  for (int i = 8; i < palavras; ++i) {  // the longer headers' extra words
    std::uint8_t extra[2];
    if (!f.Ler(extra, 2)) return "o IMG termina dentro do cabeçalho";
  }
  const std::size_t porPlano = (static_cast<std::size_t>(largura) + 7) / 8;
  // The planes of a scan line follow one another, each run-length coded on its own.
  const std::size_t porLinha = porPlano * static_cast<std::size_t>(planos);
  const std::size_t total = porLinha * static_cast<std::size_t>(altura);
  // Each run of two bytes holds at most 127 bytes of the picture, a repeated line 255 lines.
  if (total > f.Restantes() * 255 * porLinha) return "o IMG termina antes da última linha";
  std::vector<std::uint8_t> bruto;
  bruto.reserve(total);
  const std::string curto = "o IMG termina antes da última linha";
  while (bruto.size() < total) {
    int repetir = 1;
    std::vector<std::uint8_t> linha;
    while (linha.size() < porLinha) {
      std::uint8_t b = 0, n = 0;
      if (!f.Proximo(b)) return curto;
      if (b == 0) {
        if (!f.Proximo(n)) return curto;
        if (n == 0) {
          // 00 00 FF n: the line that follows is printed n times.
          std::uint8_t ff = 0, vezes = 0;
          if (!f.Proximo(ff) || !f.Proximo(vezes)) return curto;
          if (ff != 0xFF) return "registro de repetição de linha do IMG ilegível";
          repetir = vezes;
          continue;
        }
        std::uint8_t p[8];
        if (!f.Ler(p, static_cast<std::size_t>(padrao))) return curto;
        for (int k = 0; k < n; ++k) linha.insert(linha.end(), p, p + padrao);
      } else if (b == 0x80) {
        if (!f.Proximo(n)) return curto;
        for (int k = 0; k < n; ++k) {
          std::uint8_t v = 0;
          if (!f.Proximo(v)) return curto;
          linha.push_back(v);
        }
      } else {
        linha.insert(linha.end(), b & 0x7F, (b & 0x80) ? 0xFF : 0x00);
      }
    }
    linha.resize(porLinha);
    for (int k = 0; k < repetir && bruto.size() < total; ++k)
      bruto.insert(bruto.end(), linha.begin(), linha.end());
  }
  img.largura = largura;
  img.altura = altura;
  img.pontos.assign(static_cast<std::size_t>(largura) * altura, 0);
  for (int y = 0; y < altura; ++y)
    for (int x = 0; x < largura; ++x) {
      bool tinta = false;
      for (int p = 0; p < planos; ++p)
        tinta = tinta || ((bruto[static_cast<std::size_t>(y) * porLinha + p * porPlano + x / 8] >>
                           (7 - x % 8)) & 1);
      img.pontos[static_cast<std::size_t>(y) * largura + x] = tinta != inverter;
    }
  return {};
}

// The printer's own 7-bit image format: rows "80" + the count of bytes + the bytes, "0000FF" +
// a count repeats the last row, "FFFF" ends, all as hexadecimal digits; line ends between the
// records are optional. A set bit prints.
std::string LerFormatoF(std::string_view b, std::size_t& pos, Imagem& img) {
  const auto hex = [&](std::size_t i) -> int {
    if (i >= b.size()) return -1;
    const char c = b[i];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  const auto byte = [&](std::size_t i) -> int {
    const int a = hex(i), c = hex(i + 1);
    return a < 0 || c < 0 ? -1 : a * 16 + c;
  };
  std::vector<std::vector<std::uint8_t>> linhas;
  std::size_t largura = 0;
  for (;;) {
    while (pos < b.size() && (b[pos] == '\r' || b[pos] == '\n' || b[pos] == ' ')) ++pos;
    if (pos >= b.size()) return "a imagem termina sem o registro FFFF";
    if (b.substr(pos, 4) == "FFFF") {
      pos += 4;
      break;
    }
    const int tipo = byte(pos);
    if (tipo == 0x80) {
      const int n = byte(pos + 2);
      if (n < 0) return "registro de linha da imagem sem a contagem de bytes";
      std::vector<std::uint8_t> linha(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        const int v = byte(pos + 4 + 2 * static_cast<std::size_t>(i));
        if (v < 0) return "linha da imagem mais curta que a sua contagem de bytes";
        linha[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
      }
      pos += 4 + 2 * static_cast<std::size_t>(n);
      largura = std::max(largura, linha.size());
      linhas.push_back(std::move(linha));
    } else if (tipo == 0 && byte(pos + 2) == 0 && byte(pos + 4) == 0xFF && byte(pos + 6) >= 0) {
      const int n = byte(pos + 6);
      pos += 8;
      if (linhas.empty()) return "repetição de linha antes da primeira linha da imagem";
      for (int i = 0; i < n; ++i) linhas.push_back(linhas.back());
    } else {
      return "registro da imagem ilegível";
    }
    if (static_cast<std::int64_t>(largura) * 8 * static_cast<std::int64_t>(linhas.size()) >
        kPontosDeImagemMax)
      return "imagem grande demais";
  }
  img.largura = static_cast<int>(largura * 8);
  img.altura = static_cast<int>(linhas.size());
  img.pontos.assign(static_cast<std::size_t>(img.largura) * img.altura, 0);
  for (std::size_t y = 0; y < linhas.size(); ++y)
    for (std::size_t x = 0; x < linhas[y].size() * 8; ++x)
      img.pontos[y * img.largura + x] = (linhas[y][x / 8] >> (7 - x % 8)) & 1;
  return {};
}

class Leitor {
public:
  Leitor(UnidadePpla unidade, const AoFormulario& formulario, const AoProblema& problema)
      : unidade_(unidade), formulario_(formulario), problema_(problema) {}

  void Ler(std::string_view bytes) {
    b_ = bytes;
    // Lines end in CR on the wire; LF, CR LF and LF CR are taken too, as other programs and
    // hand-edited files send them. A download moves `pos_` past its data, which may hold any byte.
    while (pos_ < b_.size()) {
      std::size_t fim = pos_;
      while (fim < b_.size() && b_[fim] != '\r' && b_[fim] != '\n') ++fim;
      const std::string_view l = b_.substr(pos_, fim - pos_);
      fimLinha_ = fim;
      pos_ = fim;
      if (pos_ < b_.size()) {
        ++pos_;
        // CR LF and LF CR are one line end each.
        if (pos_ < b_.size() && b_[pos_] != b_[fim] && (b_[pos_] == '\r' || b_[pos_] == '\n'))
          ++pos_;
      }
      // Past 2^31 lines the numbers stop growing rather than wrap.
      if (linha_ < INT32_MAX) ++linha_;
      Linha(l);
    }
    if (aberto_)
      Problema("o formato aberto na linha " + std::to_string(atual_.linhaInicio) +
               " não termina com E: a impressora não o imprime" + NaoDesenhados(atual_));
    if (guardadoSemImprimir_)
      Problema("o formato da linha " + std::to_string(guardado_.linhaInicio) +
               " termina com X e nenhum STX G o imprime" + NaoDesenhados(guardado_));
  }

private:
  void Problema(std::string msg) { problema_(render::Problema{linha_, std::move(msg)}); }

  // The elements a form that never prints takes with it, by their lines.
  static std::string NaoDesenhados(const Formulario& f) {
    if (f.registros.empty()) return {};
    std::string r = " (elementos não desenhados: linha";
    if (f.registros.size() > 1) r += "s";
    for (std::size_t i = 0; i < f.registros.size() && i < 20; ++i)
      r += (i ? ", " : " ") + std::to_string(f.registros[i].linha);
    if (f.registros.size() > 20) r += " e mais " + std::to_string(f.registros.size() - 20);
    return r + ")";
  }

  void Linha(std::string_view l) {
    if (l.empty()) return;
    if (l[0] == STX) {
      // Commands glued with no line end between them ("<STX>n<STX>L"): each on its own. A
      // command's parameters never hold an STX; a download's data is read by the download.
      const std::size_t proximo = l.find(STX, 1);
      if (proximo == std::string_view::npos || (l.size() > 1 && l[1] == 'I')) {
        return Sistema(l.substr(1));
      }
      Sistema(l.substr(1, proximo - 1));
      return Linha(l.substr(proximo));
    }
    if (l[0] == SOH) {
      // SOH commands are one letter: SOH D (immediate commands off) and the status and reset
      // requests change nothing on the face.
      if (l.size() >= 2 && std::string_view("#ABCDEFabcdef").find(l[1]) != std::string_view::npos) {
        if (l.size() > 2) Linha(l.substr(2));
        return;
      }
      return Problema("comando imediato desconhecido: " + Trecho(l));
    }
    // Spaces before a record or a command only indent the line.
    if (l[0] == ' ' || l[0] == '\t') {
      const std::size_t i = l.find_first_not_of(" \t");
      return i == std::string_view::npos ? void() : Linha(l.substr(i));
    }
    if (!aberto_ || (l[0] < '1' || l[0] > '4')) {
      // Bytes before an STX on the same line: the printer waits for the STX. A record's data
      // may hold an STX (a field inserted from the printer's clock), so records are not split.
      if (const std::size_t stx = l.find(STX); stx != std::string_view::npos) {
        Linha(l.substr(0, stx));
        return Linha(l.substr(stx));
      }
    }
    if (!aberto_) {
      Problema("linha fora de um formato (falta STX L): " + Trecho(l));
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
                   std::to_string(atual_.linhaInicio) + ": o anterior é descartado" +
                   NaoDesenhados(atual_));
        atual_ = Formulario{};
        atual_.linhaInicio = linha_;
        aberto_ = true;
        reverso_ = false;
        return Encadeado(c.substr(1));
      case 'm': unidade_ = UnidadePpla::Metrica; return;
      case 'n': unidade_ = UnidadePpla::Polegadas; return;
      case 'I': return Imagem(c.substr(1));
      case 'E':
        // The quantity of the stored format, for the next STX G.
        if (const auto n = Numero(c.substr(1)); n && c.size() > 1) quantidadeG_ = *n;
        return;
      case 'G':
        if (!temGuardado_) return Problema("STX G sem formato guardado para imprimir");
        guardadoSemImprimir_ = false;
        {
          Formulario copia = guardado_;
          if (quantidadeG_) copia.quantidade = *quantidadeG_;
          copia.linhaInicio = linha_;
          formulario_(copia);
        }
        return;
      // Memory clearing (Q, qA, qD), cutter, form stop, code page, status, deleting stored
      // files, the default memory module, pauses, sensors, the clock, memory queries and
      // similar settings change nothing on the label's face.
      case 'Q': case 'q': case 'V': case 'f': case 'K': case 'A': case 'O': case 'e': case 'c':
      case 'M': case 'S': case 'W': case 'F': case 'B': case 'r': case 'd': case 'x': case 'X':
      case 'J': case 'p': case 'o': case 'a': case 'k': case 't': case 'w': case 'v':
      case 'Y': case 'z': case 'y': case 'U':
        return;
      case 'Z': case 'T':
        return Problema("<STX>" + std::string(1, c[0]) +
                        " imprime uma etiqueta de teste da própria impressora, que não é desenhada");
      default:
        Problema("comando de sistema desconhecido: <STX>" + Trecho(c));
    }
  }

  // What follows STX L on its line: format commands (H07, D11, ...) and then a record or
  // format line, as if on lines of their own.
  void Encadeado(std::string_view r) {
    while (!r.empty()) {
      if ((r[0] == 'D' || r[0] == 'H') && r.size() >= 3 && Digito(r[1]) && Digito(r[2])) {
        Formato(r.substr(0, 3));
        r.remove_prefix(3);
      } else if ((r[0] == 'P' || r[0] == 'S') && r.size() >= 2 && std::isalnum(static_cast<unsigned char>(r[1]))) {
        r.remove_prefix(2);
      } else if (r[0] == 'A' && r.size() >= 2 && r[1] >= '1' && r[1] <= '5') {
        Formato(r.substr(0, 2));
        r.remove_prefix(2);
      } else if (r[0] == 'm' || r[0] == 'n') {
        Formato(r.substr(0, 1));
        r.remove_prefix(1);
      } else {
        break;
      }
    }
    if (!r.empty()) Linha(r);
  }

  // Format lines that are not records.
  void Formato(std::string_view l) {
    const std::string_view resto = l.substr(1);
    switch (l[0]) {
      case 'E':
        if (resto.empty()) {
          // Kept for STX G, which prints the last format again.
          guardado_ = atual_;
          temGuardado_ = true;
          guardadoSemImprimir_ = false;
          quantidadeG_.reset();
          Formulario pronto = std::move(atual_);
          atual_ = Formulario{};
          formulario_(pronto);
          aberto_ = false;
          return;
        }
        break;
      case 'X':
        if (resto.empty()) {
          // Leaves format mode keeping the format: STX G prints it.
          guardado_ = std::move(atual_);
          atual_ = Formulario{};
          temGuardado_ = true;
          guardadoSemImprimir_ = true;
          quantidadeG_.reset();
          aberto_ = false;
          return;
        }
        break;
      case 'Q':
        if (const auto n = Numero(resto); n && (resto.size() == 4 || resto.size() == 5)) {
          atual_.quantidade = *n;
          if (*n == 0) Problema("quantidade Q" + std::string(resto));
          return;
        }
        break;
      case 'H':
        if (resto.size() == 2 && Numero(resto)) return;
        // Heat then another command without a line end (H07D11).
        if (resto.size() > 2 && Numero(resto.substr(0, 2)) &&
            std::string_view("DHPSAmn").find(resto[2]) != std::string_view::npos)
          return Encadeado(resto.substr(2));
        break;
      case 'D':
        if (resto.size() >= 2 && resto[0] >= '1' && resto[0] <= '9' && resto[1] >= '1' &&
            resto[1] <= '9') {
          atual_.pontoH = resto[0] - '0';
          atual_.pontoV = resto[1] - '0';
          // A record may follow the dot size on the same line.
          if (resto.size() > 2) Linha(resto.substr(2));
          return;
        }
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
      case 'R': case 'C':  // row and column offsets
        if (resto.size() == 4 && Numero(resto)) return;
        break;
      case '^':  // count by
        if (resto.size() == 2 && Numero(resto)) return;
        break;
      case 'y':  // symbol set
        if (!resto.empty() && resto.size() <= 3 &&
            std::all_of(resto.begin(), resto.end(),
                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
          return;
        break;
      case 'z':  // zero printed with or without a slash
        if (resto.empty()) return;
        break;
      case 'm': if (resto.empty()) { unidade_ = UnidadePpla::Metrica; return; } break;
      case 'n': if (resto.empty()) { unidade_ = UnidadePpla::Polegadas; return; } break;
      default: break;
    }
    Problema("linha de formato desconhecida: " + Trecho(l));
  }

  // STX I: module letter, "A" for hexadecimal data, the format letter and the name; the data
  // follows the line end and is as long as its own header says.
  void Imagem(std::string_view c) {
    std::size_t i = 1;
    bool hex = false;
    const std::string_view formatos = "FBbIiPp";
    if (c.size() > 2 && c[1] == 'A' && formatos.find(c[2]) != std::string_view::npos) {
      hex = true;
      i = 2;
    }
    if (c.size() <= i || formatos.find(c[i]) == std::string_view::npos) {
      Problema("STX I sem formato de imagem (B, P, I ou F): " + Trecho(c) +
               "; a leitura segue no próximo comando");
      return Ressincronizar();
    }
    const char formato = c[i];
    std::string nome(c.substr(i + 1));
    const int linhaDaCarga = linha_;
    // The data starts right after the line's CR: a PCX file starts with a LF byte itself.
    std::size_t inicio = fimLinha_ < b_.size() ? fimLinha_ + 1 : b_.size();
    if (fimLinha_ < b_.size() && b_[fimLinha_] == '\r' && inicio < b_.size() &&
        b_[inicio] == '\n') {
      const bool pcx = formato == 'P' || formato == 'p';
      if (!pcx || (inicio + 1 < b_.size() && b_[inicio + 1] == '\n') || hex) ++inicio;
    } else if (fimLinha_ < b_.size() && b_[fimLinha_] == '\n' && inicio < b_.size() &&
               b_[inicio] == '\r') {
      ++inicio;  // LF CR: no image file starts with a CR
    }

    render::Imagem img;
    std::string erro;
    if (formato == 'F') {
      pos_ = inicio;
      // Names have at most 16 characters: a longer one is the name with the picture's records
      // glued to it, with no line end between.
      if (nome.size() > 16) {
        const std::size_t base = static_cast<std::size_t>(c.data() - b_.data()) + i + 1;
        for (std::size_t k = 1; k <= 16; ++k) {
          std::size_t p = base + k;
          render::Imagem teste;
          if (LerFormatoF(b_, p, teste).empty()) {
            nome.resize(k);
            pos_ = base + k;
            break;
          }
        }
      }
      erro = LerFormatoF(b_, pos_, img);
      if (!erro.empty()) {
        erro = "formato F: " + erro;
        Ressincronizar();
      }
    } else {
      FonteBytes f(b_, inicio, hex);
      const bool inverter = std::islower(static_cast<unsigned char>(formato));
      erro = formato == 'B' || formato == 'b'   ? LerBmp(f, inverter, img)
             : formato == 'I' || formato == 'i' ? LerImg(f, inverter, img)
                                                : LerPcx(f, inverter, img);
      if (erro.empty()) {
        pos_ = f.Posicao();
      } else if (!((formato == 'B' || formato == 'b') && PularBmp(inicio, hex))) {
        pos_ = inicio;
        Ressincronizar();
      }
    }
    if (!erro.empty()) {
      render::Problema p{linhaDaCarga, "imagem " + Trecho(nome) + " (STX I): " + erro};
      problema_(std::move(p));
      img = render::Imagem{};
    }
    const std::int64_t pontos = static_cast<std::int64_t>(img.largura) * img.altura;
    if (auto antiga = imagens_.find(nome); antiga != imagens_.end()) {
      pontosGuardados_ -= static_cast<std::int64_t>(antiga->second->largura) * antiga->second->altura;
      imagens_.erase(antiga);
    }
    if (pontosGuardados_ + pontos > kPontosDeImagemMax) {
      problema_(render::Problema{linhaDaCarga, "imagem " + Trecho(nome) +
                                                   " (STX I): memória de imagens cheia"});
      return;
    }
    pontosGuardados_ += pontos;
    imagens_[nome] = std::make_shared<const render::Imagem>(std::move(img));
  }

  // A BMP refused for what it holds (its pictures' size, its kind) still tells its length:
  // reading goes on right after it. False when the header gives no length that fits.
  bool PularBmp(std::size_t inicio, bool hex) {
    FonteBytes f(b_, inicio, hex);
    std::uint8_t cab[6];
    if (!f.Ler(cab, sizeof cab) || cab[0] != 'B' || cab[1] != 'M') return false;
    const std::uint32_t tamanho = Le32(cab + 2);
    if (tamanho < 14 || tamanho - 6 > f.Restantes()) return false;
    for (std::uint32_t i = 6; i < tamanho; ++i) {
      std::uint8_t v = 0;
      if (!f.Proximo(v)) return false;
    }
    pos_ = f.Posicao();
    return true;
  }

  // Data whose end cannot be known: reading goes on at the next STX that starts a line or
  // a known command (a refused download may end right before "<STX>L" with no line end).
  void Ressincronizar() {
    while (pos_ < b_.size()) {
      const std::size_t stx = b_.find(STX, pos_);
      if (stx == std::string_view::npos) break;
      if ((stx > 0 && (b_[stx - 1] == '\r' || b_[stx - 1] == '\n')) ||
          (stx + 1 < b_.size() && ComandoDeSistema(b_[stx + 1]))) {
        pos_ = stx;
        return;
      }
      pos_ = stx + 1;
    }
    pos_ = b_.size();
  }

  void RegistroDeElemento(std::string_view l) {
    // W records name their symbol with two more characters ("W1D" QR Code): every later
    // field sits two places further on.
    const std::size_t desvio = l.size() > 1 && l[1] == 'W' ? 2 : 0;
    if (l.size() < 15 + desvio)
      return Problema("registro com menos de " + std::to_string(15 + desvio) +
                      " caracteres fixos, não desenhado: " + Trecho(l));
    Registro reg;
    reg.linha = linha_;
    reg.bruto = Bruto(l);
    reg.unidade = unidade_;
    const auto vertical = Numero(l.substr(7 + desvio, 4));
    const auto horizontal = Numero(l.substr(11 + desvio, 4));
    if (!vertical || !horizontal)
      return Problema("linha ou coluna não numérica, registro não desenhado: " + Trecho(l));
    reg.vertical = *vertical;
    reg.horizontal = *horizontal;
    const int rotacao = l[0] - '0';
    const char tipo = l[1];
    std::string_view dados = l.substr(15 + desvio);
    // What cannot be drawn keeps its place on the label as a crossed box, and is named.
    const auto recusar = [&](std::string motivo, bool comoTexto = false) {
      Problema(motivo + ": " + Trecho(l));
      reg.conteudo = RegistroRecusado{rotacao, std::move(motivo), comoTexto};
      reg.dados = std::string(dados.substr(0, comoTexto ? 255 : kBrutoMax));
      atual_.registros.push_back(std::move(reg));
    };

    if (tipo >= '0' && tipo <= '9') {
      RegistroTexto t;
      t.rotacao = rotacao;
      t.fonte = tipo;
      if (!Multiplicadores(l, t.multH, t.multV))
        return recusar("multiplicador inválido, texto não desenhado", true);
      if (tipo == '9' && SubfonteEscalavel(l.substr(4, 3))) {
        const auto altura = MedidaDaFonte(l.substr(15, 4));
        const auto largura = l.size() >= 23 ? MedidaDaFonte(l.substr(19, 4)) : std::nullopt;
        if (!altura || !largura)
          return recusar("fonte escalável " + Legivel(l.substr(4, 3)) +
                             " sem altura e largura válidas antes do texto (P e 3 dígitos em "
                             "pontos, ou 4 dígitos em pontos da impressora, cada uma)",
                         true);
        t.escalavel = true;
        t.altura = *altura;
        t.largura = *largura;
        dados = l.substr(23);
        if (l[4] == 'u') {
          // The text as pairs of hexadecimal digits.
          std::string texto;
          if (!DeHexadecimal(dados, texto))
            return recusar("texto da fonte " + Legivel(l.substr(4, 3)) +
                               " não está em pares de dígitos hexadecimais",
                           true);
          reg.dados = std::move(texto);
        }
      } else if (tipo == '9') {
        t.pontos = PontosDaSubfonte(l.substr(4, 3));
        if (t.pontos == 0) {
          Problema("subfonte " + Legivel(l.substr(4, 3)) +
                   " da fonte 9 desconhecida: o texto é desenhado com 10 pontos");
          t.pontos = 10;
        }
      }
      t.reverso = reverso_;
      if (reg.dados.empty()) reg.dados = std::string(dados);
      if (reg.dados.size() > 255) Problema("texto com mais de 255 caracteres");
      reg.conteudo = t;
    } else if (tipo == 'X') {
      RegistroGrafico g;
      g.rotacao = rotacao;
      if (!Grafico(dados, g)) return recusar("linha ou caixa (registro X) ilegível, não desenhada");
      reg.dados = std::string(dados);
      reg.conteudo = g;
    } else if (tipo == 'Y') {
      RegistroImagem im;
      im.rotacao = rotacao;
      if (!Multiplicadores(l, im.multH, im.multV))
        return recusar("multiplicador inválido, imagem não desenhada");
      reg.dados = std::string(dados.substr(0, kBrutoMax));
      if (const auto i = imagens_.find(reg.dados); i != imagens_.end()) im.imagem = i->second;
      reg.conteudo = im;
    } else if (std::isalpha(static_cast<unsigned char>(tipo))) {
      RegistroBarras b;
      b.rotacao = rotacao;
      b.tipo = tipo;
      if (desvio) b.tipoW = l[3];
      b.larga = ValorMultiplicador(l[2 + desvio]);
      b.fina = ValorMultiplicador(l[3 + desvio]);
      if (b.larga < 0 || b.fina < 0)
        return recusar("largura de barra inválida, código não desenhado");
      const auto altura = Numero(l.substr(4 + desvio, 3));
      if (!altura) return recusar("altura de barras não numérica, código não desenhado");
      b.altura = *altura;
      reg.dados = std::string(ComContagem(l, desvio, dados));
      reg.conteudo = b;
    } else {
      return recusar("fonte ou tipo de registro '" + Legivel(l.substr(1, 1)) +
                         "' que a impressora não tem: não desenhado",
                     true);
    }
    atual_.registros.push_back(std::move(reg));
  }

  // The Data Matrix and PDF417 records with a byte count (W1C, Z) end at the count, not at
  // the line end: their data may hold CR and LF bytes, which then belong to the symbol.
  std::string_view ComContagem(std::string_view l, std::size_t desvio, std::string_view dados) {
    const bool dataMatrix = desvio && l[2] == '1' && l[3] == 'C';
    if (!dataMatrix && !(l[1] == 'Z' && !desvio)) return dados;
    const std::size_t campos = dataMatrix ? 10 : 8;  // the symbol's fields after the count
    const auto n = Numero(dados.substr(0, 4));
    if (dados.size() < 4 || !n) return dados;
    const std::size_t inicio = static_cast<std::size_t>(dados.data() - b_.data());
    const std::size_t fim = inicio + 4 + campos + static_cast<std::size_t>(*n);
    if (fim <= fimLinha_ || fimLinha_ >= b_.size()) return dados;
    const std::string_view tudo = b_.substr(inicio, fim - inicio);
    if (tudo.size() < fim - inicio) {
      Problema("os dados terminam antes da contagem de bytes do código: " + Trecho(l));
    }
    for (std::size_t i = fimLinha_ - inicio; i < tudo.size(); ++i)
      if ((tudo[i] == '\r' || tudo[i] == '\n') && linha_ < INT32_MAX &&
          !(i > 0 && tudo[i - 1] != tudo[i] && (tudo[i - 1] == '\r' || tudo[i - 1] == '\n')))
        ++linha_;
    pos_ = inicio + tudo.size();
    // The record's own line end, after the count.
    if (pos_ < b_.size() && (b_[pos_] == '\r' || b_[pos_] == '\n')) {
      ++pos_;
      if (pos_ < b_.size() && b_[pos_] != b_[pos_ - 1] && (b_[pos_] == '\r' || b_[pos_] == '\n'))
        ++pos_;
    }
    return tudo;
  }

  // A height or width field of a scalable font.
  static std::optional<MedidaFonte> MedidaDaFonte(std::string_view c) {
    if (c.size() != 4) return std::nullopt;
    const bool pontos = c[0] == 'P';
    const auto n = Numero(pontos ? c.substr(1) : c);
    if (!n || *n == 0) return std::nullopt;
    return MedidaFonte{*n, pontos};
  }

  static bool DeHexadecimal(std::string_view d, std::string& r) {
    if (d.size() % 2) return false;
    for (std::size_t i = 0; i < d.size(); i += 2) {
      const auto a = Numero16(d[i]), b = Numero16(d[i + 1]);
      if (a < 0 || b < 0) return false;
      r += static_cast<char>(a * 16 + b);
    }
    return true;
  }

  static int Numero16(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  }

  bool Multiplicadores(std::string_view l, int& h, int& v) {
    h = ValorMultiplicador(l[2]);
    v = ValorMultiplicador(l[3]);
    if (h < 0 || v < 0) return false;
    if (h == 0 || v == 0) {
      Problema("multiplicador 0 desenhado como 1: " + Trecho(l));
      h = std::max(h, 1);
      v = std::max(v, 1);
    }
    return true;
  }

  // "l" + width and height, "b" + width, height, the top and bottom edges' and the sides'
  // thickness: four digits each, or three (the manuals give upper-case "L" and "B" three;
  // streams in inch mode send lower case with three as well).
  static bool Grafico(std::string_view d, RegistroGrafico& g) {
    if (d.empty() || std::string_view("lbLB").find(d[0]) == std::string_view::npos) return false;
    g.forma = d[0];
    const std::size_t campos = g.forma == 'l' || g.forma == 'L' ? 2 : 4;
    const std::string_view resto = d.substr(1);
    if (resto.size() != campos * 3 && resto.size() != campos * 4) return false;
    const std::size_t largura = resto.size() / campos;
    int v[4] = {};
    for (std::size_t i = 0; i < campos; ++i) {
      const auto n = Numero(resto.substr(i * largura, largura));
      if (!n) return false;
      v[i] = *n;
    }
    g.largura = v[0];
    g.altura = v[1];
    g.espessuraH = v[2];
    g.espessuraV = v[3];
    return true;
  }

  UnidadePpla unidade_;
  const AoFormulario& formulario_;
  const AoProblema& problema_;
  std::string_view b_;
  std::size_t pos_ = 0, fimLinha_ = 0;
  Formulario atual_;
  Formulario guardado_;
  bool temGuardado_ = false, guardadoSemImprimir_ = false;
  std::optional<int> quantidadeG_;
  bool aberto_ = false;
  bool reverso_ = false;
  int linha_ = 0;
  std::map<std::string, std::shared_ptr<const render::Imagem>> imagens_;
  std::int64_t pontosGuardados_ = 0;
};

}  // namespace

int ValorMultiplicador(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 36;
  return -1;
}

bool SubfonteEscalavel(std::string_view campo) {
  const auto base62 = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  return campo.size() == 3 && (campo[0] == 'S' || campo[0] == 'U' || campo[0] == 'u') &&
         base62(campo[1]) && base62(campo[2]);
}

int PontosDaSubfonte(std::string_view campo) {
  if (campo.size() != 3 || SubfonteEscalavel(campo)) return 0;
  // "000" to "010" from the printer's table; other numbers are the points themselves.
  constexpr int kSubfontes[] = {4, 6, 8, 10, 12, 14, 18, 24, 30, 36, 48};
  if (const auto n = Numero(campo)) return *n <= 10 ? kSubfontes[*n] : *n;
  // A capital letter and two digits name the points of that letter's face.
  const auto n = Numero(campo.substr(1));
  if (!n || *n == 0 || campo[0] < 'A' || campo[0] > 'Z') return 0;
  return *n;
}

std::string Trecho(std::string_view linha) {
  if (linha.size() <= kTrechoMax) return Legivel(linha);
  return Legivel(linha.substr(0, kTrechoMax)) + "… (mais " +
         std::to_string(linha.size() - kTrechoMax) + " bytes)";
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
