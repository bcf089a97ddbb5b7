#include "Barras.h"

#include <zint.h>

#include <cctype>
#include <memory>

namespace render {

namespace {

struct Simbologia {
  char letra;
  const char* nome;
  int zint;
  bool duasLarguras;  // bars and spaces are narrow or wide (the record's wide width counts)
  LeiauteDigitos leiaute;
};

// The PPLA letters this preview draws; the other letters of the language get an error box.
constexpr Simbologia kSimbologias[] = {
    {'A', "Code 39", BARCODE_CODE39, true, LeiauteDigitos::Centro},
    {'B', "UPC-A", BARCODE_UPCA, false, LeiauteDigitos::UpcA},
    {'C', "UPC-E", BARCODE_UPCE, false, LeiauteDigitos::UpcE},
    {'D', "Interleaved 2 of 5", BARCODE_C25INTER, true, LeiauteDigitos::Centro},
    {'E', "Code 128", BARCODE_CODE128, false, LeiauteDigitos::Centro},
    {'F', "EAN-13", BARCODE_EANX, false, LeiauteDigitos::Ean13},
    {'G', "EAN-8", BARCODE_EANX, false, LeiauteDigitos::Ean8},
    {'H', "HIBC", BARCODE_HIBC_39, true, LeiauteDigitos::Centro},
    {'I', "Codabar", BARCODE_CODABAR, true, LeiauteDigitos::Centro},
    {'J', "Interleaved 2 of 5 com dígito verificador", BARCODE_C25INTER, true,
     LeiauteDigitos::Centro},
    {'K', "Plessey (MSI)", BARCODE_MSI_PLESSEY, true, LeiauteDigitos::Centro},
    {'L', "ITF-14", BARCODE_ITF14, true, LeiauteDigitos::Centro},
    {'M', "complemento UPC de 2 dígitos", BARCODE_EANX, false, LeiauteDigitos::Centro},
    {'N', "complemento UPC de 5 dígitos", BARCODE_EANX, false, LeiauteDigitos::Centro},
    {'O', "Code 93", BARCODE_CODE93, false, LeiauteDigitos::Centro},
    {'T', "Telepen", BARCODE_TELEPEN, true, LeiauteDigitos::Centro},
};

bool SoDigitos(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Symbols of W records ("W1" + letter): two-dimensional, drawn module by module.
struct Simbologia2d {
  char letra;
  const char* nome;
  int zint;
};
constexpr Simbologia2d kSimbologias2d[] = {
    {'D', "QR Code", BARCODE_QRCODE},
    {'C', "Data Matrix", BARCODE_DATAMATRIX},
};

// zint takes 12 (or 7) digits and adds the check digit, or 13 (or 8) and checks it, as the
// printer does; a wrong check digit makes the printer print zeros, which the preview shows as
// an error rather than as a believable symbol.
std::string ConferirEan(char letra, std::string_view dados, int& simbologia) {
  if (letra == 'C') {
    // UPC-E: 6 digits (number system 0), 7 with the number system, 8 with the check digit.
    if (!SoDigitos(dados) || dados.size() < 6 || dados.size() > 8)
      return "precisa de 6, 7 ou 8 dígitos";
    if (dados.size() == 8) simbologia = BARCODE_UPCE_CHK;
    return {};
  }
  const std::size_t semDv = letra == 'F' ? 12 : letra == 'B' ? 11 : 7;
  if (!SoDigitos(dados) || (dados.size() != semDv && dados.size() != semDv + 1))
    return "precisa de " + std::to_string(semDv) + " ou " + std::to_string(semDv + 1) +
           " dígitos";
  // zint reads 8 digits under EANX as a short EAN-13; the variant with the check digit
  // included reads them as EAN-8.
  if (letra == 'G' && dados.size() == semDv + 1) simbologia = BARCODE_EANX_CHK;
  return {};
}

// Why the encoder refused the data, in the clerk's words (its own texts are English).
std::string MotivoRecusa(int rc) {
  switch (rc) {
    case ZINT_ERROR_TOO_LONG: return "dados longos ou curtos demais para este código";
    case ZINT_ERROR_INVALID_DATA: return "há caracteres que este código não aceita";
    case ZINT_ERROR_INVALID_CHECK: return "dígito verificador errado";
    default: return "dados recusados";
  }
}

// The QR data of a W1D record: the model ("2,"), then the error correction level, an optional
// mask digit and the input mode before a comma ("LA," automatic, "MM,N" manual with the kind
// of data, "B0012" for 12 bytes), then the text. None of them is part of the text.
std::string DadosQr(std::string_view d, int& nivel) {
  if (d.size() >= 2 && (d[0] == '1' || d[0] == '2') && d[1] == ',') d.remove_prefix(2);
  const std::string_view niveis = "LMQH";
  std::size_t i = 1;
  if (d.size() >= 3 && niveis.find(d[0]) != std::string_view::npos && d[1] >= '0' && d[1] <= '8')
    i = 2;  // the mask
  char modo = 0;
  if (d.size() > i + 1 && niveis.find(d[0]) != std::string_view::npos &&
      std::string_view("AaMm").find(d[i]) != std::string_view::npos && d[i + 1] == ',') {
    nivel = static_cast<int>(niveis.find(d[0])) + 1;
    modo = d[i];
    d.remove_prefix(i + 2);
  }
  if ((modo == 'M' || modo == 'm') && !d.empty())
    d.remove_prefix(d[0] == 'B' && d.size() >= 5 ? 5 : 1);
  std::string texto(d);
  if (modo == 'a' || modo == 'm') {
    // The text as pairs of hexadecimal digits.
    const auto h = [](char c) {
      return c >= '0' && c <= '9' ? c - '0'
             : c >= 'A' && c <= 'F' ? c - 'A' + 10
             : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                    : -1;
    };
    std::string bytes;
    for (std::size_t k = 0; k + 1 < d.size() && h(d[k]) >= 0 && h(d[k + 1]) >= 0; k += 2)
      bytes += static_cast<char>(h(d[k]) * 16 + h(d[k + 1]));
    if (bytes.size() * 2 == d.size()) texto = bytes;
  }
  return texto;
}

SimboloBarras Codificar2d(char tipoW, int fina, std::string_view dados) {
  SimboloBarras s;
  const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(tipoW)));
  const Simbologia2d* sim = nullptr;
  for (const auto& x : kSimbologias2d)
    if (x.letra == letra) sim = &x;
  if (!sim) {
    s.erro = "símbolo W1" + std::string(1, tipoW) + " não é desenhado";
    return s;
  }
  s.nome = sim->nome;
  s.modulo = fina;
  if (fina < 1) {
    s.erro = s.nome + ": módulo 0";
    return s;
  }
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  if (!z) {
    s.erro = s.nome + ": sem memória";
    return s;
  }
  z->symbology = sim->zint;
  std::string qr;
  if (sim->zint == BARCODE_QRCODE) {
    int nivel = 2;
    qr = DadosQr(dados, nivel);
    dados = qr;
    z->option_1 = nivel;
  }
  const int rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(dados.data()),
                                 static_cast<int>(dados.size()));
  if (rc >= ZINT_ERROR || z->rows < 1 || z->width < 1) {
    s.erro = s.nome + ": " + MotivoRecusa(rc);
    return s;
  }
  s.linhas = z->rows;
  s.colunas = z->width;
  s.matriz.reserve(static_cast<std::size_t>(s.linhas) * s.colunas);
  for (int y = 0; y < s.linhas; ++y)
    for (int x = 0; x < s.colunas; ++x)
      s.matriz.push_back(static_cast<unsigned char>((z->encoded_data[y][x >> 3] >> (x & 7)) & 1));
  s.largura = s.colunas * fina;
  return s;
}

}  // namespace

