#include "ConexaoFirebird.h"

#include <ibase.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

#include "ArquivoDeConexoes.h"
#include "ClienteFirebird.h"
#include "HandlesFirebird.h"
#include "MensagensBanco.h"
#include "MotorEmbutido.h"
#include "NomeDoBanco.h"
#include "SocketsDoCliente.h"
#include "VigiaServidor.h"
#include "etq/Cancelamento.h"
#include "etq/TextoDaImpressora.h"
#include "platform/EstaMaquina.h"
#include "platform/Pastas.h"
#include "settings/Conversao.h"
#include "settings/IniFile.h"

namespace data {

static_assert(std::is_same_v<isc_db_handle, AlcaFirebird>, "the header keeps Firebird's handle in its own type");

namespace {

// Firebird character set ids of the texts the program reads.
constexpr int kCsNone = 0, kCsOctets = 1, kCsAscii = 2, kCsUnicodeFss = 3, kCsUtf8 = 4,
              kCsIso8859_1 = 21, kCsWin1252 = 53;

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto baixa = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
           return baixa(x) == baixa(y);
         });
}

EBancoDados ErroDoCliente(const ISC_STATUS* status) {
  std::vector<long> codigos;
  for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
    const auto tipo = *p++;
    if (tipo == isc_arg_gds) codigos.push_back(static_cast<long>(*p));
    if (tipo == isc_arg_cstring) ++p;  // length, then the pointer
    ++p;
  }
  std::string texto;
  char linha[1024];
  const ISC_STATUS* vetor = status;
  while (fb_interpret(linha, sizeof linha, &vetor) > 0) {
    if (!texto.empty()) texto += '\n';
    texto += linha;
  }
  if (texto.empty()) texto = "Unknown database error";
  return EBancoDados(texto, std::move(codigos));
}

// The operating system's error the client reported, as an errno: a Windows code (a client or a
// server on Windows) is taken for the errno of the same cause. 0 when none.
int ErroDoSistema(const ISC_STATUS* status) {
  for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
    const auto tipo = *p++;
    if (tipo == isc_arg_unix) return static_cast<int>(*p);
    if (tipo == isc_arg_win32) {
      switch (*p) {
        case 2: case 3: return ENOENT;   // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND
        case 5: return EACCES;           // ERROR_ACCESS_DENIED
        default: return 0;
      }
    }
    if (tipo == isc_arg_cstring) ++p;
    ++p;
  }
  return 0;
}

void Verificar(const ISC_STATUS* status) {
  if (status[0] == 1 && status[1] != 0) throw ErroDoCliente(status);
}

bool Utf8(int charset) { return charset == kCsUtf8 || charset == kCsUnicodeFss; }
bool Byte1252(int charset) {
  return charset == kCsNone || charset == kCsOctets || charset == kCsAscii ||
         charset == kCsWin1252 || charset == kCsIso8859_1;
}

// Windows-1252 to UTF-8 for whole column values. The mapping of each upper byte is asked once of
// the printer engine's converter, so both agree; a per-value iconv call would cost more than
// the fetch itself on a list of 100,000 products.
void Cp1252ParaUtf8(std::string_view bruto, std::string& saida) {
  static const auto tabela = [] {
    std::array<std::string, 128> t;
    for (int b = 0x80; b <= 0xFF; ++b) t[static_cast<std::size_t>(b - 0x80)] = etq::Cp1252ParaUtf8(std::string(1, static_cast<char>(b)));
    return t;
  }();
  saida.clear();
  for (char c : bruto) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) saida += c;
    else saida += tabela[b - 0x80];
  }
}

// An XSQLDA of any size.
class Sqlda {
public:
  explicit Sqlda(short n) { Alocar(n); }
  XSQLDA* operator->() { return p_.get(); }
  XSQLDA* get() { return p_.get(); }
  void Alocar(short n) {
    n = std::max<short>(n, 1);
    p_.reset(static_cast<XSQLDA*>(::operator new(XSQLDA_LENGTH(n))));
    std::memset(p_.get(), 0, XSQLDA_LENGTH(n));
    p_->version = SQLDA_VERSION1;
    p_->sqln = n;
  }

private:
  struct Libera {
    void operator()(XSQLDA* p) const { ::operator delete(p); }
  };
  std::unique_ptr<XSQLDA, Libera> p_;
};

// How one result column becomes a table cell.
struct Leitor {
  short tipo;         // SQL type without the NULL flag
  short escala;
  int charset;
  int caracteres;     // declared characters, for fixed texts in multi-byte sets
  std::size_t offset; // into the row buffer
};

