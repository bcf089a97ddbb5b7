#pragma once
// Firebird's embedded engine reads a local database file inside the program. Left to itself it
// keeps the file to one process ("Database already opened with engine instance, incompatible
// with current"), so the window and a command line on the same file could not run together. The
// program runs it in its shared mode instead: every process of the program coordinates through
// one lock folder, as the server's own processes would.

#include <filesystem>
#include <string>

namespace data {

// What the preparation chose, for the messages and the tests.
struct MotorEmbutido {
  bool compartilhado = false;       // shared mode set for this process
  std::filesystem::path raiz;       // the engine's root: set up by the program (Linux), fbclient.dll's (Windows)
  std::filesystem::path travas;     // the lock folder the engine uses (Linux)
};

// Sets the engine up before the process's first attach (the engine reads its settings once); the
// later calls return what the first chose. `banco` is the Database parameter of that attach.
//
// On Linux the program runs the engine in its shared mode from a root folder of its own (see
// below); on Windows it leaves the engine installed beside fbclient.dll as it is, and `raiz` is
// that folder.
//
// The shared mode is only sound when every process that opens a file shares one lock folder:
// Firebird's own (/tmp/firebird) for root and its group, or the user's own when the user is
// outside that group (FIREBIRD_LOCK). With the user's own folder, a file that other users could
// open too stays in the engine's exclusive mode, so two lock folders never meet on one file. A
// FIREBIRD variable set by the user, or an engine whose files are not found, are left alone.
const MotorEmbutido& PrepararMotorEmbutido(const std::string& banco);

// Two engines that coordinate through different lock folders do not see each other: on one file
// they would hand out the same transaction numbers and break the database. Both take the engine's
// own lock on the file shared, so that lock cannot tell them apart. Instead each program marks
// the file with a byte that stands for its lock folder, and looks for the marks of other folders
// before it attaches; the mark is held while the connection is attached. Marking first and
// looking second means two programs starting together may both refuse, never both go on.
//
// Marks are open-file-description locks on bytes far past any real database, which the kernel
// keeps apart from the engine's own lock (flock) and drops when the process ends. On Windows
// the lock folder is one for every user, so there is nothing to mark.
class MarcaDoBanco {
public:
  MarcaDoBanco() = default;
  ~MarcaDoBanco();
  MarcaDoBanco(const MarcaDoBanco&) = delete;
  MarcaDoBanco& operator=(const MarcaDoBanco&) = delete;

  struct Resultado {
    bool recusado = false;  // another program holds the file through another lock folder
    std::string usuario;    // then, the one of the two users outside Firebird's group ("" unknown)
  };
  // Marks the local file `banco` for the lock folder `travas`, letting go of any mark held. A
  // refusal holds nothing. A file that cannot be opened is not marked: the attach says why.
  Resultado Tomar(const std::string& banco, const std::filesystem::path& travas);
  void Soltar();

private:
  int arquivo_ = -1;
};

}  // namespace data
