/*
 * Records and checks the note that lets --retomar continue an interrupted print job.
 * IdentidadeDoTrabalho turns the job's options into option/value pairs and LerRegistros reduces
 * the records read to a count and a digest; both are built before printing. ConferirRetomada reads
 * the note back through LerTrabalhoInterrompido and accepts it only when both match the current
 * run. When the job stops, AnotarParada merges the finished record positions and writes the note
 * as escaped key=value lines after a header; when it ends, AnotarFim deletes the note.
 */
#include "cli/Retomada.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>

#include "data/FonteSql.h"
#include "settings/ArquivosDoPrograma.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The reader refuses any file whose first line differs from this, so changing the text makes every
// existing note unreadable.
constexpr const char* kCabecalho = "morvek-etiquetas-cli: trabalho interrompido, versão 1";

// One value a line: bytes that would break the line (or hide in it) are written as \xHH.
std::string Escapar(const std::string& v) {
  // Backslashes are doubled so Desescapar can tell an escape from a literal one. Bytes 0x80 and
  // above, such as UTF-8, pass unchanged, and so does '=', because the reader splits a line only
  // at its first '='. Example: a tab (0x09) becomes \x09.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string r;
  for (const char c : v) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\') {
      r += "\\\\";
    } else if (b < 0x20 || b == 0x7f) {
      r += "\\x";
      r += kHex[b >> 4];
      r += kHex[b & 15];
    } else {
      r += c;
    }
  }
  return r;
}

// Only lowercase digits are accepted, matching what Escapar writes; an uppercase escape makes its
// line count as damaged.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reverses Escapar. A backslash not followed by a second backslash, or by x and two hex digits,
// returns nullopt, which the reader reports as a damaged line. Example: a\x0ab gives 'a', a line
// feed, 'b'.
std::optional<std::string> Desescapar(const std::string& v) {
  std::string r;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '\\') {
      r += v[i];
    } else if (i + 1 < v.size() && v[i + 1] == '\\') {
      r += '\\';
      ++i;
    } else if (i + 3 < v.size() && v[i + 1] == 'x' && Hex(v[i + 2]) >= 0 && Hex(v[i + 3]) >= 0) {
      r += static_cast<char>(Hex(v[i + 2]) * 16 + Hex(v[i + 3]));
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  return r;
}

// The whole text must be the number. Empty text, a leading '+', which from_chars rejects, and
// trailing characters all give nullopt. Example: "12x" stops at 'x', so fim is not the end.
template <class N>
std::optional<N> Numero(const std::string& v) {
  N n{};
  const auto [fim, erro] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || erro != std::errc() || fim != v.data() + v.size()) return std::nullopt;
  return n;
}

// 64-bit FNV-1a: the same digest on every system and build, unlike std::hash.
struct Digest {
  // The FNV-1a 64-bit offset basis and prime. Texto writes 16 hex digits, most significant first:
  // i = 0 takes bits 60 to 63.
  std::uint64_t h = 14695981039346656037ull;
  void operator()(std::string_view bytes) {
    for (const char c : bytes) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
  }
  std::string Texto() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string r(16, '0');
    for (int i = 15; i >= 0; --i) r[static_cast<std::size_t>(i)] = kHex[(h >> (4 * (15 - i))) & 15];
    return r;
  }
};

}  // namespace

// Each cell adds a null flag, its text and a 0x1f separator, and each row adds 0x1e. This keeps
// "ab","c" apart from "a","bc", and a null apart from an empty text.
RegistrosLidos LerRegistros(const data::FonteSql& fonte) {
  const auto& campos = fonte.Campos();
  Digest d;
  for (std::size_t l = 0; l < fonte.RecordCount(); ++l) {
    for (std::size_t c = 0; c < campos.size(); ++c) {
      // The tick is the command line's own, not the record's.
      if (campos[c].nome == data::FonteSql::kCampoMarca) continue;
      d(fonte.Nulo(l, c) ? "N" : "V");
      d(fonte.Texto(l, c));
      d("\x1f");
    }
    d("\x1e");
  }
  return {fonte.RecordCount(), d.Texto()};
}

