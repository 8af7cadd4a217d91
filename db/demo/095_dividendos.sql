-- Demo data: what the dividend loads match a file against. The purchases' pre-printed folios
-- and stock rows at the close of 31/12/2024, the external code of the mortgage bond's loan,
-- and the maturity rows of its instalments 21 to 23: the 21st paid on its due date, the 22nd
-- and 23rd still unpaid (no payment date, nothing paid), to be paid by the files of
-- db/demo/archivos.
UPDATE KX_TRA_OMD SET Folio_Preimpreso = '1501' WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno = 501;
UPDATE KX_TRA_OMD SET Folio_Preimpreso = '1502' WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno = 502;
UPDATE KX_TRA_OMD SET Folio_Preimpreso = '1503' WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno = 503;
INSERT INTO KX_TRA_OMD_STK_RF (Empresa, Cartera, Transaccion, Folio_Interno, Item_Omd, Nemotecnico, Fecha_Emision, Fecha_Vencimiento, Valor_Nominal, Instrumento, Moneda_Instrum, Fecha_Stock, Valor_Nominal_Calculo) VALUES
  ('001', 'CUI', 'COMPRA', 501, 1, 'BCHIF0621', '2021-06-01T00:00:00.000', '2025-06-01T00:00:00.000', 10000, 'BCU', 'UF', '2024-12-31T00:00:00.000', 10000),
  ('001', 'CUI', 'COMPRA', 502, 1, 'FNBCH-0925', '2024-09-30T00:00:00.000', '2025-09-30T00:00:00.000', 50000000, 'DPF', 'CLP', '2024-12-31T00:00:00.000', 50000000),
  ('001', 'CUI', 'COMPRA', 503, 1, 'LHST-A1', '2023-01-01T00:00:00.000', '2025-01-01T00:00:00.000', 5000, 'LH', 'UF', '2024-12-31T00:00:00.000', 5000);
INSERT INTO KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd, CODIGO_EXTERNO) VALUES ('001', 'COMPRA', 503, 1, 'LH-000123');
-- Equal instalments of 218.9094 UF at 0.4 % a month on the 5000 nominal.
INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC, NEMOTECNICO, FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_EMISION_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, CODIGO_BANCO, CUENTA_BANCO) VALUES
  ('001', 'VCTO', '901', 'I', 'CUI', 'CLP', '2024-10-01T00:00:00.000', 3.467803, 215.441597, 651.50919, 5000, 218.9094, 8298953, 0, 0, 'LHST-A1', '2024-10-01T00:00:00.000', 218.9094, 8298953, NULL, 'COMPRA', 503, 1, 21, NULL, NULL),
  ('001', 'VCTO', '902', 'I', 'CUI', 'CLP', '2024-11-01T00:00:00.000', 2.606037, 216.303363, 435.205827, 5000, 218.9094, 8321244, 0, 0, 'LHST-A1', NULL, 0, 0, NULL, 'COMPRA', 503, 1, 22, NULL, NULL),
  ('001', 'VCTO', '903', 'I', 'CUI', 'CLP', '2024-12-01T00:00:00.000', 1.740823, 217.168577, 218.03725, 5000, 218.9094, 8378096, 0, 0, 'LHST-A1', NULL, 0, 0, NULL, 'COMPRA', 503, 1, 23, NULL, NULL);
