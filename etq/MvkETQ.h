#pragma once
// The label printer component: the one object through which the program talks to a printer.
// Elements become printer commands at once and wait in the buffer; Imprimir completes the label
// and sends the whole buffer to the port in one write. Every call is logged.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MvkDevice.h"
#include "MvkETQClass.h"
#include "MvkETQTypes.h"

namespace platform {
class Arquivo;
}

namespace etq {

// Ordered command list that refuses empty entries. One entry may hold several CR LF lines.
class TMvkETQCmdList {
public:
  int Add(const std::string& s) {
    if (s.empty()) return -1;
    fItens.push_back(s);
    return static_cast<int>(fItens.size()) - 1;
  }
  void Insert(int indice, const std::string& s) {
    if (s.empty()) return;
    fItens.insert(fItens.begin() + indice, s);
  }
  void Clear() { fItens.clear(); }
  int Count() const { return static_cast<int>(fItens.size()); }
  const std::string& operator[](int i) const { return fItens[static_cast<std::size_t>(i)]; }
  const std::vector<std::string>& Itens() const { return fItens; }

private:
  std::vector<std::string> fItens;
};

// Receives every log record (UTF-8); setting Tratado keeps the record out of the log file.
using TMvkGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

class TMvkETQ {
public:
  TMvkETQ();
  ~TMvkETQ();
  TMvkETQ(const TMvkETQ&) = delete;
  TMvkETQ& operator=(const TMvkETQ&) = delete;

  // ---- component properties ----
  TMvkETQModelo Modelo() const { return fsModelo; }
  void SetModelo(TMvkETQModelo valor);
  const std::string& Porta() const { return fsDevice.Porta(); }
  void SetPorta(const std::string& valor) { fsDevice.SetPorta(valor); }
  bool Ativo() const { return fsAtivo; }
  void SetAtivo(bool valor) { valor ? Ativar() : Desativar(); }
  const std::string& ArqLOG() const { return fsArqLOG; }
  void SetArqLOG(const std::string& valor) { fsArqLOG = valor; }
  // Where the records go once the file at ArqLOG turns out not to be the user's own (see
  // RecusaDoLog): put there after its place was chosen. Empty: the records are then dropped.
  const std::string& ArqLOGReserva() const { return fsArqLOGReserva; }
  void SetArqLOGReserva(const std::string& valor) { fsArqLOGReserva = valor; }
  TMvkGravarLog OnGravarLog;
  // Hears, once for each log file refused, why and where the records go instead (the clerk's
  // words, for stderr).
  std::function<void(const std::string&)> OnAvisoLog;
  int MargemEsquerda = 0;

  // ---- settings held by the driver ----
  bool LimparMemoria() const { return fsETQ->LimparMemoria; }
  void SetLimparMemoria(bool v) { fsETQ->LimparMemoria = v; }
  int Temperatura() const { return fsETQ->Temperatura; }
  void SetTemperatura(int v) { fsETQ->Temperatura = v; }
  int Velocidade() const { return fsETQ->Velocidade; }
  void SetVelocidade(int v) { fsETQ->Velocidade = v; }
  int Avanco() const { return fsETQ->Avanco; }
  void SetAvanco(int v) { fsETQ->Avanco = v; }
  TMvkETQUnidade Unidade() const { return fsETQ->Unidade; }
  void SetUnidade(TMvkETQUnidade v) { fsETQ->Unidade = v; }
  TMvkETQDPI DPI() const { return fsETQ->DPI; }
  void SetDPI(TMvkETQDPI v) { fsETQ->DPI = v; }
  TMvkETQPaginaCodigo PaginaDeCodigo() const { return fsETQ->PaginaDeCodigo; }
  void SetPaginaDeCodigo(TMvkETQPaginaCodigo v) { fsETQ->PaginaDeCodigo = v; }
  TMvkETQBackFeed BackFeed() const { return fsETQ->BackFeed; }
  void SetBackFeed(TMvkETQBackFeed v) { fsETQ->BackFeed = v; }
  TMvkETQOrigem Origem() const { return fsETQ->Origem; }
  void SetOrigem(TMvkETQOrigem v) { fsETQ->Origem = v; }
  bool Guilhotina() const { return fsETQ->Guilhotina; }
  void SetGuilhotina(bool v) { fsETQ->Guilhotina = v; }
  TMvkETQDeteccaoEtiqueta DeteccaoEtiqueta() const { return fsETQ->DeteccaoEtiqueta; }
  void SetDeteccaoEtiqueta(TMvkETQDeteccaoEtiqueta v) { fsETQ->DeteccaoEtiqueta = v; }

  // While set, a port waiting for the printer (to open, to take bytes, to be free of another
  // job) checks it at least every 100 ms and gives up at once with etq::Cancelado.
  // The print log's lock is waited for in the same way.
  void SetCancelamento(const Cancelamento* c) {
    fsCancelamento = c;
    fsDevice.SetCancelamento(c);
  }

  TMvkDevice& Device() { return fsDevice; }
  TMvkETQClass& ETQ() { return *fsETQ; }
  const TMvkETQCmdList& ListaCmd() const { return fsListaCmd; }
  const std::string& ModeloStr() const { return fsETQ->ModeloStr(); }
  bool EtqInicializada() const { return fsEtqInicializada; }
  bool EtqFinalizada() const { return fsEtqFinalizada; }