void AdicionarString(std::string& dpb, char tag, const std::string& valor, const char* chave) {
  if (valor.size() > 255) throw EBancoDados(std::string("Parameter ") + chave + " is too long");
  dpb += tag;
  dpb += static_cast<char>(valor.size());
  dpb += valor;
}

// A 4-byte value after its length, least significant byte first, as the parameter blocks take it.
void AdicionarInteiro(std::string& bloco, std::int32_t valor) {
  bloco += static_cast<char>(4);
  for (int i = 0; i < 4; ++i) bloco += static_cast<char>((valor >> (8 * i)) & 0xFF);
}

// The buffers a statement's parameters point into, kept until it ran.
struct Vinculos {
  std::vector<std::int64_t> inteiros;
  std::vector<std::string> textos;
  std::vector<short> indicadores;
};

// Parameters: each bound as what we hold; the server converts to the declared type.
void Vincular(XSQLDA* entrada, const std::vector<ValorParametro>& parametros, Vinculos& v) {
  if (static_cast<std::size_t>(entrada->sqld) != parametros.size())
    throw EBancoDados("The query has " + std::to_string(entrada->sqld) + " parameters, " +
                      std::to_string(parametros.size()) + " given");
  v.inteiros.assign(parametros.size(), 0);
  v.textos.assign(parametros.size(), std::string());
  v.indicadores.assign(parametros.size(), 0);
  for (std::size_t i = 0; i < parametros.size(); ++i) {
    XSQLVAR& x = entrada->sqlvar[i];
    const auto& p = parametros[i];
    x.sqlind = &v.indicadores[i];
    switch (p.tipo) {
      case ValorParametro::Tipo::Nulo:
        v.indicadores[i] = -1;
        x.sqltype = SQL_TEXT | 1;
        x.sqllen = 0;
        x.sqldata = v.textos[i].data();
        break;
      case ValorParametro::Tipo::Inteiro:
        v.inteiros[i] = p.inteiro;
        x.sqltype = SQL_INT64 | 1;
        x.sqlscale = 0;
        x.sqllen = sizeof(ISC_INT64);
        x.sqldata = reinterpret_cast<ISC_SCHAR*>(&v.inteiros[i]);
        break;
      case ValorParametro::Tipo::Texto: {
        const bool textoDeclarado = (x.sqltype & ~1) == SQL_TEXT || (x.sqltype & ~1) == SQL_VARYING;
        const int cs = textoDeclarado ? (x.sqlsubtype & 0xFF) : kCsNone;
        v.textos[i] = Utf8(cs) ? p.texto : etq::Utf8ParaCp1252(p.texto);
        if (v.textos[i].size() > 32765) throw EBancoDados("Parameter text too long");
        // The program's text parameters are compared for equality with a column: a value
        // longer than the column can hold equals no row, like NULL, instead of failing with
        // the client's "string right truncation".
        if (textoDeclarado && x.sqllen > 0 &&
            v.textos[i].find_last_not_of(' ') + 1 > static_cast<std::size_t>(x.sqllen)) {
          v.indicadores[i] = -1;
          v.textos[i].clear();
        }
        x.sqltype = SQL_TEXT | 1;
        x.sqlsubtype = static_cast<short>(textoDeclarado ? cs : kCsNone);
        x.sqllen = static_cast<short>(v.textos[i].size());
        x.sqldata = v.textos[i].data();
        break;
      }
    }
  }
}

// The time-out as the clerk reads it: "30 s", "1,5 s".
std::string Segundos(std::chrono::milliseconds espera) {
  const auto ms = espera.count();
  std::string s = std::to_string(ms / 1000);
  if (ms % 1000) s += "," + std::to_string(ms % 1000 / 100);
  return s + " s";
}

EBancoDados SemResposta(std::chrono::milliseconds espera, const std::string& banco) {
  // Counted as a lost connection: the next call attaches again.
  return EBancoDados("O servidor do banco de dados não respondeu em " + Segundos(espera) + " (" +
                         banco + ").",
                     {isc_net_read_err});
}

