-- Demo data: geography, companies and banks with their addresses, portfolios, bank accounts
-- and general codes.

INSERT INTO KX_SYS_PAIS (cod_pais, Descripcion, nacion_pais) VALUES ('CL', 'CHILE', 'N');
INSERT INTO KX_SYS_PAIS (cod_pais, Descripcion, nacion_pais) VALUES ('US', 'ESTADOS UNIDOS', 'E');

INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('CL', 'CHILE', 'TOP');
INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('RM', 'REGION METROPOLITANA', 'CL');
INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('V', 'REGION DE VALPARAISO', 'CL');
INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('STGO', 'SANTIAGO', 'RM');
INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('LCONDES', 'LAS CONDES', 'RM');
INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('VINA', 'VIÑA DEL MAR', 'V');
INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('US', 'ESTADOS UNIDOS', 'TOP');

-- Companies (the demo user's is 001), banks and an issuer.
INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, Credencial, Razon_Social_Pat, Nombre_Fanta_Mat, Nombres)
  VALUES ('001', 'J', '96500100-3', 'COMPAÑIA DE SEGUROS DE VIDA DEMO S.A.', 'SEGUROS DEMO', '');
INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, Credencial, Razon_Social_Pat, Nombre_Fanta_Mat, Nombres)
  VALUES ('002', 'J', '96500200-K', 'ADMINISTRADORA DE FONDOS DEMO S.A.', 'FONDOS DEMO', '');
INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, Credencial, Razon_Social_Pat, Nombre_Fanta_Mat, Nombres)
  VALUES ('BCH', 'J', '97004000-5', 'BANCO DE CHILE', 'BANCO DE CHILE', '');
INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, Credencial, Razon_Social_Pat, Nombre_Fanta_Mat, Nombres)
  VALUES ('BST', 'J', '97036000-K', 'BANCO SANTANDER CHILE', 'SANTANDER', '');
INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, Credencial, Razon_Social_Pat, Nombre_Fanta_Mat, Nombres)
  VALUES ('DCV', 'J', '96666140-2', 'DEPOSITO CENTRAL DE VALORES S.A. DEPOSITO DE VALORES', 'DCV', '');
INSERT INTO KX_SYS_IDENTIDAD (Codigo_Identidad, Juridico_Natural, Credencial, Razon_Social_Pat, Nombre_Fanta_Mat, Nombres)
  VALUES ('TGR', 'J', '60805000-0', 'TESORERIA GENERAL DE LA REPUBLICA', 'TGR', '');

INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion, Codigo_Geo, Fecha_Desde, Fecha_Hasta)
  VALUES ('001', 1, 'AV. APOQUINDO 3000 PISO 10', 'LCONDES', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion, Codigo_Geo, Fecha_Desde, Fecha_Hasta)
  VALUES ('001', 2, 'AV. LIBERTAD 1405 OF. 201', 'VINA', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion, Codigo_Geo, Fecha_Desde, Fecha_Hasta)
  VALUES ('002', 1, 'HUERFANOS 1160 PISO 5', 'STGO', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion, Codigo_Geo, Fecha_Desde, Fecha_Hasta)
  VALUES ('BCH', 1, 'AHUMADA 251', 'STGO', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion, Codigo_Geo, Fecha_Desde, Fecha_Hasta)
  VALUES ('BST', 1, 'BANDERA 140', 'STGO', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_DIR (Codigo_Identidad, Item_Dir, Descripcion, Codigo_Geo, Fecha_Desde, Fecha_Hasta)
  VALUES ('DCV', 1, 'APOQUINDO 4001 PISO 12', 'LCONDES', '2000-01-01T00:00:00.000', NULL);

-- Address structure of the companies: head office (item 1) above the branch (item 2).
INSERT INTO KX_SYS_ID_ESTGERD (Codigo_Identidad, Codigo_Nodo, Nodo_Padre, Item_Direccion) VALUES ('001', 1, 1, 1);
INSERT INTO KX_SYS_ID_ESTGERD (Codigo_Identidad, Codigo_Nodo, Nodo_Padre, Item_Direccion) VALUES ('001', 2, 1, 2);
INSERT INTO KX_SYS_ID_ESTGERD (Codigo_Identidad, Codigo_Nodo, Nodo_Padre, Item_Direccion) VALUES ('002', 1, 1, 1);

INSERT INTO KX_SYS_ID_TIPO (Codigo_Identidad, Tipo_Empresa, Fecha_Desde, Fecha_Hasta) VALUES ('BCH', 'BANCO', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_TIPO (Codigo_Identidad, Tipo_Empresa, Fecha_Desde, Fecha_Hasta) VALUES ('BST', 'BANCO', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_TIPO (Codigo_Identidad, Tipo_Empresa, Fecha_Desde, Fecha_Hasta) VALUES ('DCV', 'CUSTODIA', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_TIPO (Codigo_Identidad, Tipo_Empresa, Fecha_Desde, Fecha_Hasta) VALUES ('TGR', 'EMI', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_TIPO (Codigo_Identidad, Tipo_Empresa, Fecha_Desde, Fecha_Hasta) VALUES ('BCH', 'EMI', '2000-01-01T00:00:00.000', NULL);

INSERT INTO KX_SYS_RELEMP_EMP (Codigo_Identidad, Item_Dir, Sistema, Relacion, Tipo_Relacion, Relacion_Empresa, Relacion_Direccion)
  VALUES ('001', 1, 'FI', 'OPEFIN', ' ', 'BCH', 1);
INSERT INTO KX_SYS_RELEMP_EMP (Codigo_Identidad, Item_Dir, Sistema, Relacion, Tipo_Relacion, Relacion_Empresa, Relacion_Direccion)
  VALUES ('001', 1, 'FI', 'OPEFIN', ' ', 'BST', 1);
INSERT INTO KX_SYS_RELEMP_EMP (Codigo_Identidad, Item_Dir, Sistema, Relacion, Tipo_Relacion, Relacion_Empresa, Relacion_Direccion)
  VALUES ('001', 1, 'FI', 'OPEFIN', ' ', 'DCV', 1);

INSERT INTO KX_SYS_DEF_HOLDING (Codigo_Holding, Codigo_Empresa) VALUES ('HDEMO', '001');
INSERT INTO KX_SYS_DEF_HOLDING (Codigo_Holding, Codigo_Empresa) VALUES ('HDEMO', '002');

-- Portfolios.
INSERT INTO KX_FIN_CARTERAS (Cod_Cartera, Cod_Empresa, Descripcion, cod_ent_cli, Moneda_Cartera, prorrateo_valores)
  VALUES ('CUI', '001', 'CARTERA CUENTA UNICA DE INVERSION', '001', 'CLP', 'N');
INSERT INTO KX_FIN_CARTERAS (Cod_Cartera, Cod_Empresa, Descripcion, cod_ent_cli, Moneda_Cartera, prorrateo_valores)
  VALUES ('RT', '001', 'CARTERA RESERVAS TECNICAS', '001', 'CLP', 'S');
INSERT INTO KX_FIN_CARTERAS (Cod_Cartera, Cod_Empresa, Descripcion, cod_ent_cli, Moneda_Cartera, prorrateo_valores)
  VALUES ('USD', '001', 'CARTERA EN DOLARES', '001', 'USD', 'N');
INSERT INTO KX_FIN_CARTERAS (Cod_Cartera, Cod_Empresa, Descripcion, cod_ent_cli, Moneda_Cartera, prorrateo_valores)
  VALUES ('FM1', '002', 'FONDO MUTUO RENTA FIJA', '002', 'CLP', 'N');

-- Bank accounts of the companies.
INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Fecha_Hasta, Descripcion, Moneda, Id_Cuenta_Rel, Nro_Cta_Rel, Tipo_Codigo_Transferencia, Codigo_Transferencia, Referencia)
  VALUES ('001', 'BCO', 'BCH', '00-123-45678-01', '2000-01-01T00:00:00.000', NULL, 'CTA. CTE. PESOS BANCO DE CHILE', 'CLP', NULL, NULL, 'SWIFT', 'BCHICLRM', 'OPERACIONES');
INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Fecha_Hasta, Descripcion, Moneda, Id_Cuenta_Rel, Nro_Cta_Rel, Tipo_Codigo_Transferencia, Codigo_Transferencia, Referencia)
  VALUES ('001', 'BCO', 'BCH', '00-123-45678-02', '2000-01-01T00:00:00.000', NULL, 'CTA. CTE. DOLARES BANCO DE CHILE', 'USD', 'BCH', '00-123-45678-01', 'SWIFT', 'BCHICLRM', 'DIVISAS');
INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Fecha_Hasta, Descripcion, Moneda, Id_Cuenta_Rel, Nro_Cta_Rel, Tipo_Codigo_Transferencia, Codigo_Transferencia, Referencia)
  VALUES ('001', 'BCO', 'BST', '0-000-7654321-9', '2000-01-01T00:00:00.000', NULL, 'CTA. CTE. PESOS SANTANDER', 'CLP', NULL, NULL, 'SWIFT', 'BSCHCLRM', 'RECAUDACION');
INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Fecha_Hasta, Descripcion, Moneda, Id_Cuenta_Rel, Nro_Cta_Rel, Tipo_Codigo_Transferencia, Codigo_Transferencia, Referencia)
  VALUES ('002', 'BCO', 'BCH', '00-987-65432-01', '2000-01-01T00:00:00.000', NULL, 'CTA. CTE. FONDOS', 'CLP', NULL, NULL, NULL, NULL, NULL);

INSERT INTO KX_SYS_ID_CTA_CARTERA (Codigo_Identidad, Tipo_Cuenta, Identidad_Cta, Fecha_Desde, Nro_Cuenta, Cartera)
  VALUES ('001', 'BCO', 'BCH', '2000-01-01T00:00:00.000', '00-123-45678-01', 'CUI');
INSERT INTO KX_SYS_ID_CTA_CARTERA (Codigo_Identidad, Tipo_Cuenta, Identidad_Cta, Fecha_Desde, Nro_Cuenta, Cartera)
  VALUES ('001', 'BCO', 'BCH', '2000-01-01T00:00:00.000', '00-123-45678-02', 'USD');
INSERT INTO KX_SYS_ID_CTA_CARTERA (Codigo_Identidad, Tipo_Cuenta, Identidad_Cta, Fecha_Desde, Nro_Cuenta, Cartera)
  VALUES ('001', 'BCO', 'BST', '2000-01-01T00:00:00.000', '0-000-7654321-9', 'RT');

-- Contacts of the banks.
INSERT INTO KX_SYS_ID_CONTACTO (Codigo_identidad, Item_Dir, Item, Tipo_Contacto, CONTACTO, Cargo, Fecha_Desde, Fecha_Hasta)
  VALUES ('BCH', 1, 1, 'PAP_FINANC', 'MARIA GONZALEZ', 'EJECUTIVA DE CUENTAS', '2000-01-01T00:00:00.000', NULL);
INSERT INTO KX_SYS_ID_CON_MEDIO (Codigo_identidad, Item_Dir, Item_Contacto, Medio, DESCRIPCION, Fecha_Desde, Fecha_Hasta)
  VALUES ('BCH', 1, 1, 'FONO', '+56 2 2637 1111', '2000-01-01T00:00:00.000', NULL);

-- General codes.
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('EGRING', 'E', 'EGRESO');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('EGRING', 'I', 'INGRESO');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('MOTTESORE', 'APORTE', 'APORTE DE CAPITAL');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('MOTTESORE', 'COMISION', 'PAGO DE COMISIONES');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('MOTTESORE', 'GASTOS', 'GASTOS BANCARIOS');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('MOTTESORE', 'TRASPASO', 'TRASPASO ENTRE CUENTAS');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('MOTANULA', 'ERROR', 'ERROR DE DIGITACION');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('MOTANULA', 'DUPLICADO', 'OPERACION DUPLICADA');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('PROCON', 'PARAME', 'PARAMETROS');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('PROCON', 'OPERAC', 'OPERACIONES');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('PROCON', 'CIERVAL', 'CIERRE DE VALORIZACION');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('PROCON', 'TESORE', 'TESORERIA');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('PROCON', 'CONTAB', 'CONTABILIDAD');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('TIPCONTAB', 'IFRS', 'CONTABILIDAD IFRS');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('TIPCONTAB', 'LOCAL', 'CONTABILIDAD LOCAL');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('TIPEMP', 'BCO', 'CUENTA BANCARIA');
INSERT INTO KX_SYS_COD_DET (COD_GENERAL, COD_DETAIL, DESC_DETAIL) VALUES ('ORIGEN', 'BCCH', 'BANCO CENTRAL DE CHILE');
INSERT INTO KX_SYS_COD_DEFAULT (Cod_General, Sistema, Transaccion, Cod_Detail) VALUES ('ORIGEN', 'FI', ' ', 'BCCH');
