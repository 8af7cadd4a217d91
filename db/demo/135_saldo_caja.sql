-- Demo data: the daily cash balance of company "001" for January 2024 ("Saldo de Caja por
-- Cuenta Corriente", range 01/01/2024 to 31/01/2024, portfolios CUI, RT and USD). Each account
-- opens on 01/01/2024 with an "APERTURA" movement: the Banco de Chile peso account and the
-- Santander account of CUI, the Santander account of RT and the Banco de Chile dollar account
-- of USD. Beside the movement of 02/01/2024, the transfer of 16/01/2024 and the commitment of
-- 31/01/2024: a deposit of CUI bought in December that matures on 25/01/2024 and is collected
-- a day late, two deposits bought with it (CUI, RT) and a certificate of deposit in dollars
-- (USD) paid three days after its purchase; the deposits and the certificate are valued at
-- 31/01/2024 and classified for the consolidated report and the total position.
INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, Cartera, Moneda_Cartera, Monto_Um_Cartera, Login_Usuario, Folio_Preimpreso, Observacion, Fecha_Hora, Incluye_Omd, Folio_Transaccion, Item_Omd, Motivo_Operacion, En_Calce, Moneda_Movimiento) VALUES
  ('001', 'MOVTES', '3', '2024-01-01T00:00:00.000', 'I', 'CUI', 'CLP', 160000000, 'DEMO', '1001', 'APERTURA DE CAJA CUI', '2024-01-01T09:00:00.000', 'N', '', 0, 'APERTURA', ' ', 'CLP'),
  ('001', 'MOVTES', '4', '2024-01-01T00:00:00.000', 'I', 'RT', 'CLP', 80000000, 'DEMO', '1002', 'APERTURA DE CAJA RT', '2024-01-01T09:05:00.000', 'N', '', 0, 'APERTURA', ' ', 'CLP'),
  ('001', 'MOVTES', '5', '2024-01-01T00:00:00.000', 'I', 'USD', 'USD', 250000, 'DEMO', '1003', 'APERTURA DE CAJA USD', '2024-01-01T09:10:00.000', 'N', '', 0, 'APERTURA', ' ', 'USD');
INSERT INTO KX_TES_TRAN_DET_CTA (Empresa, Transaccion, Folio_Interno, Banco, Cta_Cte, Monto) VALUES
  ('001', 'MOVTES', '3', 'BCH', '00-123-45678-01', 150000000),
  ('001', 'MOVTES', '3', 'BST', '0-000-7654321-9', 10000000),
  ('001', 'MOVTES', '4', 'BST', '0-000-7654321-9', 80000000),
  ('001', 'MOVTES', '5', 'BCH', '00-123-45678-02', 250000);
UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 6
  WHERE Codigo_Identidad = '001' AND Codigo_Transaccion = 'MOVTES' AND Inter_Preim = 'I';
UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 1004
  WHERE Codigo_Identidad = '001' AND Codigo_Transaccion = 'MOVTES' AND Inter_Preim = 'P';

-- The certificates of deposit.
INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento, SI_NO_DESCRIPTOR, TIP_TAS_VALOR_PAR, TIP_TAS_VALOR_PTE, COD_CALC_PAR_INS, COD_CALC_PTE_INS, Tipo_Instrumento) VALUES ('CDP', 'Certificado de depósito', 'NO', 'TE360', 'TE360', 'PAR-BULLET', 'TIR-365', 'U');

