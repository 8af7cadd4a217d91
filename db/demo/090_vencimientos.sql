-- Demo data: the holdings of portfolio "CUI" of company "001" valued at the close of
-- 31/12/2024, for the maturity calculation: the serial UF bond BCHIF0621, a non-serial bank
-- deposit maturing in September 2025 and the monthly mortgage bond LHST-A1 (the one the
-- remittances pay). The last coupon of the UF bond (01/06/2025) is already settled against a
-- bank account, with its settlement link, so a run keeps it as it is.
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('COMPRA', 'COMPRA');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('COMPRA', 'OMD', 'IN', 'Compra de instrumentos');
INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento, SI_NO_DESCRIPTOR, TIP_TAS_VALOR_PAR, TIP_TAS_VALOR_PTE, COD_CALC_PAR_INS, COD_CALC_PTE_INS, Tipo_Instrumento) VALUES ('DPF', 'Depósito a plazo fijo', 'NO', 'TE360', 'TE360', 'PAR-BULLET', 'TIR-365', 'U');
INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion) VALUES
  ('001', 'COMPRA', 501, 'CUI', '2024-06-03T00:00:00.000', 'CLP'),
  ('001', 'COMPRA', 502, 'CUI', '2024-09-30T00:00:00.000', 'CLP'),
  ('001', 'COMPRA', 503, 'CUI', '2024-03-01T00:00:00.000', 'CLP');
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Moneda_Pacto, Fecha_Vencimiento) VALUES
  ('001', 'COMPRA', 501, 1, 'CUI', 'BCHIF0621', 10000, 'S', 'BCH', 'BCU', 'F', 3.0, 'UF', 'N', 3.2, 'CLP', '2025-06-01T00:00:00.000'),
  ('001', 'COMPRA', 502, 1, 'CUI', 'FNBCH-0925', 50000000, 'U', 'BCH', 'DPF', 'FNBCH-0925', 6.0, 'CLP', 'F', 6.1, 'CLP', '2025-09-30T00:00:00.000'),
  ('001', 'COMPRA', 503, 1, 'CUI', 'LHST-A1', 5000, 'S', 'BST', 'LH', 'A1', 4.8, 'UF', 'N', 4.9, 'CLP', '2025-01-01T00:00:00.000');
INSERT INTO KX_RES_MERCADO (empresa, cartera, transaccion, folio_interno, item_omd, instrumento, moneda_instrum, fecha_cierre, Valor_Nominal, Nemotecnico, Fecha_Emision, Fecha_Vcto, COMPROMETIDO) VALUES
  ('001', 'CUI', 'COMPRA', 501, 1, 'BCU', 'UF', '2024-12-31T00:00:00.000', 10000, 'BCHIF0621', '2021-06-01T00:00:00.000', '2025-06-01T00:00:00.000', 'N'),
  ('001', 'CUI', 'COMPRA', 502, 1, 'DPF', 'CLP', '2024-12-31T00:00:00.000', 50000000, 'FNBCH-0925', '2024-09-30T00:00:00.000', '2025-09-30T00:00:00.000', 'N'),
  ('001', 'CUI', 'COMPRA', 503, 1, 'LH', 'UF', '2024-12-31T00:00:00.000', 5000, 'LHST-A1', '2023-01-01T00:00:00.000', '2025-01-01T00:00:00.000', 'N');
-- The settled coupon: paid on its due date for its amount, with bank and account, linked to
-- settlement "LIQTES" 1.
INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC, NEMOTECNICO, FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_EMISION_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, CODIGO_BANCO, CUENTA_BANCO) VALUES
  ('001', 'VCTO', '900', 'I', 'CUI', 'CLP', '2025-06-01T00:00:00.000', 18.75, 1250, 0, 10000, 1268.75, 49800000, 0, 0, 'BCHIF0621', '2025-06-01T00:00:00.000', 1268.75, 49800000, '2025-06-01T00:00:00.000', 'COMPRA', 501, 1, 8, 'BCH', '00-123-45678-01');
INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_EGRING, FOLIO_INTERNO_EGRING, NEMOTECNICO_EGRING, TIPO_MOVIMIENTO, FECHA_HORA) VALUES
  ('001', 'CUI', 'LIQTES', '1', 'VCTO', '900', 'BCHIF0621', 'I', '2025-06-02T10:30:00.000');
-- The UF at the ends of the UF bond's periods, which its exchange exception reads.
INSERT INTO KX_SYS_VAL_CAMBIO (Fecha_Paridad, Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, Valor_Moneda) VALUES
  ('2021-06-01T00:00:00.000', 'UF', 'BC', 'CLP', 29597.81),
  ('2021-12-01T00:00:00.000', 'UF', 'BC', 'CLP', 30822.12),
  ('2022-06-01T00:00:00.000', 'UF', 'BC', 'CLP', 32677.07),
  ('2022-12-01T00:00:00.000', 'UF', 'BC', 'CLP', 34864.21),
  ('2023-06-01T00:00:00.000', 'UF', 'BC', 'CLP', 35851.49),
  ('2023-12-01T00:00:00.000', 'UF', 'BC', 'CLP', 36439.79),
  ('2024-06-01T00:00:00.000', 'UF', 'BC', 'CLP', 37490.01),
  ('2024-12-01T00:00:00.000', 'UF', 'BC', 'CLP', 38272.05);
