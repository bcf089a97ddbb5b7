#include "ConexaoFirebird.h"

#include <ibase.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

#include "ClienteFirebird.h"
#include "MensagensBanco.h"
#include "MotorEmbutido.h"
#include "NomeDoBanco.h"
#include "SocketsDoCliente.h"
#include "etq/Cancelamento.h"

#include "etq/CodePage.h"
#include "labels/Conversao.h"
#include "platform/Acesso.h"
#include "platform/EstaMaquina.h"
#include "platform/Pastas.h"
#include "settings/IniFile.h"
#include "settings/Locais.h"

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

// Watches the attach or the query running on its connection from a thread of its own. When the
// server stays silent past the time-out, or a stop is asked, it breaks the call off. A stop is
// first asked of the server (fb_cancel_raise), which keeps the attachment; a frozen server
// never hears it, so after a second, and at once on a time-out, the link is cut
// (fb_cancel_abort shuts the client's socket down). An attach has no handle to cancel yet: the
// client bounds its first exchange (isc_dpb_connect_timeout) but neither the TCP connect nor
// the login after it, so the sockets the attach opened to the server are broken off from outside
// (SocketsDoCliente.h).
class ConexaoFirebird::Vigia {
public:
  enum class Motivo { Nenhum, Tempo, Cancelado };
  struct Resultado {
    Motivo motivo = Motivo::Nenhum;
    bool abortado = false;  // the attachment's link was cut: it cannot be used again
  };

  Vigia() : fio_([this] { Laco(); }) {}
  ~Vigia() {
    {
      std::lock_guard l(m_);
      fim_ = true;
    }
    cv_.notify_all();
    fio_.join();
  }

  // A call on `db` starts; with no handle, an attach to `porta` (see PortaDoBanco) that may
  // open sockets not in `antes`.
  void Comecar(isc_db_handle db, std::chrono::milliseconds espera, const etq::Cancelamento* pedido,
               RetratoSockets antes = {}, int porta = -1) {
    std::lock_guard l(m_);
    ativo_ = true;
    db_ = db;
    espera_ = espera;
    pedido_ = pedido;
    antes_ = std::move(antes);
    porta_ = porta;
    resultado_ = {};
    visto_ = avancos_.load(std::memory_order_relaxed);
    ultimoAvanco_ = std::chrono::steady_clock::now();
    cv_.notify_all();
  }
  // The server answered: the silence is counted from now.
  void Avancou() { avancos_.fetch_add(1, std::memory_order_relaxed); }
  // The call returned: from here on the handle is left alone.
  Resultado Terminar() {
    std::lock_guard l(m_);
    ativo_ = false;
    return resultado_;
  }

private:
  void Laco() {
    std::unique_lock l(m_);
    while (!fim_) {
      if (!ativo_) {
        cv_.wait(l);
        continue;
      }
      // The stop request is a bare flag: looked at a few times a second.
      cv_.wait_for(l, std::chrono::milliseconds(50));
      try {
        if (!fim_ && ativo_) Olhar();
      } catch (...) {  // nothing leaves this thread; the next look tries again
      }
    }
  }

  void Olhar() {
    const auto agora = std::chrono::steady_clock::now();
    if (const auto n = avancos_.load(std::memory_order_relaxed); n != visto_) {
      visto_ = n;
      ultimoAvanco_ = agora;
    }
    auto& r = resultado_;
    if (r.motivo == Motivo::Nenhum && pedido_ != nullptr && pedido_->Pedido()) {
      r.motivo = Motivo::Cancelado;
      canceladoEm_ = agora;
      // A live server stops the query and keeps the attachment; a silent one is cut below.
      if (db_ != 0) Cancelar(fb_cancel_raise);
      else Cortar();
    } else if (r.motivo == Motivo::Nenhum && agora - ultimoAvanco_ >= espera_) {
      r.motivo = Motivo::Tempo;
      Cortar();
    } else if (r.motivo == Motivo::Cancelado && db_ != 0 && !r.abortado) {
      // The server drops a cancel that comes between two calls: asked again until one lands.
      if (agora - canceladoEm_ < std::chrono::seconds(1)) Cancelar(fb_cancel_raise);
      else Cortar();
    } else if (r.abortado && db_ == 0) {
      Cortar();  // a socket the attach opened since
    }
  }

