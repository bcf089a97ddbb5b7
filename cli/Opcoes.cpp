/*
 * Turns the command-line arguments into an Opcoes value, throwing ErroUso with the offending
 * option named whenever a word, value or combination is wrong. Interpretar reads the command word,
 * then makes one pass over the options, checking each against what that command accepts and
 * converting values as it goes. After the pass it checks combinations: screen, filter, value,
 * format, columns. A format may come before the screen, so it is kept as typed and resolved
 * against the catalogue only at the end. The helpers convert numbers and dates the way the
 * settings code does, so a bad value surfaces as a usage error.
 */
#include "Opcoes.h"

#include <algorithm>
#include <span>
#include <charconv>

#include "settings/Configuracao.h"
#include "settings/Conversao.h"
#include "labels/Formatos.h"

namespace cli {

// The help text; its option list mirrors the branches of Interpretar, so an option added there
// needs a line here too.
const char* const kUso =
    "Uso:\n"
    "  morvek-etiquetas-cli imprimir --tela produtos|clientes|texto [opções]\n"
    "  morvek-etiquetas-cli listar   --tela produtos|clientes --filtro F [--valor V]\n"
    "  morvek-etiquetas-cli historico [--quantos N]   últimas impressões (padrão: 20)\n"
    "  morvek-etiquetas-cli formatos [--impressora P] [--tela T]   lista os tipos de etiqueta\n"
    "  morvek-etiquetas-cli formatos --tela T --exportar N ARQUIVO   grava o formato N num arquivo\n"
    "                             que a loja pode copiar para uma pasta de formatos\n"
    "  morvek-etiquetas-cli ver      ARQUIVO --saida PASTA   (desenha um fluxo PPLA em PNG)\n"
    "  morvek-etiquetas-cli demo [--pasta DIR]   cria o banco de demonstração e sua conexão\n"
    "  morvek-etiquetas-cli --help | --version\n"
    "\n"
    "Opções:\n"
    "  --impressora argox|elgin   perfil da impressora (padrão: \"Modelo\" do arquivo de configuração)\n"
    "  --filtro F                 produtos: codigo, nota, descricao, barras, fornecedor, todos,\n"
    "                             alterados (preço, código de barras ou nome mudou desde a\n"
    "                             última etiqueta impressa)\n"
    "                             (obrigatório para produtos e clientes)\n"
    "                             clientes: codigo, cadastro, nascimento, nome, todos\n"
    "  --valor V                  texto do filtro como seria digitado (dd/mm para as datas)\n"
    "  --nunca-impressos          com --filtro alterados, também os produtos sem etiqueta\n"
    "                             impressa\n"
    "  --repetir ID               imprime de novo, com os dados de hoje, os produtos do trabalho\n"
    "                             ID do histórico (sem --tela nem --filtro)\n"
    "  --formato N|NOME           N-ésimo tipo de etiqueta da tela (a partir de 1), ou o seu nome\n"
    "  --campos N                 arranjo de campos dos produtos (1 a 5)\n"
    "  --inicio N                 etiqueta inicial da primeira carreira (1 a 3)\n"
    "  --copias TEXTO             cópias (padrão: 1)\n"
    "  --avanco TEXTO             avanço (padrão: \"Avanco\" do arquivo de configuração)\n"
    "  --marcar todos|nenhum|C1,C2,...  registros marcados antes de imprimir (padrão: todos)\n"
    "  --linha TEXTO              linha de texto livre (até cinco vezes, --tela texto)\n"
    "  --porta PORTA              substitui a \"Porta\" do arquivo de configuração\n"
    "  --dpi 203|300|600          substitui o \"Dpi\" do arquivo de configuração\n"
    "  --limpar-memoria sim|nao   substitui o \"LimparMemoria\" do arquivo de configuração\n"
    "  --pausa MS                 pausa após cada carreira (padrão: 1000; 0 para nenhuma)\n"
    "  --pasta DIR                pasta de dbxconnections.ini e morvek-etiquetas.ini\n"
    "  --espera-banco S           segundos de silêncio do servidor do banco de dados antes de\n"
    "                             desistir da leitura (padrão: 30)\n"
    "  --estrito                  com avisos (códigos de barras recusados, textos fora da\n"
    "                             etiqueta) não imprime nada e sai com status 1\n"
    "  --continuar                cada registro continua na carreira deixada pelo anterior, em\n"
    "                             vez de começar outra (menos etiquetas em branco)\n"
    "  --limite N                 recusa, sem enviar nada, um trabalho de mais de N etiquetas\n"
    "                             (padrão: 10000; 0 para nenhum limite)\n"
    "  --retomar                  imprime só o que faltou do mesmo trabalho, interrompido ou com\n"
    "                             erro: o resto do registro em que parou e os que não saíram\n"
    "\n"
    "Saída:\n"
    "  0    tudo enviado à porta; se só a releitura dos registros falhou depois, um aviso\n"
    "  1    erro (o resumo em stderr diz o que chegou à porta antes dele), ou avisos com\n"
    "       --estrito (nada enviado)\n"
    "  2    opção ou valor errado, trabalho acima do --limite, ou --retomar recusado: nada\n"
    "       foi enviado\n"
    "  130  interrompido por SIGINT (Ctrl+C), 143 por SIGTERM: pára entre carreiras, o resumo\n"
    "       diz o que chegou à porta\n";

namespace {

// from_chars must consume the whole string, so "3x" stops at 'x' and fails, and so does "", a
// leading space or a '+'. A value too large for int fails with result_out_of_range; the range is
// inclusive at both ends.
int Inteiro(const std::string& opcao, const std::string& v, int minimo, int maximo) {
  int n = 0;
  const auto [fim, erro] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (erro != std::errc() || fim != v.data() + v.size() || n < minimo || n > maximo)
    throw ErroUso(opcao + ": valor inválido '" + v + "' (de " + std::to_string(minimo) + " a " +
                  std::to_string(maximo) + ")");
  return n;
}

// Copies and advance are converted as the window converts them, but a bad one is a wrong value
// on the command line, caught before anything is opened, with the option named.
std::string NumeroDoTrabalho(const std::string& opcao, const std::string& v) {
  // The converted number is discarded: this only proves the text converts, and the text itself is
  // returned for the later conversion.
  try {
    settings::CampoInteiro(opcao, v);
  } catch (const settings::EConversao& e) {
    throw ErroUso(e.what());
  }
  return v;
}

// A day and month as the filter reads them: characters 1-2 the day, 4-5 the month ("29/02").
void DataDoFiltro(const std::string& v) {
  // parte takes up to two characters from a start position, or an empty string past the end:
  // "29/02" gives "29" and "02", "5/3" gives "5/" and "". Only convertibility is checked here.
  const auto parte = [&](std::size_t inicio) { return inicio < v.size() ? v.substr(inicio, 2) : std::string(); };
  try {
    settings::StrToInt(parte(0));
    settings::StrToInt(parte(3));
  } catch (const settings::EConversao& e) {
    throw ErroUso("--valor: '" + v + "' não é um dia e mês; escreva dd/mm, como 29/02\n" + e.what());
  }
}

}  // namespace

// The same word maps to a different constant on each screen ("codigo" on products versus clients);
// the text screen gets an empty list, so any word gives -1.
int IndiceFiltro(Tela tela, const std::string& palavra) {
  struct Palavra { const char* texto; int filtro; };
  static constexpr Palavra produtos[] = {
      {"codigo", labels::kFiltroProdCodigo},       {"nota", labels::kFiltroProdNota},
      {"descricao", labels::kFiltroProdDescricao}, {"barras", labels::kFiltroProdBarras},
      {"fornecedor", labels::kFiltroProdFornecedor}, {"todos", labels::kFiltroProdTodos},
      {"alterados", labels::kFiltroProdAlterados}};
  static constexpr Palavra clientes[] = {
      {"codigo", labels::kFiltroCliCodigo},       {"cadastro", labels::kFiltroCliDataCadastro},
      {"nascimento", labels::kFiltroCliNascimento}, {"nome", labels::kFiltroCliNome},
      {"todos", labels::kFiltroCliTodos}};
  const std::span<const Palavra> lista = tela == Tela::Produtos   ? std::span<const Palavra>(produtos)
                                         : tela == Tela::Clientes ? std::span<const Palavra>(clientes)
                                                                  : std::span<const Palavra>();
  for (const auto& p : lista)
    if (palavra == p.texto) return p.filtro;
  return -1;
}

Opcoes Interpretar(const std::vector<std::string>& args, const labels::CatalogoFormatos& formatos) {
  Opcoes o;
  if (args.empty()) throw ErroUso("falta o comando");
  const std::string& cmd = args[0];
  // Help as the first word returns the default Opcoes at once, without reading the rest of the
  // arguments.
  if (cmd == "--help" || cmd == "-h" || cmd == "ajuda") return o;
  if (cmd == "--version") {
    o.comando = Comando::Versao;
    return o;
  }
  if (cmd == "imprimir") o.comando = Comando::Imprimir;
  else if (cmd == "listar") o.comando = Comando::Listar;
  else if (cmd == "ver") o.comando = Comando::Ver;
  else if (cmd == "demo") o.comando = Comando::Demo;
  else if (cmd == "historico") o.comando = Comando::Historico;
  else if (cmd == "formatos") o.comando = Comando::Formatos;
  else throw ErroUso("comando desconhecido '" + cmd + "'");

  std::string filtro;
  std::string formato;  // as typed: the screen may come after it
  // The longest list of any screen bounds a number given before the screen is known.
  std::size_t maior = 0;
  // The screens are indices 0 to 2 of the catalogue. With lists of 4, 7 and 2 formats, any number
  // from 1 to 7 passes here; the exact check against the chosen screen comes later in
  // escolherFormato.
  for (int t = 0; t < 3; ++t) maior = std::max(maior, formatos.DaTela(t).size());
  // A number only when the whole string is digits; a format name gives nullopt.
  const auto numero = [](const std::string& v) -> std::optional<int> {
    int n = 0;
    const auto [p, erro] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (erro != std::errc() || p != v.data() + v.size()) return std::nullopt;
    return n;
  };
  // A name passes untouched here and is resolved only after the loop.
  const auto conferirNumero = [&](const std::string& opcao, const std::string& v) {
    if (const auto n = numero(v); n && (*n < 1 || static_cast<std::size_t>(*n) > maior))
      throw ErroUso(opcao + ": valor inválido '" + v + "' (de 1 a " + std::to_string(maior) + ")");
  };
  std::size_t i = 1;
  if (o.comando == Comando::Ver) {
    // The file for ver is positional and must precede the options; a word starting with "--" is
    // taken as a missing file.
    if (i >= args.size() || args[i].rfind("--", 0) == 0) throw ErroUso("ver: falta o arquivo");
    o.arquivo = args[i++];
  }
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help anywhere after the command stops parsing, so the arguments after it are never checked.
    if (a == "--help" || a == "-h") {
      o.comando = Comando::Ajuda;
      return o;
    }
    if (a.rfind("--", 0) != 0) throw ErroUso("argumento inesperado '" + a + "'");
    // These allowlists run before any value is read, so demo, historico and formatos reject a
    // foreign option by name.
    if (o.comando == Comando::Demo && a != "--pasta") throw ErroUso("demo: só aceita --pasta");
    if (o.comando == Comando::Historico && a != "--pasta" && a != "--quantos")
      throw ErroUso("historico: só aceita --quantos e --pasta");
    if (o.comando == Comando::Formatos && a != "--tela" && a != "--impressora" && a != "--exportar")
      throw ErroUso("formatos: só aceita --tela, --impressora e --exportar");
    if (a == "--exportar" && o.comando == Comando::Formatos) {
      // Both values must exist: with args formatos --exportar 3, i is 1 and i + 2 equals the size,
      // so it throws.
      if (i + 2 >= args.size()) throw ErroUso("--exportar: diga o número do formato e o arquivo");
      formato = args[++i];
      o.exportar = args[++i];
      conferirNumero(a, formato);
      continue;
    }
    // The value-less flags come first. --nunca-impressos is accepted by any command but ver;
    // whether the filter allows it is checked after the loop.
    if (a == "--nunca-impressos" && o.comando != Comando::Ver) {
      o.nuncaImpressos = true;
      continue;
    }
    if (a == "--estrito" && o.comando == Comando::Imprimir) {
      o.estrito = true;
      continue;
    }
    if (a == "--continuar" && o.comando == Comando::Imprimir) {
      o.continuar = true;
      continue;
    }
    if (a == "--retomar" && o.comando == Comando::Imprimir) {
      o.retomar = true;
      continue;
    }
    // Every remaining option takes the next argument as its value, even one starting with "--":
    // "--porta --dpi" sets the port to "--dpi".
    if (i + 1 >= args.size()) throw ErroUso(a + ": falta o valor");
    const std::string& v = args[++i];
    if (a == "--tela") {
      if (v == "produtos") o.tela = Tela::Produtos;
      else if (v == "clientes") o.tela = Tela::Clientes;
      else if (v == "texto") o.tela = Tela::Texto;
      else throw ErroUso("--tela: valor inválido '" + v + "' (produtos, clientes ou texto)");
    } else if (a == "--impressora") {
      if (v == "argox") o.impressora = 0;
      else if (v == "elgin") o.impressora = 1;
      else throw ErroUso("--impressora: valor inválido '" + v + "' (argox ou elgin)");
    } else if (a == "--filtro") {
      // Kept as a word: it can only become an index once the screen is known, after the loop.
      filtro = v;
    } else if (a == "--valor") {
      o.valor = v;
    } else if (a == "--formato") {
      formato = v;
      conferirNumero(a, v);
    } else if (a == "--campos") {
      // Stored zero-based: "--campos 1" becomes 0 and "--inicio 3" becomes 2.
      o.campos = Inteiro(a, v, 1, 5) - 1;
    } else if (a == "--inicio") {
      o.inicio = Inteiro(a, v, 1, 3) - 1;
    } else if (a == "--copias") {
      // Validated, but kept as text for the job.
      o.copias = NumeroDoTrabalho(a, v);
    } else if (a == "--avanco") {
      o.avanco = NumeroDoTrabalho(a, v);
    } else if (a == "--marcar") {
      if (v == "todos") {
        o.marcar = Marcar::Todos;
      } else if (v == "nenhum") {
        o.marcar = Marcar::Nenhum;
      } else {
        o.marcar = Marcar::Lista;
        std::size_t ini = 0;
        // The loop runs while ini <= size, so a trailing or doubled comma yields an empty piece
        // and throws. For "10,20": the first piece is "10", ini moves to 3, the second is "20",
        // then ini becomes 6 and the loop ends. Repeated --marcar lists append to the codes
        // already read.
        while (ini <= v.size()) {
          const std::size_t fim = std::min(v.find(',', ini), v.size());
          const std::string c = v.substr(ini, fim - ini);
          std::int64_t n = 0;
          const auto [p, erro] = std::from_chars(c.data(), c.data() + c.size(), n);
          if (c.empty() || erro != std::errc() || p != c.data() + c.size())
            throw ErroUso("--marcar: código inválido '" + c + "'");
          o.codigos.push_back(n);
          ini = fim + 1;
        }
      }
    } else if (a == "--linha") {
      // A sixth --linha throws; the count spans every --linha on the command line.
      if (o.linhas.size() == 5) throw ErroUso("--linha: no máximo cinco linhas");
      o.linhas.push_back(v);
    } else if (a == "--porta") {
      o.porta = v;
    } else if (a == "--dpi") {
      const int n = static_cast<int>(std::size(labels::kPontosPorPolegada));
      // -1 is a sentinel; a match stores the table index of the resolution, not the dots per inch.
      o.dpi = -1;
      for (int d = 0; d < n; ++d)
        if (v == std::to_string(labels::kPontosPorPolegada[d])) o.dpi = d;
      if (*o.dpi < 0) throw ErroUso("--dpi: valor inválido '" + v + "' (203, 300 ou 600)");
    } else if (a == "--limpar-memoria") {
      if (v == "sim") o.limparMemoria = true;
      else if (v == "nao") o.limparMemoria = false;
      else throw ErroUso("--limpar-memoria: valor inválido '" + v + "' (sim ou nao)");
    } else if (a == "--pausa") {
      o.pausaMs = Inteiro(a, v, 0, settings::kPausaMaxima);
    } else if (a == "--espera-banco") {
      o.esperaBanco = Inteiro(a, v, 1, 3600);
    } else if (a == "--limite") {
      // 0 is allowed and means no limit, per the help text.
      o.limite = Inteiro(a, v, 0, 2147483647);
    } else if (a == "--pasta") {
      o.pasta = v;
    } else if (a == "--quantos" && o.comando == Comando::Historico) {
      o.quantos = Inteiro(a, v, 1, 100000);
    } else if (a == "--repetir" && o.comando == Comando::Imprimir) {
      o.repetir = Inteiro(a, v, 1, 2147483647);
    } else if (a == "--saida" && o.comando == Comando::Ver) {
      o.saida = v;
    } else {
      throw ErroUso("opção desconhecida '" + a + "'");
    }
  }

