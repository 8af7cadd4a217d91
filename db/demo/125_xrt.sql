-- Demo data of the XRT interface: the code lists of the flow-code mappings, the XRT codes of
-- the transactions and components, the mappings of the purchases (by instrument and by the
-- instrument classification TIPINS), the banks and accounts of the purchases (an all-digit
-- account, also among the company's accounts, and one with dashes that XRT cannot take), the
-- maturities of the mortgage bond LHST-A1 to send, a deposit sent before and annulled since,
-- and its current-account movement. db/demo/archivos/XRT0110001_Devuelto.TXT is the file XRT
-- returns for the maturities of 01/10/2024.
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES
  ('TIPFLU', 'F01', 'Compra renta fija'),
  ('TIPFLU', 'F02', 'Interes vencimiento renta fija'),
  ('TIPFLU', 'F03', 'Capital vencimiento renta fija'),
  ('TIPFLU', 'F04', 'Anulacion compra'),
  ('CODPRE', 'P100', 'Inversiones'),
  ('CODPRE', 'P200', 'Vencimientos'),
  ('MOVIMIENTO', 'INICIO', 'Inicio de la operación'),
  ('MOVIMIENTO', 'VCTO', 'Vencimiento'),
  ('MOVIMIENTO', 'ANULACION', 'Anulación'),
  ('COMPONENTE', 'INTERES', 'Intereses'),
  ('COMPONENTE', 'CAPITAL', 'Capital');
INSERT INTO KX_SYS_EQUIVALEN (Codigo_Proceso, Codigo_Objeto, Codigo_Sistema, Fecha_Desde, Fecha_Hasta, Codigo_Equiv) VALUES
  ('XRT', 'TRANSAC', 'COMPRA', '2000-01-01T00:00:00.000', NULL, 'CO'),
  ('XRT', 'TRANSAC', 'VCTO', '2000-01-01T00:00:00.000', NULL, 'VC'),
  ('XRT', 'COMPONENTE', 'INTERES', '2000-01-01T00:00:00.000', NULL, 'I'),
  ('XRT', 'COMPONENTE', 'CAPITAL', '2000-01-01T00:00:00.000', NULL, 'K');
INSERT INTO KX_SYS_CLASIFICA (CODIGO_OBJETO, DESCRIPCION_OBJETO) VALUES ('TIPINS', 'TIPO DE INSTRUMENTO');
INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO, KX_NODO) VALUES
  ('TIPINS', 1, 'RENTA FIJA', NULL),
  ('TIPINS', 2, 'LETRAS HIPOTECARIAS', 1),
  ('TIPINS', 3, 'BONOS', 1),
  ('TIPINS', 4, 'DEPOSITOS', 1);
INSERT INTO KX_SYS_CLASIF_OBJ (OBJETO, CODIGO_CLASIF, ELEMENTO, NODO) VALUES
  ('INSTRUM', 'TIPINS', 'LH', 2),
  ('INSTRUM', 'TIPINS', 'BCU', 3),
  ('INSTRUM', 'TIPINS', 'DPF', 4);
INSERT INTO KX_XRT_COD_FLUJOS (Transaccion, Movimiento, Componente, Tipo_Clasificacion, Clasificacion_Instrum, Instrumento, Codigo_Flujo, Tipo_Flujo, Codigo_Presup) VALUES
  ('COMPRA', 'INICIO', NULL, 'TIPINS', 1, NULL, 'F01', 'Compra renta fija', 'P100'),
  ('COMPRA', 'VCTO', 'INTERES', NULL, NULL, 'LH', 'F02', 'Interes letras', 'P200'),
  ('COMPRA', 'VCTO', 'CAPITAL', NULL, NULL, 'LH', 'F03', 'Capital letras', 'P200'),
  ('COMPRA', 'VCTO', 'INTERES', 'TIPINS', 3, NULL, 'F02', 'Interes bonos', 'P200'),
  ('COMPRA', 'VCTO', 'CAPITAL', 'TIPINS', 3, NULL, 'F03', 'Capital bonos', 'P200'),
  ('COMPRA', 'ANULACION', NULL, 'TIPINS', 4, NULL, 'F04', 'Anulacion deposito', 'P100');
