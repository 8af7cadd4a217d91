-- Demo data: unpaid flows of company "001", portfolio "CUI", falling due in December 2024, for the
-- payments screen ("Movimientos de Pagos"). The screen opens on today's date: select the range
-- 01/12/2024 to 31/12/2024 (tick "Incluir Transacciones de Compra y Venta" for the purchase,
-- the dividend and the commitment). A maturity of the peso bond BCP0600326, a forward settled by
-- difference in pesos, a purchase of a deposit, a dividend of ACCION-X and a commitment; each
-- operation names the Banco de Chile peso account, and so do the dividend and the commitment, which
-- have none. Company 001 pays through bank accounts ("MOVTO_CAJA"): "Marca Todo Pagado" gives each
-- flow that account, converting the UF flows with the December values of the UF below.
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('001', 'MOVTO_CAJA');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('FWCOMPRA', 'OMD', 'IN', 'Compra forward');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('DIVIDENDO', 'TES', 'TE', 'Dividendos');
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('FWCOMPRA', 'FORWARD');

INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Contraparte, Moneda_Operacion, Banco_Origen, Cta_Banco_Origen, Banco_Destino, Cta_Banco_Destino) VALUES
  ('001', 'COMPRA', 511, 'CUI', '2024-03-15T00:00:00.000', 'BCH', 'CLP', 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01'),
  ('001', 'COMPRA', 513, 'CUI', '2024-12-10T00:00:00.000', 'BCH', 'CLP', 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01');
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Moneda_Pacto, Fecha_Vencimiento, Valor_Invertido_UM, Valor_Invertido_MC) VALUES
  ('001', 'COMPRA', 511, 1, 'CUI', 'BCP0600326', 500000000, 'S', 'BCE', 'BCP', '0600326', 6.0, 'CLP', 'N', 6.1, 'CLP', '2026-03-15T00:00:00.000', 500000000, 500000000),
  ('001', 'COMPRA', 513, 1, 'CUI', 'FNBCH-0925', 20000000, 'U', 'BCH', 'DPF', 'FNBCH-0925', 6.0, 'CLP', 'F', 6.1, 'CLP', '2025-09-30T00:00:00.000', 20000000, 20000000);
INSERT INTO KX_TRA_FWD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Fecha_Vcto, Contraparte, Moneda_Origen, Moneda_Conversion, Banco_Abono, Cta_Banco_Abono, Banco_Cargo, Cta_Banco_Cargo, Motivo_Omd) VALUES
  ('001', 'FWCOMPRA', 512, 'CUI', '2024-09-20T00:00:00.000', '2024-12-20T00:00:00.000', 'BCH', 'USD', 'CLP', 'BCH', '00-123-45678-01', 'BCH', '00-123-45678-01', 'COMPENSA');
INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda, Fecha_Pago, Monto) VALUES
  ('001', 'CUI', 'ACCION-X', '241226', 'CLP', '2024-12-26T00:00:00.000', 1250000);

INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, NEMOTECNICO, FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, CODIGO_BANCO, CUENTA_BANCO) VALUES
  ('001', 'VCTO', '9001', 'I', 'CUI', 'CLP', '2024-12-15T00:00:00.000', 15000000, 0, 500000000, 500000000, 15000000, 15000000, 'BCP0600326', NULL, 0, 0, 'COMPRA', 511, 1, 2, NULL, NULL),
  ('001', 'VCTO', '9002', 'I', 'CUI', 'CLP', '2024-12-20T00:00:00.000', 0, 0, 0, 0, 4850000, 4850000, NULL, NULL, 0, 0, 'FWCOMPRA', 512, 1, 1, NULL, NULL),
  ('001', 'COMPRA', '513', 'E', 'CUI', 'CLP', '2024-12-10T00:00:00.000', 0, 0, 0, 0, 0, 20000000, NULL, NULL, 0, 0, 'COMPRA', 513, 0, 0, NULL, NULL),
  ('001', 'DIVIDENDO', '241226', 'I', 'CUI', 'CLP', '2024-12-26T00:00:00.000', 0, 0, 0, 0, 1250000, 1250000, 'ACCION-X', NULL, 0, 0, NULL, NULL, 0, 0, 'BCH', '00-123-45678-01'),
  ('001', 'COMP', '9005', 'E', 'CUI', 'CLP', '2024-12-27T00:00:00.000', 0, 0, 0, 0, 3500000, 3500000, NULL, NULL, 0, 0, NULL, NULL, 0, 0, 'BCH', '00-123-45678-01');