// The TCP port a remote database name reaches ("host/port:path", "host:path",
// "inet://host:port/path"); 0 for a service name, -1 for a local file.
int PortaDoBanco(const std::string& banco) {
  std::string host;
  if (const auto p = banco.find("://"); p != std::string::npos && banco.compare(0, 4, "inet") == 0) {
    host = banco.substr(p + 3, banco.find('/', p + 3) - (p + 3));
    const auto dois = host.find(':');
    if (dois == std::string::npos) return 3050;
    host = host.substr(0, dois) + "/" + host.substr(dois + 1);
  } else {
    const auto dois = banco.find(':');
    // "C:\..." and "/path" are local files.
    if (dois == std::string::npos || dois < 2 || banco[0] == '/') return -1;
    host = banco.substr(0, dois);
  }
  const auto barra = host.find('/');
  if (barra == std::string::npos) return 3050;
  try {
    std::size_t fim = 0;
    const int porta = std::stoi(host.substr(barra + 1), &fim);
    if (fim == host.size() - barra - 1) return porta;
  } catch (const std::exception&) {
  }
  return 0;
}

}  // namespace

// One run of statements on the server, in a transaction of its own. Every call is watched; the
// statements it prepares and its transaction are given back by the run, whatever way it ends.
class ExecucaoFirebird {
public:
  ExecucaoFirebird(isc_db_handle banco, VigiaServidor& v, int dialetoSql)
      : db(banco), vigia(v), dialeto(static_cast<unsigned short>(dialetoSql)) {}

  // The server answered; its error, if any, is thrown.
  void Conferir() {
    vigia.Avancou();
    Verificar(st);
  }
  // A statement of this run, dropped when the run ends.
  ComandoFirebird& NovoComando() { return comandos_.emplace_back(); }
  // The way out of a run that went well: each drop and the commit have their errors thrown.
  void Confirmar() {
    for (auto& c : comandos_) {
      c.Liberar(st);
      Conferir();
    }
    tr.Confirmar(st);
    Conferir();
  }
  // The way out after a failure: watched too, but for silence only; a stop request has had its
  // say, and a cancel must not break the rollback.
  VigiaServidor::Resultado Desfazer(std::chrono::milliseconds espera) {
    auto fim = vigia.Terminar();
    vigia.Comecar(db, espera, nullptr);
    for (auto& c : comandos_) c.Descartar();
    tr.Descartar();
    fim.abortado = vigia.Terminar().abortado || fim.abortado;
    return fim;
  }

  ISC_STATUS_ARRAY st{};
  isc_db_handle db;
  VigiaServidor& vigia;
  const unsigned short dialeto;
  TransacaoFirebird tr;

private:
  // After the transaction, so that its statements are dropped before it rolls back. A deque:
  // a statement stays where it is while more are added.
  std::deque<ComandoFirebird> comandos_;
};

