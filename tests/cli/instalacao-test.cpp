// morvek-etiquetas-cli installed as the package installs it (the program in usr/bin, the demo
// database under usr/share), run by a user whose XDG folders start empty.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../ArquivosTeste.h"

namespace fs = std::filesystem;

namespace {

using teste::Ler;

struct Saida {
  int status = -1;
  std::string out, err;
};

struct Instalada : ::testing::Test {
  fs::path raiz, bin, casa, conexoes, banco;

  Instalada() {
    raiz = fs::temp_directory_path() /
           ("etq-instalada-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(raiz);
    bin = raiz / "usr/bin";
    casa = raiz / "casa";
    conexoes = casa / ".config/morvek-etiquetas/dbxconnections.ini";
    banco = casa / ".local/share/morvek-etiquetas/MORVEK.FDB";
    fs::create_directories(bin);
    fs::create_directories(raiz / "usr/share/morvek-etiquetas/demo");
    fs::create_directories(casa);
    fs::copy_file(ETQ_CLI, bin / "morvek-etiquetas-cli");
    fs::copy_file(ETQ_BANCO_DEMO, raiz / "usr/share/morvek-etiquetas/demo/MORVEK.FDB");
  }
  ~Instalada() override { fs::remove_all(raiz); }

  // Started from "/", as a desktop menu starts programs, with only HOME and PATH set.
  Saida Rodar(const std::string& args) const { return RodarDe(bin, args); }

  // The program of the folder `pasta`.
  Saida RodarDe(const fs::path& pasta, const std::string& args) const {
    const std::string cmd = "cd / && env -i HOME='" + casa.string() + "' PATH=/usr/bin:/bin '" +
                            (pasta / "morvek-etiquetas-cli").string() + "' " + args + " >'" +
                            (raiz / "out.txt").string() + "' 2>'" + (raiz / "err.txt").string() + "'";
    const int r = std::system(cmd.c_str());
    Saida s;
    s.status = WIFEXITED(r) ? WEXITSTATUS(r) : -1;
    s.out = Ler(raiz / "out.txt");
    s.err = Ler(raiz / "err.txt");
    return s;
  }
};

}  // namespace

TEST_F(Instalada, DemoDaDadosNaPrimeiraExecucaoSemEditarArquivos) {
  const std::string listar = "listar --tela produtos --filtro descricao --valor CAFÉ";
  Saida s = Rodar(listar);
  EXPECT_EQ(s.status, 1);
  if (!fs::exists("/etc/morvek-etiquetas/dbxconnections.ini")) {  // the package may be installed
    EXPECT_EQ(s.err, "Driver/Connection Registry File '" + (bin / "dbxconnections.ini").string() +
                         "' not found; também procurado em '" + conexoes.string() +
                         "' e '/etc/morvek-etiquetas/dbxconnections.ini'\n");
  }

  s = Rodar("demo");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "Banco de demonstração criado: " + banco.string() +
                       "\nArquivo de conexão criado: " + conexoes.string() + "\n");
  s = Rodar(listar);
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.out.find("CAFÉ"), std::string::npos) << s.out;

  // Again: nothing is lost or replaced.
  s = Rodar("demo");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "Banco de demonstração já existe: " + banco.string() +
                       "\nArquivo de conexão já aponta para a demonstração: " + conexoes.string() + "\n");
}

TEST_F(Instalada, ConfiguracaoDoUsuarioELogNaPastaDeEstado) {
  ASSERT_EQ(Rodar("demo").status, 0);
  const fs::path prn = raiz / "saida.prn";
  std::ofstream(casa / ".config/morvek-etiquetas/morvek-etiquetas.ini")
      << "[Configuracao]\nPorta=FILE:" << prn.string() << "\nModelo=Elgin L42\nAvanco=600\n";
  const Saida s = Rodar("imprimir --tela produtos --filtro codigo --valor 3 --formato 4 --pausa 0");
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_FALSE(Ler(prn).empty());  // the port and the model came from the user's file
  // Started from "/": the log goes to the user's state folder.
  EXPECT_NE(Ler(casa / ".local/state/morvek-etiquetas/etq.txt").find("ATIVAR"), std::string::npos);
}

