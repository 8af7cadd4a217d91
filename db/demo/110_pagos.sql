-- Demo data: unpaid flows of company "001", portfolio "CUI", falling due in December 2024, for the
-- payments screen ("Movimientos de Pagos"). The screen opens on today's date: select the range
-- 01/12/2024 to 31/12/2024 (tick "Incluir Transacciones de Compra y Venta" for the purchase,
-- the dividend and the commitment). A maturity of the peso bond BCP0600326, a forward settled by
-- difference in pesos, a purchase of a deposit, a dividend of ACCION-X and a commitment; each
-- operation names the Banco de Chile peso account. Company 001 pays through bank accounts
-- ("MOVTO_CAJA"), so "Marca Todo Pagado" gives each flow its default account (115_libro_pagos.sql).
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('001', 'MOVTO_CAJA');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('FWCOMPRA', 'OMD', 'IN', 'Compra forward');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('DIVIDENDO', 'TES', 'TE', 'Dividendos');
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('FWCOMPRA', 'FORWARD');

INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, Moneda_Operacion, Banco_Origen, Cta_Banco_Origen, Banco_Destino, Cta_Banco_Destino) VALUES
  ('001', 'COMPRA', 511, 'CUI', '2024-03-15 00:00:00.000', 'BCH', 'CLP', 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01'),
  ('001', 'COMPRA', 513, 'CUI', '2024-12-10 00:00:00.000', 'BCH', 'CLP', 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01');
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Moneda_Pacto, Fecha_Vencimiento, Valor_Invertido_UM, Valor_Invertido_MC) VALUES
  ('001', 'COMPRA', 511, 1, 'CUI', 'BCP0600326', 500000000, 'S', 'BCE', 'BCP', '0600326', 6.0, 'CLP', 'N', 6.1, 'CLP', '2026-03-15 00:00:00.000', 500000000, 500000000),
  ('001', 'COMPRA', 513, 1, 'CUI', 'FNBCH-0925', 20000000, 'U', 'BCH', 'DPF', 'FNBCH-0925', 6.0, 'CLP', 'F', 6.1, 'CLP', '2025-09-30 00:00:00.000', 20000000, 20000000);
INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Fecha_Vcto, Contraparte, Moneda_Origen, Moneda_Conversion, Banco_Abono, Cta_Banco_Abono, Banco_Cargo, Cta_Banco_Cargo, Motivo_Omd) VALUES
  ('001', 'FWCOMPRA', 512, 'CUI', '2024-09-20 00:00:00.000', '2024-12-20 00:00:00.000', 'BCH', 'USD', 'CLP', 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01', 'COMPENSA');
INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda, Fecha_Pago, Monto) VALUES
  ('001', 'CUI', 'ACCION-X', '241226', 'CLP', '2024-12-26 00:00:00.000', 1250000);

INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, NEMOTECNICO, FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, CODIGO_BANCO, CUENTA_BANCO) VALUES
  ('001', 'VCTO', '9001', 'I', 'CUI', 'CLP', '2024-12-15 00:00:00.000', 15000000, 0, 500000000, 500000000, 15000000, 15000000, 'BCP0600326', NULL, 0, 0, 'COMPRA', 511, 1, 2, NULL, NULL),
  ('001', 'VCTO', '9002', 'I', 'CUI', 'CLP', '2024-12-20 00:00:00.000', 0, 0, 0, 0, 4850000, 4850000, NULL, NULL, 0, 0, 'FWCOMPRA', 512, 1, 1, NULL, NULL),
  ('001', 'COMPRA', '513', 'E', 'CUI', 'CLP', '2024-12-10 00:00:00.000', 0, 0, 0, 0, 0, 20000000, NULL, NULL, 0, 0, 'COMPRA', 513, 0, 0, NULL, NULL),
  ('001', 'DIVIDENDO', '241226', 'I', 'CUI', 'CLP', '2024-12-26 00:00:00.000', 0, 0, 0, 0, 1250000, 1250000, 'ACCION-X', NULL, 0, 0, NULL, NULL, 0, 0, NULL, NULL),
  ('001', 'COMP', '9005', 'E', 'CUI', 'CLP', '2024-12-27 00:00:00.000', 0, 0, 0, 0, 3500000, 3500000, NULL, NULL, 0, 0, NULL, NULL, 0, 0, NULL, NULL);
