-- Demo data: folio counters of the demo company "001", internal and pre-printed folios of
-- every transaction that takes them (entity " ").
INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'MOVTES', 'I', ' ', '2000-01-01T00:00:00.000', NULL, 1, NULL);
INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'MOVTES', 'P', ' ', '2000-01-01T00:00:00.000', NULL, 1000, 999999);
INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'VCTO', 'I', ' ', '2000-01-01T00:00:00.000', NULL, 1, NULL);
INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'REMESA', 'I', ' ', '2000-01-01T00:00:00.000', NULL, 1, NULL);
INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'LIQTES', 'I', ' ', '2000-01-01T00:00:00.000', NULL, 2, NULL);
INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'LIQTES', 'P', ' ', '2000-01-01T00:00:00.000', NULL, 1000, 999999);
INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'INTER', 'I', ' ', '2000-01-01T00:00:00.000', NULL, 1, NULL);
INSERT INTO KX_SYS_FOLIOS_DET (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde, Fecha_Hasta, Folio_Actual, Folio_Hasta) VALUES ('001', 'COMP', 'I', ' ', '2000-01-01T00:00:00.000', NULL, 1, NULL);

-- Transactions.
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('MOVTES', 'TES', 'TE', 'Movimiento Tesorería');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('VCTO', 'TES', 'TE', 'Vencimientos');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('REMESA', 'TES', 'TE', 'Remesas');
INSERT INTO KX_SYS_TRANSACCION (Codigo_Transaccion, Relacion, Codigo_Sistema, Descripcion) VALUES ('LIQTES', 'TES', 'TE', 'Liquidación por Contraparte');