namespace {

// Allocated and prepared; the result columns described into `saida`, grown to fit, when given.
void Preparar(ExecucaoFirebird& x, ComandoFirebird& c, const std::string& texto, Sqlda* saida) {
  c.Alocar(x.st, &x.db);
  x.Conferir();
  isc_dsql_prepare(x.st, x.tr.Handle(), c.Handle(), 0, texto.c_str(), x.dialeto, saida ? saida->get() : nullptr);
  x.Conferir();
  if (saida != nullptr && (*saida)->sqld > (*saida)->sqln) {
    saida->Alocar((*saida)->sqld);
    isc_dsql_describe(x.st, c.Handle(), x.dialeto, saida->get());
    x.Conferir();
  }
}

// The parameters as the statement declares them, `entrada` grown to fit. A binding changes the
// described types, so a statement run again is described again.
void DescreverParametros(ExecucaoFirebird& x, ComandoFirebird& c, Sqlda& entrada) {
  isc_dsql_describe_bind(x.st, c.Handle(), x.dialeto, entrada.get());
  x.Conferir();
  if (entrada->sqld > entrada->sqln) {
    entrada.Alocar(entrada->sqld);
    isc_dsql_describe_bind(x.st, c.Handle(), x.dialeto, entrada.get());
    x.Conferir();
  }
}

void ExecutarComando(ExecucaoFirebird& x, ComandoFirebird& c, Sqlda& entrada) {
  isc_dsql_execute(x.st, x.tr.Handle(), c.Handle(), x.dialeto, entrada->sqld ? entrada.get() : nullptr);
  x.Conferir();
}

// The result's fields and how to read them, and the buffer the client writes each fetched row
// into: one for a whole row, each column at an 8-byte aligned offset.
struct Colunas {
  std::vector<Campo> campos;
  std::vector<Leitor> leitores;
  std::vector<std::int64_t> buffer;
  std::vector<short> nulos;
  const char* Base() const { return reinterpret_cast<const char*>(buffer.data()); }
};

Campo DescreverColuna(const XSQLVAR& v, Leitor& l, std::size_t& bytes) {
  Campo c;
  c.nome.assign(v.aliasname, static_cast<std::size_t>(v.aliasname_length));
  c.obrigatorio = (v.sqltype & 1) == 0;
  switch (l.tipo) {
    case SQL_SHORT: case SQL_LONG: case SQL_INT64:
      bytes = static_cast<std::size_t>(v.sqllen);
      if (v.sqlscale < 0) {
        c.tipo = TipoCampo::Decimal;
        c.escala = -v.sqlscale;
        c.tamanho = l.tipo == SQL_SHORT ? 4 : l.tipo == SQL_LONG ? 9 : 18;
      } else {
        c.tipo = TipoCampo::Inteiro;
      }
      return c;
    case SQL_TEXT: case SQL_VARYING:
      l.charset = v.sqlsubtype & 0xFF;
      if (!Utf8(l.charset) && !Byte1252(l.charset))
        throw EBancoDados("Column " + c.nome + " uses character set " + std::to_string(l.charset) +
                          ", which the program cannot read; set ServerCharSet=UTF8");
      l.caracteres = Utf8(l.charset) ? v.sqllen / (l.charset == kCsUtf8 ? 4 : 3) : v.sqllen;
      c.tipo = l.tipo == SQL_TEXT ? TipoCampo::TextoFixo : TipoCampo::Texto;
      c.tamanho = l.caracteres;
      bytes = static_cast<std::size_t>(v.sqllen) + (l.tipo == SQL_VARYING ? 2 : 0);
      return c;
    default:
      throw EBancoDados("Column " + c.nome + " has a type the program cannot read (" +
                        std::to_string(l.tipo) + ")");
  }
}

// Every column laid out, and `saida` pointed into the row buffer.
Colunas DisporColunas(Sqlda& saida) {
  Colunas r;
  std::size_t tamanhoLinha = 0;
  for (short i = 0; i < saida->sqld; ++i) {
    const XSQLVAR& v = saida->sqlvar[i];
    Leitor l{static_cast<short>(v.sqltype & ~1), v.sqlscale, 0, 0, tamanhoLinha};
    std::size_t bytes = 0;
    r.campos.push_back(DescreverColuna(v, l, bytes));
    tamanhoLinha += (bytes + 7) & ~std::size_t{7};
    r.leitores.push_back(l);
  }
  r.buffer.resize((tamanhoLinha + 7) / 8 + 1);
  r.nulos.resize(r.leitores.size());
  auto* base = reinterpret_cast<char*>(r.buffer.data());
  for (std::size_t i = 0; i < r.leitores.size(); ++i) {
    saida->sqlvar[i].sqldata = base + r.leitores[i].offset;
    saida->sqlvar[i].sqlind = &r.nulos[i];
  }
  return r;
}

// A text column's value as UTF-8, whatever character set it came in.
void DefinirTexto(Tabela& tabela, std::size_t linha, std::size_t c, const Leitor& l, const char* p,
                  short sqllen, std::string& convertido) {
  std::string_view bruto;
  if (l.tipo == SQL_VARYING) {
    std::uint16_t n;
    std::memcpy(&n, p, 2);
    bruto = std::string_view(p + 2, n);
  } else {
    bruto = std::string_view(p, static_cast<std::size_t>(sqllen));
  }
  if (Utf8(l.charset)) {
    // Fixed texts come padded to the byte size; keep the declared characters only.
    if (l.tipo == SQL_TEXT) {
      convertido = etq::PrimeirosCaracteres(std::string(bruto), static_cast<std::size_t>(l.caracteres));
      tabela.DefinirTexto(linha, c, convertido);
    } else {
      tabela.DefinirTexto(linha, c, bruto);
    }
  } else if (std::all_of(bruto.begin(), bruto.end(), [](char b) { return (b & 0x80) == 0; })) {
    tabela.DefinirTexto(linha, c, bruto);
  } else {
    Cp1252ParaUtf8(bruto, convertido);
    tabela.DefinirTexto(linha, c, convertido);
  }
}

// Every row fetched into `tabela`.
void Buscar(ExecucaoFirebird& x, ComandoFirebird& comando, Sqlda& saida, const Colunas& colunas,
            Tabela& tabela) {
  std::string convertido;
  // A statement that returns no rows (a change of the program's own data) has none to fetch.
  ISC_STATUS rc = colunas.leitores.empty() ? 100 : 0;
  while (rc == 0 && (rc = isc_dsql_fetch(x.st, comando.Handle(), x.dialeto, saida.get())) == 0) {
    x.vigia.Avancou();
    const auto linha = tabela.AcrescentarLinha();
    for (std::size_t c = 0; c < colunas.leitores.size(); ++c) {
      if (colunas.nulos[c] < 0) continue;  // new rows start NULL
      const auto& l = colunas.leitores[c];
      const char* p = colunas.Base() + l.offset;
      switch (l.tipo) {
        case SQL_SHORT: { std::int16_t v; std::memcpy(&v, p, 2); tabela.DefinirNumero(linha, c, v); break; }
        case SQL_LONG: { std::int32_t v; std::memcpy(&v, p, 4); tabela.DefinirNumero(linha, c, v); break; }
        case SQL_INT64: { std::int64_t v; std::memcpy(&v, p, 8); tabela.DefinirNumero(linha, c, v); break; }
        default: DefinirTexto(tabela, linha, c, l, p, saida->sqlvar[c].sqllen, convertido);
      }
    }
  }
  if (rc != 100) x.Conferir();
}

Tabela Consultar(ExecucaoFirebird& x, const std::string& comando, const std::vector<ValorParametro>& parametros) {
  ComandoFirebird& c = x.NovoComando();
  Sqlda saida(32);
  Preparar(x, c, comando, &saida);
  Sqlda entrada(8);
  DescreverParametros(x, c, entrada);
  Vinculos vinculos;
  Vincular(entrada.get(), parametros, vinculos);
  Colunas colunas = DisporColunas(saida);
  ExecutarComando(x, c, entrada);
  Tabela tabela(std::move(colunas.campos));
  Buscar(x, c, saida, colunas, tabela);
  tabela.Compactar();
  return tabela;
}

}  // namespace