// Identity pairs are written first, in their order. Then come registros, resumo and the
// comma-joined concluidos, which is empty when none finished. The parcial.* lines appear only when
// a record stopped midway.
void GravarTrabalhoInterrompido(const fs::path& arquivo, const TrabalhoInterrompido& t) {
  std::string s = std::string(kCabecalho) + "\n";
  const auto linha = [&s](const std::string& chave, const std::string& valor) {
    s += chave + "=" + Escapar(valor) + "\n";
  };
  for (const auto& [opcao, valor] : t.identidade) linha(opcao, valor);
  linha("registros", std::to_string(t.registros.quantidade));
  linha("resumo", t.registros.resumo);
  std::string concluidos;
  for (const int p : t.concluidos) concluidos += (concluidos.empty() ? "" : ",") + std::to_string(p);
  linha("concluidos", concluidos);
  if (t.parcial) {
    linha("parcial.posicao", std::to_string(t.parcial->posicao));
    linha("parcial.chave", t.parcial->chave);
    linha("parcial.nome", t.parcial->nome);
    linha("parcial.impressas", std::to_string(t.parcial->impressas));
    linha("parcial.total", std::to_string(t.parcial->total));
  }
  // The state folder may not exist yet the first time a job stops.
  fs::create_directories(arquivo.parent_path());
  // The user's own: it holds texts of the shop's records.
  settings::SubstituirArquivo(arquivo, s, 0600);
}

// A missing file gives nullopt, meaning no note to resume; any other problem throws EArquivo. Keys
// starting with "--" form the identity in file order. For any other key, a repeated line keeps its
// last value.
std::optional<TrabalhoInterrompido> LerTrabalhoInterrompido(const fs::path& arquivo) {
  const auto conteudo = settings::LerArquivoComum(arquivo);
  if (!conteudo) return std::nullopt;
  const auto falha = [&arquivo](const std::string& motivo) {
    return settings::EArquivo("o registro do trabalho interrompido '" + arquivo.string() +
                              "' não pôde ser lido: " + motivo);
  };
  TrabalhoInterrompido t;
  std::map<std::string, std::string> campos;
  std::size_t ini = 0;
  int numero = 0;
  while (ini < conteudo->size()) {
    const std::size_t fim = std::min(conteudo->find('\n', ini), conteudo->size());
    const std::string linha = conteudo->substr(ini, fim - ini);
    // A final line without a trailing newline is still read; a trailing newline ends the loop
    // because ini then equals the size.
    ini = fim + 1;
    if (++numero == 1) {
      if (linha != kCabecalho) throw falha("não foi gravado por esta versão do programa");
      continue;
    }
    const std::size_t igual = linha.find('=');
    const auto valor = igual == std::string::npos ? std::nullopt : Desescapar(linha.substr(igual + 1));
    if (!valor) throw falha("linha " + std::to_string(numero) + " danificada");
    const std::string chave = linha.substr(0, igual);
    if (chave.rfind("--", 0) == 0) t.identidade.emplace_back(chave, *valor);
    else campos[chave] = *valor;
  }
  // Reached only for an empty file, since any non-empty content gives at least one line.
  if (numero == 0) throw falha("o arquivo está vazio");

  const auto campo = [&](const char* chave) -> const std::string& {
    const auto c = campos.find(chave);
    if (c == campos.end()) throw falha("falta '" + std::string(chave) + "'");
    return c->second;
  };
  // The second argument only picks N; its value is ignored.
  const auto numeroDe = [&]<class N>(const char* chave, N) {
    const auto n = Numero<N>(campo(chave));
    if (!n) throw falha("'" + std::string(chave) + "' não é um número");
    return *n;
  };
  t.registros.quantidade = numeroDe("registros", std::size_t{});
  t.registros.resumo = campo("resumo");
  const std::string& concluidos = campo("concluidos");
  // "3,5" gives 3 and 5. "3,,5" fails on the empty piece, and negatives are refused.
  for (std::size_t i = 0; i < concluidos.size();) {
    const std::size_t fim = std::min(concluidos.find(',', i), concluidos.size());
    const auto p = Numero<int>(concluidos.substr(i, fim - i));
    if (!p || *p < 0) throw falha("'concluidos' danificado");
    t.concluidos.push_back(*p);
    i = fim + 1;
  }
  // parcial.posicao marks a partial record; its other four keys are then required.
  if (campos.count("parcial.posicao")) {
    labels::Interrupcao p;
    p.posicao = numeroDe("parcial.posicao", int{});
    p.chave = campo("parcial.chave");
    p.nome = campo("parcial.nome");
    p.impressas = numeroDe("parcial.impressas", std::int64_t{});
    p.total = numeroDe("parcial.total", std::int64_t{});
    t.parcial = std::move(p);
  }
  return t;
}

