-- Demo data: treasury movements of the demo company "001": patrimonies for the additional data,
-- the extraordinary movement types and the opening reason, one confirmed movement (with its
-- cash flow, additional data and bank accounts) and one unconfirmed, and the folio counters
-- moved past them.
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('EGRING', 'IE', 'INGRESO EXTRAORDINARIO');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('EGRING', 'EE', 'EGRESO EXTRAORDINARIO');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('MOTTESORE', 'APERTURA', 'APERTURA DE CAJA');

INSERT INTO KX_FIN_PATRIMONIO (Empresa, Cartera, Id_Patrimonio, Descripcion) VALUES ('001', 'CUI', 'PATCUI', 'PATRIMONIO CUENTA UNICA');
INSERT INTO KX_FIN_PATRIMONIO (Empresa, Cartera, Id_Patrimonio, Descripcion) VALUES ('001', 'CUI', 'PATSEG', 'PATRIMONIO SEGUROS');
INSERT INTO KX_FIN_PATRIMONIO (Empresa, Cartera, Id_Patrimonio, Descripcion) VALUES ('001', 'RT', 'PATRT', 'PATRIMONIO RESERVAS');
INSERT INTO KX_FIN_PATRIMONIO (Empresa, Cartera, Id_Patrimonio, Descripcion) VALUES ('001', 'USD', 'PATUSD', 'PATRIMONIO DOLARES');

INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, Cartera, Moneda_Cartera, Monto_Um_Cartera, Login_Usuario, Folio_Preimpreso, Observacion, Fecha_Hora, Incluye_Omd, Folio_Transaccion, Item_Omd, Motivo_Operacion, En_Calce, Moneda_Movimiento)
  VALUES ('001', 'MOVTES', '1', '2024-01-02T00:00:00.000', 'I', 'CUI', 'CLP', 25000000, 'DEMO', '1000', 'APORTE DE CAPITAL INICIAL', '2024-01-02T09:30:00.000', 'N', '', 0, 'APORTE', ' ', 'CLP');
INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, Fecha_Mov, Fecha_Pago, FECHA_EMISION_PAGO, NEMOTECNICO, INTERESES_UM, AMORTIZACION_UM, SALDO_INSOLUTO, VALOR_NOMINAL)
  VALUES ('001', 'MOVTES', '1', 'I', 'CUI', 'CLP', 25000000, 25000000, 25000000, 25000000, '2024-01-02T00:00:00.000', '2024-01-02T00:00:00.000', '2024-01-02T00:00:00.000', '', 0, 0, 0, 0);
INSERT INTO KX_TES_TRAN_DATADI (Empresa, Transaccion, Folio_Interno, Por_Cuenta_De, Valor_Cuota, Nro_Cuotas)
  VALUES ('001', 'MOVTES', '1', 'PATCUI', 1000, 25000);
INSERT INTO KX_TES_TRAN_DET_CTA (Empresa, Transaccion, Folio_Interno, Banco, Cta_Cte, Monto)
  VALUES ('001', 'MOVTES', '1', 'BCH', '00-123-45678-01', 20000000);
INSERT INTO KX_TES_TRAN_DET_CTA (Empresa, Transaccion, Folio_Interno, Banco, Cta_Cte, Monto)
  VALUES ('001', 'MOVTES', '1', 'BST', '0-000-7654321-9', 5000000);

INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, Cartera, Moneda_Cartera, Monto_Um_Cartera, Login_Usuario, Folio_Preimpreso, Observacion, Fecha_Hora, Incluye_Omd, Folio_Transaccion, Item_Omd, Motivo_Operacion, En_Calce, Moneda_Movimiento)
  VALUES ('001', 'MOVTES', '2', '2024-01-15T00:00:00.000', 'E', 'CUI', 'CLP', 150000, 'DEMO', '', 'COMISION CUSTODIA ENERO', '2024-01-15T11:00:00.000', 'N', '', 0, 'COMISION', ' ', 'CLP');

UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 3
  WHERE Codigo_Identidad = '001' AND Codigo_Transaccion = 'MOVTES' AND Inter_Preim = 'I';
UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = 1001
  WHERE Codigo_Identidad = '001' AND Codigo_Transaccion = 'MOVTES' AND Inter_Preim = 'P';
