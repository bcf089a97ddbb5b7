#pragma once
// morvek-etiquetas-cli run as a user runs it: a folder with the connection and settings files and
// its own copy of the demo database, the program started there, its output, status and stream.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "../ArquivosTeste.h"

namespace teste {

namespace fs = std::filesystem;

inline std::string Aspas(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

struct Saida {
  int status = -1;
  std::string out, err;
};

// The program running in the background, for a test that acts while it works.
class Processo {
public:
  Processo(const fs::path& pasta, const std::string& comando) : pasta_(pasta) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(pasta.c_str()) != 0) ::_exit(127);
      ::execl("/bin/sh", "sh", "-c", comando.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  Processo(const Processo&) = delete;
  Processo& operator=(const Processo&) = delete;
  ~Processo() {
    if (pid_ > 0 && !terminou_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  void Sinal(int s) const { ::kill(pid_, s); }

  // Waits at most `limite` for the program (its main thread) to take `s` as a request of its own
  // rather than die of it: until then a signal would end it the default way.
  bool EsperarSinalTratado(int s, std::chrono::seconds limite) const {
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (std::chrono::steady_clock::now() < fim) {
      std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
      for (std::string linha; std::getline(status, linha);)
        if (linha.rfind("SigBlk:", 0) == 0 && (std::stoull(linha.substr(7), nullptr, 16) >> (s - 1)) & 1)
          return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Waits at most `limite`; a program still running then is killed and reported as -1.
  Saida Esperar(std::chrono::seconds limite) {
    const auto fim = std::chrono::steady_clock::now() + limite;
    int r = 0;
    while (::waitpid(pid_, &r, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > fim) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &r, 0);
        r = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    terminou_ = true;
    Saida s;
    s.status = r != -1 && WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    s.out = Ler(pasta_ / "out.txt");
    s.err = Ler(pasta_ / "err.txt");
    return s;
  }

private:
  fs::path pasta_;
  pid_t pid_ = -1;
  bool terminou_ = false;
};

// A folder as an installed tool has it beside its executables.
struct Instalacao {
  fs::path pasta;

  explicit Instalacao(const std::string& modelo = "Argox OS-214 Plus ppla") {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    pasta = fs::temp_directory_path() /
            ("cli-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    fs::copy_file(ETQ_BANCO_DEMO, pasta / "MORVEK.FDB");
    Conexao("Database=" + (pasta / "MORVEK.FDB").string());
    std::ofstream(pasta / "morvek-etiquetas.ini", std::ios::binary)
        << "[Configuracao]\r\nPorta=LPT1\r\nTemperatura=10\r\nModelo=" << modelo
        << "\r\nDpi=dpi203\r\nAvanco=600\r\nLimparMemoria=marcado\r\n";
    // The programs started keep their state (the note of an interrupted job) in the test's own
    // folder: tests running at once never resume or clear each other's jobs, nor the user's.
    if (const char* v = std::getenv("XDG_STATE_HOME")) estadoAntes_ = v;
    ::setenv("XDG_STATE_HOME", Estado().c_str(), 1);
  }
  ~Instalacao() {
    if (estadoAntes_) ::setenv("XDG_STATE_HOME", estadoAntes_->c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
    fs::remove_all(pasta);
  }

  fs::path Estado() const { return pasta / "estado-xdg"; }

  // The sample connection file with `linhas` in place of its Database line.
  void Conexao(const std::string& linhas) const {
    const std::string conexoes = std::regex_replace(
        Ler(fs::path(ETQ_BIN) / "dbxconnections.ini"), std::regex("Database=[^\r\n]*"), linhas);
    std::ofstream(pasta / "dbxconnections.ini", std::ios::binary) << conexoes;
  }

  std::string Comando(const std::string& args) const {
    return "exec " + Aspas(ETQ_CLI) + " " + args + " --pasta . >out.txt 2>err.txt";
  }

  Saida Rodar(const std::string& args) const {
    const std::string cmd = "cd " + Aspas(pasta.string()) + " && " + Comando(args);
    const int r = std::system(cmd.c_str());
    Saida s;
    s.status = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    s.out = Ler(pasta / "out.txt");
    s.err = Ler(pasta / "err.txt");
    return s;
  }

  Processo Iniciar(const std::string& args) const { return Processo(pasta, Comando(args)); }

  // The stream sent to the file port "saida.prn", one command a line, STX as <STX>.
  std::string Fluxo() const {
    std::string r;
    for (char c : Ler(pasta / "saida.prn")) r += c == '\r' ? std::string("\n") : c == 2 ? "<STX>" : std::string(1, c);
    return r;
  }

  // Whole forms in the stream so far: each ends with the memory clearing after its feed.
  int Formularios() const {
    const std::string f = Fluxo();
    int n = 0;
    for (auto p = f.find("E\n<STX>f"); p != std::string::npos; p = f.find("E\n<STX>f", p + 1)) ++n;
    return n;
  }

  // Waits until the stream holds at least `n` forms (false after `limite`).
  bool EsperarFormularios(int n, std::chrono::seconds limite) const {
    const auto fim = std::chrono::steady_clock::now() + limite;
    while (Formularios() < n) {
      if (std::chrono::steady_clock::now() > fim) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

private:
  std::optional<std::string> estadoAntes_;
};

inline const std::string kPorta = "--porta FILE:saida.prn --pausa 0";

}  // namespace teste
