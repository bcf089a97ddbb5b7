// The Windows build reaches Firebird through fbclient.dll, loaded when it first connects. On a PC
// without it (this test runs where no fbclient.dll exists: not beside it, not on the system's
// path, no Firebird installed) the connect fails with what to install, and nothing else breaks:
// the next connect looks for the library again.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ClienteWindows.h"
#include "data/ClienteFirebird.h"
#include "platform/ChamadasDeArquivo.h"
#include "platform/Pastas.h"
#include "settings/Instalacao.h"

namespace {

namespace fs = std::filesystem;

TEST(ClienteFirebird, WithoutTheClientLibraryTheConnectSaysWhatToInstallAndTriesAgainLater) {
  ASSERT_EQ(::GetModuleHandleW(L"fbclient.dll"), nullptr);
  const fs::path pasta = teste::PastaComConexao("C:\\Dados\\MORVEK.FDB");
  data::ConexaoFirebird conexao(pasta);

  for (int tentativa = 0; tentativa < 2; ++tentativa) {
    const std::string erro = teste::ErroBanco([&] { conexao.Open(); });
    EXPECT_EQ(teste::PrimeiraLinha(erro),
              "O cliente do Firebird (fbclient.dll) não foi encontrado, e sem ele o programa não lê o "
              "banco de dados: " + teste::InstalarCliente(platform::PastaDoExecutavel()));
    // Below it, the system's own text about the library.
    ASSERT_NE(erro.find('\n'), std::string::npos) << erro;
    EXPECT_NE(erro.find("fbclient.dll: ", erro.find('\n')), std::string::npos) << erro;
    EXPECT_FALSE(conexao.Connected());
  }
  // A query (the grid's load) connects first and fails the same way.
  EXPECT_THROW(conexao.Executar("select 1 from rdb$database", {}), data::EBancoDados);
  conexao.Close();
}

// A port must never write over the database: on Windows a path with a drive letter is a file of
// this PC, not a server called "C".
TEST(ClienteFirebird, ADatabaseOnADriveIsALocalFile) {
  const fs::path pasta = teste::PastaComConexao("C:\\Dados\\MORVEK.FDB");
  const auto locais = data::ConexaoFirebird(pasta).ArquivosLocais();
  ASSERT_EQ(locais.size(), 2u);
  EXPECT_EQ(locais[1].caminho, fs::path("C:\\Dados\\MORVEK.FDB"));
}

// A shop PC whose ERP is of the other width: the connection file names the ERP's own client, in a
// folder with accents. Windows refuses a library of the other width and a damaged file with the
// same code; the clerk is told which one it is, and which installer to use instead. Each edition
// runs this with its own width, and loads the stand-in client built for it.
TEST(ClienteFirebird, TheClientTheConnectionFileNamesIsTakenOrTheClerkHearsWhyNot) {
  const fs::path pasta = teste::PastaComConexao("C:\\Dados\\MORVEK.FDB");
  const fs::path erp = pasta / platform::CaminhoUtf8("ERP S\xC3\xA3o Jo\xC3\xA3o");
  fs::create_directories(erp);
  // A library of the other width: this program's own file, its header saying the other machine.
  std::wstring eu(MAX_PATH, L'\0');
  eu.resize(::GetModuleFileNameW(nullptr, eu.data(), static_cast<DWORD>(eu.size())));
  std::ifstream origem(fs::path(eu), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(origem)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 0x100u);
  const std::size_t pe = static_cast<unsigned char>(bytes[0x3C]) | (static_cast<unsigned char>(bytes[0x3D]) << 8);
  ASSERT_EQ(bytes.substr(pe, 4), std::string("PE\0\0", 4));
  const unsigned outra = sizeof(void*) == 8 ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64;
  bytes[pe + 4] = static_cast<char>(outra & 0xFF);
  bytes[pe + 5] = static_cast<char>(outra >> 8);
  std::ofstream(erp / "fbclient.dll", std::ios::binary) << bytes;
  std::ofstream(erp / "danificado.dll", std::ios::binary) << "MZ isto foi cortado no meio da cópia";

  const std::string instalar = teste::InstalarCliente(platform::PastaDoExecutavel());
  struct Caso {
    std::string chave;
    fs::path biblioteca;
    std::string primeiraLinha;
  };
  const Caso casos[] = {
      /* 0*/ {"VendorLib", erp / "fbclient.dll",
              "O único cliente do Firebird encontrado (" + teste::Utf8(erp / "fbclient.dll") +
                  ") é de " + teste::kOutrosBits + " bits, e este programa é de " + teste::kBits +
                  " bits e não pode usá-lo: instale no lugar deste a edição de " + teste::kOutrosBits +
                  " bits do programa (morvek-etiquetas-" + settings::kVersao + "-win" + teste::kOutrosBits +
                  ".exe), que funciona com esse cliente; ou " + instalar},
      /* 1*/ {"LibraryName", erp / "danificado.dll",
              "O cliente do Firebird (" + teste::Utf8(erp / "danificado.dll") +
                  ") não pôde ser carregado: o arquivo não é uma biblioteca do Windows válida (está "
                  "incompleto ou danificado); " + instalar},
      // A Linux file's name is no file of this PC: the usual search, and nothing found.
      /* 2*/ {"VendorLib", "libfbclient.so.2",
              "O cliente do Firebird (fbclient.dll) não foi encontrado, e sem ele o programa não lê o "
              "banco de dados: " + instalar},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave + "=" + teste::Utf8(c.biblioteca));
    std::ofstream(pasta / "dbxconnections.ini", std::ios::binary)
        << "[MORVEKEMPRESARIAL]\r\nDatabase=C:\\Dados\\MORVEK.FDB\r\nUser_Name=SYSDBA\r\n"
        << c.chave << "=" << teste::Utf8(c.biblioteca) << "\r\n";
    data::ConexaoFirebird conexao(pasta);
    const std::string erro = teste::ErroBanco([&] { conexao.Open(); });
    EXPECT_EQ(teste::PrimeiraLinha(erro), c.primeiraLinha);
    // The system's own text below it, without the place it keeps for a name.
    EXPECT_EQ(erro.find("%1"), std::string::npos) << erro;
  }

  // A client of the program's own width named by its full path is the one loaded.
  const fs::path falso = fs::path(L"Z:\\") / fs::path(ETQ_FBCLIENT_FALSO).relative_path();
  ASSERT_TRUE(fs::exists(falso)) << teste::Utf8(falso);
  fs::copy_file(falso, erp / "fbclient64.dll");
  std::ofstream(pasta / "dbxconnections.ini", std::ios::binary)
      << "[MORVEKEMPRESARIAL]\r\nDatabase=C:\\Dados\\EXISTE.FDB\r\nUser_Name=SYSDBA\r\nVendorLib="
      << teste::Utf8(erp / "fbclient64.dll") << "\r\n";
  data::ConexaoFirebird conexao(pasta);
  conexao.Open();
  std::error_code ec;
  EXPECT_TRUE(fs::equivalent(data::ArquivoDoClienteFirebird(), erp / "fbclient64.dll", ec))
      << teste::Utf8(data::ArquivoDoClienteFirebird());
  conexao.Close();
}

}  // namespace