  void Cancelar(unsigned short como) {
    ISC_STATUS_ARRAY st;
    isc_db_handle db = db_;
    fb_cancel_operation(st, &db, como);
  }

  void Cortar() {
    resultado_.abortado = true;
    if (db_ != 0) {
      Cancelar(fb_cancel_abort);
      return;
    }
    if (porta_ < 0) return;  // a local attach has no link to cut
    CortarSocketsNovos(antes_, porta_);
  }

  std::mutex m_;
  std::condition_variable cv_;
  bool fim_ = false;
  bool ativo_ = false;
  isc_db_handle db_ = 0;
  std::chrono::milliseconds espera_{};
  const etq::Cancelamento* pedido_ = nullptr;
  RetratoSockets antes_;
  int porta_ = -1;
  Resultado resultado_;
  std::atomic<std::uint64_t> avancos_{0};
  std::uint64_t visto_ = 0;
  std::chrono::steady_clock::time_point ultimoAvanco_, canceladoEm_;
  std::thread fio_;  // last: starts once everything above is ready
};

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

void ConexaoFirebird::CarregarParametros(const std::filesystem::path& arquivo) {
  if (parametrosCarregados_) return;
  if (nomeConexao_.empty()) throw EBancoDados("Connection name missing");
  const settings::IniFile ini(arquivo);
  if (!ini.Existe())
    throw EBancoDados("Driver/Connection Registry File '" + arquivo.string() + "' not found");
  // The system's file is for its group only: say so, rather than that it is empty.
  if (!platform::PodeLer(arquivo))
    throw EBancoDados("Sem permissão para ler o arquivo de conexão '" + arquivo.string() + "'");
  params_ = ini.LerSecao(nomeConexao_);
  parametrosCarregados_ = true;
}

