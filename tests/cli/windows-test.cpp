// morvek-etiquetas-cli.exe run as a Windows user runs it: a folder of its own with a settings
// file, the program started through CreateProcess with a UTF-8 command line, its output and
// status read back. The streams it writes are the bytes the Linux program writes.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "../ArquivosTeste.h"

namespace {

namespace fs = std::filesystem;

using teste::Ler;

std::string SemCR(std::string s) {
  for (std::size_t i; (i = s.find("\r\n")) != std::string::npos;) s.erase(i, 1);
  return s;
}

// Paths to and from UTF-8, whatever the code page.
fs::path Caminho(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }
std::string Utf8(const fs::path& p) {
  const std::u8string u = p.u8string();
  return std::string(u.begin(), u.end());
}

// The folder of this test program, where the command line is built too.
fs::path PastaDosProgramas() {
  std::wstring nome(MAX_PATH, L'\0');
  nome.resize(::GetModuleFileNameW(nullptr, nome.data(), static_cast<DWORD>(nome.size())));
  return fs::path(nome).parent_path();
}

std::wstring Largo(const std::string& utf8) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring r(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), r.data(), n);
  return r;
}

// One argument as the C runtime splits a command line: quoted, backslashes before a quote
// doubled.
std::string Aspas(const std::string& s) {
  std::string r = "\"";
  std::size_t barras = 0;
  for (char c : s) {
    if (c == '\\') {
      ++barras;
      continue;
    }
    r.append(c == '"' ? 2 * barras + 1 : barras, '\\');
    barras = 0;
    r += c;
  }
  r.append(2 * barras, '\\');
  return r + "\"";
}

struct Saida {
  DWORD status = 0;
  std::string out, err;
};

// A folder with the settings file the shop's technician leaves beside the program.
struct Pasta {
  fs::path caminho;
  fs::path programas = PastaDosProgramas();  // where the program run is
  mutable int execucoes = 0;

  Pasta() {
    std::random_device acaso;
    do {
      caminho = fs::temp_directory_path() / Caminho("cli-windows-" + std::to_string(acaso()) + " ação");
    } while (!fs::create_directory(caminho));
    std::ofstream(caminho / "morvek-etiquetas.ini", std::ios::binary)
        << "[Configuracao]\r\nPorta=LPT1\r\nTemperatura=10\r\nModelo=Argox OS-214 Plus ppla"
           "\r\nDpi=dpi203\r\nAvanco=600\r\nLimparMemoria=marcado\r\n";
  }
  ~Pasta() {
    std::error_code e;
    fs::remove_all(caminho, e);
  }

