-- Demo data: formulas, margin parameters, a rate curve and its projection, market rates and
-- prices of the demo codes, a term structure of an instrument, a rate range, a tax and
-- term-band parities.
INSERT INTO KX_FIN_FORMULA_PAR (Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento, Spread_Factor, REDONDEA_UM, AJUSTE_CALCULO_INTERESES) VALUES ('PAR-BULLET', 'S', 'TE360', 'N', 'INIPER', 0, 'S', 'N');
INSERT INTO KX_FIN_FORMULA_TIR (Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento, Spread_Factor, REDONDEA_UM) VALUES ('TIR-365', 'S', 'TE365', 'N', 'INIPER', 0, 'S');
INSERT INTO KX_FIN_FORMULA_TIR (Codigo_Formula, Cod_Utiliza_tasa, Codigo_Tasa, Cod_Utiliza_Precio, Tratamiento, Spread_Factor, REDONDEA_UM) VALUES ('TIR-MARGEN', 'S', 'TE365', 'N', 'INIPER', 0, 'S');
INSERT INTO KX_FIN_MET_PMARGEN (Cod_Formula, Fecha_Desde, Fecha_Hasta, Cod_Valor1, Tasa_Base_1, Interpolacion_1, Operacion, Numero_Decimales) VALUES ('TIR-MARGEN', '2020-01-01T00:00:00.000', NULL, 'CURVA', 'CLPSWAP', 'I', '+', 4);
INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, dia, Condicion_Mes_Siguiente, Descripcion) VALUES ('FECCALC', 0, 'DIA', 'N', 'D', 'FECCALC', 'CL', 0, 'N', 'Fecha de cálculo');
INSERT INTO KX_SYS_TRATAM (Codigo_Tratam, Cantidad, Unidad, Habiles, Antes_Despues, Referencia, Codigo_Pais, dia, Condicion_Mes_Siguiente, Descripcion) VALUES ('FECVCTO', 0, 'DIA', 'N', 'D', 'FECVCTO', 'CL', 0, 'N', 'Vencimiento del instrumento');
INSERT INTO KX_FIN_RANGO_CUPONES (Codigo_Formula, Fecha_Desde, Fecha_Hasta) VALUES ('TIR-365', 'FECCALC', 'FECVCTO');
INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) VALUES ('CLPSWAP', 'T', 'Curva swap CLP', 'CLP', 'CL', 'DIA', 'D');
INSERT INTO KX_FIN_TASA_BASE (COD_TASA_BASE, DIAS_BASE_TASA, TIPO_INTERES_TASA, BASE_MENSUAL_TASA, VIGENCIA_VALOR, VIGENCIA_MESES, TIPO_CALCULO_DIAS) VALUES ('CLPSWAP', 360, 'S', 30, 0, 0, 'EXACTOS');
INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual, Tasa_Equiv) VALUES ('CLPSWAP', 'N', 12, 'V', 100, NULL);
INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual, Tasa_Equiv) VALUES ('ICP', 'N', 12, 'V', 100, 'CLPSWAP');
INSERT INTO KX_FIN_VALOR_TRAMO (Codigo, Fecha, Origen, Dias_Desde, Dias_Hasta, Valor, Tipo) VALUES
  ('CLPSWAP', '2025-01-02T00:00:00.000', 'BC', 0, 30, 5.00, 'TIR'),
  ('CLPSWAP', '2025-01-02T00:00:00.000', 'BC', 31, 90, 5.10, 'TIR'),
  ('CLPSWAP', '2025-01-02T00:00:00.000', 'BC', 91, 360, 5.25, 'TIR'),
  ('CLPSWAP', '2025-01-02T00:00:00.000', 'BC', 361, 1800, 5.60, 'TIR'),
  ('CLPSWAP', '2025-01-02T00:00:00.000', 'BC', 1801, NULL, 5.90, 'TIR'),
  ('BCU', '2025-01-02T00:00:00.000', 'BC', 0, 24, 2.10, 'TIR'),
  ('BCU', '2025-01-02T00:00:00.000', 'BC', 24.0001, 120, 2.45, 'TIR');
INSERT INTO KX_FIN_FECHA_TRAMO (Codigo, Fecha, Origen, Unidad_Medida) VALUES ('BCU', '2025-01-02T00:00:00.000', 'BC', 'MES');
INSERT INTO KX_FIN_TASA_MERCAD (Codigo_Nemotecnico, Fecha, Origen, Valor, Tipo) VALUES
  ('BCU0500130', '2025-01-02T00:00:00.000', 'BC', 2.31, 'TIR'),
  ('BCU0500130', '2025-01-03T00:00:00.000', 'BC', 2.29, 'TIR'),
  ('BTU0300328', '2025-01-03T00:00:00.000', 'BC', 2.05, 'TIR');
INSERT INTO KX_FIN_PREC_MERCAD (Codigo_Nemotecnico, Fecha, Origen, Valor, Tipo) VALUES
  ('BCU0500130', '2025-01-03T00:00:00.000', 'BC', 101.25, 'PAR');
INSERT INTO KX_FIN_PREC_TITULO (Codigo_Nemotecnico, Fecha, Origen, Valor) VALUES
  ('BCU0500130', '2025-01-03T00:00:00.000', 'BC', 1012.5);
INSERT INTO KX_FIN_RANGO_TASA (Instrumento, Nemotecnico, Fecha_Desde, Fecha_Hasta, Valor_Inicial, Valor_Final) VALUES ('BCU', NULL, '2020-01-01T00:00:00.000', NULL, 0, 15);
INSERT INTO KX_SYS_IMPUESTOS (Cod_Impuesto, Cod_Div_Geo, Fecha_Desde, Fecha_Hasta, Definicion, Calculo, Porcentaje, Monto) VALUES ('IMP4', 'CL', '2000-01-01T00:00:00.000', NULL, 'PP', '1', 4, 0);
INSERT INTO KX_SYS_VAL_TRAMO (COD_MONEDA, ORIGEN, TIPO_PARIDAD, MONEDA_PARIDAD, FECHA, DIAS_DESDE, DIAS_HASTA, VALOR) VALUES
  ('USD', 'BC', 'FW', 'CLP', '2025-01-03T00:00:00.000', 0, 30, 952.10),
  ('USD', 'BC', 'FW', 'CLP', '2025-01-03T00:00:00.000', 31, 90, 954.80),
  ('USD', 'BC', 'FW', 'CLP', '2025-01-03T00:00:00.000', 91, 365, 960.40);