SimboloBarras CodificarBarras(char tipo, int larga, int fina, std::string_view dados,
                              char tipoW) {
  if (tipo == 'W' || tipo == 'w') return Codificar2d(tipoW, fina, dados);
  SimboloBarras s;
  const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(tipo)));
  const Simbologia* sim = nullptr;
  for (const auto& x : kSimbologias)
    if (x.letra == letra) sim = &x;
  if (!sim) {
    s.erro = std::string("tipo de código de barras '") + tipo + "' não é desenhado";
    return s;
  }
  s.nome = sim->nome;
  s.leiaute = sim->leiaute;
  s.modulo = fina;
  if (fina < 1) {
    s.erro = s.nome + ": largura fina 0";
    return s;
  }
  if (sim->duasLarguras && larga <= fina) {
    s.erro = s.nome + ": a barra larga (" + std::to_string(larga) +
             ") não é mais larga que a fina (" + std::to_string(fina) + ")";
    return s;
  }

  int zint = sim->zint;
  if (letra == 'E') {
    // Code 128: a first A, B or C selects the subset and is not printed; B when none. zint
    // keeps to subset B on request; A and C are left to its own choice of subsets, which
    // reads the same.
    char subconjunto = 'B';
    if (!dados.empty() && (dados[0] == 'A' || dados[0] == 'B' || dados[0] == 'C')) {
      subconjunto = dados[0];
      dados.remove_prefix(1);
    }
    zint = subconjunto == 'B' ? BARCODE_CODE128B : BARCODE_CODE128;
  }
  if (letra == 'M' || letra == 'N') {
    // The add-ons alone: zint reads 2 or 5 digits under EANX as just that.
    const std::size_t n = letra == 'M' ? 2 : 5;
    if (!SoDigitos(dados) || dados.size() != n) {
      s.erro = s.nome + ": precisa de " + std::to_string(n) + " dígitos";
      return s;
    }
  }
  if (sim->leiaute != LeiauteDigitos::Centro) {
    if (auto erro = ConferirEan(letra, dados, zint); !erro.empty()) {
      s.erro = s.nome + ": " + erro;
      return s;
    }
  }

  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  if (!z) {
    s.erro = s.nome + ": sem memória";
    return s;
  }
  z->symbology = zint;
  // Plessey (MSI) with its modulo 10 check digit; J: Interleaved 2 of 5 with its check digit.
  if (letra == 'K' || letra == 'J') z->option_2 = 1;
  const int rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(dados.data()),
                                 static_cast<int>(dados.size()));
  if (rc >= ZINT_ERROR || z->rows < 1 || z->width < 1) {
    s.erro = s.nome + ": " + MotivoRecusa(rc);
    return s;
  }

  // Runs of equal modules in the (bit-packed) first row.
  auto ativo = [&](int x) { return (z->encoded_data[0][x >> 3] >> (x & 7)) & 1; };
  int inicio = 0;
  for (int x = 1; x <= z->width; ++x) {
    if (x < z->width && ativo(x) == ativo(inicio)) continue;
    s.modulos.push_back(x - inicio);
    inicio = x;
  }
  for (int m : s.modulos) {
    const int p = sim->duasLarguras ? (m > 1 ? larga : fina) : m * fina;
    s.pontos.push_back(p);
    s.largura += p;
  }
  s.legivel = reinterpret_cast<const char*>(z->text);
  return s;
}

}  // namespace render