-- The purchases, each paid from the account in its bank columns.
INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, Moneda_Operacion, Folio_Preimpreso, Fecha_De_Pago, Valor_Invertido_MC, Banco_Origen, Cta_Banco_Origen, Banco_Destino, Cta_Banco_Destino) VALUES
  ('001', 'COMPRA', 521, 'CUI', '2023-12-11T00:00:00.000', 'BCH', 'CLP', '521', '2023-12-11T00:00:00.000', 25000000, 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01'),
  ('001', 'COMPRA', 522, 'CUI', '2024-01-26T00:00:00.000', 'BCH', 'CLP', '522', '2024-01-26T00:00:00.000', 30000000, 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01'),
  ('001', 'COMPRA', 523, 'RT', '2024-01-22T00:00:00.000', 'BST', 'CLP', '523', '2024-01-22T00:00:00.000', 40000000, 'BST', '0-000-7654321-9', 'BST', '0-000-7654321-9'),
  ('001', 'COMPRA', 524, 'USD', '2024-01-12T00:00:00.000', 'BCH', 'USD', '524', '2024-01-15T00:00:00.000', 100000, 'BCH', '00-123-45678-02', 'BCH', '00-123-45678-02');
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Moneda_Pacto, Fecha_Emision, Fecha_Vencimiento, Valor_Invertido_UM, Valor_Invertido_MC) VALUES
  ('001', 'COMPRA', 521, 1, 'CUI', 'FNBCH-0124', 25243750, 'U', 'BCH', 'DPF', 'FNBCH-0124', 7.8, 'CLP', 'F', 7.8, 'CLP', '2023-12-11T00:00:00.000', '2024-01-25T00:00:00.000', 25000000, 25000000),
  ('001', 'COMPRA', 522, 1, 'CUI', 'FNBCH-0324', 30360000, 'U', 'BCH', 'DPF', 'FNBCH-0324', 7.2, 'CLP', 'F', 7.2, 'CLP', '2024-01-26T00:00:00.000', '2024-03-26T00:00:00.000', 30000000, 30000000),
  ('001', 'COMPRA', 523, 1, 'RT', 'FNBST-0424', 40697666.67, 'U', 'BST', 'DPF', 'FNBST-0424', 6.9, 'CLP', 'F', 6.9, 'CLP', '2024-01-22T00:00:00.000', '2024-04-22T00:00:00.000', 40000000, 40000000),
  ('001', 'COMPRA', 524, 1, 'USD', 'CDBCH-0724', 102578.33, 'U', 'BCH', 'CDP', 'CDBCH-0724', 5.1, 'USD', 'F', 5.1, 'USD', '2024-01-12T00:00:00.000', '2024-07-12T00:00:00.000', 100000, 100000);

-- The cash flows: the purchases settled through their accounts (the certificate three days
-- after it was bought), the December deposit's maturity due on 25/01/2024 and collected on
-- 26/01/2024.
INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, FECHA_MOV, FECHA_PAGO, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, NEMOTECNICO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, CODIGO_BANCO, CUENTA_BANCO) VALUES
  ('001', 'COMPRA', '521', 'E', 'CUI', 'CLP', '2023-12-11T00:00:00.000', '2023-12-11T00:00:00.000', 0, 0, 0, 0, 25000000, 25000000, 25000000, 25000000, 'FNBCH-0124', 'COMPRA', 521, 0, 0, 'BCH', '00-123-45678-01'),
  ('001', 'VCTO', '921', 'I', 'CUI', 'CLP', '2024-01-25T00:00:00.000', '2024-01-26T00:00:00.000', 243750, 25000000, 0, 25243750, 25243750, 25243750, 25243750, 25243750, 'FNBCH-0124', 'COMPRA', 521, 1, 1, 'BCH', '00-123-45678-01'),
  ('001', 'COMPRA', '522', 'E', 'CUI', 'CLP', '2024-01-26T00:00:00.000', '2024-01-26T00:00:00.000', 0, 0, 0, 0, 30000000, 30000000, 30000000, 30000000, 'FNBCH-0324', 'COMPRA', 522, 0, 0, 'BCH', '00-123-45678-01'),
  ('001', 'COMPRA', '523', 'E', 'RT', 'CLP', '2024-01-22T00:00:00.000', '2024-01-22T00:00:00.000', 0, 0, 0, 0, 40000000, 40000000, 40000000, 40000000, 'FNBST-0424', 'COMPRA', 523, 0, 0, 'BST', '0-000-7654321-9'),
  ('001', 'COMPRA', '524', 'E', 'USD', 'USD', '2024-01-12T00:00:00.000', '2024-01-15T00:00:00.000', 0, 0, 0, 0, 100000, 100000, 100000, 100000, 'CDBCH-0724', 'COMPRA', 524, 0, 0, 'BCH', '00-123-45678-02');

-- The holdings valued at the end of the month.
INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, moneda_instrum, fecha_cierre, Valor_Par_UM, Valor_Par_mc, Valor_Nominal, Nemotecnico, Fecha_Emision, Fecha_Vcto, COMPROMETIDO) VALUES
  ('001', 'CUI', 'COMPRA', 522, 1, 'DPF', 'CLP', '2024-01-31T00:00:00.000', 30030000, 30030000, 30360000, 'FNBCH-0324', '2024-01-26T00:00:00.000', '2024-03-26T00:00:00.000', 'N'),
  ('001', 'RT', 'COMPRA', 523, 1, 'DPF', 'CLP', '2024-01-31T00:00:00.000', 40069000, 40069000, 40697666.67, 'FNBST-0424', '2024-01-22T00:00:00.000', '2024-04-22T00:00:00.000', 'N'),
  ('001', 'USD', 'COMPRA', 524, 1, 'CDP', 'USD', '2024-01-31T00:00:00.000', 100269.17, 100269.17, 102578.33, 'CDBCH-0724', '2024-01-12T00:00:00.000', '2024-07-12T00:00:00.000', 'N');

-- The instrument classifications of the deposits and of the certificates of deposit, and the
-- screen's settings: two decimals and the two classifications.
INSERT INTO KX_SYS_CLASIFICA (CODIGO_OBJETO, DESCRIPCION_OBJETO) VALUES ('CLADEP', 'DEPOSITOS A PLAZO');
INSERT INTO KX_SYS_CLASIFICA (CODIGO_OBJETO, DESCRIPCION_OBJETO) VALUES ('CLACDP', 'CERTIFICADOS DE DEPOSITO');
INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO, KX_NODO) VALUES
  ('CLADEP', 1, 'DEPOSITOS', NULL), ('CLACDP', 1, 'CERTIFICADOS', NULL);
INSERT INTO KX_SYS_CLASIF_OBJ (OBJETO, CODIGO_CLASIF, ELEMENTO, NODO) VALUES
  ('INSTRUM', 'CLADEP', 'DPF', 1), ('INSTRUM', 'CLACDP', 'CDP', 1);
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('SALDOCAJA', 'DECIMALES', '2');
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('SALDOCAJA', 'TIPCLA', 'CLADEP');
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('SALDOCAJA', 'TIPCLA2', 'CLACDP');
