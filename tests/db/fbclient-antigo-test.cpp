// The Windows build with an fbclient.dll beside the program that lacks a function the program
// calls (a client older than Firebird 2.5 has no fb_cancel_operation): the connect says so and
// what to install, and the library is let go.

#include <gtest/gtest.h>
#include <windows.h>

#include "ClienteWindows.h"
#include "platform/Pastas.h"

namespace {

TEST(ClienteAntigo, AClientWithoutAFunctionTheProgramCallsSaysToInstallANewerOne) {
  const auto pasta = teste::PastaComConexao("C:\\Dados\\MORVEK.FDB");
  data::ConexaoFirebird conexao(pasta);
  const std::string erro = teste::ErroBanco([&] { conexao.Open(); });
  EXPECT_EQ(teste::PrimeiraLinha(erro),
            "O cliente do Firebird (fbclient.dll) é antigo demais para o programa (não tem a função "
            "fb_cancel_operation): " + teste::InstalarCliente(platform::PastaDoExecutavel()));
  // Below it, which file that was.
  EXPECT_NE(erro.find("fbclient.dll", erro.find('\n')), std::string::npos) << erro;
  EXPECT_EQ(::GetModuleHandleW(L"fbclient.dll"), nullptr);
  EXPECT_FALSE(conexao.Connected());
}

}  // namespace
