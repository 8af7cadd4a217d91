-- Demo data: period references, price projections, base rates and their conversion bases,
-- date treatments, a payment-day shift and a discount limit.
INSERT INTO KX_SYS_PERIODO (Tipo_Unidad, Unidad, Tipo_Variacion, Descripcion) VALUES ('ANO', 'A', 'A', 'Anual');
INSERT INTO KX_SYS_PERIODO_DET (Tipo_Unidad, Unidad, Mes_Referencia, Dia_Referencia) VALUES
  ('MES', 'M', 1, 1), ('MES', 'M', 2, 1), ('MES', 'M', 3, 1), ('MES', 'M', 4, 1), ('MES', 'M', 5, 1),
  ('MES', 'M', 6, 1), ('MES', 'M', 7, 1), ('MES', 'M', 8, 1), ('MES', 'M', 9, 1), ('MES', 'M', 10, 1),
  ('MES', 'M', 11, 1), ('MES', 'M', 12, 1), ('ANO', 'A', 1, 1);
-- Rates and indices that are units too.
INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) VALUES ('EUR', 'M', 'Euro', 'EUR', 'EU', 'DIA', 'D');
INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) VALUES ('TAB', 'T', 'Tasa Activa Bancaria 30 días', 'CLP', 'CL', 'DIA', 'D');
INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) VALUES ('TE360', 'T', 'Tasa de emisión base 360', 'CLP', 'CL', 'DIA', 'D');
INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) VALUES ('TE365', 'T', 'Tasa de emisión base 365', 'CLP', 'CL', 'DIA', 'D');
INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) VALUES ('TEVAR', 'T', 'Tasa de emisión base según cupón', 'CLP', 'CL', 'DIA', 'D');
INSERT INTO KX_SYS_VAL_CAMBIO (Fecha_Paridad, Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, Valor_Moneda, Tipo) VALUES
  ('2025-01-02T00:00:00.000', 'EUR', 'BC', 'USD', 1.0350, NULL),
  ('2025-01-03T00:00:00.000', 'EUR', 'BC', 'USD', 1.0310, NULL),
  ('2025-01-02T00:00:00.000', 'TAB', 'BC', 'CLP', 5.52, 'REAL'),
  ('2025-01-03T00:00:00.000', 'TAB', 'BC', 'CLP', 5.50, 'REAL');
INSERT INTO KX_FIN_PROY_PRECIOS (Tipo_Proceso, Cantidad, Unidad, Antes_Despues) VALUES ('GESTION', 5, 'DIA', 'A');
INSERT INTO KX_FIN_PROY_PRECIOS (Tipo_Proceso, Cantidad, Unidad, Antes_Despues) VALUES ('VALORIZA', 1, 'MES', 'A');
INSERT INTO KX_FIN_TASA_BASE (COD_TASA_BASE, DIAS_BASE_TASA, TIPO_INTERES_TASA, BASE_MENSUAL_TASA, VIGENCIA_VALOR, VIGENCIA_MESES, TIPO_CALCULO_DIAS) VALUES ('TAB', 360, 'S', 30, 1, 0, '360 E');
INSERT INTO KX_FIN_TASA_BASE (COD_TASA_BASE, DIAS_BASE_TASA, TIPO_INTERES_TASA, BASE_MENSUAL_TASA, VIGENCIA_VALOR, VIGENCIA_MESES, TIPO_CALCULO_DIAS) VALUES ('TE360', 360, 'S', 30, 0, 0, 'EXACTOS');
INSERT INTO KX_FIN_TASA_BASE (COD_TASA_BASE, DIAS_BASE_TASA, TIPO_INTERES_TASA, BASE_MENSUAL_TASA, VIGENCIA_VALOR, VIGENCIA_MESES, TIPO_CALCULO_DIAS) VALUES ('TE365', 365, 'C', 30, 0, 0, 'EXACTOS');
INSERT INTO KX_FIN_TASA_BASE (COD_TASA_BASE, DIAS_BASE_TASA, TIPO_INTERES_TASA, BASE_MENSUAL_TASA, VIGENCIA_VALOR, VIGENCIA_MESES, TIPO_CALCULO_DIAS) VALUES ('TEVAR', 365, 'C', 30, 0, 0, 'EXACTOS');
INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES ('TAB', 'N', 1, 'V', 100);
INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES ('TE360', 'E', 12, 'V', 100);
INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES ('TE365', 'E', 12, 'V', 100);
INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES ('TEVAR', 'E', 6, 'V', 100);
INSERT INTO KX_FIN_TASA_BASE_VARIABLE (COD_TASA_BASE, FECHA_DESDE, FECHA_HASTA, TIPO_CALCULO_DIAS, COD_TRATAM_INICIO, COD_TRATAM_TERMINO, TASA_DEPENDE_PERIODOS, BASE_SEGUN_ANO) VALUES ('TEVAR', '2000-01-01T00:00:00.000', NULL, 'EXACTOS', 'INIPER', 'VCTPER', 'S', 'N');
INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, dia, Condicion_Mes_Siguiente, Descripcion) VALUES ('INIPER', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0, 'N', 'Inicio del período');
INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, dia, Condicion_Mes_Siguiente, Descripcion) VALUES ('VCTPER', 0, 'DIA', 'N', 'D', 'FECVCTPER', 'CL', 0, 'N', 'Vencimiento del período');
INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, dia, Condicion_Mes_Siguiente, Descripcion) VALUES ('CALC-2H', 2, 'DIA', 'S', 'A', 'FECCALC', 'CL', 0, 'N', 'Dos días hábiles antes del cálculo');
INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, dia, Condicion_Mes_Siguiente, Descripcion) VALUES ('INIMES+1', 1, 'MES', 'N', 'D', 'FECINIPER', 'CL', 1, 'N', 'Primer día del mes siguiente al inicio');
INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, dia, Condicion_Mes_Siguiente, Descripcion) VALUES ('VCTO-HAB', 0, 'DIA', 'S', 'D', 'FECVCTPER', 'CL', 0, 'S', 'Vencimiento en día hábil del mismo mes');
INSERT INTO KX_FIN_DIF_PAGO (Pais_Emision, Emisor, Instrumento, Serie, Nemotecnico, Cantidad, Unidad, Habiles, Antes_Despues, Afecta, Fecha_Desde, Fecha_Hasta) VALUES ('CL', '', 'BCU', '', '', 1, 'DIA', 'S', 'D', 'TIPOCAMBIO', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_FIN_DESAGIO (PAIS, INSTRUMENTO, EMISOR, SERIE, FECHA_DESDE, FECHA_HASTA, CODIGO_TASA, VALOR_TASA, OPERADOR_LOGICO) VALUES ('CL', 'DPF', '', '', '2025-01-01T00:00:00.000', '2027-12-31T00:00:00.000', 'TAB', 0.6, '>');
