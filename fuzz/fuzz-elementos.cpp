// Random text and bar code elements into the component: it may refuse them, only with one of its
// own messages, and never crash; what it accepts must print.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "etq/MvkETQ.h"

namespace {

// Hands out the fuzzer's bytes front to back: each call takes what it needs and moves on, so the
// same input always drives the same sequence of calls.
class Entrada {
public:
  Entrada(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  // Reads up to four bytes in the machine's byte order, with zeros when fewer remain. Unless bit
  // 30 is set, the result is folded by the signed remainder into -1199..1199; for example, 1500
  // becomes 300.
  int Int() {
    int32_t v = 0;
    const size_t k = std::min(n_, sizeof v);
    std::memcpy(&v, d_, k);
    d_ += k;
    n_ -= k;
    // Mostly small numbers, sometimes anything.
    return (v & 0x40000000) ? v : v % 1200;
  }
  std::string Texto() {
    // The first byte sets the length as byte % 64, so 0..63. Bytes 251..255 add 250, giving
    // 309..313, which goes past the 255-character text limit. The length is then cut to the bytes
    // that remain.
    const size_t len = n_ ? d_[0] % 64 + (d_[0] > 250 ? 250 : 0) : 0;
    if (n_) { ++d_; --n_; }
    const size_t k = std::min(n_, len);
    std::string s(reinterpret_cast<const char*>(d_), k);
    d_ += k;
    n_ -= k;
    return s;
  }
  bool Vazio() const { return n_ == 0; }

private:
  const uint8_t* d_;
  size_t n_;
};

// Accepts the exact texts in the set, or any message that starts with "Código bar".
bool MensagemConhecida(const std::string& m) {
  static const std::set<std::string> exatas = {
      "Tamanho máximo para o texto 255 caracteres", "Fonte deve ser de 0 a 9",
      "Informe um valor entre 0 e 24", "Subfonte deve ser de 0 a 999",
      "Vertical deve ser de 0 a 9999", "Horizontal deve ser de 0 a 9999",
      "Altura Barras deve ser de 0 a 999", "Tipo Cod.Barras deve ser de \"A\" a \"T\"",
      "Avanço de Etiquetas deve ser de 0 a 779", "NumCopias deve ser de 1 a 9999"};
  return exatas.count(m) > 0 || m.rfind("Código bar", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once and kept across all inputs: PPLA model on the "NULL" port.
  static etq::TMvkETQ* etq = [] {
    auto* e = new etq::TMvkETQ;
    e->SetModelo(etq::TMvkETQModelo::etqPpla);
    e->SetPorta("NULL");
    e->Ativar();
    return e;
  }();
  Entrada in(data, size);
  while (!in.Vazio()) {
    // 5..7 fall to the default case, and 0 and 1 share a call, so printing a text is the most
    // common operation.
    const int op = in.Int() & 7;
    try {
      // Read for every operation, even Imprimir, which does not use it. The unsigned cast keeps
      // negative values within 0..3.
      const auto o = static_cast<etq::TMvkETQOrientacao>(static_cast<unsigned>(in.Int()) % 4);
      switch (op) {
        case 0:
        case 1:
          etq->ImprimirTexto(o, in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Texto(),
                             in.Int(), in.Int() & 1);
          break;
        case 2:
          etq->ImprimirTexto(o, in.Texto(), in.Int(), in.Int(), in.Int(), in.Int(), in.Texto(),
                             in.Int(), false);
          break;
        case 3:
          etq->ImprimirBarras(o, in.Texto(), in.Texto(), in.Texto(), in.Int(), in.Int(), in.Texto(),
                              in.Int(), static_cast<etq::TMvkETQBarraExibeCodigo>(
                                            static_cast<unsigned>(in.Int()) % 3));
          break;
        case 4:
          etq->ImprimirBarras(o, static_cast<etq::TMvkTipoCodBarra>(static_cast<unsigned>(in.Int()) % 11),
                              in.Int(), in.Int(), in.Int(), in.Int(), in.Texto(), in.Int());
          break;
        default:
          etq->Imprimir(in.Int(), in.Int());
          break;
      }
    } catch (const etq::EMvkETQ& e) {
      // Any other message aborts so the fuzzer records the input. Exceptions of other types are
      // not caught and end the run as well.
      if (!MensagemConhecida(e.what())) {
        std::fprintf(stderr, "unexpected message: %s\n", e.what());
        std::abort();
      }
    }
  }
  etq->Imprimir(1, 0);  // every input leaves an empty buffer for the next
  return 0;
}
