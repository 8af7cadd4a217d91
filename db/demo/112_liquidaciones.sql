-- Demo data of the settlements by counterparty: the purchases of portfolio "CUI" are dealt with
-- Banco de Chile ("BCH"), and the purchase prices of the UF bond (501) and of the bank deposit
-- (502) are still to be paid in October 2025: two outflows of one counterparty, ready to be
-- settled together into the peso account of BCH (purchase-and-sale transactions included).
-- Settlement "LIQTES" 1 (the June coupon of the UF bond, 090_vencimientos.sql) is the saved one
-- whose slip can be printed and which can be annulled.
UPDATE KX_TRA_OMD SET Contraparte = 'BCH' WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno IN (501, 502, 503);
UPDATE KX_TRA_OMD_DET_RF SET Tipo_Cambio = 1 WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno IN (501, 502);
INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, FECHA_MOV, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, DIF_VENCIMIENTO_UM, DIF_VENCIMIENTO_MC, NEMOTECNICO, FECHA_PAGO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, FECHA_EMISION_PAGO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, CODIGO_BANCO, CUENTA_BANCO) VALUES
  ('001', 'COMPRA', '501', 'E', 'CUI', 'CLP', '2025-10-15T00:00:00.000', 0, 0, 0, 10000, 0, 380000000, 0, 0, 'BCHIF0621', NULL, 0, 0, NULL, NULL, NULL, 0, 0, '', ''),
  ('001', 'COMPRA', '502', 'E', 'CUI', 'CLP', '2025-10-31T00:00:00.000', 0, 0, 0, 50000000, 0, 50000000, 0, 0, 'FNBCH-0925', NULL, 0, 0, NULL, NULL, NULL, 0, 0, '', '');
