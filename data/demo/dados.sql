-- A small shop's data, chosen so that every case the label tool must handle appears at least
-- once. The comments say which case a row is there for.

INSERT INTO uf VALUES (1, 'SP', 'São Paulo');
INSERT INTO uf VALUES (2, 'RJ', 'Rio de Janeiro');
INSERT INTO uf VALUES (3, 'MG', 'Minas Gerais');
INSERT INTO uf VALUES (4, 'PR', 'Paraná');
INSERT INTO uf VALUES (5, 'BA', 'Bahia');

INSERT INTO cid VALUES (1, 'SÃO PAULO', 1);
INSERT INTO cid VALUES (2, 'CAMPINAS', 1);
INSERT INTO cid VALUES (3, 'RIO DE JANEIRO', 2);
INSERT INTO cid VALUES (4, 'BELO HORIZONTE', 3);
INSERT INTO cid VALUES (5, 'CURITIBA', 4);
INSERT INTO cid VALUES (6, 'SALVADOR', 5);
INSERT INTO cid VALUES (7, 'RIBEIRÃO PRETO', 1);
INSERT INTO cid VALUES (8, 'SÃO JOÃO DEL-REI', 3);
INSERT INTO cid VALUES (9, 'VILA NOVA DO SUL', NULL);        -- a city without a state

-- Suppliers.
INSERT INTO ent VALUES (1, 'NESTLÉ BRASIL LTDA', 'FOR', '2015-01-12');
INSERT INTO ent VALUES (2, 'CAMIL ALIMENTOS S.A.', 'FOR', '2015-01-12');
INSERT INTO ent VALUES (3, 'AMBEV S.A.', 'FOR', '2015-03-02');
INSERT INTO ent VALUES (4, 'D''AGUA DISTRIBUIDORA DE BEBIDAS LTDA', 'FOR', '2016-07-21');
INSERT INTO ent VALUES (5, 'COOPERATIVA AGRÍCOLA DE CAFÉ CONCEIÇÃO', 'FOR', '2016-09-30');
INSERT INTO ent VALUES (6, 'Distribuidora Pão de Açúcar', 'FOR', '2017-02-14');  -- not in capitals
INSERT INTO ent VALUES (7, 'YPÊ QUÍMICA AMPARO LTDA', 'FOR', '2018-04-05');
INSERT INTO ent VALUES (8, 'TRAMONTINA UTILIDADES DOMÉSTICAS LTDA', 'FOR', '2018-04-05');

-- Customers.
INSERT INTO ent VALUES (101, 'MARIA APARECIDA DA SILVA', 'CLI', '2019-05-10');
INSERT INTO ent VALUES (102, 'JOSÉ CARLOS DE OLIVEIRA', 'CLI', '2020-02-29');
INSERT INTO ent VALUES (103, 'ANA PAULA GONÇALVES', 'CLI', '2021-05-10');       -- two addresses
INSERT INTO ent VALUES (104, 'JOÃO BATISTA DOS SANTOS', 'CLI', '2018-11-03');   -- two documents
INSERT INTO ent VALUES (105, 'FRANCISCO DAS CHAGAS', 'CLI', '2019-05-10');      -- no document
INSERT INTO ent VALUES (106, 'PEDRO HENRIQUE ALVES', 'CLI', '2019-05-10');      -- no address
INSERT INTO ent VALUES (107, 'D''AGUA BAR E RESTAURANTE LTDA', 'CLI', '2022-08-15');
INSERT INTO ent VALUES (108, 'Luiza Fernandes Costa', 'CLI', '2022-08-15');     -- not in capitals
INSERT INTO ent VALUES (109, 'CONSTRUTORA BOA VISTA LTDA', 'CLI', '2019-05-10'); -- address without city
INSERT INTO ent VALUES (110, 'SEBASTIÃO RIBEIRO', 'CLI', '2023-01-02');
INSERT INTO ent VALUES (111, 'MERCADINHO SÃO JOÃO LTDA', 'CLI', '2023-01-02');  -- city without state
INSERT INTO ent VALUES (112, 'JOÃO ANTÔNIO CONCEIÇÃO DE ASSUNÇÃO NEVES', 'CLI', '2024-12-31');
INSERT INTO ent VALUES (113, 'CLÍNICA VETERINÁRIA SÃO FRANCISCO', 'OUT', '2019-05-10'); -- not a customer