-- The UF of December 2024 after its first day (090_vencimientos.sql), rising to the 38400.00 of 1 January 2025.
INSERT INTO KX_SYS_VAL_CAMBIO (Fecha_Paridad, Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, Valor_Moneda) VALUES
  ('2024-12-02T00:00:00.000', 'UF', 'BC', 'CLP', 38276.18),
  ('2024-12-03T00:00:00.000', 'UF', 'BC', 'CLP', 38280.30),
  ('2024-12-04T00:00:00.000', 'UF', 'BC', 'CLP', 38284.43),
  ('2024-12-05T00:00:00.000', 'UF', 'BC', 'CLP', 38288.56),
  ('2024-12-06T00:00:00.000', 'UF', 'BC', 'CLP', 38292.69),
  ('2024-12-07T00:00:00.000', 'UF', 'BC', 'CLP', 38296.81),
  ('2024-12-08T00:00:00.000', 'UF', 'BC', 'CLP', 38300.94),
  ('2024-12-09T00:00:00.000', 'UF', 'BC', 'CLP', 38305.07),
  ('2024-12-10T00:00:00.000', 'UF', 'BC', 'CLP', 38309.20),
  ('2024-12-11T00:00:00.000', 'UF', 'BC', 'CLP', 38313.32),
  ('2024-12-12T00:00:00.000', 'UF', 'BC', 'CLP', 38317.45),
  ('2024-12-13T00:00:00.000', 'UF', 'BC', 'CLP', 38321.58),
  ('2024-12-14T00:00:00.000', 'UF', 'BC', 'CLP', 38325.71),
  ('2024-12-15T00:00:00.000', 'UF', 'BC', 'CLP', 38329.83),
  ('2024-12-16T00:00:00.000', 'UF', 'BC', 'CLP', 38333.96),
  ('2024-12-17T00:00:00.000', 'UF', 'BC', 'CLP', 38338.09),
  ('2024-12-18T00:00:00.000', 'UF', 'BC', 'CLP', 38342.22),
  ('2024-12-19T00:00:00.000', 'UF', 'BC', 'CLP', 38346.34),
  ('2024-12-20T00:00:00.000', 'UF', 'BC', 'CLP', 38350.47),
  ('2024-12-21T00:00:00.000', 'UF', 'BC', 'CLP', 38354.60),
  ('2024-12-22T00:00:00.000', 'UF', 'BC', 'CLP', 38358.73),
  ('2024-12-23T00:00:00.000', 'UF', 'BC', 'CLP', 38362.85),
  ('2024-12-24T00:00:00.000', 'UF', 'BC', 'CLP', 38366.98),
  ('2024-12-25T00:00:00.000', 'UF', 'BC', 'CLP', 38371.11),
  ('2024-12-26T00:00:00.000', 'UF', 'BC', 'CLP', 38375.24),
  ('2024-12-27T00:00:00.000', 'UF', 'BC', 'CLP', 38379.36),
  ('2024-12-28T00:00:00.000', 'UF', 'BC', 'CLP', 38383.49),
  ('2024-12-29T00:00:00.000', 'UF', 'BC', 'CLP', 38387.62),
  ('2024-12-30T00:00:00.000', 'UF', 'BC', 'CLP', 38391.75),
  ('2024-12-31T00:00:00.000', 'UF', 'BC', 'CLP', 38395.87);