bool EBancoDados::ConexaoPerdida() const {
  static constexpr long perdida[] = {isc_network_error, isc_net_read_err, isc_net_write_err,
                                     isc_conn_lost,     isc_lost_db_connection, isc_att_shutdown,
                                     isc_shutdown,      isc_bad_db_handle};
  return std::any_of(codigos_.begin(), codigos_.end(), [](long c) {
    return std::find(std::begin(perdida), std::end(perdida), c) != std::end(perdida);
  });
}

std::filesystem::path PastaDoExecutavel() { return platform::PastaDoExecutavel(); }

ConexaoFirebird::ConexaoFirebird(std::filesystem::path pasta, std::string nomeConexao)
    : ConexaoFirebird(std::vector<std::filesystem::path>{std::move(pasta)}, std::move(nomeConexao)) {}

ConexaoFirebird::ConexaoFirebird(std::vector<std::filesystem::path> pastas, std::string nomeConexao)
    : nomeConexao_(std::move(nomeConexao)) {
  for (auto& p : pastas) pastas_.push_back(std::filesystem::absolute(p));
  if (pastas_.empty()) pastas_.push_back(std::filesystem::current_path());
  pasta_ = pastas_.front();
}

ConexaoFirebird::ConexaoFirebird(std::vector<std::pair<std::string, std::string>> parametros,
                                 std::string origem)
    : ConexaoFirebird(std::vector<std::filesystem::path>{}, "FIXOS") {
  fixos_ = std::move(parametros);
  origem_ = std::move(origem);
}

ConexaoFirebird::~ConexaoFirebird() {
  try {
    Close();
  } catch (...) {  // a destructor throws nothing; the handle is gone either way
  }
}

std::vector<ConexaoFirebird::ArquivoLocal> ConexaoFirebird::ArquivosLocais() const {
  std::vector<ArquivoLocal> arquivos;
  if (fixos_) {
    for (const auto& [k, v] : *fixos_)
      if (IguaisSemCaixa(k, "Database"))
        if (auto arquivo = ArquivoDoBanco(v, platform::LerEstaMaquina()))
          arquivos.push_back({std::move(*arquivo), "o histórico de impressões"});
    return arquivos;
  }
  std::filesystem::path conexoes;
  if (parametrosCarregados_) conexoes = pasta_ / kArquivoConexoes;
  else if (const auto pasta = PastaComConexoes(pastas_)) conexoes = *pasta / kArquivoConexoes;
  if (conexoes.empty()) return arquivos;
  arquivos.push_back({conexoes, "o arquivo de conexão"});
  std::string banco;
  try {
    banco = parametrosCarregados_ ? Param("Database")
                                  : settings::IniFile(conexoes).LerString(nomeConexao_, "Database");
  } catch (const std::exception&) {
    return arquivos;  // the connect says what is wrong with the file
  }
  // A server's file is ours to guard only when the server is this machine, by whatever name.
  if (auto arquivo = ArquivoDoBanco(banco, platform::LerEstaMaquina()))
    arquivos.push_back({std::move(*arquivo), "o banco de dados"});
  return arquivos;
}