std::filesystem::path ConexaoFirebird::PastaDasConexoes() const {
  std::vector<std::filesystem::path> tentados;
  for (const auto& p : pastas_) {
    tentados.push_back(p / kArquivoConexoes);
    std::error_code ec;
    if (std::filesystem::exists(tentados.back(), ec)) return p;
  }
  if (tentados.size() == 1) return pastas_.front();  // the load names the one missing file
  throw EBancoDados("Driver/Connection Registry File '" + tentados.front().string() +
                    "' not found; também procurado em " +
                    settings::ListaCaminhos({tentados.begin() + 1, tentados.end()}));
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
  std::error_code ec;
  if (parametrosCarregados_) {
    conexoes = pasta_ / kArquivoConexoes;
  } else {
    for (const auto& p : pastas_)
      if (std::filesystem::exists(p / kArquivoConexoes, ec)) {
        conexoes = p / kArquivoConexoes;
        break;
      }
  }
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
  if (!parametrosCarregados_) pasta_ = PastaDasConexoes();
  CarregarParametros(pasta_ / kArquivoConexoes);
  // The driver file would only fill in what the first load did not: it never does.
  CarregarParametros(pasta_ / kArquivoDrivers);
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

    const auto textoDialeto = Param("SQLDialect", "3");
    try {
      dialeto_ = labels::StrToInt(textoDialeto);
    } catch (const labels::EConversao&) {
      dialeto_ = 0;
    }
    if (dialeto_ != 1 && dialeto_ != 3)
      throw EBancoDados("Invalid SQLDialect value '" + textoDialeto + "' in '" + arquivo + "'");

    // The ERP's transactions only read; isolation and lock waiting come from the parameters.
    tpb_.clear();
    tpb_ += static_cast<char>(isc_tpb_version3);
    tpb_ += static_cast<char>(gravacao_ ? isc_tpb_write : isc_tpb_read);
    const auto isolamento = Param("IsolationLevel", "ReadCommitted");
    if (IguaisSemCaixa(isolamento, "ReadCommitted") || IguaisSemCaixa(isolamento, "DirtyRead")) {
      tpb_ += static_cast<char>(isc_tpb_read_committed);
      tpb_ += static_cast<char>(isc_tpb_rec_version);
    } else if (IguaisSemCaixa(isolamento, "RepeatableRead")) {
      tpb_ += static_cast<char>(isc_tpb_concurrency);
    } else {
      throw EBancoDados("Invalid IsolationLevel value '" + isolamento + "' in '" + arquivo + "'");
    }
    const auto espera = Param("WaitOnLocks", "True");
    if (IguaisSemCaixa(espera, "True")) {
      tpb_ += static_cast<char>(isc_tpb_wait);
      // A writer waits for another's lock no longer than for a silent server.
      if (gravacao_) {
        const auto s = static_cast<std::int32_t>((espera_.count() + 999) / 1000);
        tpb_ += static_cast<char>(isc_tpb_lock_timeout);
        tpb_ += static_cast<char>(4);
        for (int i = 0; i < 4; ++i) tpb_ += static_cast<char>((s >> (8 * i)) & 0xFF);
      }
    } else if (IguaisSemCaixa(espera, "False")) tpb_ += static_cast<char>(isc_tpb_nowait);
    else throw EBancoDados("Invalid WaitOnLocks value '" + espera + "' in '" + arquivo + "'");

    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    if (const auto v = Param("User_Name"); !v.empty()) AdicionarString(dpb, isc_dpb_user_name, v, "User_Name");
    if (const auto v = Param("Password"); !v.empty()) AdicionarString(dpb, isc_dpb_password, v, "Password");
    if (const auto v = Param("Role"); !v.empty()) AdicionarString(dpb, isc_dpb_sql_role_name, v, "Role");
    // Without ServerCharSet the texts arrive as stored (Windows-1252) and are converted here.
    AdicionarString(dpb, isc_dpb_lc_ctype, Param("ServerCharSet", "NONE"), "ServerCharSet");
    dpb += static_cast<char>(isc_dpb_sql_dialect);
    dpb += static_cast<char>(4);
    for (int i = 0; i < 4; ++i) dpb += static_cast<char>((dialeto_ >> (8 * i)) & 0xFF);

#ifdef _WIN32
    // The program's own file is named in UTF-8; the client would read its name in the ANSI code
    // page otherwise.
    if (fixos_) {
      dpb += static_cast<char>(isc_dpb_utf8_filename);
      dpb += static_cast<char>(0);
    }
#endif
    // The client's own bound on the first exchange with the server, in whole seconds.
    const auto segundos = static_cast<int>((espera_.count() + 999) / 1000);
    dpb += static_cast<char>(isc_dpb_connect_timeout);
    dpb += static_cast<char>(4);
    for (int i = 0; i < 4; ++i) dpb += static_cast<char>((segundos >> (8 * i)) & 0xFF);

    ExigirClienteFirebird(Param("VendorLib", Param("LibraryName")));
    const MotorEmbutido& motor = PrepararMotorEmbutido(banco);
    const int porta = PortaDoBanco(banco);
    if (porta < 0) {
      auto marca = marca_.Tomar(banco, motor.travas);
      if (marca.recusado) throw EBancoDados(ExplicarFalhaTravas({banco, arquivo, std::move(marca.usuario)}));
    }
    auto& vigia = Vigiar();
    const auto inicio = std::chrono::steady_clock::now();
    vigia.Comecar(0, espera_, pedido_, porta >= 0 ? SocketsAbertos() : RetratoSockets{}, porta);
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    isc_attach_database(st, 0, banco.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
    auto fim = vigia.Terminar();
    db_ = db;
    if (fim.motivo == Vigia::Motivo::Cancelado) throw etq::Cancelado();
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
    if (falhou && criarSeFaltar_ && fim.motivo == Vigia::Motivo::Nenhum && semArquivo()) {
      ISC_STATUS_ARRAY original;
      std::copy(std::begin(st), std::end(st), std::begin(original));
      // A database of the program's own that is not there yet: made with UTF-8 texts.
      std::string criacao = dpb;
      AdicionarString(criacao, isc_dpb_set_db_charset, "UTF8", "charset");
      criacao += static_cast<char>(isc_dpb_page_size);
      criacao += static_cast<char>(4);
      for (const int b : {0x00, 0x20, 0x00, 0x00}) criacao += static_cast<char>(b);  // 8192
      vigia.Comecar(0, espera_, pedido_, porta >= 0 ? SocketsAbertos() : RetratoSockets{}, porta);
      db = 0;
      isc_create_database(st, 0, banco.c_str(), &db, static_cast<short>(criacao.size()), criacao.data(), 0);
      fim = vigia.Terminar();
      db_ = db;
      if (fim.motivo == Vigia::Motivo::Cancelado) throw etq::Cancelado();
      falhou = st[0] == 1 && st[1] != 0;
      criou_ = !falhou;
      if (falhou && fim.motivo == Vigia::Motivo::Nenhum) {
        // Another program may have made it a moment ago: its file is taken as it is.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        vigia.Comecar(0, espera_, pedido_, porta >= 0 ? SocketsAbertos() : RetratoSockets{}, porta);
        db = 0;
        isc_attach_database(st, 0, banco.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
        fim = vigia.Terminar();
        db_ = db;
        if (fim.motivo == Vigia::Motivo::Cancelado) throw etq::Cancelado();
        falhou = st[0] == 1 && st[1] != 0;
        // Still no file (a server's, or one it may not read): the first error says why.
        if (falhou && porta >= 0 && fim.motivo == Vigia::Motivo::Nenhum)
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
    if (fim.motivo == Vigia::Motivo::Tempo ||
        (falhou && st[1] == isc_connect_reject &&
         std::chrono::steady_clock::now() - inicio >= espera_ - std::chrono::milliseconds(200)))
      throw SemResposta(espera_, banco);
    if (falhou) {
      const EBancoDados e = ErroDoCliente(st);
      throw EBancoDados(ExplicarFalhaConexao({e.Codigos(), ErroDoSistema(st), e.what(), banco, arquivo}),
                        e.Codigos());
    }
  } catch (...) {
    Descartar();
    throw;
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

ConexaoFirebird::Vigia& ConexaoFirebird::Vigiar() {
  if (!vigia_) vigia_ = std::make_unique<Vigia>();
  return *vigia_;
}

void ConexaoFirebird::SetTempoEspera(std::chrono::milliseconds espera) {
  espera_ = std::max<std::chrono::milliseconds>(espera, std::chrono::seconds(1));
}

void ConexaoFirebird::SetCancelamento(const etq::Cancelamento* pedido) { pedido_ = pedido; }

Tabela ConexaoFirebird::Executar(const std::string& comando,
                                 const std::vector<ValorParametro>& parametros) {
  Open();
  const auto banco = Param("Database");  // for the message, once the parameters are dropped
  ISC_STATUS_ARRAY st;
  isc_db_handle db = db_;
  isc_tr_handle tr = 0;
  isc_stmt_handle stmt = 0;
  auto& vigia = Vigiar();
  // Every call on the server is watched, the clean-up after a failure too, but for silence
  // only: a stop request has had its say, and a cancel must not break the rollback.
  const auto limpar = [&] {
    auto fim = vigia.Terminar();
    vigia.Comecar(db, espera_, nullptr);
    ISC_STATUS_ARRAY lixo;
    if (stmt) isc_dsql_free_statement(lixo, &stmt, DSQL_drop);
    if (tr) isc_rollback_transaction(lixo, &tr);
    fim.abortado = vigia.Terminar().abortado || fim.abortado;
    return fim;
  };
  // The server answered; its error, if any, is thrown.
  const auto conferir = [&] {
    vigia.Avancou();
    Verificar(st);
  };
  vigia.Comecar(db, espera_, pedido_);
  try {
    isc_start_transaction(st, &tr, 1, &db, static_cast<unsigned short>(tpb_.size()), tpb_.data());
    conferir();
    isc_dsql_allocate_statement(st, &db, &stmt);
    conferir();

    Sqlda saida(32);
    isc_dsql_prepare(st, &tr, &stmt, 0, comando.c_str(), static_cast<unsigned short>(dialeto_), saida.get());
    conferir();
    if (saida->sqld > saida->sqln) {
      saida.Alocar(saida->sqld);
      isc_dsql_describe(st, &stmt, static_cast<unsigned short>(dialeto_), saida.get());
      conferir();
    }

    // Parameters: each bound as what we hold; the server converts to the declared type.
    Sqlda entrada(8);
    isc_dsql_describe_bind(st, &stmt, static_cast<unsigned short>(dialeto_), entrada.get());
    conferir();
    if (entrada->sqld > entrada->sqln) {
      entrada.Alocar(entrada->sqld);
      isc_dsql_describe_bind(st, &stmt, static_cast<unsigned short>(dialeto_), entrada.get());
      conferir();
    }
    Vinculos vinculos;
    Vincular(entrada.get(), parametros, vinculos);

    // Columns: one buffer for a whole row, each column at an 8-byte aligned offset.
    std::vector<Campo> campos;
    std::vector<Leitor> leitores;
    std::size_t tamanhoLinha = 0;
    for (short i = 0; i < saida->sqld; ++i) {
      const XSQLVAR& v = saida->sqlvar[i];
      Campo c;
      c.nome.assign(v.aliasname, static_cast<std::size_t>(v.aliasname_length));
      c.obrigatorio = (v.sqltype & 1) == 0;
      Leitor l{static_cast<short>(v.sqltype & ~1), v.sqlscale, 0, 0, tamanhoLinha};
      std::size_t bytes = 0;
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
          break;
        case SQL_TEXT: case SQL_VARYING: {
          l.charset = v.sqlsubtype & 0xFF;
          if (!Utf8(l.charset) && !Byte1252(l.charset))
            throw EBancoDados("Column " + c.nome + " uses character set " + std::to_string(l.charset) +
                              ", which the program cannot read; set ServerCharSet=UTF8");
          l.caracteres = Utf8(l.charset) ? v.sqllen / (l.charset == kCsUtf8 ? 4 : 3) : v.sqllen;
          c.tipo = l.tipo == SQL_TEXT ? TipoCampo::TextoFixo : TipoCampo::Texto;
          c.tamanho = l.caracteres;
          bytes = static_cast<std::size_t>(v.sqllen) + (l.tipo == SQL_VARYING ? 2 : 0);
          break;
        }
        default:
          throw EBancoDados("Column " + c.nome + " has a type the program cannot read (" +
                            std::to_string(l.tipo) + ")");
      }
      tamanhoLinha += (bytes + 7) & ~std::size_t{7};
      campos.push_back(std::move(c));
      leitores.push_back(l);
    }
    std::vector<std::int64_t> buffer((tamanhoLinha + 7) / 8 + 1);
    std::vector<short> nulos(leitores.size());
    auto* base = reinterpret_cast<char*>(buffer.data());
    for (std::size_t i = 0; i < leitores.size(); ++i) {
      saida->sqlvar[i].sqldata = base + leitores[i].offset;
      saida->sqlvar[i].sqlind = &nulos[i];
    }

    isc_dsql_execute(st, &tr, &stmt, static_cast<unsigned short>(dialeto_), entrada->sqld ? entrada.get() : nullptr);
    conferir();

    Tabela tabela(std::move(campos));
    std::string convertido;
    // A statement that returns no rows (a change of the program's own data) has none to fetch.
    ISC_STATUS rc = leitores.empty() ? 100 : 0;
    while (rc == 0 && (rc = isc_dsql_fetch(st, &stmt, static_cast<unsigned short>(dialeto_), saida.get())) == 0) {
      vigia.Avancou();
      const auto linha = tabela.AcrescentarLinha();
      for (std::size_t c = 0; c < leitores.size(); ++c) {
        if (nulos[c] < 0) continue;  // new rows start NULL
        const auto& l = leitores[c];
        const char* p = base + l.offset;
        switch (l.tipo) {
          case SQL_SHORT: { std::int16_t x; std::memcpy(&x, p, 2); tabela.DefinirNumero(linha, c, x); break; }
          case SQL_LONG: { std::int32_t x; std::memcpy(&x, p, 4); tabela.DefinirNumero(linha, c, x); break; }
          case SQL_INT64: { std::int64_t x; std::memcpy(&x, p, 8); tabela.DefinirNumero(linha, c, x); break; }
          default: {
            std::string_view bruto;
            if (l.tipo == SQL_VARYING) {
              std::uint16_t n;
              std::memcpy(&n, p, 2);
              bruto = std::string_view(p + 2, n);
            } else {
              bruto = std::string_view(p, static_cast<std::size_t>(saida->sqlvar[c].sqllen));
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
        }
      }
    }
    if (rc != 100) conferir();
    tabela.Compactar();

    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    stmt = 0;
    conferir();
    isc_commit_transaction(st, &tr);
    conferir();
    tr = 0;
    // Every row is here; a cut that came in between still leaves the link unusable.
    if (vigia.Terminar().abortado) Descartar();
    return tabela;
  } catch (const EBancoDados& e) {
    const auto fim = limpar();
    if (fim.abortado || e.ConexaoPerdida()) Descartar();
    if (fim.motivo == Vigia::Motivo::Cancelado) throw etq::Cancelado();
    if (fim.motivo == Vigia::Motivo::Tempo) throw SemResposta(espera_, banco);
    throw;
  } catch (...) {
    if (limpar().abortado) Descartar();
    throw;
  }
}

void ConexaoFirebird::ExecutarEmTransacao(const std::vector<Instrucao>& instrucoes) {
  Open();
  const auto banco = Param("Database");
  ISC_STATUS_ARRAY st;
  isc_db_handle db = db_;
  isc_tr_handle tr = 0;
  struct Preparada {
    isc_stmt_handle stmt = 0;
    std::unique_ptr<Sqlda> entrada;
  };
  std::map<std::string, Preparada> preparadas;
  auto& vigia = Vigiar();
  const auto limpar = [&] {
    auto fim = vigia.Terminar();
    vigia.Comecar(db, espera_, nullptr);
    ISC_STATUS_ARRAY lixo;
    for (auto& [texto, p] : preparadas)
      if (p.stmt) isc_dsql_free_statement(lixo, &p.stmt, DSQL_drop);
    if (tr) isc_rollback_transaction(lixo, &tr);
    fim.abortado = vigia.Terminar().abortado || fim.abortado;
    return fim;
  };
  const auto conferir = [&] {
    vigia.Avancou();
    Verificar(st);
  };
  const auto dialeto = static_cast<unsigned short>(dialeto_);
  vigia.Comecar(db, espera_, pedido_);
  try {
    isc_start_transaction(st, &tr, 1, &db, static_cast<unsigned short>(tpb_.size()), tpb_.data());
    conferir();
    Vinculos vinculos;
    for (const auto& instrucao : instrucoes) {
      Preparada& p = preparadas[instrucao.comando];
      if (p.stmt == 0) {
        isc_dsql_allocate_statement(st, &db, &p.stmt);
        conferir();
        isc_dsql_prepare(st, &tr, &p.stmt, 0, instrucao.comando.c_str(), dialeto, nullptr);
        conferir();
        p.entrada = std::make_unique<Sqlda>(8);
        isc_dsql_describe_bind(st, &p.stmt, dialeto, p.entrada->get());
        conferir();
        if ((*p.entrada)->sqld > (*p.entrada)->sqln) {
          p.entrada->Alocar((*p.entrada)->sqld);
          isc_dsql_describe_bind(st, &p.stmt, dialeto, p.entrada->get());
          conferir();
        }
      } else {
        // The binding changed the described types: described again from the statement.
        isc_dsql_describe_bind(st, &p.stmt, dialeto, p.entrada->get());
        conferir();
      }
      Vincular(p.entrada->get(), instrucao.parametros, vinculos);
      isc_dsql_execute(st, &tr, &p.stmt, dialeto, (*p.entrada)->sqld ? p.entrada->get() : nullptr);
      conferir();
    }
    for (auto& [texto, p] : preparadas) {
      isc_dsql_free_statement(st, &p.stmt, DSQL_drop);
      p.stmt = 0;
      conferir();
    }
    isc_commit_transaction(st, &tr);
    conferir();
    tr = 0;
    if (vigia.Terminar().abortado) Descartar();
  } catch (const EBancoDados& e) {
    const auto fim = limpar();
    if (fim.abortado || e.ConexaoPerdida()) Descartar();
    if (fim.motivo == Vigia::Motivo::Cancelado) throw etq::Cancelado();
    if (fim.motivo == Vigia::Motivo::Tempo) throw SemResposta(espera_, banco);
    throw;
  } catch (...) {
    if (limpar().abortado) Descartar();
    throw;
  }
}

}  // namespace data
