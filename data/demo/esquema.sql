-- The ERP tables the label tool reads, with only the columns it uses (plus a few that give the
-- rows their meaning). Texts are stored in Windows-1252, as the shop's database does.

CREATE TABLE uf (
  uf_id       INTEGER NOT NULL PRIMARY KEY,
  uf_apelido  VARCHAR(2) NOT NULL,
  uf_nome     VARCHAR(30)
);

CREATE TABLE cid (
  cid_id      INTEGER NOT NULL PRIMARY KEY,
  cid_nome    VARCHAR(30) NOT NULL,
  cid_fkuf_id INTEGER REFERENCES uf (uf_id)
);

-- Entities: customers ('CLI'), suppliers ('FOR') and others share one table.
CREATE TABLE ent (
  ent_id       INTEGER NOT NULL PRIMARY KEY,
  ent_nome     VARCHAR(40) NOT NULL,
  ent_idclasse VARCHAR(3) NOT NULL,
  ent_dtcad    DATE
);

CREATE TABLE ent_end (
  ente_id       INTEGER NOT NULL PRIMARY KEY,
  ente_fkent_id INTEGER NOT NULL REFERENCES ent (ent_id),
  ente_end      VARCHAR(50) NOT NULL,
  ente_compl    VARCHAR(50),
  ente_no       VARCHAR(5),
  ente_bai      VARCHAR(40),
  ente_cep      VARCHAR(8),
  ente_fkcid_id INTEGER REFERENCES cid (cid_id)
);

CREATE TABLE ent_doc (
  entd_id       INTEGER NOT NULL PRIMARY KEY,
  entd_fkent_id INTEGER NOT NULL REFERENCES ent (ent_id),
  entd_tipo     VARCHAR(4),
  entd_numero   VARCHAR(20),
  entdf_dtnasc  DATE
);

CREATE TABLE emp_produto (
  prd_id            INTEGER NOT NULL PRIMARY KEY,
  prd_nomecont      VARCHAR(40) NOT NULL,
  prd_nomecomp      VARCHAR(60) NOT NULL,
  prd_pcovenda_emb1 NUMERIC(18,4) NOT NULL,
  prd_fkfor_id      INTEGER REFERENCES ent (ent_id)
);

-- One row per supplier of a product: the supplier's bar code and reference for it.
CREATE TABLE emp_produto_fornecedor (
  fpd_id         INTEGER NOT NULL PRIMARY KEY,
  fpd_fkprd_id   INTEGER NOT NULL REFERENCES emp_produto (prd_id),
  fpd_fkent_id   INTEGER NOT NULL REFERENCES ent (ent_id),
  fpd_codbarra   VARCHAR(16),
  fpd_referencia VARCHAR(20)
);

-- Purchase invoices and their lines.
CREATE TABLE emp_entrada (
  nfe_id            INTEGER NOT NULL PRIMARY KEY,
  nfe_nf            VARCHAR(10) NOT NULL,
  nfe_fkemitente_id INTEGER NOT NULL REFERENCES ent (ent_id),
  nfe_dtentrada     DATE
);

CREATE TABLE emp_entradai (
  nfei_id         INTEGER NOT NULL PRIMARY KEY,
  nfei_nfe_id     INTEGER NOT NULL REFERENCES emp_entrada (nfe_id),
  nfei_fkprd_id   INTEGER NOT NULL REFERENCES emp_produto (prd_id),
  nfei_prdqtdemov NUMERIC(18,4)
);

CREATE INDEX ix_emp_entrada_nf ON emp_entrada (nfe_nf);
CREATE INDEX ix_ent_classe ON ent (ent_idclasse);

COMMIT;