void ConexaoFirebird::BeforeConnect() {
  if (fixos_) {
    params_ = *fixos_;
    parametrosCarregados_ = true;
    return;
  }
  if (parametrosCarregados_) return;
  pasta_ = PastaDasConexoes(pastas_);
  params_ = LerConexao(pasta_ / kArquivoConexoes, nomeConexao_);
  parametrosCarregados_ = true;
}

std::string ConexaoFirebird::Param(const std::string& chave, const std::string& padrao) const {
  for (const auto& [k, v] : params_)
    if (IguaisSemCaixa(k, chave)) return v;
  return padrao;
}

void ConexaoFirebird::Open() {
  if (Connected()) return;
  try {
    BeforeConnect();
    criou_ = false;
    const auto arquivo = fixos_ ? origem_ : (pasta_ / kArquivoConexoes).string();
    const auto banco = Param("Database");
    // What a fresh install meets first: the sample file the installer left, still to be filled.
    if (banco.empty())
      throw EBancoDados("O arquivo de conexão '" + arquivo + "' ainda não diz qual é o banco de dados da "
                        "loja. Abra-o num editor de texto e, na seção [" + nomeConexao_ + "], preencha "
                        "Database (onde o servidor guarda o banco, por exemplo "
                        "servidor:C:\\Morvek\\MorvekEmpresarial\\DB\\MORVEK.FDB), User_Name e Password "
                        "(um usuário do Firebird que possa ler o banco); depois abra o programa de novo. "
                        "Para conhecer o programa com o banco de demonstração, rode "
                        "\"morvek-etiquetas-cli demo\" na pasta do programa.");
    dialeto_ = LerDialeto(arquivo);
    tpb_ = MontarTpb(arquivo);
    const auto dpb = MontarDpb();
    ExigirClienteFirebird(Param("VendorLib", Param("LibraryName")));
    const MotorEmbutido& motor = PrepararMotorEmbutido(banco);
    const int porta = PortaDoBanco(banco);
    if (porta < 0) {
      auto marca = marca_.Tomar(banco, motor.travas);
      if (marca.recusado) throw EBancoDados(ExplicarFalhaTravas({banco, arquivo, std::move(marca.usuario)}));
    }
    Anexar(banco, arquivo, dpb, porta, motor);
  } catch (...) {
    Descartar();
    throw;
  }
}

int ConexaoFirebird::LerDialeto(const std::string& arquivo) const {
  const auto texto = Param("SQLDialect", "3");
  int dialeto = 0;
  try {
    dialeto = settings::StrToInt(texto);
  } catch (const settings::EConversao&) {
  }
  if (dialeto != 1 && dialeto != 3)
    throw EBancoDados("Invalid SQLDialect value '" + texto + "' in '" + arquivo + "'");
  return dialeto;
}

// The ERP's transactions only read; isolation and lock waiting come from the parameters.
std::string ConexaoFirebird::MontarTpb(const std::string& arquivo) const {
  std::string tpb;
  tpb += static_cast<char>(isc_tpb_version3);
  tpb += static_cast<char>(gravacao_ ? isc_tpb_write : isc_tpb_read);
  const auto isolamento = Param("IsolationLevel", "ReadCommitted");
  if (IguaisSemCaixa(isolamento, "ReadCommitted") || IguaisSemCaixa(isolamento, "DirtyRead")) {
    tpb += static_cast<char>(isc_tpb_read_committed);
    tpb += static_cast<char>(isc_tpb_rec_version);
  } else if (IguaisSemCaixa(isolamento, "RepeatableRead")) {
    tpb += static_cast<char>(isc_tpb_concurrency);
  } else {
    throw EBancoDados("Invalid IsolationLevel value '" + isolamento + "' in '" + arquivo + "'");
  }
  const auto espera = Param("WaitOnLocks", "True");
  if (IguaisSemCaixa(espera, "True")) {
    tpb += static_cast<char>(isc_tpb_wait);
    // A writer waits for another's lock no longer than for a silent server.
    if (gravacao_) {
      tpb += static_cast<char>(isc_tpb_lock_timeout);
      AdicionarInteiro(tpb, static_cast<std::int32_t>((espera_.count() + 999) / 1000));
    }
  } else if (IguaisSemCaixa(espera, "False")) tpb += static_cast<char>(isc_tpb_nowait);
  else throw EBancoDados("Invalid WaitOnLocks value '" + espera + "' in '" + arquivo + "'");
  return tpb;
}