  // Runs the program with `args` (UTF-8, already quoted) in this folder; bounded to a minute.
  // Without `comPasta` the program looks its files up as installed.
  Saida Rodar(const std::string& args, bool comPasta = true) const {
    SECURITY_ATTRIBUTES herdavel{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    // Files of each run's own: the last run's child may still hold its handles for a moment.
    const std::string n = std::to_string(++execucoes);
    const fs::path out = caminho / ("out-" + n + ".txt"), err = caminho / ("err-" + n + ".txt");
    const DWORD partilha = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE hOut = ::CreateFileW(out.c_str(), GENERIC_WRITE, partilha, &herdavel, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE hErr = ::CreateFileW(err.c_str(), GENERIC_WRITE, partilha, &herdavel, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(hOut, INVALID_HANDLE_VALUE);
    EXPECT_NE(hErr, INVALID_HANDLE_VALUE);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = hOut;
    si.hStdError = hErr;
    PROCESS_INFORMATION pi{};
    std::wstring linha = Largo(Aspas(Utf8(programas / "morvek-etiquetas-cli.exe")) + " " + args +
                               (comPasta ? " --pasta " + Aspas(Utf8(caminho)) : std::string()));
    const std::wstring pasta = caminho.wstring();
    Saida s;
    if (!::CreateProcessW(nullptr, linha.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          pasta.c_str(), &si, &pi)) {
      ADD_FAILURE() << "CreateProcess: " << ::GetLastError();
    } else {
      if (::WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) {
        ::TerminateProcess(pi.hProcess, 99);
        ADD_FAILURE() << "still running after a minute: " << args;
      }
      ::GetExitCodeProcess(pi.hProcess, &s.status);
      ::CloseHandle(pi.hThread);
      ::CloseHandle(pi.hProcess);
    }
    ::CloseHandle(hOut);
    ::CloseHandle(hErr);
    // The console's text mode ends lines with CR LF; the streams are written in binary.
    s.out = SemCR(Ler(out));
    s.err = SemCR(Ler(err));
    return s;
  }

  // The stream sent to the file port `nome`, one command a line, STX as <STX>.
  std::string Fluxo(const std::string& nome) const {
    std::string r;
    for (char c : Ler(caminho / Caminho(nome)))
      r += c == '\r' ? std::string("\n") : c == 2 ? "<STX>" : std::string(1, c);
    return r;
  }
};

}  // namespace

TEST(CliWindows, TextoLivreNumaPortaDeArquivoSaiComoNoLinux) {
  const Pasta p;
  // The port names a file in a folder with accents: the code page of the manifest is UTF-8.
  const fs::path destino = p.caminho / Caminho("saída.prn");
  const Saida s = p.Rodar("imprimir --tela texto --formato 1 --linha \"AÇÚCAR R$ 1.234,50\" "
                          "--linha \"linha 2\" --impressora argox --pausa 0 --porta " +
                          Aspas("FILE:" + Utf8(destino)));
  EXPECT_EQ(s.status, 0u) << s.err;
  EXPECT_EQ(s.out, "Impressão concluída: 1 carreira e 1 etiqueta impressa.\n");
  EXPECT_EQ(p.Fluxo("saída.prn"),
            "<STX>L\n<STX>V0\n<STX>m\n<STX>Q\nH10\nD11\n"
            "121200003150050ACUCAR R$ 1.234,50\n"
            "121200002450050linha 2\n"
            "121200001750050\n121200001050050\n121200000350050\n"
            "Q0001\nE\n<STX>f820\n<STX>Q\n");
}

TEST(CliWindows, OpcaoErradaSai2ComAMensagemEmPortugues) {
  struct Caso {
    const char* args;
    const char* mensagem;
  };
  const Caso casos[] = {
      /* 0*/ {"imprimir --tela nada",
              "morvek-etiquetas-cli: --tela: valor inválido 'nada' (produtos, clientes ou texto)\n"},
      /* 1*/ {"--copias", "morvek-etiquetas-cli: comando desconhecido '--copias'\n"},
      /* 2*/ {"imprimir --tela texto --linha x --impressora argox", "morvek-etiquetas-cli: falta --formato\n"},
  };
  const Pasta p;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.args);
    const Saida s = p.Rodar(c.args);
    EXPECT_EQ(s.status, 2u);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err.substr(0, std::string(c.mensagem).size()), c.mensagem) << s.err;
  }
}

TEST(CliWindows, PortaQueNaoAbreSai1DizendoOQueFazer) {
  const Pasta p;
  const Saida s = p.Rodar("imprimir --tela texto --formato 1 --linha x --impressora argox --pausa 0 "
                          "--porta " + Aspas("FILE:" + Utf8(p.caminho / Caminho("não existe") / "x.prn")));
  EXPECT_EQ(s.status, 1u);
  EXPECT_NE(s.err.find("não existe"), std::string::npos) << s.err;
  EXPECT_FALSE(fs::exists(p.caminho / Caminho("não existe")));
}

