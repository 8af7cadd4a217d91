-- Demo data: the payments book, the recognition-bond collections, the default bank accounts and
-- the financing letters. The purchases of 090 get their pre-printed folio and payment date; a
-- purchase "C" paid in 2025, a sale of part of the UF bond, a repo with financing ("VRCNC",
-- three instruments, with bank BCH as counterparty), a held recognition bond with its debtor,
-- the states of a collection, the contact that signs the letters and two default-account rules.
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('C', 'COMPRA');
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('VENTA', 'VENTA');
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('VRCNC', 'VENTA');
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('VRCNC', 'PACTO');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('C', 'OMD', 'IN', 'Compra');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('VENTA', 'OMD', 'IN', 'Venta de instrumentos');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('VRCNC', 'OMD', 'IN', 'Venta con pacto de recompra');

UPDATE KX_TRA_OMD SET Folio_Preimpreso = CAST(CAST(Folio_Interno AS INTEGER) AS TEXT), Fecha_De_Pago = Fecha_Operacion,
  Contraparte = 'BCH', Motivo = 'INVERSION', Tipo_Documento = 'FACTURA'
  WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno IN (501, 502, 503);
UPDATE KX_TRA_OMD_DET_RF SET Valor_Invertido_UM = 10050, Valor_Invertido_MC = 376800000
  WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno = 501;

-- A purchase ("C", whose coupons the book lists) of the UF bond paid in January 2025.
INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, Moneda_Operacion, Folio_Preimpreso, Fecha_De_Pago, Motivo, Tipo_Documento, Valor_Invertido_MC) VALUES
  ('001', 'C', 505, 'CUI', '2025-01-20T00:00:00.000', 'BCH', 'CLP', '505', '2025-01-20T00:00:00.000', 'INVERSION', 'FACTURA', 38500000);
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Fecha_Vencimiento, Valor_Invertido_UM, Valor_Invertido_MC) VALUES
  ('001', 'C', 505, 1, 'CUI', 'BCHIF0621', 1000, 'S', 'BCH', 'BCU', 'F', 3.0, 'UF', 'N', 3.1, '2025-06-01T00:00:00.000', 1005, 38500000);

-- Part of the UF bond sold in February 2025.
INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, Moneda_Operacion, Folio_Preimpreso, Fecha_De_Pago, Motivo, Observacion, Tipo_Documento, Valor_Invertido_MC) VALUES
  ('001', 'VENTA', 601, 'CUI', '2025-02-10T00:00:00.000', 'BST', 'CLP', '601', '2025-02-12T00:00:00.000', 'LIQUIDEZ', 'VENTA PARCIAL', 'FACTURA', 115500000);
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Fecha_Vencimiento, Transaccion_Rel, Folio_Interno_Rel, Item_Omd_Rel, Valor_Invertido_UM, Valor_Invertido_MC) VALUES
  ('001', 'VENTA', 601, 1, 'CUI', 'BCHIF0621', 3000, 'S', 'BCH', 'BCU', 'F', 3.0, 'UF', 'N', 3.1, '2025-06-01T00:00:00.000', 'COMPRA', 501, 1, 3010, 115500000);

-- A repo with financing: three instruments handed to the bank on 05/03/2024, back on 05/04/2024.
INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, Contraparte_Dir, Moneda_Operacion, Moneda_Pacto, Tasa_Pacto, Fecha_Vcto_Pacto, Folio_Preimpreso, Fecha_De_Pago, Motivo, Tipo_Documento, Valor_Invertido_MC, Valor_Pactado_UM, Valor_Pactado_MC) VALUES
  ('001', 'VRCNC', 701, 'CUI', '2024-03-05T00:00:00.000', 'BCH', 1, 'CLP', 'CLP', 0.5, '2024-04-05T00:00:00.000', '701', '2024-03-05T00:00:00.000', 'FINANCIA', 'CONTRATO', 150000000, 150750000, 150750000);
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum, Tipo_Nominales, Fecha_Vencimiento) VALUES
  ('001', 'VRCNC', 701, 1, 'CUI', 'BCHIF0621', 2000, 'S', 'BCH', 'BCU', 'F', 'UF', 'N', '2025-06-01T00:00:00.000'),
  ('001', 'VRCNC', 701, 2, 'CUI', 'LHST-A1', 1000, 'S', 'BST', 'LH', 'A1', 'UF', 'N', '2025-01-01T00:00:00.000'),
  ('001', 'VRCNC', 701, 3, 'CUI', 'FNBCH-0925', 10000000, 'U', 'BCH', 'DPF', 'FNBCH-0925', 'CLP', 'F', '2025-09-30T00:00:00.000');

-- A recognition bond of series AAA0010130 held, with its debtor.
INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, Moneda_Operacion, Folio_Preimpreso, Fecha_De_Pago) VALUES
  ('001', 'COMPRA', 504, 'CUI', '2025-07-01T00:00:00.000', 'BCH', 'CLP', '504', '2025-07-01T00:00:00.000');
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum, Tipo_Nominales, Fecha_Vencimiento) VALUES
  ('001', 'COMPRA', 504, 1, 'CUI', 'AAA0010130', 1500, 'S', 'TGR', 'BR', 'BR', 'UF', 'N', '2030-01-01T00:00:00.000');
INSERT INTO KX_TRA_OMD_DAT_ADI (Empresa, Transaccion, Folio_Interno, Item_Omd, Nombre, Fecha_Cobro, Estado, Valor_Cobrado) VALUES
  ('001', 'COMPRA', 504, 1, 'JUAN PEREZ SOTO', NULL, 'VN', 0);

-- States of a recognition-bond collection.
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('TIPEST', 'VN', 'VENCIDO NO PAGADO');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('TIPEST', 'PA', 'PAGADO');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('TIPEST', 'PP', 'PAGO PARCIAL');

-- The contact of company 001 that signs the financing letters, with its phone.
INSERT INTO KX_SYS_ID_CONTACTO (Codigo_identidad, Item_Dir, Item, Tipo_Contacto, CONTACTO, Cargo, Fecha_Desde, Fecha_Hasta)
  VALUES ('001', 1, 1, 'PAP_FINANC', 'PEDRO ROJAS', 'JEFE DE TESORERIA', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_CON_MEDIO (Codigo_identidad, Item_Dir, Item_Contacto, Medio, DESCRIPCION, Fecha_Desde, Fecha_Hasta)
  VALUES ('001', 1, 1, 'FONO', '+56 2 2400 5000', '2000-01-01T00:00:00.000', NULL);

-- Two default-account rules: every flow of 001, and its CLP payments of portfolio CUI.
INSERT INTO KX_SYS_CUENTA_DEFAULT (EMPRESA, FECHA_DESDE, CODIGO_BANCO, CUENTA_BANCO) VALUES
  ('001', '2024-01-01T00:00:00.000', 'BCH', '00-123-45678-01');
INSERT INTO KX_SYS_CUENTA_DEFAULT (EMPRESA, CARTERA, MONEDA_PAGO, FECHA_DESDE, FECHA_HASTA, CODIGO_BANCO, CUENTA_BANCO) VALUES
  ('001', 'CUI', 'CLP', '2024-06-01T00:00:00.000', '2025-12-31T00:00:00.000', 'BST', '0-000-7654321-9');