-- Addresses: (id, entity, street, complement, number, district, postal code, city).
INSERT INTO ent_end VALUES (1, 1, 'AVENIDA DAS NAÇÕES UNIDAS', NULL, '12495', 'BROOKLIN', '04578000', 1);
INSERT INTO ent_end VALUES (101, 101, 'RUA DAS FLORES', 'APTO 42 BLOCO B', '120', 'JARDIM PAULISTA', '01415000', 1);
INSERT INTO ent_end VALUES (102, 102, 'AVENIDA BRASIL', NULL, '1500', 'CENTRO', '13010000', 2);
INSERT INTO ent_end VALUES (103, 103, 'RUA SÃO BENTO', 'SALA 3', '88', 'CENTRO', '20090010', 3);
INSERT INTO ent_end VALUES (104, 103, 'ESTRADA DO CAMPO LIMPO', 'SÍTIO BOA ESPERANÇA', 'S/N', 'ZONA RURAL', '30140071', 4);
INSERT INTO ent_end VALUES (105, 104, 'RUA XV DE NOVEMBRO', NULL, '700', 'CENTRO', '80020310', 5);
INSERT INTO ent_end VALUES (106, 105, 'TRAVESSA DO ACARAJÉ', 'CASA 2', '15', 'PELOURINHO', '40026010', 6);
INSERT INTO ent_end VALUES (107, 107, 'AVENIDA ATLÂNTICA', 'LOJA A', '1702', 'COPACABANA', '22021001', 3);
INSERT INTO ent_end VALUES (108, 108, 'Rua Tiradentes', 'fundos', '45', 'Vila Tibério', '14050000', 7);
INSERT INTO ent_end VALUES (109, 109, 'RODOVIA BR-116 KM 20', NULL, NULL, NULL, NULL, NULL);
INSERT INTO ent_end VALUES (110, 110, 'RUA DIREITA', NULL, '9', NULL, NULL, 8);
INSERT INTO ent_end VALUES (111, 111, 'PRAÇA DA MATRIZ', NULL, '1', 'CENTRO', '99999000', 9);
INSERT INTO ent_end VALUES (112, 112, 'ALAMEDA DOS IPÊS AMARELOS E DAS PAINEIRAS', 'COBERTURA', '3001', 'SAVASSI', '30130000', 4);
INSERT INTO ent_end VALUES (113, 113, 'RUA DOS BICHOS', NULL, '7', 'CENTRO', '01001000', 1);

-- Documents, with the birth date of people.
INSERT INTO ent_doc VALUES (1, 1, 'CNPJ', '60409075000152', NULL);
INSERT INTO ent_doc VALUES (101, 101, 'CPF', '12345678909', '1985-03-15');
INSERT INTO ent_doc VALUES (102, 102, 'CPF', '98765432100', '1992-02-29');   -- born on 29/02
INSERT INTO ent_doc VALUES (103, 103, 'CPF', '11122233396', '1978-05-10');
INSERT INTO ent_doc VALUES (104, 104, 'CPF', '22233344405', '1970-07-20');
INSERT INTO ent_doc VALUES (105, 104, 'RG', '123456789', '1970-07-20');
INSERT INTO ent_doc VALUES (106, 106, 'CPF', '33344455501', '1990-12-25');
INSERT INTO ent_doc VALUES (107, 107, 'CNPJ', '11222333000181', NULL);
INSERT INTO ent_doc VALUES (108, 108, 'CPF', '44455566607', '1988-03-15');
INSERT INTO ent_doc VALUES (109, 109, 'CNPJ', '22333444000172', NULL);
INSERT INTO ent_doc VALUES (110, 110, 'CPF', '55566677708', '2000-02-29');   -- also on 29/02
INSERT INTO ent_doc VALUES (111, 111, 'CNPJ', '33444555000163', NULL);
INSERT INTO ent_doc VALUES (112, 112, 'CPF', '66677788809', '1959-11-30');
INSERT INTO ent_doc VALUES (113, 113, 'CNPJ', '44555666000154', NULL);

-- Products: (id, name, complementary name, price, supplier).
INSERT INTO emp_produto VALUES (1, 'ARROZ TIPO 1 CAMIL 5KG', 'ARROZ BRANCO LONGO FINO TIPO 1 PACOTE 5 KG', 27.9000, 2);
INSERT INTO emp_produto VALUES (2, 'FEIJÃO CARIOCA CAMIL 1KG', 'FEIJÃO CARIOCA TIPO 1 PACOTE 1 KG', 8.4900, 2);
INSERT INTO emp_produto VALUES (3, 'CAFÉ TORRADO E MOÍDO CONCEIÇÃO 500G', 'CAFÉ TORRADO E MOÍDO TRADICIONAL ALMOFADA 500 G', 12.3450, 5);
INSERT INTO emp_produto VALUES (4, 'ÁGUA MINERAL SEM GÁS 1,5L', 'ÁGUA MINERAL NATURAL SEM GÁS GARRAFA 1,5 L', 2.9900, 4);
INSERT INTO emp_produto VALUES (5, 'D''AGUA COCO INTEGRAL 1L', 'ÁGUA DE COCO INTEGRAL CAIXA 1 L', 9.9900, 4);
INSERT INTO emp_produto VALUES (6, 'ACHOCOLATADO EM PÓ NESCÁU 2.0 LATA 400 G', 'ACHOCOLATADO EM PÓ NESCÁU 2.0 LATA 400 G', 11.2900, 1);
INSERT INTO emp_produto VALUES (7, 'JOGO DE PANELAS ANTIADERENTE 10 PEÇAS', 'JOGO DE PANELAS ANTIADERENTE TRAMONTINA 10 PEÇAS', 1234.5000, 8);
INSERT INTO emp_produto VALUES (8, 'CERVEJA PILSEN LATA 350ML', 'CERVEJA PILSEN LATA 350 ML', 3.4900, 3);
INSERT INTO emp_produto VALUES (9, 'AÇÚCAR CRISTAL 5KG', 'AÇÚCAR CRISTAL PACOTE 5 KG', 21.5000, 6);
INSERT INTO emp_produto VALUES (10, 'Sabão em pó Ypê 1kg', 'Sabão em pó Ypê multiação caixa 1 kg', 14.9900, 7);
INSERT INTO emp_produto VALUES (11, 'PÃO DE QUEIJO CONGELADO 1KG', 'PÃO DE QUEIJO CONGELADO PACOTE 1 KG', 19.9000, NULL); -- no supplier
INSERT INTO emp_produto VALUES (12, 'DETERGENTE LÍQUIDO YPÊ 500ML', 'DETERGENTE LÍQUIDO NEUTRO YPÊ FRASCO 500 ML', 2.4900, 7);
INSERT INTO emp_produto VALUES (13, 'LEITE CONDENSADO MOÇA 395G', 'LEITE CONDENSADO MOÇA LATA 395 G', 0.9900, 1);
INSERT INTO emp_produto VALUES (14, 'PALITO DE DENTE', 'PALITO DE DENTE ROLIÇO CAIXA 100 UN', 0.0050, NULL);

