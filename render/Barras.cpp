#include "Barras.h"

#include <zint.h>

#include <cctype>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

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

bool Digito(char c) { return c >= '0' && c <= '9'; }

bool SoDigitos(std::string_view s) {
  for (char c : s)
    if (!Digito(c)) return false;
  return true;
}

// Code 128 symbol characters by value: the widths of bar, space, bar, space, bar, space in
// modules (the stop adds a last bar).
constexpr const char* kCode128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// The symbol characters `v` (start first) with their check character and the stop, as runs.
void Code128Modulos(std::vector<int>& v, std::vector<int>& modulos) {
  int soma = v[0];
  for (std::size_t k = 1; k < v.size(); ++k) soma += static_cast<int>(k) * v[k];
  v.push_back(soma % 103);
  v.push_back(106);
  for (int valor : v)
    for (const char* w = kCode128[valor]; *w; ++w) modulos.push_back(*w - '0');
}

// Code 128 as the printer reads its data: a first A, B or C picks the start subset (B when
// none) and is not printed; "&" and a letter is a function or subset code, not data ("&A" to
// "&G" are the symbol characters 96 to 102 in A and B; C has only &E, &F and &G); in subset A
// the lower-case letters and "`{|}~" stand for the control characters. Digits are paired in C;
// an odd last digit, or a character C cannot hold, switches to B as the printer does.
// zint cannot be told where the subsets change, so the symbol is built here.
std::string Code128DaImpressora(std::string_view d, std::vector<int>& modulos,
                                std::string& legivel) {
  char sub = 'B';
  if (!d.empty() && (d[0] == 'A' || d[0] == 'B' || d[0] == 'C')) {
    sub = d[0];
    d.remove_prefix(1);
  }
  std::vector<int> v{sub == 'A' ? 103 : sub == 'B' ? 104 : 105};
  bool trocaUma = false;  // SHIFT: the next character only is read in the other of A and B
  for (std::size_t i = 0; i < d.size();) {
    const char c = d[i];
    if (c == '&' && i + 1 < d.size() && d[i + 1] >= 'A' && d[i + 1] <= 'G') {
      const int codigo = 96 + (d[i + 1] - 'A');
      if (sub == 'C' && codigo < 100)
        return std::string("&") + d[i + 1] + " não existe no subconjunto C";
      v.push_back(codigo);
      i += 2;
      // The codes that change subset: CODE C (99), CODE B (100 in A and C), CODE A (101 in B
      // and C); SHIFT (98) in A and B.
      if (codigo == 99) sub = 'C';
      else if (codigo == 100 && sub != 'B') sub = 'B';
      else if (codigo == 101 && sub != 'A') sub = 'A';
      else if (codigo == 98) trocaUma = true;
      continue;
    }
    if (sub == 'C') {
      if (i + 1 < d.size() && Digito(c) && Digito(d[i + 1])) {
        v.push_back((c - '0') * 10 + (d[i + 1] - '0'));
        legivel += d.substr(i, 2);
        i += 2;
        continue;
      }
      v.push_back(100);
      sub = 'B';
      continue;
    }
    const unsigned char u = static_cast<unsigned char>(c);
    const char emUso = trocaUma ? (sub == 'A' ? 'B' : 'A') : sub;
    trocaUma = false;
    if (u >= 128) return "há caracteres que este código não aceita";
    if (emUso == 'A') {
      v.push_back(u < 32 ? u + 64 : u - 32);
      if (u >= 32 && u < 96) legivel += c;
    } else {
      if (u < 32) return "há caracteres que este código não aceita";
      v.push_back(u - 32);
      legivel += c;
    }
    ++i;
  }
  Code128Modulos(v, modulos);
  return {};
}

// W1J (Code 128) and W1I (UCC/EAN-128, a FNC1 first) choose their subsets themselves: C when
// the data starts with four digits or more, a change to C before every later run of four or
// more, back to B before a non-digit or an odd last digit; never A. "&G" is a FNC1 anywhere.
std::string Code128Automatico(std::string_view d, bool ean128, std::vector<int>& modulos,
                              std::string& legivel) {
  const auto digitos = [&](std::size_t i) {
    std::size_t n = 0;
    while (i + n < d.size() && Digito(d[i + n])) ++n;
    return n;
  };
  char sub = digitos(0) >= 4 ? 'C' : 'B';
  std::vector<int> v{sub == 'C' ? 105 : 104};
  if (ean128) v.push_back(102);
  for (std::size_t i = 0; i < d.size();) {
    if (d[i] == '&' && i + 1 < d.size() && d[i + 1] == 'G') {
      v.push_back(102);
      i += 2;
      continue;
    }
    if (sub == 'C') {
      if (digitos(i) >= 2) {
        v.push_back((d[i] - '0') * 10 + (d[i + 1] - '0'));
        legivel += d.substr(i, 2);
        i += 2;
        continue;
      }
      v.push_back(100);
      sub = 'B';
      continue;
    }
    if (digitos(i) >= 4) {
      v.push_back(99);
      sub = 'C';
      continue;
    }
    const unsigned char u = static_cast<unsigned char>(d[i]);
    if (u < 32 || u >= 128) return "há caracteres que este código não aceita";
    v.push_back(u - 32);
    legivel += d[i];
    ++i;
  }
  Code128Modulos(v, modulos);
  return {};
}