std::string ConexaoFirebird::MontarDpb() const {
  std::string dpb(1, static_cast<char>(isc_dpb_version1));
  if (const auto v = Param("User_Name"); !v.empty()) AdicionarString(dpb, isc_dpb_user_name, v, "User_Name");
  if (const auto v = Param("Password"); !v.empty()) AdicionarString(dpb, isc_dpb_password, v, "Password");
  if (const auto v = Param("Role"); !v.empty()) AdicionarString(dpb, isc_dpb_sql_role_name, v, "Role");
  // Without ServerCharSet the texts arrive as stored (Windows-1252) and are converted here.
  AdicionarString(dpb, isc_dpb_lc_ctype, Param("ServerCharSet", "NONE"), "ServerCharSet");
  dpb += static_cast<char>(isc_dpb_sql_dialect);
  AdicionarInteiro(dpb, dialeto_);
#ifdef _WIN32
  // The program's own file is named in UTF-8; the client would read its name in the ANSI code
  // page otherwise.
  if (fixos_) {
    dpb += static_cast<char>(isc_dpb_utf8_filename);
    dpb += static_cast<char>(0);
  }
#endif
  // The client's own bound on the first exchange with the server, in whole seconds.
  dpb += static_cast<char>(isc_dpb_connect_timeout);
  AdicionarInteiro(dpb, static_cast<std::int32_t>((espera_.count() + 999) / 1000));
  return dpb;
}

void ConexaoFirebird::Anexar(const std::string& banco, const std::string& arquivo, const std::string& dpb,
                             int porta, const MotorEmbutido& motor) {
  auto& vigia = Vigiar();
  ISC_STATUS_ARRAY st;
  // An attach or a create, watched; a handle it got is kept for the detach even when stopped.
  const auto chamar = [&](bool criar, const std::string& parametros) {
    vigia.Comecar(0, espera_, pedido_, porta >= 0 ? SocketsAbertos() : RetratoSockets{}, porta);
    isc_db_handle db = 0;
    const auto n = static_cast<short>(parametros.size());
    if (criar) isc_create_database(st, 0, banco.c_str(), &db, n, parametros.data(), 0);
    else isc_attach_database(st, 0, banco.c_str(), &db, n, parametros.data());
    const auto fim = vigia.Terminar();
    db_ = db;
    if (fim.motivo == VigiaServidor::Motivo::Cancelado) throw etq::Cancelado();
    return fim;
  };
  const auto inicio = std::chrono::steady_clock::now();
  auto fim = chamar(false, dpb);
  bool falhou = st[0] == 1 && st[1] != 0;
  // A server does not pass the system's error on: a file it cannot open may be missing, and
  // the create says so by failing when it is there after all.
  const auto semArquivo = [&] {
    if (ErroDoSistema(st) == ENOENT) return true;
    if (porta < 0) return false;
    for (const ISC_STATUS* p = st; *p != isc_arg_end; p += (*p == isc_arg_cstring ? 3 : 2))
      if (p[0] == isc_arg_gds && p[1] == isc_io_open_err) return true;
    return false;
  };
  if (falhou && criarSeFaltar_ && fim.motivo == VigiaServidor::Motivo::Nenhum && semArquivo()) {
    ISC_STATUS_ARRAY original;
    std::copy(std::begin(st), std::end(st), std::begin(original));
    // A database of the program's own that is not there yet: made with UTF-8 texts.
    std::string criacao = dpb;
    AdicionarString(criacao, isc_dpb_set_db_charset, "UTF8", "charset");
    criacao += static_cast<char>(isc_dpb_page_size);
    AdicionarInteiro(criacao, 8192);
    fim = chamar(true, criacao);
    falhou = st[0] == 1 && st[1] != 0;
    criou_ = !falhou;
    if (falhou && fim.motivo == VigiaServidor::Motivo::Nenhum) {
      // Another program may have made it a moment ago: its file is taken as it is.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      fim = chamar(false, dpb);
      falhou = st[0] == 1 && st[1] != 0;
      // Still no file (a server's, or one it may not read): the first error says why.
      if (falhou && porta >= 0 && fim.motivo == VigiaServidor::Motivo::Nenhum)
        std::copy(std::begin(original), std::end(original), std::begin(st));
    }
    // The file is there now: marked for our lock folder like any other.
    if (criou_ && porta < 0) {
      auto marca = marca_.Tomar(banco, motor.travas);
      if (marca.recusado) throw EBancoDados(ExplicarFalhaTravas({banco, arquivo, std::move(marca.usuario)}));
    }
  }
  // The client's bound ends the attach with "connection rejected" when the server never
  // answered; our watch ends it with a read error.
  if (fim.motivo == VigiaServidor::Motivo::Tempo ||
      (falhou && st[1] == isc_connect_reject &&
       std::chrono::steady_clock::now() - inicio >= espera_ - std::chrono::milliseconds(200)))
    throw SemResposta(espera_, banco);
  if (falhou) {
    const EBancoDados e = ErroDoCliente(st);
    throw EBancoDados(ExplicarFalhaConexao({e.Codigos(), ErroDoSistema(st), e.what(), banco, arquivo}),
                      e.Codigos());
  }
}

