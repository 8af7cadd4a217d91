-- Demo data: the treasury report interface of company "001" on 02/06/2025. The report database
-- is "REPTES" (the file REPTES.db beside the demo database); the day has a paid purchase, a
-- sale, a sale of a fund ("FCI"), a sale with items inside and outside the fund node, a
-- maturity due at the end of 2024 and collected on the day, a dividend in dollars and the "MM"
-- and "FCIT+1" balances; the holdings of the projection are the peso bullet BTP0500126 and a deposit of BONO moved from portfolio
-- "CUI" to "USD" before the day, with a purchase still to be paid within the window.
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('INTERTESO', 'BASE_TESO', 'REPTES.');
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('FECHAPAGO', 'FECHAPAGO', '0');
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('REPTES', 'FECCIERRE', '02/06/2025');
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('REPTES', 'MONEDA', 'CLP');
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('REPTES', 'INCPROY', 'S');
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('REPTES', 'DIASPROY', '60');
INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) SELECT 'VENTA', 'VENTA' WHERE NOT EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC WHERE Codigo_Transaccion = 'VENTA' AND Implicancia = 'VENTA');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) SELECT 'VENTA', 'OMD', 'IN', 'Venta de instrumentos' WHERE NOT EXISTS (SELECT 1 FROM KX_SYS_TRANSACCION WHERE Codigo_Transaccion = 'VENTA');
-- Report lines of the transactions and the outside code of the bank.
INSERT INTO KX_SYS_EQUIVALEN (Codigo_Proceso, Codigo_Objeto, Codigo_Sistema, Fecha_Desde, Fecha_Hasta, Codigo_Equiv) VALUES
  ('REPTES', 'TRANSAC', 'COMPRA', '2020-01-01T00:00:00.000', NULL, 'CT'),
  ('REPTES', 'TRANSAC', 'VENTA', '2020-01-01T00:00:00.000', NULL, 'VT'),
  ('REPTES', 'IDENTIDAD', 'BCH', '2020-01-01T00:00:00.000', NULL, '0001');
-- The report lines of the instruments and the balance lines.
INSERT INTO KX_SYS_CLASIFICA (CODIGO_OBJETO, DESCRIPCION_OBJETO) VALUES ('CLAREPTES', 'LINEAS REPORTE TESORERIA');
INSERT INTO KX_SYS_CLASIFICA (CODIGO_OBJETO, DESCRIPCION_OBJETO) VALUES ('CLREPTESAL', 'SALDOS REPORTE TESORERIA');
INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO, KX_NODO) VALUES
  ('CLAREPTES', 1, 'FCI', NULL), ('CLAREPTES', 2, 'RFIJA', NULL), ('CLAREPTES', 3, 'ACCIONES', NULL),
  ('CLREPTESAL', 1, 'MM', NULL), ('CLREPTESAL', 2, 'FCIT+1', NULL);
INSERT INTO KX_SYS_CLASIF_OBJ (OBJETO, CODIGO_CLASIF, ELEMENTO, NODO) VALUES
  ('INSTRUM', 'CLAREPTES', 'FONDO', 1), ('INSTRUM', 'CLAREPTES', 'BTP', 2), ('INSTRUM', 'CLAREPTES', 'BONO', 2),
  ('INSTRUM', 'CLAREPTES', 'BCU', 2), ('INSTRUM', 'CLAREPTES', 'DPF', 2), ('INSTRUM', 'CLAREPTES', 'LH', 2),
  ('INSTRUM', 'CLAREPTES', 'ACCION', 3), ('INSTRUM', 'CLREPTESAL', 'FMM', 1), ('INSTRUM', 'CLREPTESAL', 'FCIT', 2);
INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, Nom_Instrumento) VALUES ('FONDO', 'Fondo mutuo'), ('FMM', 'Fondo money market'), ('FCIT', 'Fondo rescate T+1');
-- The operations of the day and their items.
INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion, Moneda_Operacion, Folio_Preimpreso, Fecha_De_Pago, Fecha_Hora) VALUES
  ('001', 'COMPRA', 1301, 'CUI', '2024-01-15T00:00:00.000', 'CLP', '1301', '2024-01-15T00:00:00.000', '2024-01-15T10:00:00.000'),
  ('001', 'COMPRA', 1302, 'CUI', '2024-06-20T00:00:00.000', 'CLP', '1302', '2024-06-20T00:00:00.000', '2024-06-20T10:00:00.000'),
  ('001', 'COMPRA', 1310, 'CUI', '2025-06-02T00:00:00.000', 'CLP', '1310', '2025-06-02T00:00:00.000', '2025-06-02T10:00:00.000'),
  ('001', 'COMPRA', 1311, 'CUI', '2025-06-02T00:00:00.000', 'CLP', '1311', '2025-06-10T00:00:00.000', '2025-06-02T11:00:00.000'),
  ('001', 'VENTA', 1320, 'CUI', '2025-06-02T00:00:00.000', 'CLP', '1320', '2025-06-02T00:00:00.000', '2025-06-02T12:00:00.000'),
  ('001', 'VENTA', 1321, 'CUI', '2025-06-02T00:00:00.000', 'CLP', '1321', '2025-06-02T00:00:00.000', '2025-06-02T12:10:00.000'),
  ('001', 'VENTA', 1322, 'CUI', '2025-06-02T00:00:00.000', 'CLP', '1322', '2025-06-02T00:00:00.000', '2025-06-02T12:20:00.000');
INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, Valor_Nominal, Tipo_Instrum, Emisor, Instrumento, Serie, Tasa_Emision, Moneda_Instrum, Tipo_Nominales, Tasa_Mercado, Moneda_Pacto, Fecha_Emision, Fecha_Vencimiento, Valor_Invertido_UM, Valor_Invertido_MC) VALUES
  ('001', 'COMPRA', 1301, 1, 'CUI', 'BTP0500126', 100000000, 'S', 'TGR', 'BTP', '0500126', 5.0, 'CLP', 'V', 6.0, 'CLP', '2024-01-15T00:00:00.000', '2026-01-15T00:00:00.000', 98200000, 98200000),
  ('001', 'COMPRA', 1302, 2, 'USD', 'BONO-A', 50000000, 'U', '001', 'BONO', 'A', 5.0, 'CLP', 'V', 5.5, 'CLP', '2024-06-20T00:00:00.000', '2025-06-20T00:00:00.000', 50000000, 50000000),
  ('001', 'COMPRA', 1310, 1, 'CUI', 'BTP0500126', 25000000, 'S', 'TGR', 'BTP', '0500126', 5.0, 'CLP', 'V', 6.0, 'CLP', '2024-01-15T00:00:00.000', '2026-01-15T00:00:00.000', 25000000, 25000000),
  ('001', 'COMPRA', 1311, 1, 'CUI', 'BTP0500126', 5000000, 'S', 'TGR', 'BTP', '0500126', 5.0, 'CLP', 'V', 6.0, 'CLP', '2024-01-15T00:00:00.000', '2026-01-15T00:00:00.000', 5000000, 5000000),
  ('001', 'VENTA', 1320, 1, 'CUI', 'BTP0500126', 15000000, 'S', 'TGR', 'BTP', '0500126', 5.0, 'CLP', 'V', 6.0, 'CLP', '2024-01-15T00:00:00.000', '2026-01-15T00:00:00.000', 15000000, 15000000),
  ('001', 'VENTA', 1321, 1, 'CUI', 'FONDO-A', 8000, 'N', '001', 'FONDO', 'A', 0, 'CLP', 'V', 0, 'CLP', NULL, NULL, 8000000, 8000000),
  ('001', 'VENTA', 1322, 1, 'CUI', 'BTP0500126', 2000000, 'S', 'TGR', 'BTP', '0500126', 5.0, 'CLP', 'V', 6.0, 'CLP', '2024-01-15T00:00:00.000', '2026-01-15T00:00:00.000', 2000000, 2000000),
  ('001', 'VENTA', 1322, 2, 'CUI', 'FONDO-A', 2000, 'N', '001', 'FONDO', 'A', 0, 'CLP', 'V', 0, 'CLP', NULL, NULL, 2000000, 2000000);
