/*
 * Finds the history's connection, makes or upgrades its tables, records a job's labels batch by
 * batch, and reads back signatures, last labels and past jobs. The ETIQUETA_ULTIMA trigger keeps
 * ULTIMA current on every label insert. Version 2 adds ASSINATURAS, one text row per block of 64
 * product codes, which kRefazerBloco rebuilds inside the same transaction that changed ULTIMA.
 * UltimasEtiquetas chains the labels of each product through two vectors: primeira_ holds the most
 * recently added index, and proxima_ links back to older ones. Preparar creates the tables the
 * other methods query, so it runs before them.
 */
#include "Historico.h"

#include <ibase.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <thread>

#include "etq/TextoDaImpressora.h"
#include "labels/Formatos.h"
#include "platform/EstaMaquina.h"
#include "platform/HoraLocal.h"
#include "settings/Configuracao.h"
#include "settings/IniFile.h"

namespace data {

namespace fs = std::filesystem;

namespace {

// Ends a chain in proxima_. Achar, Diz and MaisRecente also start from it when the product is not
// in primeira_, so their loops never run.
constexpr std::uint32_t kNenhuma = 0xFFFFFFFFu;

// The longest texts the tables keep, in characters: longer ones are cut, never refused.
constexpr std::size_t kNome = 200, kCodigoBarras = 60, kCurto = 60;

// Version 1: the jobs, every label, and each product's last label (what the "changed prices"
// list reads, kept small so that reading it costs about as much as the product list).
const std::vector<std::string> kEsquema1 = {
    "CREATE TABLE ESQUEMA (VERSAO INTEGER NOT NULL)",
    "CREATE SEQUENCE SEQ_TRABALHO",
    "CREATE TABLE TRABALHO (ID BIGINT NOT NULL PRIMARY KEY, INICIO TIMESTAMP NOT NULL, "
    "FIM TIMESTAMP, USUARIO VARCHAR(60), PC VARCHAR(60), TELA SMALLINT NOT NULL, "
    "FILTRO VARCHAR(60), FORMATO VARCHAR(60), IMPRESSORA VARCHAR(60), "
    "REGISTROS INTEGER DEFAULT 0 NOT NULL, ETIQUETAS BIGINT DEFAULT 0 NOT NULL, "
    "CARREIRAS INTEGER DEFAULT 0 NOT NULL, SITUACAO CHAR(1) NOT NULL)",
    "CREATE TABLE ETIQUETA (TRABALHO BIGINT NOT NULL, PRODUTO INTEGER NOT NULL, "
    "CODBARRAS VARCHAR(60) NOT NULL, PRECO NUMERIC(18,4) NOT NULL, NOME VARCHAR(200) NOT NULL, "
    "ASSINATURA BIGINT NOT NULL, COPIAS BIGINT NOT NULL, QUANDO TIMESTAMP NOT NULL)",
    "CREATE INDEX ETIQUETA_TRABALHO ON ETIQUETA (TRABALHO)",
    "CREATE INDEX ETIQUETA_PRODUTO ON ETIQUETA (PRODUTO)",
    "CREATE TABLE ULTIMA (PRODUTO INTEGER NOT NULL, CODBARRAS VARCHAR(60) NOT NULL, "
    "PRECO NUMERIC(18,4) NOT NULL, NOME VARCHAR(200) NOT NULL, ASSINATURA BIGINT NOT NULL, "
    "QUANDO TIMESTAMP NOT NULL, TRABALHO BIGINT NOT NULL, "
    "CONSTRAINT PK_ULTIMA PRIMARY KEY (PRODUTO, CODBARRAS))",
    // Each label kept is its product's last one: one statement a label from the program.
    "CREATE TRIGGER ETIQUETA_ULTIMA FOR ETIQUETA AFTER INSERT AS BEGIN "
    "UPDATE OR INSERT INTO ULTIMA (PRODUTO, CODBARRAS, PRECO, NOME, ASSINATURA, QUANDO, TRABALHO) "
    "VALUES (NEW.PRODUTO, NEW.CODBARRAS, NEW.PRECO, NEW.NOME, NEW.ASSINATURA, NEW.QUANDO, NEW.TRABALHO) "
    "MATCHING (PRODUTO, CODBARRAS); END",
};

// Version 2: the signatures of the last labels packed a block of 64 product codes a row
// ("produto,assinatura;" each), so that the changed-price list reads some two thousand rows
// for a shop of 100,000 products instead of a row a label: every row a program fetches costs
// more than the engine's reading of it.
constexpr int kCodigosPorBloco = 64;
// The same text as the ULTIMA_BLOCO index expression, and the same division Registrar does in C++:
// product 130 falls in block 2, which holds codes 128 to 191.
const std::string kBloco = "PRODUTO / " + std::to_string(kCodigosPorBloco);
// The index is created in the transaction that creates ASSINATURAS, before any block is written.
const std::vector<std::string> kEsquema2 = {
    "CREATE TABLE ASSINATURAS (BLOCO INTEGER NOT NULL PRIMARY KEY, "
    "DADOS VARCHAR(32000) CHARACTER SET ASCII NOT NULL)",
    "CREATE INDEX ULTIMA_BLOCO ON ULTIMA COMPUTED BY (" + kBloco + ")",
};
// One block made again from the last labels, inside the transaction that changed them.
const std::string kRefazerBloco =
    "EXECUTE BLOCK (B INTEGER = ?) AS "
    "DECLARE S VARCHAR(32000) CHARACTER SET ASCII = ''; DECLARE P INTEGER; DECLARE A BIGINT; "
    "BEGIN "
    "FOR SELECT PRODUTO, ASSINATURA FROM ULTIMA WHERE " + kBloco + " = :B INTO :P, :A DO "
    "S = S || P || ',' || A || ';'; "
    "IF (S = '') THEN DELETE FROM ASSINATURAS WHERE BLOCO = :B; "
    "ELSE UPDATE OR INSERT INTO ASSINATURAS (BLOCO, DADOS) VALUES (:B, :S) MATCHING (BLOCO); "
    "END";

// True when any status code carried by the exception is one of `codigos`.
bool TemCodigo(const EBancoDados& e, std::initializer_list<long> codigos) {
  return std::any_of(e.Codigos().begin(), e.Codigos().end(), [&](long c) {
    return std::find(codigos.begin(), codigos.end(), c) != codigos.end();
  });
}

// Another writer holds a row we change, or made the tables a moment ago: trying again helps.
bool Concorrencia(const EBancoDados& e) {
  // Unique-key errors count as well: two writers can insert the same ULTIMA key or ESQUEMA row at
  // the same moment, and the later one finds the row on its retry.
  return TemCodigo(e, {isc_update_conflict, isc_deadlock, isc_lock_conflict, isc_no_meta_update,
                       isc_unique_key_violation, isc_no_dup});
}

// Counts characters rather than bytes, as the VARCHAR lengths in the tables do.
std::string Cortado(const std::string& s, std::size_t caracteres) {
  return etq::PrimeirosCaracteres(s, caracteres);
}

// 12.3450 as "12.3450": exact, for a NUMERIC(18,4) parameter.
std::string TextoDecimal(labels::Moeda m) {
  // Negated as unsigned, so the most negative value does not overflow. For example, -5 gives a =
  // 5, frac "0005", and the result is "-0.0005".
  const std::int64_t v = m.decimilesimos;
  const std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  std::string frac = std::to_string(a % 10000);
  frac.insert(0, 4 - frac.size(), '0');
  return (v < 0 ? "-" : "") + std::to_string(a / 10000) + "." + frac;
}

ValorParametro Texto(const std::string& s) { return ValorParametro::Str(s); }
ValorParametro Int(std::int64_t v) { return ValorParametro::Int(v); }

// The enum's character is exactly what the one-character SITUACAO column stores.
std::string Situacao(SituacaoTrabalho s) { return std::string(1, static_cast<char>(s)); }

}  // namespace

// Only the first folder that holds the connection file is read. A read that throws, or a missing
// Database key, falls through to the local file.
std::unique_ptr<ConexaoFirebird> ConexaoDoHistorico(const std::vector<fs::path>& pastasConexao,
                                                    const fs::path& pastaDados) {
  for (const auto& pasta : pastasConexao) {
    std::error_code ec;
    const fs::path arquivo = pasta / ConexaoFirebird::kArquivoConexoes;
    if (!fs::exists(arquivo, ec)) continue;
    // The first connection file found is the one the ERP's connection reads too.
    std::string banco;
    try {
      banco = settings::IniFile(arquivo).LerString(kSecaoHistorico, "Database");
    } catch (const std::exception&) {
    }
    if (!banco.empty()) {
      auto c = std::make_unique<ConexaoFirebird>(std::vector<fs::path>{pasta}, kSecaoHistorico);
      c->SetGravacao(true);
      c->SetCriarSeFaltar(true);
      return c;
    }
    // Later folders are not consulted, even if one of them names a history.
    break;
  }
  const fs::path arquivo = pastaDados / kArquivoHistorico;
  std::error_code ec;
  // Errors are ignored here because the connect will report them.
  fs::create_directories(pastaDados, ec);  // the connect says what is wrong with the folder
  // UTF-8 whatever the system's code page: a Windows user folder may have accents ("José").
  const auto u8 = arquivo.u8string();
  // Copies the UTF-8 bytes out of the u8string into a plain std::string.
  const std::string nome(u8.begin(), u8.end());
  auto c = std::make_unique<ConexaoFirebird>(
      std::vector<std::pair<std::string, std::string>>{
          {"Database", nome}, {"User_Name", "SYSDBA"}, {"ServerCharSet", "UTF8"}},
      nome);
  c->SetGravacao(true);
  c->SetCriarSeFaltar(true);
  return c;
}

// An empty machine list leaves pc empty. An unknown format or an out-of-range modelo leaves its
// field empty.
DadosTrabalho DadosDesteTrabalho(int tela, int filtro, int formato, int modelo) {
  DadosTrabalho d;
  d.usuario = platform::NomeDoUsuario();
  if (const auto m = platform::LerEstaMaquina(); !m.nomes.empty()) d.pc = m.nomes.front();
  d.tela = tela;
  d.filtro = std::string(labels::NomeDoFiltro(tela, filtro));
  if (const labels::Formato* f = labels::FormatoDaTela(tela, formato)) {
    const auto i = f->nome.find_first_not_of(' ');  // every list item begins with a blank
    // A name made only of blanks yields an empty format.
    d.formato = std::string(i == std::string_view::npos ? std::string_view() : f->nome.substr(i));
  }
  if (modelo >= 0 && modelo < static_cast<int>(std::size(settings::kModelos)))
    d.impressora = std::string(settings::kModelos[static_cast<std::size_t>(modelo)]);
  return d;
}

// The new label becomes its product's head, and the old head becomes its next. Adding A then B for
// product 7 gives primeira_[7] = 1, proxima_[1] = 0 and proxima_[0] = kNenhuma. Duplicates are
// kept.
void UltimasEtiquetas::Acrescentar(UltimaEtiqueta e) {
  const auto i = static_cast<std::uint32_t>(etiquetas_.size());
  auto [p, nova] = primeira_.try_emplace(e.produto, i);
  std::uint32_t seguinte = kNenhuma;
  if (!nova) {
    seguinte = p->second;
    p->second = i;
  }
  etiquetas_.push_back(std::move(e));
  proxima_.push_back(seguinte);
}

// The walk goes from the last added label back, so among labels with the same bar code the last
// one added is returned.
const UltimaEtiqueta* UltimasEtiquetas::Achar(std::int32_t produto, std::string_view codigo) const {
  const auto p = primeira_.find(produto);
  for (std::uint32_t i = p == primeira_.end() ? kNenhuma : p->second; i != kNenhuma; i = proxima_[i])
    if (etiquetas_[i].codigoBarras == codigo) return &etiquetas_[i];
  return nullptr;
}

// Matches a label of the product with this signature, whatever its bar code.
bool UltimasEtiquetas::Diz(std::int32_t produto, std::int64_t assinatura) const {
  const auto p = primeira_.find(produto);
  for (std::uint32_t i = p == primeira_.end() ? kNenhuma : p->second; i != kNenhuma; i = proxima_[i])
    if (etiquetas_[i].assinatura == assinatura) return true;
  return false;
}

// The 64-bit FNV-1a offset basis and prime. The result is cast to signed to fit the BIGINT column,
// so it may be negative.
std::int64_t Assinatura(std::string_view codigoBarras, labels::Moeda preco, std::string_view nome) {
  // FNV-1a: the same in every build and on every system, as the stored numbers need.
  std::uint64_t h = 14695981039346656037ull;
  const auto somar = [&](std::string_view s) {
    for (const unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    // Mixes in a byte after each field, so moving characters between fields changes the hash.
    h ^= 0xFF;  // no byte of UTF-8 text: "AB"+"C" and "A"+"BC" differ
    h *= 1099511628211ull;
  };
  somar(codigoBarras);
  // The price is hashed as its integer text, so 12.3450 and 12.345 hash the same.
  somar(std::to_string(preco.decimilesimos));
  somar(nome);
  return static_cast<std::int64_t>(h);
}

// Compares the stored times as text. On equal times, such as the empty ones Assinaturas leaves,
// the first label met wins, which is the last one added.
const UltimaEtiqueta* UltimasEtiquetas::MaisRecente(std::int32_t produto) const {
  const auto p = primeira_.find(produto);
  const UltimaEtiqueta* r = nullptr;
  for (std::uint32_t i = p == primeira_.end() ? kNenhuma : p->second; i != kNenhuma; i = proxima_[i])
    if (r == nullptr || etiquetas_[i].quando > r->quando) r = &etiquetas_[i];
  return r;
}

std::string TextoSituacao(const AndamentoTrabalho& a) {
  // Only exactly 1 takes the singular, so 0 reads "0 carreiras".
  const std::string carreiras = std::to_string(a.carreiras) + (a.carreiras == 1 ? " carreira" : " carreiras");
  switch (a.situacao) {
    case SituacaoTrabalho::Concluido: return "impresso";
    case SituacaoTrabalho::Cancelado: return "cancelado após " + carreiras;
    case SituacaoTrabalho::Falhou: return "com erro após " + carreiras;
    case SituacaoTrabalho::EmCurso: break;
  }
  return "não terminado";
}

// Picks day, month, year and hh:mm by fixed offsets. Text shorter than 16 characters is returned
// unchanged.
std::string DataHora(std::string_view s) {
  // "aaaa-mm-dd hh:mm..." -> "dd/mm/aaaa hh:mm"
  if (s.size() < 16) return std::string(s);
  return std::string(s.substr(8, 2)) + "/" + std::string(s.substr(5, 2)) + "/" +
         std::string(s.substr(0, 4)) + " " + std::string(s.substr(11, 5));
}

// Rounds to cents half away from zero on the absolute value. For 123450 ten-thousandths, (123450 +
// 50) / 100 = 1235 cents, shown as "12,35". The minus sign comes after "R$".
std::string TextoDaEtiqueta(const UltimaEtiqueta& e) {
  // Money the Brazilian way whatever the locale: 1.234,50.
  const std::int64_t v = e.preco.decimilesimos;
  const std::uint64_t a = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const std::uint64_t centavos = (a + 50) / 100;
  std::string inteiro = std::to_string(centavos / 100);
  // Inserts dots from the right every three digits: "1234567" becomes "1234.567", then
  // "1.234.567".
  for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3)
    inteiro.insert(static_cast<std::size_t>(i), ".");
  std::string c = std::to_string(centavos % 100);
  if (c.size() < 2) c.insert(0, "0");
  std::string s = std::string("R$ ") + (v < 0 ? "-" : "") + inteiro + "," + c;
  if (!e.codigoBarras.empty()) s += " · " + e.codigoBarras;
  return s + " · " + e.nome;
}

// The format always yields 19 characters, well within the buffer.
std::string MomentoHistorico(std::time_t t) {
  const std::tm tm = platform::HoraLocal(t);
  char texto[80];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return texto;
}

Historico::Historico(ConexaoFirebird& conexao) : conexao_(conexao) {}

// A missing ESQUEMA table reads as version 0. Any other failure propagates.
int Historico::VersaoGravada() {
  try {
    const Tabela t = conexao_.Executar("SELECT MAX(VERSAO) FROM ESQUEMA", {});
    return t.Linhas() == 0 ? 0 : static_cast<int>(t.Numero(0, 0));
  } catch (const EBancoDados& e) {
    if (TemCodigo(e, {isc_dsql_relation_err})) return 0;  // a history made just now
    throw;
  }
}

// Keeps the original codes, so callers can still test them after the message is prefixed.
void Historico::Preparar() {
  try {
    PrepararEsquema();
  } catch (const EBancoDados& e) {
    throw EBancoDados(std::string("Não foi possível abrir o histórico de impressões.\n") + e.what(),
                      e.Codigos());
  }
}

// At most five attempts, 200 ms apart, and only on Concorrencia errors. Each pass reads the
// version again, so a writer that lost the race returns once the winner's version is stored.
void Historico::PrepararEsquema() {
  // Two programs starting on a new shared history (or one made by an older program) both try to
  // make or upgrade it: the one that loses reads what the other made.
  for (int vez = 0;; ++vez) {
    const int versao = VersaoGravada();
    if (versao == kVersaoEsquema) return;
    if (versao > kVersaoEsquema)
      throw EBancoDados("O histórico de impressões foi criado por uma versão mais nova do programa "
                        "(versão " + std::to_string(versao) + " dos dados); atualize este programa.");
    try {
      // A version-1 history skips this and only gets version 2.
      if (versao < 1) {
        std::vector<ConexaoFirebird::Instrucao> ddl;
        for (const auto& c : kEsquema1) ddl.push_back({c, {}});
        conexao_.ExecutarEmTransacao(ddl);
      }
      std::vector<ConexaoFirebird::Instrucao> ddl;
      for (const auto& c : kEsquema2) ddl.push_back({c, {}});
      // Commits ASSINATURAS and its index before the next transaction writes blocks into it.
      conexao_.ExecutarEmTransacao(ddl);
      // The blocks of the labels an older program kept, and the new version, at once.
      std::vector<ConexaoFirebird::Instrucao> blocos;
      // Rebuilds a block for every product an older program already has in ULTIMA, then records
      // the version in the same transaction.
      const Tabela t = conexao_.Executar("SELECT DISTINCT " + kBloco + " FROM ULTIMA", {});
      for (std::size_t l = 0; l < t.Linhas(); ++l) blocos.push_back({kRefazerBloco, {Int(t.Numero(l, 0))}});
      // MATCHING on VERSAO keeps one row even when two programs both write it.
      blocos.push_back({"UPDATE OR INSERT INTO ESQUEMA (VERSAO) VALUES (?) MATCHING (VERSAO)", {Int(kVersaoEsquema)}});
      conexao_.ExecutarEmTransacao(blocos);
      return;
    } catch (const EBancoDados& e) {
      if (vez >= 4 || !Concorrencia(e)) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  }
}

// The sequence value is taken outside the insert's transaction, so a failed insert leaves a gap in
// the ids but never reuses one.
std::int64_t Historico::AbrirTrabalho(const DadosTrabalho& d, const std::string& quando) {
  const Tabela t = conexao_.Executar("SELECT NEXT VALUE FOR SEQ_TRABALHO FROM RDB$DATABASE", {});
  const std::int64_t id = t.Numero(0, 0);
  conexao_.ExecutarEmTransacao(
      {{"INSERT INTO TRABALHO (ID, INICIO, USUARIO, PC, TELA, FILTRO, FORMATO, IMPRESSORA, SITUACAO) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {Int(id), Texto(quando), Texto(Cortado(d.usuario, kCurto)), Texto(Cortado(d.pc, kCurto)),
         Int(d.tela), Texto(Cortado(d.filtro, kCurto)), Texto(Cortado(d.formato, kCurto)),
         Texto(Cortado(d.impressora, kCurto)), Texto(Situacao(SituacaoTrabalho::EmCurso))}}});
  return id;
}

// Order matters. The inserts fire the trigger that updates ULTIMA, the block rebuilds then read
// those rows in the same transaction, and the job's counts come last.
void Historico::Registrar(std::int64_t trabalho, const std::vector<EtiquetaImpressa>& etiquetas,
                          const AndamentoTrabalho& a, const std::string& quando) {
  std::vector<ConexaoFirebird::Instrucao> lote;
  lote.reserve(etiquetas.size() + 1);
  for (const auto& e : etiquetas) {
    const auto codigo = Cortado(e.codigoBarras, kCodigoBarras);
    const auto nome = Cortado(e.nome, kNome);
    const auto preco = TextoDecimal(e.preco);
    lote.push_back({"INSERT INTO ETIQUETA (TRABALHO, PRODUTO, CODBARRAS, PRECO, NOME, ASSINATURA, COPIAS, "
                    "QUANDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {Int(trabalho), Int(e.produto), Texto(codigo), Texto(preco), Texto(nome),
                     Int(Assinatura(e.codigoBarras, e.preco, e.nome)), Int(e.copias), Texto(quando)}});
  }
  std::vector<std::int32_t> blocos;
  // Products 5, 70 and 100 give blocks 0, 1 and 1. After sort and unique, two rebuilds are added,
  // not three.
  for (const auto& e : etiquetas) blocos.push_back(e.produto / kCodigosPorBloco);
  std::sort(blocos.begin(), blocos.end());
  blocos.erase(std::unique(blocos.begin(), blocos.end()), blocos.end());
  for (const auto b : blocos) lote.push_back({kRefazerBloco, {Int(b)}});
  // FIM is set only once the job has left EmCurso. Until then an empty parameter is sent.
  const bool fim = a.situacao != SituacaoTrabalho::EmCurso;
  lote.push_back({"UPDATE TRABALHO SET REGISTROS = ?, ETIQUETAS = ?, CARREIRAS = ?, SITUACAO = ?, "
                  "FIM = ? WHERE ID = ?",
                  {Int(a.registros), Int(a.etiquetas), Int(a.carreiras), Texto(Situacao(a.situacao)),
                   fim ? Texto(quando) : ValorParametro{}, Int(trabalho)}});
  // Up to ten attempts, waiting 50, 100, … 450 ms between them. The whole batch is re-sent each
  // time, since a failed transaction keeps none of it.
  for (int vez = 0;; ++vez) {
    try {
      conexao_.ExecutarEmTransacao(lote);
      return;
    } catch (const EBancoDados& e) {
      if (vez >= 9 || !Concorrencia(e)) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(50 * (vez + 1)));
    }
  }
}

