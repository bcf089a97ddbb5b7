#pragma once
// The print job behind "Imprimir": walks the ticked records of the chosen source (or takes the
// five free-text lines), places every label of the chosen layout into the label component and
// prints the labels row by row.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FonteRegistros.h"
#include "ModeloFormato.h"
#include "etq/Cancelamento.h"
#include "etq/MvkETQ.h"

namespace labels {

// What the last job did, for a front end that reports it.
struct ResumoTrabalho {
  int carreiras = 0;              // rows sent to the printer
  std::int64_t etiquetas = 0;     // labels in those rows: only what reached the port (a single
                                  // label: its copies)
  int registros = 0;              // ticked records walked
  int naoMarcados = 0;            // records skipped: not ticked
  int semCopias = 0;              // ticked records that yield no label: copies or quantity < 1
  int codigoBarrasInvalido = 0;   // shelf labels skipped: bar code neither 13 nor 8 characters
  bool cancelado = false;         // stopped at a row boundary because it was asked to
  // Stopped with a record half out: some of its labels reached the port, not all.
  std::optional<Interrupcao> parcial;
};

// A record as the clerk finds it in the grid: "Produto 3" (its code), "Cliente 12", or
// "Texto livre" without a record.
std::string NomeDoRegistro(int posicao, const FonteRegistros* r, IdFonte id);

// Eight digits whose last is the EAN-8 check digit of the first seven.
bool EhEan8(std::string_view codigo);

// Follows a job row by row, for a front end that shows progress or lets the user stop it.
class AcompanhamentoTrabalho {
public:
  virtual ~AcompanhamentoTrabalho() = default;
  // Asked before every row is sent: true stops the job there, the row unsent. The job then
  // ends as after an error, with etq::Cancelado.
  virtual bool Cancelado() const { return false; }
  // A row reached the port; the counts include it.
  virtual void CarreiraImpressa(const ResumoTrabalho& ateAgora) { (void)ateAgora; }
  // A label of the record at `posicao` (-1 and no `registro` for free text) went into column
  // `coluna` (from 0) of the row being built; `registro` is current only during the call.
  virtual void EtiquetaColocada(int coluna, int posicao, const FonteRegistros* registro,
                                IdFonte id) {
    (void)coluna, (void)posicao, (void)registro, (void)id;
  }
  // Data of a record that the printer would not print as it stands, named by its record
  // ("Produto 3: código de barras ..."). `impede`: the element cannot be sent at all (a text
  // over the printer's limit); returning true then leaves it out and goes on (a check that lists
  // every such record), false stops the job with the message. Without `impede` it only informs.
  virtual bool AvisoDosDados(const std::string& aviso, bool impede) {
    (void)aviso;
    return !impede;
  }
  // Every label of a ticked record reached the port. `posicao` counts the records of the source
  // from 0 in the order the job walks them (First to Eof), ticked or not.
  virtual void RegistroConcluido(int posicao) { (void)posicao; }
};

class TrabalhoEtiquetas {
public:
  TrabalhoEtiquetas(EntradasTrabalho& entradas, ProvedorFontes& fontes, etq::TMvkETQ& etq,
                    Pausa pausa, AcompanhamentoTrabalho* acompanhamento = nullptr);

  // One job, from the printer's activation to its deactivation. An error stops the job where it
  // arises and propagates unchanged; rows already printed stay printed and the source keeps
  // its ticks, so the user can fix the cause and print again.
  void bEtqCarreirasClick();

  // Counts of the last job, also when it stopped with an error.
  const ResumoTrabalho& Resumo() const { return fResumo; }

  // Walks the job as bEtqCarreirasClick would, without the printer: no activation, no element
  // sent, no pause, no refresh of the source. The counts are those a real job would reach.
  // With `teto` > 0 the walk stops as soon as the labels pass it (a runaway copies text would
  // otherwise take minutes to count); the counts are then partial but above `teto`.
  ResumoTrabalho Contar(std::int64_t teto = 0);

private:
  void ImprimirPerfil(Perfil perfil);
  void Percorrer(Perfil perfil, IdFonte id);
  void EtiquetasProduto(Perfil perfil, IdFonte id, const FonteRegistros& r);
  void EtiquetasCliente(Perfil perfil, IdFonte id, const FonteRegistros& r);
  void TextoLivre(Perfil perfil);

  template <class FCopias, class FColocar>
  void Colunas(int colunas, const FCopias& copias, const FColocar& colocar);
  void ImprimirLinha();
  void ImprimirUnica(int copias);
  template <class FColocar>
  void Unica(int copias, const FColocar& colocar);
  bool DadoAceito(const Elemento& e, const std::string& texto, const FonteRegistros* r, IdFonte id);
  // The quantity of an invoice item, or an error that names the record.
  int Quantidade(const FonteRegistros& r, IdFonte id) const;
  void Enviar(int copias, int etiquetasDaCarreira);
  void FecharCarreira();
  void Comecar();
  void RegistroColocado();
  std::int64_t JaImpressas(std::int32_t copias) const;
  std::string Chave(const FonteRegistros* r, IdFonte id) const;
  void NovoRegistro(const FonteRegistros* r, IdFonte id);

  // The format chosen in the list of the job's screen, or nothing.
  const Formato* FormatoEscolhido() const;
  void Colocar(const Formato& f, const Tabela& etiqueta, int coluna, int inicio,
               const FonteRegistros* r, IdFonte id,
               etq::TMvkTipoCodBarra ean = etq::TMvkTipoCodBarra::barEAN13);
  std::string Montar(const Elemento& e, int coluna, int inicio, const FonteRegistros* r,
                     IdFonte id) const;
  std::string Valor(const Parte& p, const FonteRegistros* r) const;
  // A field as the record (or the free-text line) holds it.
  std::string Bruto(const std::string& campo, const FonteRegistros* r) const;
  std::int32_t CopiasDigitadas() const;

  EntradasTrabalho& fEntradas;
  ProvedorFontes& fFontes;
  etq::TMvkETQ& fEtq;
  Pausa fPausa;
  AcompanhamentoTrabalho* fAcompanhamento;
  bool fApenasContar = false;
  std::int64_t fTeto = 0;
  // Labels placed in the row being built: they count once the row reached the port.
  std::int64_t fEtiquetasNaCarreira = 0;
  ResumoTrabalho fResumo;
  int fPosicao = -1;
  // The records whose labels are not all at the port yet, oldest first: how many of their
  // labels went out and how many wait in the row being built. A record is done when the row
  // holding its last label reaches the port.
  struct EmCurso {
    Interrupcao registro;
    std::int64_t naCarreira = 0;
    bool colocado = false;  // its last label is placed
  };
  EmCurso fAtual;
  const FonteRegistros* fRegistroAtual = nullptr;
  IdFonte fIdAtual = IdFonte::ProdCod;
  std::vector<EmCurso> fEmCurso;
  std::optional<Interrupcao> fRetomar;
  bool fRetomadaAlcancada = false;  // the walk came to the record fRetomar names
  // Continuing rows: the next free column of the row being built (-1: none begun), and whether
  // the job's first row, which starts at the chosen column, is still to come.
  int fColunaLivre = -1;
  bool fPrimeiraCarreira = true;
};

// What "Imprimir" would print now with these inputs: rows, labels and skipped records. Errors of
// the inputs (a copies text that is not a number) propagate as in the job. `teto` as in Contar.
ResumoTrabalho ContarTrabalho(EntradasTrabalho& entradas, ProvedorFontes& fontes,
                              std::int64_t teto = 0);

}  // namespace labels
