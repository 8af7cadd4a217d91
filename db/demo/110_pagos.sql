-- Demo data: unpaid flows of company "001", portfolio "CUI", falling due in March 2025, for the
-- payments screen ("Movimientos de Pagos"). The screen opens on today's date: select the range
-- 01/03/2025 to 31/03/2025 (tick "Incluir Transacciones de Compra y Venta" for the purchase,
-- the dividend and the commitment). A maturity of the UF bond BCU0300325, a forward settled by
-- difference in pesos, a purchase of a deposit, a dividend of ACCION-X and a commitment; each
-- operation names the Banco de Chile peso account, so "Marca Todo Pagado" finds its account.
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('FWCOMPRA', 'OMD', 'IN', 'Compra forward');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('DIVIDENDO', 'TES', 'TE', 'Dividendos');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('COMP', 'TES', 'TE', 'Compromisos');
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('FWCOMPRA', 'FORWARD');

INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, Moneda_Operacion, Banco_Origen, Cta_Banco_Origen, Banco_Destino, Cta_Banco_Destino) VALUES
  ('001', 'COMPRA', 511, 'CUI', '2024-03-15 00:00:00.000', 'BCH', 'CLP', 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01'),
  ('001', 'COMPRA', 513, 'CUI', '2025-03-10 00:00:00.000', 'BCH', 'CLP', 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01');
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Moneda_Pacto, Fecha_Vencimiento, Valor_Invertido_UM, Valor_Invertido_MC) VALUES
  ('001', 'COMPRA', 511, 1, 'CUI', 'BCU0300325', 50000, 'S', 'BCE', 'BCU', '0300325', 3.0, 'UF', 'N', 3.1, 'CLP', '2026-03-15 00:00:00.000', 50000, 1900000000),
  ('001', 'COMPRA', 513, 1, 'CUI', 'FNBCH-0925', 20000000, 'U', 'BCH', 'DPF', 'FNBCH-0925', 6.0, 'CLP', 'F', 6.1, 'CLP', '2025-09-30 00:00:00.000', 20000000, 20000000);
INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Fecha_Vcto, Contraparte, Moneda_Origen, Moneda_Conversion, Banco_Abono, Cta_Banco_Abono, Banco_Cargo, Cta_Banco_Cargo, Motivo_Omd) VALUES
  ('001', 'FWCOMPRA', 512, 'CUI', '2024-12-20 00:00:00.000', '2025-03-20 00:00:00.000', 'BCH', 'USD', 'CLP', 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01', 'COMPENSA');
INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda, Fecha_Pago, Monto) VALUES
  ('001', 'CUI', 'ACCION-X', '250325', 'CLP', '2025-03-25 00:00:00.000', 1250000);

INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, NEMOTECNICO, FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, CODIGO_BANCO, CUENTA_BANCO) VALUES
  ('001', 'VCTO', '9001', 'I', 'CUI', 'CLP', '2025-03-15 00:00:00.000', 750, 0, 50000, 50000, 750, 29017500, 'BCU0300325', NULL, 0, 0, 'COMPRA', 511, 1, 2, NULL, NULL),
  ('001', 'VCTO', '9002', 'I', 'CUI', 'CLP', '2025-03-20 00:00:00.000', 0, 0, 0, 0, 4850000, 4850000, NULL, NULL, 0, 0, 'FWCOMPRA', 512, 1, 1, NULL, NULL),
  ('001', 'COMPRA', '513', 'E', 'CUI', 'CLP', '2025-03-10 00:00:00.000', 0, 0, 0, 0, 0, 20000000, NULL, NULL, 0, 0, 'COMPRA', 513, 0, 0, NULL, NULL),
  ('001', 'DIVIDENDO', '250325', 'I', 'CUI', 'CLP', '2025-03-25 00:00:00.000', 0, 0, 0, 0, 1250000, 1250000, 'ACCION-X', NULL, 0, 0, NULL, NULL, 0, 0, NULL, NULL),
  ('001', 'COMP', '9005', 'E', 'CUI', 'CLP', '2025-03-28 00:00:00.000', 0, 0, 0, 0, 3500000, 3500000, NULL, NULL, 0, 0, NULL, NULL, 0, 0, NULL, NULL);