TEST_F(Instalada, DemoNaoSobrescreveUmaConexaoDoUsuario) {
  fs::create_directories(conexoes.parent_path());
  std::ofstream(conexoes) << "[MORVEKEMPRESARIAL]\nDatabase=erp:/dados/MORVEK.FDB\n";
  const Saida s = Rodar("demo");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, "morvek-etiquetas-cli: " + conexoes.string() +
                       " já existe e aponta para 'erp:/dados/MORVEK.FDB'; apague-o ou renomeie-o "
                       "para criar a demonstração\n");
  EXPECT_EQ(Ler(conexoes), "[MORVEKEMPRESARIAL]\nDatabase=erp:/dados/MORVEK.FDB\n");
}

// Links planted in the user's folders (run as root, the folders another user's) are never written
// through: the demo makes new files of its own and renames them over the names.
TEST_F(Instalada, DemoNaoEscreveAtravesDeLinks) {
  const fs::path vitima = raiz / "vitima", criado = raiz / "criado-pelo-link";
  std::ofstream(vitima) << "da vitima";
  fs::create_directories(banco.parent_path());
  fs::create_directories(conexoes.parent_path());
  fs::create_symlink(vitima, banco.string() + ".novo");
  fs::create_symlink(criado, conexoes);

  const Saida s = Rodar("demo");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(Ler(vitima), "da vitima");
  EXPECT_FALSE(fs::exists(criado));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(banco)));
  EXPECT_EQ(fs::status(banco).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(conexoes)));
  EXPECT_EQ(Rodar("listar --tela clientes --filtro codigo --valor 101").status, 0);
}

TEST_F(Instalada, SemBancoDeDemonstracaoAMensagemNomeiaOsCaminhos) {
  fs::remove_all(raiz / "usr/share");
  const Saida s = Rodar("demo");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, "morvek-etiquetas-cli: banco de demonstração não encontrado em '" +
                       (bin / "demo/MORVEK.FDB").string() + "' e '" +
                       (raiz / "usr/share/morvek-etiquetas/demo/MORVEK.FDB").string() + "'\n");
  EXPECT_FALSE(fs::exists(conexoes));
}

// The build's bin/ is a portable copy: its program finds the demo database beside it, as a
// Windows install folder does, and the user's copy made from it is the one the demo names.
TEST_F(Instalada, DemoDaPastaDaCompilacao) {
  const Saida s = RodarDe(ETQ_BIN, "demo");
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out, "Banco de demonstração criado: " + banco.string() +
                       "\nArquivo de conexão criado: " + conexoes.string() + "\n");
  EXPECT_EQ(Ler(banco), Ler(fs::path(ETQ_BIN) / "demo/MORVEK.FDB"));
  // The file beside the program is read first, and the clerk is told so.
  EXPECT_EQ(s.err, "morvek-etiquetas-cli: atenção: o programa continua lendo " +
                       (fs::path(ETQ_BIN) / "dbxconnections.ini").string() + ", que vem antes de " +
                       conexoes.string() + "; para usar a demonstração, renomeie-o ou rode com --pasta " +
                       conexoes.parent_path().string() + "\n");
  // Read through the connection file the demo wrote, not the one beside the program.
  const Saida l = RodarDe(ETQ_BIN, "listar --tela produtos --filtro codigo --valor 3 --pasta '" +
                                       conexoes.parent_path().string() + "'");
  EXPECT_EQ(l.status, 0) << l.err;
  EXPECT_NE(l.out.find("\n3\t"), std::string::npos) << l.out;
}

TEST_F(Instalada, Versao) {
  const Saida s = Rodar("--version");
  EXPECT_EQ(s.status, 0);
  EXPECT_EQ(s.out, std::string("morvek-etiquetas-cli ") + ETQ_VERSAO + "\n");
}