  // Demo and historico need no screen, filter or format.
  if (o.comando == Comando::Demo || o.comando == Comando::Historico) return o;
  // This dereferences o.tela, so each caller first ensures a screen is set. A number becomes n -
  // 1; otherwise the name is looked up on this screen. Achar then confirms the format exists, so
  // "--formato 7" that passed the catalogue-wide check still fails on a screen with four formats.
  const auto escolherFormato = [&](const std::string& opcao) {
    const int tela = static_cast<int>(*o.tela);
    if (const auto n = numero(formato)) {
      o.formato = *n - 1;
    } else if (const auto i = formatos.PeloNome(tela, formato)) {
      o.formato = *i;
    } else {
      throw ErroUso(opcao + ": nenhum tipo de etiqueta desta tela se chama '" + formato +
                    "' (veja a lista com: morvek-etiquetas-cli formatos)");
    }
    if (formatos.Achar(tela, o.formato) == nullptr)
      throw ErroUso(opcao + ": esta tela tem " + std::to_string(formatos.DaTela(tela).size()) +
                    " tipos de etiqueta");
  };
  // Listing formats needs nothing more; --tela is required only with --exportar.
  if (o.comando == Comando::Formatos) {
    if (!o.exportar.empty()) {
      if (!o.tela) throw ErroUso("--exportar: falta --tela (o número do formato é o da lista da tela)");
      escolherFormato("--exportar");
    }
    return o;
  }
  if (o.repetir > 0) {
    // The job's products, ticked on the full list: screen and filter are the job's own.
    if (o.tela && *o.tela != Tela::Produtos) throw ErroUso("--repetir: só para produtos");
    if (!filtro.empty() || o.marcar != Marcar::Todos)
      throw ErroUso("--repetir: os produtos são os do trabalho; sem --filtro nem --marcar");
    o.tela = Tela::Produtos;
    filtro = "todos";
  }
  // Ver draws a file and needs no screen or filter, only the output folder.
  if (o.comando == Comando::Ver) {
    if (o.saida.empty()) throw ErroUso("ver: falta --saida PASTA");
    return o;
  }
  if (!o.tela) throw ErroUso("falta --tela");
  if (o.comando == Comando::Listar && *o.tela == Tela::Texto)
    throw ErroUso("listar: --tela produtos ou clientes");
  if (*o.tela != Tela::Texto) {
    // No default: printing every record of the catalogue must be asked for ("--filtro todos").
    if (filtro.empty()) throw ErroUso("falta --filtro");
    o.filtro = IndiceFiltro(*o.tela, filtro);
    o.nomeFiltro = filtro;
    if (*o.filtro < 0) throw ErroUso("--filtro: valor inválido '" + filtro + "' para esta tela");
    const bool precisaValor = filtro != "todos" && filtro != "alterados";
    if (precisaValor && o.valor.empty()) throw ErroUso("--filtro " + filtro + ": falta --valor");
    // Values the filter converts are checked here, so a typo is a wrong value (status 2) named
    // by its option, not an error of the database read.
    if (filtro == "codigo") NumeroDoTrabalho("--valor", o.valor);
    if (filtro == "cadastro" || filtro == "nascimento") DataDoFiltro(o.valor);
  }
  if (o.nuncaImpressos && filtro != "alterados")
    throw ErroUso("--nunca-impressos: só com --filtro alterados");
  if (o.comando == Comando::Imprimir) {
    // Only printing needs a format; listar returns without one.
    if (formato.empty()) throw ErroUso("falta --formato");
    escolherFormato("--formato");
    // Never null here: escolherFormato has just thrown if the format was not found.
    const labels::Formato* f = formatos.Achar(static_cast<int>(*o.tela), o.formato);
    const int colunas = f->colunas;
    // Inicio must be below the column count: on three columns "--inicio 3" (stored as 2) passes,
    // on two columns it throws.
    if (*o.tela == Tela::Produtos && colunas > 1 && o.campos < 0) throw ErroUso("falta --campos");
    if (colunas > 1 && o.inicio >= colunas)
      throw ErroUso("--inicio: este tipo de etiqueta tem " + std::to_string(colunas) + " colunas");
  }
  return o;
}

}  // namespace cli
