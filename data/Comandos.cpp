/*
 * Holds the query texts of the nine record sources as constant arrays of lines and turns a
 * source's enum value into one command string. Linhas maps each Cds value to its array as a span,
 * and TextoComando walks those lines and joins them with CR LF. Parameters stay in the text as
 * ":NAME" markers (:COD, :NOTA, :ID, :DIA, :MES) for the caller to bind. Nothing is kept between
 * calls, and each call builds a new string from the static arrays.
 */
#include "Comandos.h"

#include <span>

namespace data {

namespace {

// The command texts, one array element per line, exactly as the ERP's queries were written
// (odd capitals, blank lines and all): they are sent joined by CR LF.

// GridProdAll_CadQry
constexpr std::string_view kGridProdAll[] = {
    "SELECT p.prd_id AS COD,",
    "       p.prd_nomecont as PRODUTO_NOME,",
    "       p.prd_pcovenda_emb1 AS PRECO,",
    "       pf.fpd_codbarra AS CODIGO_BARRA,",
    "       pf.fpd_referencia AS REFERENCIA,",
    "       e.ent_nome AS fORNECEDOR,",
    "       CAST('F' AS CHAR(1)) AS TARCALC_STATUSINSERCAO",
    "FROM emp_produto_fornecedor pf",
    "right join emp_produto p on(p.prd_id = pf.fpd_fkprd_id)",
    "left join ent e on(e.ent_id = p.prd_fkfor_id)",
    "",
    "order by 1",
};

// ProdCod_CadQry
constexpr std::string_view kProdCod[] = {
    "SELECT p.prd_id as COD,",
    "       p.prd_nomecont as PRODUTO_NOME,",
    "       p.prd_pcovenda_emb1 AS PRECO,",
    "       pf.fpd_codbarra AS CODIGO_BARRA,",
    "       pf.fpd_referencia AS REFERENCIA,",
    "       e.ent_nome as FORNECEDOR,",
    "       CAST('F' AS CHAR(1)) TARCALC_STATUSINSERCAO",
    "FROM emp_produto_fornecedor pf",
    "right join emp_produto p on(p.prd_id = pf.fpd_fkprd_id)",
    "left join ent e on(e.ent_id = p.prd_fkfor_id)",
    "where p.prd_id =:COD",
    "",
    "Order by 1",
};

// ProdNota_CadQry
constexpr std::string_view kProdNota[] = {
    "SELECT p.prd_id AS COD,",
    "       p.prd_nomecont as PRODUTO_NOME,",
    "       p.prd_pcovenda_emb1 AS PRECO,",
    "       pf.fpd_codbarra AS CODIGO_BARRA,",
    "       pf.fpd_referencia AS REFERENCIA,",
    "       e.ent_nome AS fORNECEDOR,",
    "       CAST(nei.nfei_prdqtdemov AS BIGINT) as QTD,",
    "       CAST('T' AS CHAR(1)) AS TARCALC_STATUSINSERCAO",
    "FROM emp_entrada ne",
    "inner join emp_entradai nei on(nei.nfei_nfe_id = ne.nfe_id)",
    "inner join emp_produto p on(p.prd_id = nei.nfei_fkprd_id)",
    "inner join ent e on(e.ent_id = ne.nfe_fkemitente_id)",
    "inner join emp_produto_fornecedor pf on(pf.fpd_fkprd_id = nei.nfei_fkprd_id)",
    "where ne.nfe_nf =:NOTA and ne.nfe_fkemitente_id = pf.fpd_fkent_id",
    "",
    "order by 1",
};

// GridClienteAll_CadQry
constexpr std::string_view kGridClienteAll[] = {
    "select e.ent_id,",
    "       e.ent_nome as NOME,",
    "       ende.ente_end AS ENDERECO,",
    "       ende.ente_compl AS COMPLEMENTO,",
    "       ende.ente_no AS NUMERO,",
    "       ende.ente_bai AS BAIRRO,",
    "       ende.ente_cep AS CEP,",
    "       c.cid_nome AS CIDADE,",
    "       u.uf_apelido AS ESTADO,",
    "       CAST('F' AS CHAR(1)) TARCALC_STATUSINSERCAO",
    "from ent e",
    "inner join ent_end ende on(ende.ente_fkent_id = e.ent_id)",
    "inner join ent_doc doc on(doc.entd_fkent_id = e.ent_id)",
    "inner join cid c on(c.cid_id = ende.ente_fkcid_id)",
    "inner join uf u on(u.uf_id = c.cid_fkuf_id)",
    "where  e.ent_idclasse = 'CLI'",
};

// ClienteCod_CadQry
constexpr std::string_view kClienteCod[] = {
    "select e.ent_id,",
    "       e.ent_nome as NOME,",
    "       ende.ente_end AS ENDERECO,",
    "       ende.ente_compl AS COMPLEMENTO,",
    "       ende.ente_no AS NUMERO,",
    "       ende.ente_bai AS BAIRRO,",
    "       ende.ente_cep AS CEP,",
    "       c.cid_nome AS CIDADE,",
    "       u.uf_apelido AS ESTADO,",
    "       CAST('F' AS CHAR(1)) TARCALC_STATUSINSERCAO",
    "from ent e",
    "inner join ent_end ende on(ende.ente_fkent_id = e.ent_id)",
    "left join ent_doc doc on(doc.entd_fkent_id = e.ent_id)",
    "inner join cid c on(c.cid_id = ende.ente_fkcid_id)",
    "inner join uf u on(u.uf_id = c.cid_fkuf_id)",
    "where e.ent_id = :ID and e.ent_idclasse = 'CLI'",
};

// GridClienteDtCad_CadQry
constexpr std::string_view kGridClienteDtCad[] = {
    "select e.ent_id,",
    "       e.ent_nome as NOME,",
    "       ende.ente_end AS ENDERECO,",
    "       ende.ente_compl AS COMPLEMENTO,",
    "       ende.ente_no AS NUMERO,",
    "       ende.ente_bai AS BAIRRO,",
    "       ende.ente_cep AS CEP,",
    "       c.cid_nome AS CIDADE,",
    "       u.uf_apelido AS ESTADO,",
    "       CAST('F' AS CHAR(1)) TARCALC_STATUSINSERCAO",
    "from ent e",
    "inner join ent_end ende on(ende.ente_fkent_id = e.ent_id)",
    "inner join ent_doc doc on(doc.entd_fkent_id = e.ent_id)",
    "inner join cid c on(c.cid_id = ende.ente_fkcid_id)",
    "inner join uf u on(u.uf_id = c.cid_fkuf_id)",
    "where (extract(day from e.ent_dtcad) = :DIA and extract (month from e.ent_dtcad) = :MES)",
    "and e.ent_idclasse = 'CLI'",
};

// GridClienteDiaMes_CadQry
constexpr std::string_view kGridClienteDiaMes[] = {
    "select e.ent_id,",
    "       e.ent_nome as NOME,",
    "       ende.ente_end AS ENDERECO,",
    "       ende.ente_compl AS COMPLEMENTO,",
    "       ende.ente_no AS NUMERO,",
    "       ende.ente_bai AS BAIRRO,",
    "       ende.ente_cep AS CEP,",
    "       c.cid_nome AS CIDADE,",
    "       u.uf_apelido AS ESTADO,",
    "       CAST('F' AS CHAR(1)) TARCALC_STATUSINSERCAO",
    "from ent e",
    "inner join ent_end ende on(ende.ente_fkent_id = e.ent_id)",
    "inner join ent_doc doc on(doc.entd_fkent_id = e.ent_id)",
    "inner join cid c on(c.cid_id = ende.ente_fkcid_id)",
    "inner join uf u on(u.uf_id = c.cid_fkuf_id)",
    "where (extract(day from doc.entdf_dtnasc) = :DIA and extract (month from doc.entdf_dtnasc) = :MES)",
    "and e.ent_idclasse = 'CLI'",
};

// Prod_CadQry
constexpr std::string_view kProd[] = {
    "SELECT p.prd_id as COD,",
    "       p.prd_nomecont as PRODUTO_NOME,",
    "       p.prd_nomecomp AS PRODUTO_NOME_COMPLEMENTO,",
    "      Cast( p.prd_pcovenda_emb1 as numeric(15,2)) AS PRECO,",
    "       pf.fpd_codbarra AS CODIGO_BARRA,",
    "       pf.fpd_referencia AS REFERENCIA,",
    "       e.ent_nome as FORNECEDOR",
    "FROM emp_produto_fornecedor pf",
    "right join emp_produto p on(p.prd_id = pf.fpd_fkprd_id)",
    "left join ent e on(e.ent_id = p.prd_fkfor_id)",
    "where p.prd_id =:COD",
    "",
    "order by 1",
};

// Cliente_CadQry
constexpr std::string_view kCliente[] = {
    "select e.ent_id,",
    "       e.ent_nome as NOME,",
    "       ende.ente_end AS ENDERECO,",
    "       ende.ente_compl AS COMPLEMENTO,",
    "       ende.ente_no AS NUMERO,",
    "       ende.ente_bai AS BAIRRO,",
    "       ende.ente_cep AS CEP,",
    "       c.cid_nome AS CIDADE,",
    "       u.uf_apelido AS ESTADO",
    "from ent e",
    "inner join ent_end ende on(ende.ente_fkent_id = e.ent_id)",
    "left join ent_doc doc on(doc.entd_fkent_id = e.ent_id)",
    "inner join cid c on(c.cid_id = ende.ente_fkcid_id)",
    "inner join uf u on(u.uf_id = c.cid_fkuf_id)",
    "where e.ent_id = :ID and e.ent_idclasse = 'CLI'",
};

// Gives a view over the array chosen for the source rather than a copy. The arrays have static
// storage, so the span stays valid after the call returns and may be iterated at any time. An
// array's size is taken from its initializer, so adding or removing a line needs no count to be
// changed elsewhere.
std::span<const std::string_view> Linhas(Cds cds) {
  switch (cds) {
    case Cds::GridProdAll: return kGridProdAll;
    case Cds::ProdCod: return kProdCod;
    case Cds::ProdNota: return kProdNota;
    case Cds::GridClienteAll: return kGridClienteAll;
    case Cds::ClienteCod: return kClienteCod;
    case Cds::GridClienteDtCad: return kGridClienteDtCad;
    case Cds::GridClienteDiaMes: return kGridClienteDiaMes;
    case Cds::Prod: return kProd;
    case Cds::Cliente: return kCliente;
  }
  // Reached only for a value that matches no enumerator, such as an integer cast to Cds. The empty
  // span makes TextoComando return an empty string instead of failing.
  return {};
}

}  // namespace

// Builds the text by appending lines one after another, with separators only between them and none
// at the end. For kCliente's 15 lines, the result holds 14 CR LF pairs and ends with the text of
// its where clause.
std::string TextoComando(Cds cds) {
  std::string texto;
  // Each element is a string_view, so copying it per iteration only copies a pointer and a length,
  // not the characters.
  for (const auto linha : Linhas(cds)) {
    // The test looks at the text built so far, not at the position of the line. A blank line
    // inside an array therefore still gets its separator. In kGridProdAll, the empty element
    // before "order by 1" comes after non-empty text, so the output has two CR LF pairs in a row
    // there. Only a blank first line would be dropped without a separator.
    if (!texto.empty()) texto += "\r\n";
    // Appending to the same string grows it in place, so the whole command is built in one buffer
    // rather than through temporary strings.
    texto += linha;
  }
  // Returns an empty string for a source with no lines, as well as for the out-of-range case
  // above.
  return texto;
}

}  // namespace data