-- The UF of the first maturity's payment date.
INSERT INTO KX_SYS_VAL_CAMBIO (Fecha_Paridad, Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, Valor_Moneda) VALUES ('2024-10-01T00:00:00.000', 'UF', 'BC', 'CLP', 37910.42);
INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Fecha_Hasta, Descripcion, Moneda, Id_Cuenta_Rel, Nro_Cta_Rel, Tipo_Codigo_Transferencia, Codigo_Transferencia, Referencia)
  VALUES ('001', 'BCO', 'BCH', '0012345678', '2000-01-01T00:00:00.000', NULL, 'CTA. CTE. XRT BANCO DE CHILE', 'CLP', NULL, NULL, NULL, NULL, 'XRT');
UPDATE KX_TRA_OMD SET BANCO_ORIGEN = 'BCH', CTA_BANCO_ORIGEN = '0012345678', BANCO_DESTINO = 'BCH', CTA_BANCO_DESTINO = '0012345678'
  WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno IN (501, 503);
UPDATE KX_TRA_OMD SET Contraparte = 'BCH', BANCO_ORIGEN = 'BCH', CTA_BANCO_ORIGEN = '00-123-45678-01', BANCO_DESTINO = 'BCH', CTA_BANCO_DESTINO = '00-123-45678-01'
  WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno = 502;
-- A deposit bought on 02/09/2024, sent to XRT that day, and annulled on 15/10/2024.
INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, Valor_Invertido_MC, Moneda_Operacion, Valor_Pactado_MC, BANCO_ORIGEN, BANCO_DESTINO, CTA_BANCO_ORIGEN, CTA_BANCO_DESTINO) VALUES
  ('001', 'COMPRA', 514, 'CUI', '2024-09-02T00:00:00.000', 'BCH', 20000000, 'CLP', 20150000, 'BCH', 'BCH', '0012345678', '0012345678');
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Moneda_Instrum, Fecha_Vencimiento, Valor_Invertido_MC) VALUES
  ('001', 'COMPRA', 514, 1, 'CUI', 'FNBCH-1224', 20150000, 'U', 'BCH', 'DPF', 'FNBCH-1224', 'CLP', '2024-12-02T00:00:00.000', 20000000);
INSERT INTO KX_XRT_MOVIMIENTOS (Empresa, origen, Fecha, Cod_Flujo, Cuenta, cod_presup, fecha_operacion, fecha_Valor, Importe, Signo, Numero_Operacion, Texto, Contraparte, Concepto, AMY, Fecha_Movimiento_ZEV, TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV, ITEM_OMD_ZEV, NRO_CUPON_VCTO_ZEV, FECHA_HORA, COMPONENTE, VERSION) VALUES
  ('001', 'ZEV', '2024-09-02T00:00:00.000', 'F01', '12345678', 'P100', '2024-09-02T00:00:00.000', '2024-09-02T00:00:00.000', -20000000, '-', 'CO514', 'FNBCH-1224', 'BCH', 'Compra renta fija', 0, '2024-09-02T00:00:00.000', 'COMPRA', '514', 'COMPRA', '514', 1, 0, '2024-09-02T18:00:00.000', '', 1);
INSERT INTO KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA, FECHA_MOVIMIENTO, MONTO_MOVIMIENTO, SALDO, ORIGEN_MOVIMIENTO, SALDO_CONFIRMADO, TRANSACCION_TES, FOLIO_INTERNO_TES, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON_VCTO, FECHA_OPERACION, FECHA_HORA, COMPONENTE, Version) VALUES
  ('001', 'BCH', '0012345678', '2024-09-02T00:00:00.000', -20000000, -20000000, 'OMD - ZEV', 0, 'COMPRA', '514', 'COMPRA', 514, 1, 0, '2024-09-02T00:00:00.000', '2024-09-02T18:00:00.000', '', 1);
INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio, Fecha_hora, Identidad_Usuario, Codigo_Entidad, Login_Sistema, Codigo_Motivo, Observacion) VALUES
  ('001', 'COMPRA', '514', 'I', '2024-10-15T11:20:00.000', 'DEMO', 'DEMO', 'DEMO', 'ERROR', 'Compra ingresada por error');
