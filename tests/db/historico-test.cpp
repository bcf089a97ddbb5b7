// The print history's own database: made at the first use, upgraded from what an older program
// left, and left alone when a newer program made it.
#include <gtest/gtest.h>

#include "PastaTeste.h"
#include "data/Historico.h"

using namespace teste;

namespace {

// The tables as the first program with a history left them (version 1), with one label kept.
void HistoricoDaVersao1(data::ConexaoFirebird& c) {
  // Creates the version-1 tables in one transaction and fills them in a second. The trigger's
  // UPDATE OR INSERT ... MATCHING keeps at most one ULTIMA row per product and barcode, so each
  // new label for that pair replaces the one kept.
  c.ExecutarEmTransacao({
      {"CREATE TABLE ESQUEMA (VERSAO INTEGER NOT NULL)", {}},
      {"CREATE SEQUENCE SEQ_TRABALHO", {}},
      {"CREATE TABLE TRABALHO (ID BIGINT NOT NULL PRIMARY KEY, INICIO TIMESTAMP NOT NULL, FIM TIMESTAMP, "
       "USUARIO VARCHAR(60), PC VARCHAR(60), TELA SMALLINT NOT NULL, FILTRO VARCHAR(60), FORMATO VARCHAR(60), "
       "IMPRESSORA VARCHAR(60), REGISTROS INTEGER DEFAULT 0 NOT NULL, ETIQUETAS BIGINT DEFAULT 0 NOT NULL, "
       "CARREIRAS INTEGER DEFAULT 0 NOT NULL, SITUACAO CHAR(1) NOT NULL)", {}},
      {"CREATE TABLE ETIQUETA (TRABALHO BIGINT NOT NULL, PRODUTO INTEGER NOT NULL, CODBARRAS VARCHAR(60) NOT NULL, "
       "PRECO NUMERIC(18,4) NOT NULL, NOME VARCHAR(200) NOT NULL, ASSINATURA BIGINT NOT NULL, COPIAS BIGINT NOT NULL, "
       "QUANDO TIMESTAMP NOT NULL)", {}},
      {"CREATE TABLE ULTIMA (PRODUTO INTEGER NOT NULL, CODBARRAS VARCHAR(60) NOT NULL, PRECO NUMERIC(18,4) NOT NULL, "
       "NOME VARCHAR(200) NOT NULL, ASSINATURA BIGINT NOT NULL, QUANDO TIMESTAMP NOT NULL, TRABALHO BIGINT NOT NULL, "
       "CONSTRAINT PK_ULTIMA PRIMARY KEY (PRODUTO, CODBARRAS))", {}},
      {"CREATE TRIGGER ETIQUETA_ULTIMA FOR ETIQUETA AFTER INSERT AS BEGIN "
       "UPDATE OR INSERT INTO ULTIMA (PRODUTO, CODBARRAS, PRECO, NOME, ASSINATURA, QUANDO, TRABALHO) "
       "VALUES (NEW.PRODUTO, NEW.CODBARRAS, NEW.PRECO, NEW.NOME, NEW.ASSINATURA, NEW.QUANDO, NEW.TRABALHO) "
       "MATCHING (PRODUTO, CODBARRAS); END", {}},
  });
  // The signature comes from today's code, using the same barcode, price and name the row stores.
  // Moeda counts ten-thousandths: 49900 is the 4.99 written into PRECO, and 12345 later prints as
  // R$ 1,23.
  const auto assinatura = data::Assinatura("7891234567895", labels::Moeda{49900}, "ÁGUA DE COCO");
  // Version 1 makes Preparar treat the file as older and upgrade it. The kept label goes straight
  // into ULTIMA under job 1, with no TRABALHO or ETIQUETA row behind it.
  c.ExecutarEmTransacao({
      {"INSERT INTO ESQUEMA (VERSAO) VALUES (1)", {}},
      {"INSERT INTO ULTIMA VALUES (5, '7891234567895', 4.99, 'ÁGUA DE COCO', ?, '2026-11-30 10:00:00', 1)",
       {data::ValorParametro::Int(assinatura)}},
  });
}

}  // namespace

TEST(Historico, OlderHistoryIsUpgradedAndNewerOneRefused) {
  const auto pasta = NovaPasta("historico");
  {
    auto c = data::ConexaoDoHistorico({}, pasta);
    // The old tables must exist before Preparar runs, or it would find no history and create a
    // fresh one.
    HistoricoDaVersao1(*c);
    data::Historico h(*c);
    h.Preparar();
    // The label the older program kept is compared like the new ones.
    const auto u = h.Assinaturas();
    EXPECT_TRUE(u.Diz(5, data::Assinatura("7891234567895", labels::Moeda{49900}, "ÁGUA DE COCO")));
    // Same product, barcode and name, with only the price changed from 4.99 to 5.99, so the kept
    // signature must not match.
    EXPECT_FALSE(u.Diz(5, data::Assinatura("7891234567895", labels::Moeda{59900}, "ÁGUA DE COCO")));
    // New labels go on after it.
    const auto id = h.AbrirTrabalho(data::DadosDesteTrabalho(0, 5, 0, 0), "2026-12-01 09:00:00");
    h.Registrar(id, {{70, labels::Moeda{12345}, "", "PANELA", 2}},
                {1, 2, 1, data::SituacaoTrabalho::Concluido}, "2026-12-01 09:00:01");
    // An empty barcode still yields a signature that Assinaturas finds.
    EXPECT_TRUE(h.Assinaturas().Diz(70, data::Assinatura("", labels::Moeda{12345}, "PANELA")));
    EXPECT_EQ(data::TextoDaEtiqueta(*h.Ultimas({70}).MaisRecente(70)), "R$ 1,23 · PANELA");
    // ESQUEMA now holds both 1 and 99, as a newer program would leave it. The refusal below
    // depends on Preparar noticing the 99.
    c->ExecutarEmTransacao({{"INSERT INTO ESQUEMA (VERSAO) VALUES (99)", {}}});
  }
  // The first connection was destroyed with its scope, so this one reopens the same folder's file.
  auto c = data::ConexaoDoHistorico({}, pasta);
  data::Historico h(*c);
  // If Preparar accepts, ADD_FAILURE records it; otherwise the caught message must name a newer
  // program.
  try {
    h.Preparar();
    ADD_FAILURE() << "a history of a newer program was taken";
  } catch (const data::EBancoDados& e) {
    EXPECT_NE(std::string(e.what()).find("criado por uma versão mais nova do programa"), std::string::npos)
        << e.what();
  }
}
