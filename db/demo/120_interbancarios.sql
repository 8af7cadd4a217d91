-- Demo data: an inter-bank transfer of the demo company "001" (folio "INTER" 1, from the
-- Banco de Chile peso account of CUI to the Santander account of RT) and a commitment (folio
-- "COMP" 1, the same accounts) with its four cash flows, the transaction codes and the folio
-- counters moved past them.
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('INTER', 'TES', 'TE', 'Movimientos Interbancarios');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('COMP', 'TES', 'TE', 'Compromiso Cuentas por Pagar/Cobrar');

INSERT INTO KX_TES_TRAN_INTERBANC (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Cierre, Banco_Origen, Cta_Cte_Origen, Moneda_Origen, Monto_Origen, Banco_Destino, Cta_Cte_Destino, Moneda_Destino, Monto_Destino, Cartera_Destino, Nro_Carta, Nota)
  VALUES ('001', 'INTER', '1', 'CUI', '2024-01-16T00:00:00.000', 'BCH', '00-123-45678-01', 'CLP', 3500000, 'BST', '0-000-7654321-9', 'CLP', 3500000, 'RT', 'CARTA-0001', 'TRASPASO A RESERVAS TECNICAS');

INSERT INTO KX_TES_COMP_CTAS_PAGAR_COBRAR (Empresa, Transaccion, Folio_Interno, Fecha, Moneda, Monto, Cartera_Origen, Banco_Origen, Cta_Cte_Origen, Cartera_Destino, Banco_Destino, Cta_Cte_Destino, Observacion)
  VALUES ('001', 'COMP', '1', '2024-01-31T00:00:00.000', 'CLP', 1200000, 'CUI', 'BCH', '00-123-45678-01', 'RT', 'BST', '0-000-7654321-9', 'CUADRE DE CAJA FIN DE MES');
INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, NEMOTECNICO, CODIGO_BANCO, CUENTA_BANCO)
  VALUES ('001', 'COMP', '1', 'E', 'CUI', 'CLP', '2024-01-31T00:00:00.000', '2024-01-31T00:00:00.000', 1200000, 1200000, 0, 0, 0, 0, 0, 0, '', 'BCH', '00-123-45678-01');
INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, NEMOTECNICO, CODIGO_BANCO, CUENTA_BANCO)
  VALUES ('001', 'COMP', '1', 'I', 'RT', 'CLP', '2024-01-31T00:00:00.000', '2024-01-31T00:00:00.000', 1200000, 1200000, 0, 0, 0, 0, 0, 0, '', 'BST', '0-000-7654321-9');
INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, NEMOTECNICO, CODIGO_BANCO, CUENTA_BANCO)
  VALUES ('001', 'COMP', '1', 'I', 'CUI', 'CLP', '2024-02-01T00:00:00.000', '2024-02-01T00:00:00.000', 1200000, 1200000, 0, 0, 0, 0, 0, 0, '', 'BCH', '00-123-45678-01');
INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL, NEMOTECNICO, CODIGO_BANCO, CUENTA_BANCO)
  VALUES ('001', 'COMP', '1', 'E', 'RT', 'CLP', '2024-02-01T00:00:00.000', '2024-02-01T00:00:00.000', 1200000, 1200000, 0, 0, 0, 0, 0, 0, '', 'BST', '0-000-7654321-9');

UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 2
  WHERE Codigo_Identidad = '001' AND Codigo_Transaccion IN ('INTER', 'COMP') AND Inter_Preim = 'I';