// Symbols of W records ("W1" + letter): two-dimensional, drawn module by module.
// The records "z"/"Z" (PDF417) and "u"/"U" (MaxiCode) are two-dimensional too, with no W.
struct Simbologia2d {
  bool registroW;
  char letra;
  const char* nome;
  int zint;
};
constexpr Simbologia2d kSimbologias2d[] = {
    {true, 'D', "QR Code", BARCODE_QRCODE},
    {true, 'C', "Data Matrix", BARCODE_DATAMATRIX},
    {false, 'Z', "PDF417", BARCODE_PDF417},
    {false, 'U', "MaxiCode", BARCODE_MAXICODE},
};

// Fields of a fixed width at the start of the data: digits only, or nullopt.
std::optional<int> Campo(std::string_view& d, std::size_t n) {
  if (d.size() < n || !SoDigitos(d.substr(0, n))) return std::nullopt;
  int v = 0;
  for (char c : d.substr(0, n)) v = v * 10 + (c - '0');
  d.remove_prefix(n);
  return v;
}

// Data Matrix ECC 200 sizes in zint's numbering of square symbols (1 = 10 × 10).
constexpr int kLadosDataMatrix[] = {10, 12, 14,  16,  18,  20,  22,  24,  26,  32,  36,  40,
                                    44, 48, 52,  64,  72,  80,  88,  96,  104, 120, 132, 144};

// "iii j kkk lll" before the data: the error correction (200, or 000 to 140, which zint does
// not make), the format, the rows and columns (000 automatic; unequal ones make a square of
// the larger).
std::string ParametrosDataMatrix(std::string_view& d, zint_symbol& z) {
  const auto ecc = Campo(d, 3);
  const auto formato = Campo(d, 1);
  const auto linhas = Campo(d, 3);
  const auto colunas = Campo(d, 3);
  if (!ecc || !formato || !linhas || !colunas)
    return "faltam os campos de correção (3 dígitos), formato (1), linhas (3) e colunas (3) "
           "antes dos dados";
  if (*ecc != 200) return "correção ECC " + std::to_string(*ecc) + " não é desenhada (só a 200)";
  const int lado = std::max(*linhas, *colunas);
  if (lado) {
    int indice = 0;
    for (int i = 0; i < 24; ++i)
      if (kLadosDataMatrix[i] == lado) indice = i + 1;
    if (!indice) return std::to_string(lado) + " linhas não é um tamanho do Data Matrix ECC 200";
    z.option_2 = indice;
  }
  z.option_3 = DM_SQUARE;
  return {};
}

// "i j kk ll mm" before the data: T truncated or F normal, security level 0-8, aspect ratio
// (the printer's choice of shape; zint picks its own), rows 03-90 and columns 01-30 (00 best
// fit).
std::string ParametrosPdf417(std::string_view& d, zint_symbol& z) {
  if (d.empty() || (d[0] != 'T' && d[0] != 'F'))
    return "falta o campo T ou F (truncado ou normal) antes dos dados";
  if (d[0] == 'T') z.symbology = BARCODE_PDF417COMP;
  d.remove_prefix(1);
  const auto seguranca = Campo(d, 1);
  const auto razao = Campo(d, 2);
  const auto linhas = Campo(d, 2);
  const auto colunas = Campo(d, 2);
  if (!seguranca || !razao || !linhas || !colunas)
    return "faltam os campos de segurança (1 dígito), proporção (2), linhas (2) e colunas (2) "
           "antes dos dados";
  if (*seguranca > 8) return "nível de segurança " + std::to_string(*seguranca) + " (0 a 8)";
  z.option_1 = *seguranca;
  if (*colunas) z.option_2 = std::min(*colunas, 30);
  if (*linhas) z.option_3 = std::clamp(*linhas, 3, 90);
  return {};
}

