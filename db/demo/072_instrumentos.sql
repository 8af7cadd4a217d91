-- Demo data: rate types, calculation codes and kinds of the instrument types, the base rate and
-- formula of the variable-income code, and a fixed duration of the mortgage bonds.
UPDATE KX_FIN_INSTRUM SET SI_NO_DESCRIPTOR = 'SI', TIP_TAS_VALOR_PAR = 'TE365', TIP_TAS_VALOR_PTE = 'TE365', COD_CALC_PAR_INS = 'PAR', COD_CALC_PTE_INS = 'TIR', Tipo_Instrumento = 'S' WHERE Cod_Instrumento = 'BTP';
UPDATE KX_FIN_INSTRUM SET SI_NO_DESCRIPTOR = 'SI', TIP_TAS_VALOR_PAR = 'TE360', TIP_TAS_VALOR_PTE = 'TE360', COD_CALC_PAR_INS = 'PAR', COD_CALC_PTE_INS = 'TIR', Tipo_Instrumento = 'S' WHERE Cod_Instrumento IN ('BCU', 'LH');
UPDATE KX_FIN_INSTRUM SET SI_NO_DESCRIPTOR = 'SI', TIP_TAS_VALOR_PAR = 'TE360', TIP_TAS_VALOR_PTE = 'TE360', COD_CALC_PAR_INS = 'BR', COD_CALC_PTE_INS = 'BR', Tipo_Instrumento = 'B' WHERE Cod_Instrumento = 'BR';
UPDATE KX_FIN_INSTRUM SET SI_NO_DESCRIPTOR = 'NO', TIP_TAS_VALOR_PAR = 'TE360', TIP_TAS_VALOR_PTE = 'TE365', COD_CALC_PAR_INS = 'PAR-BULLET', COD_CALC_PTE_INS = 'TIR-365', Tipo_Instrumento = 'U' WHERE Cod_Instrumento = 'BONO';
UPDATE KX_FIN_INSTRUM SET SI_NO_DESCRIPTOR = 'NO', Tipo_Instrumento = 'N' WHERE Cod_Instrumento = 'ACCION';
UPDATE KX_FIN_NEM_RVARI SET Tasa_Base = 'TE365', Formula = 'TIR-365' WHERE Codigo_Nemotecnico = 'ACCION-X';
INSERT INTO KX_FIN_INST_DURATION (Cod_Instrumento, Fecha_Desde, Fecha_Hasta, Valor_Duration) VALUES ('LH', '2023-01-01T00:00:00.000', NULL, 1.25);