// Fills only produto and assinatura; the other fields of each label stay empty.
UltimasEtiquetas Historico::Assinaturas() {
  const Tabela t = conexao_.Executar("SELECT DADOS FROM ASSINATURAS", {});
  UltimasEtiquetas u;
  for (std::size_t l = 0; l < t.Linhas(); ++l) {
    const std::string_view dados = t.Texto(l, 0);
    const char* p = dados.data();
    const char* const fim = p + dados.size();
    // Reads "produto,assinatura;" pairs. A malformed pair ends that row's reading, and the pairs
    // before it are kept.
    while (p < fim) {
      UltimaEtiqueta e;
      auto r = std::from_chars(p, fim, e.produto);
      if (r.ec != std::errc() || r.ptr == fim || *r.ptr != ',') break;
      r = std::from_chars(r.ptr + 1, fim, e.assinatura);
      if (r.ec != std::errc() || r.ptr == fim || *r.ptr != ';') break;
      p = r.ptr + 1;
      u.Acrescentar(std::move(e));
    }
  }
  return u;
}

UltimasEtiquetas Historico::Ultimas(const std::vector<std::int32_t>& produtos) {
  // The codes go as one text the engine walks itself, looking each one up: a statement with a
  // list of literals would be prepared anew for every few hundred, and compared whole per row.
  static constexpr const char* kPorCodigos =
      "EXECUTE BLOCK (L VARCHAR(8191) CHARACTER SET ASCII = ?) "
      "RETURNS (PRODUTO INTEGER, PRECO NUMERIC(18,4), CODBARRAS VARCHAR(60), NOME VARCHAR(200), "
      "QUANDO VARCHAR(24), ASSINATURA BIGINT) AS "
      "DECLARE I INTEGER = 1; DECLARE J INTEGER; DECLARE P INTEGER; "
      "BEGIN "
      "WHILE (I <= CHAR_LENGTH(L)) DO BEGIN "
      "J = POSITION(',', L, I); IF (J = 0) THEN J = CHAR_LENGTH(L) + 1; "
      "P = CAST(SUBSTRING(L FROM I FOR J - I) AS INTEGER); I = J + 1; "
      "FOR SELECT PRODUTO, PRECO, CODBARRAS, NOME, CAST(QUANDO AS VARCHAR(24)), ASSINATURA FROM ULTIMA "
      "WHERE PRODUTO = :P INTO :PRODUTO, :PRECO, :CODBARRAS, :NOME, :QUANDO, :ASSINATURA DO SUSPEND; "
      "END END";
  // An empty `produtos` runs no query and returns an empty set.
  UltimasEtiquetas u;
  // Sorted and deduplicated, so each code is looked up once.
  std::vector<std::int32_t> unicos(produtos);
  std::sort(unicos.begin(), unicos.end());
  unicos.erase(std::unique(unicos.begin(), unicos.end()), unicos.end());
  for (std::size_t i = 0; i < unicos.size();) {
    std::string lista;
    // Appending stops once the list reaches 8000 characters. The last code adds at most 12 (","
    // plus "-2147483648"), so the list stays at or under 8011, within VARCHAR(8191).
    for (; i < unicos.size() && lista.size() < 8000; ++i) lista += (lista.empty() ? "" : ",") + std::to_string(unicos[i]);
    const Tabela t = conexao_.Executar(kPorCodigos, {ValorParametro::Str(lista)});
    for (std::size_t l = 0; l < t.Linhas(); ++l)
      u.Acrescentar({static_cast<std::int32_t>(t.Numero(l, 0)), labels::Moeda{t.Numero(l, 1)},
                     std::string(t.Texto(l, 2)), std::string(t.Texto(l, 3)), std::string(t.Texto(l, 4)),
                     t.Numero(l, 5)});
  }
  return u;
}

