-- A big shop for the benchmark: 200 suppliers, 100,000 products (a fifth with no supplier
-- entry, a fifth with two) and 50,000 customers with one address and one document each.

SET TERM ^ ;

EXECUTE BLOCK AS
  DECLARE i INTEGER;
  DECLARE n INTEGER;
  DECLARE nome VARCHAR(40);
BEGIN
  INSERT INTO uf VALUES (1, 'SP', 'São Paulo');
  INSERT INTO uf VALUES (2, 'MG', 'Minas Gerais');
  INSERT INTO cid VALUES (1, 'SÃO PAULO', 1);
  INSERT INTO cid VALUES (2, 'RIBEIRÃO PRETO', 1);
  INSERT INTO cid VALUES (3, 'BELO HORIZONTE', 2);

  i = 1;
  WHILE (i <= 200) DO
  BEGIN
    INSERT INTO ent VALUES (:i, 'DISTRIBUIDORA ' || DECODE(MOD(:i, 4), 0, 'SÃO JOSÉ', 1, 'AÇORIANA',
                             2, 'PAULISTA', 'MINEIRA') || ' ' || :i || ' LTDA', 'FOR',
                            DATEADD(:i DAY TO DATE '2010-01-01'));
    i = i + 1;
  END

  i = 1;
  WHILE (i <= 100000) DO
  BEGIN
    nome = DECODE(MOD(:i, 10), 0, 'ARROZ TIPO 1', 1, 'FEIJÃO CARIOCA', 2, 'CAFÉ TORRADO',
                  3, 'AÇÚCAR CRISTAL', 4, 'LEITE LONGA VIDA', 5, 'MACARRÃO ESPAGUETE',
                  6, 'ÓLEO DE SOJA', 7, 'SABÃO EM PÓ', 8, 'BISCOITO MAISENA', 'PÃO DE FORMA')
           || ' ' || DECODE(MOD(:i / 10, 5), 0, 'PREMIUM', 1, 'ECONÔMICO', 2, 'ORGÂNICO',
                            3, 'TRADICIONAL', 'INTEGRAL') || ' ' || :i;
    INSERT INTO emp_produto VALUES (:i, :nome, :nome || ' EMBALAGEM PADRÃO',
                                    (MOD(:i * 7919, 500000) + 99) / 100.0000, MOD(:i, 200) + 1);
    n = MOD(:i, 10);
    IF (n >= 2) THEN
      INSERT INTO emp_produto_fornecedor VALUES (:i * 2, :i, MOD(:i, 200) + 1,
                                                 '789' || LPAD(:i, 10, '0'), 'REF-' || :i);
    IF (n >= 8) THEN
      INSERT INTO emp_produto_fornecedor VALUES (:i * 2 + 1, :i, MOD(:i + 7, 200) + 1,
                                                 '780' || LPAD(:i, 10, '0'), 'RÉF-' || :i || '-B');
    i = i + 1;
  END

  i = 1;
  WHILE (i <= 50000) DO
  BEGIN
    INSERT INTO ent VALUES (1000 + :i,
                            DECODE(MOD(:i, 6), 0, 'MARIA', 1, 'JOSÉ', 2, 'ANTÔNIO', 3, 'JOÃO',
                                   4, 'ANA', 'FRANCISCA') || ' ' ||
                            DECODE(MOD(:i / 6, 5), 0, 'DA SILVA', 1, 'GONÇALVES', 2, 'ASSUNÇÃO',
                                   3, 'DE OLIVEIRA', 'SANTOS') || ' ' || :i,
                            'CLI', DATEADD(MOD(:i, 3650) DAY TO DATE '2012-01-01'));
    INSERT INTO ent_end VALUES (:i, 1000 + :i, 'RUA DAS ACÁCIAS ' || MOD(:i, 900),
                                IIF(MOD(:i, 3) = 0, 'APTO ' || MOD(:i, 120), NULL),
                                MOD(:i, 2000), 'JARDIM ' || MOD(:i, 40), LPAD(MOD(:i * 13, 99999999), 8, '0'),
                                MOD(:i, 3) + 1);
    INSERT INTO ent_doc VALUES (:i, 1000 + :i, 'CPF', LPAD(:i, 11, '0'),
                                DATEADD(MOD(:i * 31, 20000) DAY TO DATE '1950-01-01'));
    i = i + 1;
  END
END^

SET TERM ; ^

COMMIT;
