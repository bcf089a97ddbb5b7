#pragma once
// The print history: what every product label that reached the port said, kept in a Firebird
// database of the program's own (the ERP's stays read-only). By default a file in the user's
// data folder, made and upgraded here; a shop with several PCs names one on its server in the
// connection file's [HISTORICO] section, and every PC then records into the same history.
//
// Customer labels are kept as a count in their job only: nothing needs the addresses again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/ConexaoFirebird.h"
#include "labels/FonteRegistros.h"

namespace data {

inline constexpr const char* kArquivoHistorico = "HISTORICO.FDB";
inline constexpr const char* kSecaoHistorico = "HISTORICO";

// The history's connection: the [HISTORICO] section of the connection file (the first of
// `pastasConexao` that holds one) when it names a Database, otherwise the file kArquivoHistorico
// in `pastaDados`, made on the first connect. Reads no database yet.
std::unique_ptr<ConexaoFirebird> ConexaoDoHistorico(const std::vector<std::filesystem::path>& pastasConexao,
                                                    const std::filesystem::path& pastaDados);

// One product label as it reached the port: the record's data the label was made from.
struct EtiquetaImpressa {
  std::int32_t produto = 0;
  labels::Moeda preco;
  std::string codigoBarras;  // "" when the product has none
  std::string nome;
  std::int64_t copias = 0;
  friend bool operator==(const EtiquetaImpressa&, const EtiquetaImpressa&) = default;
};

enum class SituacaoTrabalho : char {
  EmCurso = 'A',    // still printing, or its program ended without saying
  Concluido = 'C',
  Cancelado = 'X',  // stopped by the clerk
  Falhou = 'F',     // stopped by an error (the printer, the port)
};

// A job as the clerk chose it.
struct DadosTrabalho {
  std::string usuario;
  std::string pc;
  int tela = 0;            // 0 products, 1 customers, 2 free text
  std::string filtro;      // the filter's name as the window shows it
  std::string formato;     // the label format's name
  std::string impressora;  // the printer model's name
};

// How far a job got: what reached the port.
struct AndamentoTrabalho {
  int registros = 0;          // records whose labels all reached the port
  std::int64_t etiquetas = 0;
  int carreiras = 0;
  SituacaoTrabalho situacao = SituacaoTrabalho::EmCurso;
};

// This job's data as both front ends record it: the user and PC running it, the screen's and
// format's names and the printer model's (indexes as the job reads them; -1 for none).
DadosTrabalho DadosDesteTrabalho(int tela, int filtro, int formato, int modelo);

struct TrabalhoRegistrado {
  std::int64_t id = 0;
  std::string inicio;  // "dd/mm/aaaa hh:mm"
  DadosTrabalho dados;
  AndamentoTrabalho andamento;
};

struct UltimaEtiqueta {
  std::int32_t produto = 0;
  labels::Moeda preco;
  std::string codigoBarras;
  std::string nome;
  std::string quando;  // as stored, "aaaa-mm-dd hh:mm:ss.ffff": ordered as text
  std::int64_t assinatura = 0;
};

// What a label says, in 64 bits: the same bar code, price and name give the same number. The
// list of changed prices compares these, so that it reads two numbers a label, not its texts.
std::int64_t Assinatura(std::string_view codigoBarras, labels::Moeda preco, std::string_view nome);

// The last label printed for each product and bar code: whole, or only their signatures.
class UltimasEtiquetas {
public:
  void Acrescentar(UltimaEtiqueta e);
  // The product has a last label that says exactly this.
  bool Diz(std::int32_t produto, std::int64_t assinatura) const;
  bool Tem(std::int32_t produto) const { return primeira_.count(produto) > 0; }
  // The last label of the product with this bar code; null when none.
  const UltimaEtiqueta* Achar(std::int32_t produto, std::string_view codigoBarras) const;
  // The product's most recent label, whatever its bar code; null when it never had one.
  const UltimaEtiqueta* MaisRecente(std::int32_t produto) const;
  std::size_t size() const { return etiquetas_.size(); }

private:
  std::vector<UltimaEtiqueta> etiquetas_;
  std::vector<std::uint32_t> proxima_;  // the next label of the same product, or npos
  std::unordered_map<std::int32_t, std::uint32_t> primeira_;
};

// How a job ended, as the clerk reads it: "impresso", "cancelado após 3 carreiras".
std::string TextoSituacao(const AndamentoTrabalho& a);

// "R$ 12,50 · 7891234567890 · ARROZ TIPO 1": what a last label says, for a column.
std::string TextoDaEtiqueta(const UltimaEtiqueta& e);
// "14/12/2026 23:10" from a stored time.
std::string DataHora(std::string_view armazenada);

class Historico {
public:
  static constexpr int kVersaoEsquema = 2;

  explicit Historico(ConexaoFirebird& conexao);

  // Connects and makes or upgrades the tables. A history written by a newer program is left
  // alone and refused (EBancoDados).
  void Preparar();

  // A new job, in progress; its id.
  std::int64_t AbrirTrabalho(const DadosTrabalho& dados, const std::string& quando);
  // In one transaction: the labels, each product's last label, and the job's counts. Retried
  // when another PC's job holds a row it changes.
  void Registrar(std::int64_t trabalho, const std::vector<EtiquetaImpressa>& etiquetas,
                 const AndamentoTrabalho& andamento, const std::string& quando);

  // The signature of every last label (product and signature only), and the last labels of
  // `produtos` whole.
  UltimasEtiquetas Assinaturas();
  UltimasEtiquetas Ultimas(const std::vector<std::int32_t>& produtos);
  std::vector<TrabalhoRegistrado> UltimosTrabalhos(int quantos);
  // The products of a job, each once, by code.
  std::vector<std::int32_t> ProdutosDoTrabalho(std::int64_t trabalho);

  ConexaoFirebird& Conexao() { return conexao_; }

private:
  int VersaoGravada();
  void PrepararEsquema();
  ConexaoFirebird& conexao_;
};

// The moment `t` as the history stores it: "aaaa-mm-dd hh:mm:ss", local time.
std::string MomentoHistorico(std::time_t t);

}  // namespace data