// The jobs come newest id first, at most `quantos` of them.
std::vector<TrabalhoRegistrado> Historico::UltimosTrabalhos(int quantos) {
  const Tabela t = conexao_.Executar(
      "SELECT FIRST (?) ID, CAST(INICIO AS VARCHAR(24)), USUARIO, PC, TELA, FILTRO, FORMATO, "
      "IMPRESSORA, REGISTROS, ETIQUETAS, CARREIRAS, SITUACAO FROM TRABALHO ORDER BY ID DESC",
      {Int(quantos)});
  std::vector<TrabalhoRegistrado> r;
  for (std::size_t l = 0; l < t.Linhas(); ++l) {
    TrabalhoRegistrado j;
    j.id = t.Numero(l, 0);
    j.inicio = DataHora(t.Texto(l, 1));
    j.dados = {std::string(t.Texto(l, 2)), std::string(t.Texto(l, 3)), static_cast<int>(t.Numero(l, 4)),
               std::string(t.Texto(l, 5)), std::string(t.Texto(l, 6)), std::string(t.Texto(l, 7))};
    const auto s = t.Texto(l, 11);
    j.andamento = {static_cast<int>(t.Numero(l, 8)), t.Numero(l, 9), static_cast<int>(t.Numero(l, 10)),
                   s.empty() ? SituacaoTrabalho::EmCurso : static_cast<SituacaoTrabalho>(s[0])};
    r.push_back(std::move(j));
  }
  return r;
}

// Each product once, in ascending code order, however many labels the job printed for it.
std::vector<std::int32_t> Historico::ProdutosDoTrabalho(std::int64_t trabalho) {
  const Tabela t = conexao_.Executar(
      "SELECT DISTINCT PRODUTO FROM ETIQUETA WHERE TRABALHO = ? ORDER BY 1",
      {Int(trabalho)});
  std::vector<std::int32_t> r;
  for (std::size_t l = 0; l < t.Linhas(); ++l) r.push_back(static_cast<std::int32_t>(t.Numero(l, 0)));
  return r;
}

}  // namespace data