void ConexaoFirebird::Descartar() {
  if (db_ != 0) {
    ISC_STATUS_ARRAY st;
    isc_db_handle db = db_;
    // A silent server would hold the detach too; on a lost link it fails and the handle is
    // dropped anyway.
    auto& vigia = Vigiar();
    vigia.Comecar(db, espera_, nullptr);
    isc_detach_database(st, &db);
    vigia.Terminar();
  }
  db_ = 0;
  marca_.Soltar();  // once the engine has let go of the file
  params_.clear();
  parametrosCarregados_ = false;
}

void ConexaoFirebird::Close() { Descartar(); }

VigiaServidor& ConexaoFirebird::Vigiar() {
  if (!vigia_) vigia_ = std::make_unique<VigiaServidor>();
  return *vigia_;
}

void ConexaoFirebird::SetTempoEspera(std::chrono::milliseconds espera) {
  espera_ = std::max<std::chrono::milliseconds>(espera, std::chrono::seconds(1));
}

void ConexaoFirebird::SetCancelamento(const etq::Cancelamento* pedido) { pedido_ = pedido; }

void ConexaoFirebird::Rodar(const std::function<void(ExecucaoFirebird&)>& corpo) {
  Open();
  const auto banco = Param("Database");  // for the message, once the parameters are dropped
  auto& vigia = Vigiar();
  ExecucaoFirebird x(db_, vigia, dialeto_);
  vigia.Comecar(x.db, espera_, pedido_);
  try {
    x.tr.Iniciar(x.st, &x.db, tpb_);
    x.Conferir();
    corpo(x);
    x.Confirmar();
    // All went through; a cut that came in between still leaves the link unusable.
    if (vigia.Terminar().abortado) Descartar();
  } catch (const EBancoDados& e) {
    const auto fim = x.Desfazer(espera_);
    if (fim.abortado || e.ConexaoPerdida()) Descartar();
    if (fim.motivo == VigiaServidor::Motivo::Cancelado) throw etq::Cancelado();
    if (fim.motivo == VigiaServidor::Motivo::Tempo) throw SemResposta(espera_, banco);
    throw;
  } catch (...) {
    if (x.Desfazer(espera_).abortado) Descartar();
    throw;
  }
}

Tabela ConexaoFirebird::Executar(const std::string& comando,
                                 const std::vector<ValorParametro>& parametros) {
  Tabela tabela;
  Rodar([&](ExecucaoFirebird& x) { tabela = Consultar(x, comando, parametros); });
  return tabela;
}

void ConexaoFirebird::ExecutarEmTransacao(const std::vector<Instrucao>& instrucoes) {
  Rodar([&](ExecucaoFirebird& x) {
    struct Preparada {
      ComandoFirebird* comando = nullptr;
      std::optional<Sqlda> entrada;
    };
    std::map<std::string, Preparada> preparadas;
    Vinculos vinculos;
    for (const auto& instrucao : instrucoes) {
      Preparada& p = preparadas[instrucao.comando];
      if (p.comando == nullptr) {
        p.comando = &x.NovoComando();
        Preparar(x, *p.comando, instrucao.comando, nullptr);
        p.entrada.emplace(8);
      }
      DescreverParametros(x, *p.comando, *p.entrada);
      Vincular(p.entrada->get(), instrucao.parametros, vinculos);
      ExecutarComando(x, *p.comando, *p.entrada);
    }
  });
}

}  // namespace data