// The user's folders of a PC where the user is José, under the test's folder: what the
// children started meanwhile read as %APPDATA%, %LOCALAPPDATA% and %PROGRAMDATA%.
struct PerfilDoUsuario {
  fs::path roaming, local, comum;
  explicit PerfilDoUsuario(const fs::path& raiz)
      : roaming(raiz / Caminho("Jos\xC3\xA9/Roaming")), local(raiz / Caminho("Jos\xC3\xA9/Local")),
        comum(raiz / "ProgramData") {
    for (const auto& [nome, pasta] : {std::pair{L"APPDATA", roaming}, {L"LOCALAPPDATA", local}, {L"PROGRAMDATA", comum}}) {
      fs::create_directories(pasta / "Morvek Etiquetas");
      ::SetEnvironmentVariableW(nome, pasta.c_str());
    }
  }
  ~PerfilDoUsuario() {
    for (const wchar_t* nome : {L"APPDATA", L"LOCALAPPDATA", L"PROGRAMDATA"}) ::SetEnvironmentVariableW(nome, nullptr);
  }
};

// The window and the command line keep one settings file, and neither takes it, nor the one the
// window kept before, as a port: it would wipe the shop's settings.
TEST(CliWindows, OArquivoDeConfiguracoesDeQualquerProgramaNaoEPorta) {
  const Pasta p;
  const PerfilDoUsuario perfil(p.caminho);
  const fs::path pasta = perfil.roaming / "Morvek Etiquetas";
  const std::string conteudo = "[Configuracao]\r\nPorta=Comercial\r\nModelo=Argox OS-214 Plus ppla\r\n";
  for (const char* nome : {"morvek-etiquetas.ini", "morvek-etiquetas.exe.ini"}) {
    SCOPED_TRACE(nome);
    std::ofstream(pasta / nome, std::ios::binary) << conteudo;
    const Saida s = p.Rodar("imprimir --tela texto --formato 1 --linha A --impressora argox --pausa 0 --porta " +
                                Aspas("FILE:" + Utf8(pasta / nome)),
                            false);
    EXPECT_EQ(s.status, 1u) << s.err;
    EXPECT_NE(s.err.find("é o arquivo de configurações do programa e não pode receber etiquetas"),
              std::string::npos)
        << s.err;
    EXPECT_EQ(Ler(pasta / nome), conteudo);
  }
}

// The demo's connection file, the user's, is read before the shop's in %PROGRAMDATA%: the clerk
// who runs it over a shop's install is told, and how to go back.
TEST(CliWindows, DemoSobreAConexaoDaLojaDizComoVoltar) {
  Pasta p;
  const PerfilDoUsuario perfil(p.caminho);
  // Installed as the installer lays it out: no connection file beside the program (the build's
  // folder has one, a portable copy). Its DLLs come through WINEPATH.
  p.programas = p.caminho / Caminho("Etiquetas S\xC3\xA3o Jo\xC3\xA3o");
  fs::create_directories(p.programas / "demo");
  fs::copy_file(PastaDosProgramas() / "morvek-etiquetas-cli.exe", p.programas / "morvek-etiquetas-cli.exe");
  fs::copy_file(PastaDosProgramas() / "demo" / "MORVEK.FDB", p.programas / "demo" / "MORVEK.FDB");
  const fs::path daLoja = perfil.comum / "Morvek Etiquetas" / "dbxconnections.ini";
  std::ofstream(daLoja, std::ios::binary) << "[MORVEKEMPRESARIAL]\r\nDatabase=erp:C:\\ERP\\MORVEK.FDB\r\n";
  const Saida s = p.Rodar("demo", false);
  ASSERT_EQ(s.status, 0u) << s.err;
  const fs::path doUsuario = perfil.roaming / "Morvek Etiquetas" / "dbxconnections.ini";
  EXPECT_EQ(s.err, "morvek-etiquetas-cli: atenção: o arquivo de conexão da loja, " + Utf8(daLoja) +
                       ", deixa de ser lido enquanto existir " + Utf8(doUsuario) +
                       " (o do usuário vem antes); para voltar ao banco da loja, apague " +
                       Utf8(doUsuario) + "\n");
  EXPECT_TRUE(fs::exists(doUsuario));
}

TEST(CliWindows, VersaoDoProjeto) {
  const Pasta p;
  const Saida s = p.Rodar("--version");
  EXPECT_EQ(s.status, 0u);
  EXPECT_EQ(s.out, "morvek-etiquetas-cli " ETQ_VERSAO "\n");
}