// Compares by option name, regardless of order, with one line per differing option. The second
// loop catches options only the note has. Absent values show as (nada). Example: "--formato: '2'
// no trabalho interrompido, '3' agora".
std::vector<std::string> Diferencas(const Identidade& anotada, const Identidade& atual) {
  const std::map<std::string, std::string> antes(anotada.begin(), anotada.end());
  std::map<std::string, std::string> agora(atual.begin(), atual.end());
  const auto texto = [](const std::map<std::string, std::string>& m, const std::string& opcao) {
    const auto v = m.find(opcao);
    return v == m.end() ? std::string("(nada)") : "'" + v->second + "'";
  };
  std::vector<std::string> r;
  const auto comparar = [&](const std::string& opcao) {
    if (antes.count(opcao) != agora.count(opcao) ||
        (antes.count(opcao) && antes.at(opcao) != agora.at(opcao)))
      r.push_back(opcao + ": " + texto(antes, opcao) + " no trabalho interrompido, " +
                  texto(agora, opcao) + " agora");
  };
  for (const auto& [opcao, valor] : atual) comparar(opcao);
  for (const auto& [opcao, valor] : anotada)
    if (!agora.count(opcao)) comparar(opcao);
  return r;
}

// Indices are written 1-based as the user types them, and -1 becomes empty. The set sorts and
// dedupes codes, so --marcar 5,3,5 matches 3,5.
Identidade IdentidadeDoTrabalho(const Opcoes& o, const settings::Configuracao& cfg) {
  const auto indice = [](int i) { return i < 0 ? std::string() : std::to_string(i + 1); };
  std::string marcar = o.marcar == Marcar::Todos ? "todos" : o.marcar == Marcar::Nenhum ? "nenhum" : "";
  if (o.marcar == Marcar::Lista)
    for (const auto c : std::set<std::int64_t>(o.codigos.begin(), o.codigos.end()))
      marcar += (marcar.empty() ? "" : ",") + std::to_string(c);
  // A modelo of -1 turns into a huge size_t, fails the bound check and is written as empty.
  const std::size_t modelo = static_cast<std::size_t>(cfg.modelo);
  Identidade r = {
      {"--tela", !o.tela ? "" : *o.tela == Tela::Produtos ? "produtos"
                              : *o.tela == Tela::Clientes ? "clientes" : "texto"},
      {"--filtro", o.nomeFiltro},
      {"--valor", o.valor},
      {"--formato", indice(o.formato)},
      {"--campos", indice(o.campos)},
      {"--inicio", indice(o.inicio)},
      {"--copias", o.copias.value_or("1")},
      {"--impressora", modelo < std::size(settings::kModelos) ? std::string(settings::kModelos[modelo]) : ""},
      {"--marcar", marcar},
      {"--continuar", o.continuar ? "sim" : "não"}};
  // All five line keys are always present, empty when unused, so a job with fewer lines still
  // compares key by key.
  for (std::size_t l = 0; l < 5; ++l)
    r.emplace_back("--linha " + std::to_string(l + 1), l < o.linhas.size() ? o.linhas[l] : "");
  return r;
}