  // ---- operations ----
  void Ativar();
  void Desativar();
  void IniciarEtiqueta();
  void FinalizarEtiqueta(int Copias = 1, int AvancoEtq = 0);
  void Imprimir(int Copias = 1, int AvancoEtq = 0);
  // Drops everything placed since the last Imprimir: a label abandoned half-built must not go
  // out at the head of the next one.
  void DescartarEtiqueta();

  void ImprimirTexto(TMvkETQOrientacao Orientacao, int Fonte, int MultiplicadorH,
                     int MultiplicadorV, int Vertical, int Horizontal, const std::string& Texto,
                     int SubFonte = 0, bool ImprimirReverso = false);
  void ImprimirTexto(TMvkETQOrientacao Orientacao, const std::string& Fonte, int MultiplicadorH,
                     int MultiplicadorV, int Vertical, int Horizontal, const std::string& Texto,
                     int SubFonte = 0, bool ImprimirReverso = false);

  void ImprimirBarras(TMvkETQOrientacao Orientacao, TMvkTipoCodBarra TipoBarras,
                      int LarguraBarraLarga, int LarguraBarraFina, int Vertical, int Horizontal,
                      const std::string& Texto, int AlturaCodBarras = 0,
                      TMvkETQBarraExibeCodigo ExibeCodigo = TMvkETQBarraExibeCodigo::becPadrao);
  void ImprimirBarras(TMvkETQOrientacao Orientacao, const std::string& TipoBarras,
                      const std::string& LarguraBarraLarga, const std::string& LarguraBarraFina,
                      int Vertical, int Horizontal, const std::string& Texto,
                      int AlturaCodBarras = 0,
                      TMvkETQBarraExibeCodigo ExibeCodigo = TMvkETQBarraExibeCodigo::becPadrao);
  void ImprimirBarras(TMvkETQOrientacao Orientacao, const std::string& TipoBarras,
                      int LarguraBarraLarga, int LarguraBarraFina, int Vertical, int Horizontal,
                      const std::string& Texto, int AlturaCodBarras = 0,
                      TMvkETQBarraExibeCodigo ExibeCodigo = TMvkETQBarraExibeCodigo::becPadrao);

  void ImprimirLinha(int Vertical, int Horizontal, int Largura, int Altura);
  void ImprimirCaixa(int Vertical, int Horizontal, int Largura, int Altura,
                     int EspessuraVertical, int EspessuraHorizontal, int Canto = 0);
  void ImprimirQRCode(int Vertical, int Horizontal, const std::string& Texto,
                      int LarguraModulo = 4, int ErrorLevel = 0, int Tipo = 2);
  void DefinirDimensoes(int Largura, int Altura, int EspacoEntreEtiquetas, int EspacoEsquerda);

  // One log record. aString is UTF-8, or raw stream bytes when Traduz is set. The log file is
  // private (0600) and, past kLimiteLog bytes, moves to ArqLOG + ".1" and starts again. A file
  // at ArqLOG that is not the user's own is never written: the record goes to ArqLOGReserva.
  void GravarLog(const std::string& aString, bool Traduz = false);
  static constexpr long long kLimiteLog = 10LL * 1024 * 1024;
  // The longest a record waits for another program to release the log.
  static constexpr int kEsperaLogMs = 1000;

  // The text preparation applied to every text element: UTF-8 in, printer bytes out.
  std::string PrepararTexto(const std::string& Texto) const;

private:
  void ReiniciarEstadoEtiqueta();
  bool TravarLog(const platform::Arquivo& log);
  // The log opened for this record, moved to the reserve (and said) when ArqLOG is refused.
  platform::Arquivo AbrirLogDoUsuario();
  // Records are only worth building when someone reads them.
  bool Registrando() const { return OnGravarLog || !fsArqLOG.empty(); }

  bool fsAtivo = false;
  TMvkETQModelo fsModelo = TMvkETQModelo::etqNenhum;
  std::unique_ptr<TMvkETQClass> fsETQ;
  TMvkETQCmdList fsListaCmd;
  TMvkDevice fsDevice;
  std::string fsArqLOG;
  std::string fsArqLOGReserva;
  std::string fsLogRecusado;  // the last log file refused, said already
  bool fsEtqInicializada = false;
  bool fsEtqFinalizada = false;
  int fsCopias = 1;
  int fsAvancoEtq = 0;
  const Cancelamento* fsCancelamento = nullptr;
  bool fsLogSemTrava = false;
};

// Why the print log at `caminho` cannot take this user's records, for the clerk ("pertence ao
// usuário nobody", "pode ser alterado por outros usuários (permissões 0666)", "é um link"), or ""
// when it can: nothing there yet, or a regular file of the user's own that only they can change.
// Judged on the file opened, never through a link; nothing is created.
std::string RecusaDoLog(const std::filesystem::path& caminho);

// What the clerk is told when the log leaves `recusado` for `destino` (empty: for nowhere).
std::string AvisoLogRecusado(const std::filesystem::path& recusado, const std::string& recusa,
                             const std::filesystem::path& destino);

// Log rendering of a stream: control bytes by name ("[STX]"), other non-printing bytes by value.
std::string TraduzirControles(const std::string& bytes);

// The same for the control bytes (below 32, and 127) of a text only; every other byte stays, so
// a record of the log is always one line.
std::string TraduzirSoControles(const std::string& texto);

// Folds Windows-1252 bytes to printable ASCII as text elements require.
std::string DobrarAcentos(const std::string& cp1252);

}  // namespace etq
