#pragma once
// The command line of morvek-etiquetas-cli, parsed and checked before anything is opened.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "labels/CatalogoFormatos.h"

namespace cli {

// A wrong option or value: the program prints the message and the usage text, exit status 2.
class ErroUso : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum class Comando { Ajuda, Imprimir, Listar, Ver, Demo, Versao, Historico, Formatos };
enum class Tela { Produtos = 0, Clientes = 1, Texto = 2 };
enum class Marcar { Todos, Nenhum, Lista };

struct Opcoes {
  Comando comando = Comando::Ajuda;
  std::optional<Tela> tela;
  std::optional<int> impressora;     // 0 Argox, 1 Elgin; unset: the settings file's model
  std::optional<int> filtro;         // index in the screen's filter list
  std::string valor;                 // filter text as typed
  int formato = -1;                  // index in the screen's format list
  std::string exportar;              // formatos --exportar: the file to write
  int campos = -1;                   // field arrangement index
  int inicio = 0;                    // start position index
  std::optional<std::string> copias;
  std::optional<std::string> avanco;
  Marcar marcar = Marcar::Todos;
  std::vector<std::int64_t> codigos; // with Marcar::Lista
  std::vector<std::string> linhas;   // free-text lines, at most five
  std::optional<std::string> porta;
  std::optional<int> dpi;             // index in the settings' resolution list; unset: the file's
  std::optional<bool> limparMemoria;  // unset: the settings file's "LimparMemoria"
  std::optional<int> pausaMs;        // unset: the settings file's "Pausa"
  std::optional<int> esperaBanco;     // seconds the database server may stay silent; unset: 30
  std::int64_t limite = 10000;       // most labels a job may have; 0: no limit
  bool estrito = false;               // warnings before the job stop it, nothing sent
  bool continuar = false;             // records share rows ("Continuar na mesma carreira")
  bool retomar = false;               // only the rest of the same job, stopped before its end
  std::string nomeFiltro;             // --filtro as typed
  bool nuncaImpressos = false;        // "alterados" also lists products never printed
  std::int64_t repetir = 0;           // imprimir --repetir: the history's job whose products print again
  int quantos = 20;                   // historico: how many jobs
  std::string pasta;                 // folder of the settings files; empty: the binary's folder
  std::string arquivo;               // `ver`: the stream file
  std::string saida;                 // `ver`: the folder for the pictures
};

// `formatos`: the lists --formato counts in (by number from 1, or by name).
Opcoes Interpretar(const std::vector<std::string>& args,
                   const labels::CatalogoFormatos& formatos = labels::CatalogoFormatos::Embutidos());

extern const char* const kUso;

// The filter items of each screen, in the window's order, as option words.
int IndiceFiltro(Tela tela, const std::string& palavra);

}  // namespace cli