// Refuses in this order: an unreadable note, no note, a different job, changed records. Each
// refusal prints why and returns nullopt, and the caller then exits with status 2.
std::optional<TrabalhoInterrompido> ConferirRetomada(const fs::path& arquivo,
                                                     const TrabalhoInterrompido& este,
                                                     std::ostream& erros) {
  const std::string inicio = "morvek-etiquetas-cli: --retomar: ";
  const std::string semRetomar =
      "rode sem --retomar para imprimir o trabalho inteiro.\n";
  std::optional<TrabalhoInterrompido> anotado;
  try {
    anotado = LerTrabalhoInterrompido(arquivo);
  } catch (const settings::EArquivo& e) {
    erros << inicio << e.what() << "; nada foi impresso: confira o que já saiu e " << semRetomar;
    return std::nullopt;
  }
  if (!anotado) {
    erros << inicio << "não há trabalho interrompido a retomar (nenhum registrado em '"
          << arquivo.string() << "'; um trabalho que termina não deixa registro); nada foi "
          << "impresso: " << semRetomar;
    return std::nullopt;
  }
  if (const auto diferencas = Diferencas(anotado->identidade, este.identidade); !diferencas.empty()) {
    erros << inicio << "este não é o trabalho interrompido; nada foi impresso:\n";
    for (const auto& d : diferencas) erros << "  " << d << '\n';
    erros << "Para imprimir o que falta, repita o trabalho interrompido com --retomar; para este, "
          << semRetomar;
    return std::nullopt;
  }
  // The count and digest are compared together: with the same count but a different digest, the
  // message reports the same N with altered data.
  if (anotado->registros != este.registros) {
    const auto& antes = anotado->registros;
    const auto& agora = este.registros;
    erros << inicio << "os registros lidos do banco de dados mudaram desde a interrupção ("
          << (antes.quantidade == agora.quantidade
                  ? "os mesmos " + std::to_string(agora.quantidade) + ", com dados alterados"
                  : std::to_string(antes.quantidade) + " então, " + std::to_string(agora.quantidade) +
                        " agora")
          << "); nada foi impresso: confira o que já saiu e " << semRetomar;
    return std::nullopt;
  }
  return anotado;
}

// este is taken by value, so merging leaves the caller's copy alone. Example: earlier positions
// {1,4} plus this run's {4,6} become {1,4,6}. The partial record is replaced, not merged. A write
// failure only warns.
void AnotarParada(const fs::path& arquivo, TrabalhoInterrompido este,
                  const std::optional<labels::Interrupcao>& parcial,
                  const std::vector<int>& concluidos, std::ostream& erros) {
  // What earlier runs finished stays finished.
  este.concluidos.insert(este.concluidos.end(), concluidos.begin(), concluidos.end());
  std::sort(este.concluidos.begin(), este.concluidos.end());
  este.concluidos.erase(std::unique(este.concluidos.begin(), este.concluidos.end()),
                        este.concluidos.end());
  este.parcial = parcial;
  try {
    GravarTrabalhoInterrompido(arquivo, este);
  } catch (const std::exception& e) {
    erros << "morvek-etiquetas-cli: aviso: não foi possível registrar onde o trabalho parou ("
          << e.what() << "); --retomar não poderá continuá-lo\n";
  }
}

void AnotarFim(const fs::path& arquivo, std::ostream& erros) {
  std::error_code ec;
  // Removing a file that is not there sets no error, so a job that had no note ends silently.
  fs::remove(arquivo, ec);
  // Left there, a later --retomar of this job would print its rest a second time.
  if (ec)
    erros << "morvek-etiquetas-cli: aviso: não foi possível apagar '" << arquivo.string()
          << "' (" << ec.message() << "): apague-o, ou um --retomar deste trabalho imprimiria de "
          << "novo o que já saiu\n";
}

}  // namespace cli