// MaxiCode carries the carrier's structured message: an optional "[)>" RS "01" GS "yy" header,
// then postal code GS country GS class GS and the rest. A numeric postal code is mode 2, any
// other mode 3; data without that structure is drawn in mode 4.
void ParametrosMaxiCode(std::string_view d, zint_symbol& z, std::string& secundario) {
  std::string_view cabecalho;
  if (d.substr(0, 4) == "[)>\x1e" && d.size() >= 9 && d[6] == '\x1d') {
    cabecalho = d.substr(0, 9);
    d.remove_prefix(9);
  }
  const auto g1 = d.find('\x1d');
  const auto g2 = g1 == std::string_view::npos ? g1 : d.find('\x1d', g1 + 1);
  const auto g3 = g2 == std::string_view::npos ? g2 : d.find('\x1d', g2 + 1);
  if (g3 != std::string_view::npos && g2 - g1 - 1 == 3 && g3 - g2 - 1 == 3) {
    const std::string_view postal = d.substr(0, g1);
    const bool numerico = SoDigitos(postal) && !postal.empty() && postal.size() <= 9;
    std::string primario(postal);
    if (!numerico) primario.resize(6, ' ');
    primario += d.substr(g1 + 1, 3);
    primario += d.substr(g2 + 1, 3);
    std::snprintf(z.primary, sizeof z.primary, "%s", primario.c_str());
    z.option_1 = numerico ? 2 : 3;
    secundario = std::string(cabecalho) + std::string(d.substr(g3 + 1));
    return;
  }
  z.option_1 = 4;
  secundario = std::string(cabecalho) + std::string(d);
}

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

SimboloBarras Codificar2d(bool registroW, char tipoW, int fina, std::string_view dados) {
  SimboloBarras s;
  const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(tipoW)));
  const Simbologia2d* sim = nullptr;
  for (const auto& x : kSimbologias2d)
    if (x.letra == letra && x.registroW == registroW) sim = &x;
  if (!sim) {
    s.erro = "símbolo W1" + std::string(1, tipoW) + " não é desenhado";
    return s;
  }
  // The upper-case Data Matrix and PDF417 records give the data's length before the fields.
  const bool comContagem = letra == tipoW && (letra == 'C' || letra == 'Z');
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
  std::size_t contagem = std::string_view::npos;
  if (comContagem) {
    std::string_view d = dados;
    const auto n = Campo(d, 4);
    if (!n) {
      s.erro = s.nome + ": falta a contagem de bytes (4 dígitos) antes dos parâmetros";
      return s;
    }
    contagem = static_cast<std::size_t>(*n);
    dados = d;
  }
  std::string erro, maxi;
  if (sim->zint == BARCODE_DATAMATRIX) erro = ParametrosDataMatrix(dados, *z);
  if (sim->zint == BARCODE_PDF417) {
    erro = ParametrosPdf417(dados, *z);
    s.alturaLinha = 3 * fina;
  }
  if (sim->zint == BARCODE_MAXICODE) {
    ParametrosMaxiCode(dados, *z, maxi);
    dados = maxi;
    s.hexagonal = true;
  }
  if (!erro.empty()) {
    s.erro = s.nome + ": " + erro;
    return s;
  }
  if (contagem != std::string_view::npos) {
    if (dados.size() < contagem) {
      s.erro = s.nome + ": " + std::to_string(dados.size()) + " bytes de dados, e a contagem diz " +
               std::to_string(contagem);
      return s;
    }
    dados = dados.substr(0, contagem);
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
  const bool w128 = (tipo == 'W' || tipo == 'w') && (tipoW == 'I' || tipoW == 'J');
  if ((tipo == 'W' || tipo == 'w') && !w128) return Codificar2d(true, tipoW, fina, dados);
  if (tipo == 'Z' || tipo == 'z' || tipo == 'U' || tipo == 'u')
    return Codificar2d(false, tipo, fina, dados);
  SimboloBarras s;
  const char letra = static_cast<char>(std::toupper(static_cast<unsigned char>(tipo)));
  const Simbologia* sim = nullptr;
  for (const auto& x : kSimbologias)
    if (x.letra == (w128 ? 'E' : letra)) sim = &x;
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
  if (letra == 'E' || w128) {
    if (w128 && tipoW == 'I') s.nome = "UCC/EAN-128";
    const auto erro = w128 ? Code128Automatico(dados, tipoW == 'I', s.modulos, s.legivel)
                           : Code128DaImpressora(dados, s.modulos, s.legivel);
    if (!erro.empty()) {
      s.modulos.clear();
      s.erro = s.nome + ": " + erro;
      return s;
    }
    for (int m : s.modulos) {
      s.pontos.push_back(m * fina);
      s.largura += m * fina;
    }
    return s;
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