-- Supplier entries: (id, product, supplier, bar code, reference).
INSERT INTO emp_produto_fornecedor VALUES (1, 1, 2, '7896006716112', 'AC-5KG');
INSERT INTO emp_produto_fornecedor VALUES (2, 2, 2, '7896006716150', 'FC-1KG');            -- product 2: two entries
INSERT INTO emp_produto_fornecedor VALUES (3, 2, 6, '7891122330013', 'FEIJAO CAR 1');
INSERT INTO emp_produto_fornecedor VALUES (4, 3, 5, '78912342', 'CAFÉ-TRAD-500');          -- EAN-8
-- product 4: no supplier entry at all
INSERT INTO emp_produto_fornecedor VALUES (5, 5, 4, '7891234567895', 'COCO-1L');
INSERT INTO emp_produto_fornecedor VALUES (6, 6, 1, '7891000100097', 'NESCÁU 400 G LATA');
INSERT INTO emp_produto_fornecedor VALUES (7, 7, 8, '012345678905', 'PANELA-10PÇ-ANTIADER');  -- 12 digits, 20-char reference
INSERT INTO emp_produto_fornecedor VALUES (8, 8, 3, '7897000190052', 'PILSEN-350');
INSERT INTO emp_produto_fornecedor VALUES (9, 9, 6, '', '');                              -- empty code and reference
INSERT INTO emp_produto_fornecedor VALUES (10, 9, 2, '7894000520049', 'REF-AÇÚCAR-CRISTAL01'); -- 20 chars, accents
INSERT INTO emp_produto_fornecedor VALUES (11, 10, 7, '7890000750172', 'sabão pó 1kg');
INSERT INTO emp_produto_fornecedor VALUES (12, 11, 6, '7895550000012', 'PQ-CONG-1KG');
INSERT INTO emp_produto_fornecedor VALUES (13, 12, 7, '7893331000084', 'DET-NEUTRO-500');    -- product 12: three entries,
INSERT INTO emp_produto_fornecedor VALUES (14, 12, 7, '7893331000091', 'DET-NEUTRO-CX24');   -- two of them from one supplier
INSERT INTO emp_produto_fornecedor VALUES (15, 12, 6, '90020001', 'DETERG YPE');
INSERT INTO emp_produto_fornecedor VALUES (16, 13, 1, '7891111222237', 'MOCA-395');
INSERT INTO emp_produto_fornecedor VALUES (17, 14, 6, NULL, NULL);

-- Invoices: number 000123 is used by two issuers.
INSERT INTO emp_entrada VALUES (1, '000123', 2, '2024-03-01');
INSERT INTO emp_entrada VALUES (2, '000123', 7, '2024-03-02');
INSERT INTO emp_entrada VALUES (3, '004567', 6, '2024-03-05');
INSERT INTO emp_entrada VALUES (4, 'A-77', 1, '2024-03-06');

-- Lines: (id, invoice, product, quantity).
INSERT INTO emp_entradai VALUES (1, 1, 1, 10);      -- from CAMIL
INSERT INTO emp_entradai VALUES (2, 1, 2, 0);       -- quantity 0
INSERT INTO emp_entradai VALUES (3, 1, 3, 5);       -- CAMIL is no supplier of product 3: not listed
INSERT INTO emp_entradai VALUES (4, 2, 12, 3);      -- two entries from YPÊ: listed twice
INSERT INTO emp_entradai VALUES (5, 2, 10, NULL);   -- no quantity
INSERT INTO emp_entradai VALUES (6, 3, 2, 24);
INSERT INTO emp_entradai VALUES (7, 3, 9, 2.5000);  -- fractional quantity, read as a whole number
INSERT INTO emp_entradai VALUES (8, 3, 11, 1);
INSERT INTO emp_entradai VALUES (9, 4, 6, 12);
INSERT INTO emp_entradai VALUES (10, 4, 13, 48);

COMMIT;