-- Item 1 of the deposit moved whole from "CUI" to "USD" (as item 2) before the day.
INSERT INTO KX_TRA_OMD_TRAZA (EMPRESA, EMPRESA_OMD, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, ITEM_MOVIMIENTO, FOLIO_INTERNO, CARTERA_ORIGEN_MOV, CARTERA_MOVIMIENTO, FECHA_MOVIMIENTO, FECHA_HORA, VALOR_NOMINAL) VALUES
  ('001', '001', 'COMPRA', 1302, 1, 2, 1, 'CUI', 'USD', '2025-05-02T00:00:00.000', '2025-05-02T09:00:00.000', 50000000);
-- The cash flows of the day, paid through the peso account of Banco de Chile, and the purchase
-- to be paid on 10/06/2025.
INSERT INTO KX_TES_EGRING (EMPRESA, TRANSACCION, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, FECHA_MOV, FECHA_PAGO, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_MOVIMIENTO, MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NEMOTECNICO) VALUES
  ('001', 'COMPRA', '1310', 'E', 'CUI', 'CLP', '2025-06-02T00:00:00.000', '2025-06-02T00:00:00.000', 25000000, 25000000, 25000000, 25000000, 'BCH', '00-123-45678-01', NULL, NULL, NULL, NULL),
  ('001', 'COMPRA', '1311', 'E', 'CUI', 'CLP', '2025-06-10T00:00:00.000', '2025-06-10T00:00:00.000', 5000000, 0, 5000000, 0, NULL, NULL, NULL, NULL, NULL, NULL),
  ('001', 'VENTA', '1320', 'I', 'CUI', 'CLP', '2025-06-02T00:00:00.000', '2025-06-02T00:00:00.000', 15000000, 15000000, 15000000, 15000000, 'BCH', '00-123-45678-01', NULL, NULL, NULL, NULL),
  ('001', 'VENTA', '1321', 'I', 'CUI', 'CLP', '2025-06-02T00:00:00.000', '2025-06-02T00:00:00.000', 8000000, 8000000, 8000000, 8000000, 'BCH', '00-123-45678-01', NULL, NULL, NULL, NULL),
  ('001', 'VENTA', '1322', 'I', 'CUI', 'CLP', '2025-06-02T00:00:00.000', '2025-06-02T00:00:00.000', 4000000, 4000000, 4000000, 4000000, 'BCH', '00-123-45678-01', NULL, NULL, NULL, NULL),
  ('001', 'VCTO', '1330', 'I', 'CUI', 'CLP', '2024-12-31T00:00:00.000', '2025-06-02T00:00:00.000', 2500000, 2500000, 2500000, 2500000, 'BCH', '00-123-45678-01', 'COMPRA', 1301, 1, 'BTP0500126'),
  ('001', 'DIVIDENDO', '1340', 'I', 'USD', 'USD', '2025-06-02T00:00:00.000', '2025-06-02T00:00:00.000', 1000, 1000, 943680, 943680, 'BCH', '00-123-45678-01', NULL, NULL, NULL, 'ACCION-X');
-- The maturity row carries its coupon number, as the maturity calculation writes it.
UPDATE KX_TES_EGRING SET NRO_CUPON = 1 WHERE EMPRESA = '001' AND TRANSACCION = 'VCTO' AND FOLIO_INTERNO = '1330';
-- The balances valued on the day.
INSERT INTO KX_RES_VALORIZA_RV (Empresa, Fecha_Cierre, Cartera, Transaccion, Folio_Interno, Item_Omd, Instrumento, Moneda_Precio_Mdo, Valor_Mercado) VALUES
  ('001', '2025-06-02T00:00:00.000', 'CUI', 'COMPRA', 1350, 1, 'FMM', 'CLP', 30000000),
  ('001', '2025-06-02T00:00:00.000', 'CUI', 'COMPRA', 1351, 1, 'FCIT', 'CLP', 12000000);
