-- Tables of the treasury module in the form Oracle accepts, made from db/schema.sql
-- (Script_Esquema_Oracle of src/core/Esquema.cpp; a test keeps this file the same as it).
-- Text is VARCHAR2 in characters, numbers with decimals BINARY_DOUBLE (the program's doubles,
-- kept exactly), whole numbers NUMBER(10), dates TIMESTAMP(3) (the program binds milliseconds).
-- Names keep within 30 characters. A unique index with a WHERE keys only the rows its WHERE
-- holds for (the others have no key: NULL in every column); an index with a WHERE is a plain
-- index. Run it whole, on an empty schema, with the client reading UTF-8
-- (NLS_LANG=.AL32UTF8): sqlplus usuario/clave@base @schema_oracle.sql

WHENEVER SQLERROR EXIT FAILURE ROLLBACK;
SET DEFINE OFF;
SET SQLBLANKLINES ON;

-- ===== System: driver commands, process parameters, implications =====

-- The schema version of the database: its one row names the last version whose steps it has.
CREATE TABLE KX_SYS_VERSION_ESQUEMA (
  VERSION       NUMBER(10)    NOT NULL
);
INSERT INTO KX_SYS_VERSION_ESQUEMA (VERSION) VALUES (12);

-- The identity of the database: its one row (CLAVE 1) holds the identifier the program draws the
-- first time it needs it, which names the database in the files it leaves in a folder that other
-- databases share (the XRT folder), and the origin of the database it was drawn on (its file, or
-- its server and name): a copy of the database, whose origin differs, draws its own.
CREATE TABLE KX_SYS_IDENTIDAD_BASE (
  CLAVE          NUMBER(10)    NOT NULL PRIMARY KEY,
  IDENTIFICADOR  VARCHAR2(32 CHAR) NOT NULL,
  ORIGEN         VARCHAR2(250 CHAR) NULL,
  -- Where it was drawn (the file's path, or the server and database): a database restored there
  -- or moved away from there keeps its identifier.
  LUGAR          VARCHAR2(250 CHAR) NULL
);

CREATE TABLE KX_SYS_COMANDOS (
  Driver        VARCHAR2(20 CHAR) NOT NULL,
  Comando       VARCHAR2(30 CHAR) NOT NULL,
  Instruccion   VARCHAR2(2000 CHAR) NULL,
  PRIMARY KEY (Driver, Comando)
);

CREATE TABLE KX_SYS_PARAM_PROCESO (
  Proceso       VARCHAR2(30 CHAR) NOT NULL,
  Parametro     VARCHAR2(30 CHAR) NOT NULL,
  Valor         VARCHAR2(255 CHAR) NULL
);
CREATE INDEX IX_SYS_PARAM_PROCESO ON KX_SYS_PARAM_PROCESO (Proceso, Parametro);

CREATE TABLE KX_SYS_TRAN_IMPLIC (
  Codigo_Transaccion VARCHAR2(15 CHAR) NOT NULL,
  Implicancia        VARCHAR2(15 CHAR) NOT NULL,
  PRIMARY KEY (Codigo_Transaccion, Implicancia)
);
CREATE INDEX IX_SYS_TRAN_IMPLIC_IMPLICANCIA ON KX_SYS_TRAN_IMPLIC (Implicancia);

-- Transactions of the system and their descriptions.
CREATE TABLE KX_SYS_TRANSACCION (
  Codigo_Transaccion VARCHAR2(15 CHAR) NOT NULL,
  Relacion           VARCHAR2(15 CHAR) NULL,
  Codigo_Sistema     VARCHAR2(10 CHAR) NULL,
  Descripcion        VARCHAR2(60 CHAR) NULL,
  PRIMARY KEY (Codigo_Transaccion)
);

-- ===== Shell: menu options and permissions =====

-- Rights of each profile per option code: "S" grants, anything else denies.
CREATE TABLE KX_SYS_PERFIL_OPC (
  COD_PERFIL      VARCHAR2(15 CHAR) NOT NULL,
  NOMBRE_PROGRAMA VARCHAR2(30 CHAR) NOT NULL,
  EJECUTA_SN      VARCHAR2(1 CHAR) NULL,
  INSERTA_SN      VARCHAR2(1 CHAR) NULL,
  ELIMINA_SN      VARCHAR2(1 CHAR) NULL,
  MODIFICA_SN     VARCHAR2(1 CHAR) NULL,
  PRIMARY KEY (COD_PERFIL, NOMBRE_PROGRAMA)
);
CREATE INDEX IX_SYS_PERFIL_OPC_PROGRAMA ON KX_SYS_PERFIL_OPC (NOMBRE_PROGRAMA, EJECUTA_SN);

-- User profiles and the portfolios they consolidate: "HOLDING", "EMPRESA" or "MULTIEMP".
CREATE TABLE KX_SYS_PERFIL (
  COD_PERFIL      VARCHAR2(15 CHAR) NOT NULL PRIMARY KEY,
  DESCRIPCION     VARCHAR2(60 CHAR) NULL,
  CONSOLIDA       VARCHAR2(10 CHAR) NULL
);

-- Company-portfolio pairs chosen for a run (pid: the run key), plus at most one
-- classification marker row (classification type, node text).
CREATE TABLE KX_SYS_PARAM_EMPRESA (
  pid             NUMBER(10)   NOT NULL,
  empresa         VARCHAR2(10 CHAR) NOT NULL,
  cartera         VARCHAR2(20 CHAR) NULL
);
CREATE INDEX IX_SYS_PARAM_EMPRESA ON KX_SYS_PARAM_EMPRESA (pid, empresa);

-- ===== Shell: logins =====

-- The users' logins, maintained outside the program; the lock screen reads them. The password
-- is stored in the form the settings choose (as typed, substituted or encrypted).
CREATE TABLE KX_SYS_LOGIN (
  Login_Sistema     VARCHAR2(30 CHAR) NOT NULL,
  Password_Sistema  VARCHAR2(255 CHAR) NULL,
  Empresa_Login     VARCHAR2(10 CHAR) NULL,
  LOGIN_WINDOWS     VARCHAR2(60 CHAR) NULL,
  fecha_expiracion  TIMESTAMP(3) NULL,
  ACTIVO_BLOQUEADO  VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (Login_Sistema)
);

-- ===== Shell: geography, identities, general codes and lookups =====

-- General codes: a list per COD_GENERAL, an entry per COD_DETAIL.
CREATE TABLE KX_SYS_COD_DET (
  COD_GENERAL   VARCHAR2(10 CHAR) NOT NULL,
  COD_DETAIL    VARCHAR2(10 CHAR) NOT NULL,
  DESC_DETAIL   VARCHAR2(60 CHAR) NULL,
  PRIMARY KEY (COD_GENERAL, COD_DETAIL)
);

CREATE TABLE KX_TMP_COD_DET (
  COD_GENERAL   VARCHAR2(10 CHAR) NOT NULL,
  COD_DETAIL    VARCHAR2(10 CHAR) NOT NULL,
  DESC_DETAIL   VARCHAR2(60 CHAR) NULL,
  PRIMARY KEY (COD_GENERAL, COD_DETAIL)
);

-- Default entry of a list per system and transaction (" " = any transaction).
CREATE TABLE KX_SYS_COD_DEFAULT (
  Cod_General   VARCHAR2(10 CHAR) NOT NULL,
  Sistema       VARCHAR2(10 CHAR) NOT NULL,
  Transaccion   VARCHAR2(15 CHAR) NOT NULL,
  Cod_Detail    VARCHAR2(10 CHAR) NULL,
  PRIMARY KEY (Cod_General, Sistema, Transaccion)
);

-- Geographic divisions; the parent is "TOP" or NULL at the top of the tree.
CREATE TABLE KX_SYS_DESC_GEO (
  COD_DESC_DIVISION  VARCHAR2(10 CHAR) NOT NULL,
  Descripcion        VARCHAR2(60 CHAR) NULL,
  IN__COD_DESC_DIVIS VARCHAR2(10 CHAR) NULL,
  PRIMARY KEY (COD_DESC_DIVISION)
);

-- Countries; nacion_pais "N" marks the national one.
CREATE TABLE KX_SYS_PAIS (
  cod_pais      VARCHAR2(10 CHAR) NOT NULL PRIMARY KEY,
  Descripcion   VARCHAR2(60 CHAR) NULL,
  nacion_pais   VARCHAR2(1 CHAR) NULL
);

CREATE TABLE KX_SYS_IDENTIDAD (
  Codigo_Identidad  VARCHAR2(10 CHAR) NOT NULL PRIMARY KEY,
  Juridico_Natural  VARCHAR2(1 CHAR) NULL,
  Credencial        VARCHAR2(10 CHAR) NULL,
  Razon_Social_Pat  VARCHAR2(60 CHAR) NULL,
  Nombre_Fanta_Mat  VARCHAR2(60 CHAR) NULL,
  Nombres           VARCHAR2(45 CHAR) NULL
);

-- Address items of an identity.
CREATE TABLE KX_SYS_ID_DIR (
  Codigo_Identidad  VARCHAR2(10 CHAR) NOT NULL,
  Item_Dir          NUMBER(10)   NOT NULL,
  Descripcion       VARCHAR2(60 CHAR) NULL,
  Codigo_Geo        VARCHAR2(10 CHAR) NULL,
  Fecha_Desde       TIMESTAMP(3) NULL,
  Fecha_Hasta       TIMESTAMP(3) NULL,
  PRIMARY KEY (Codigo_Identidad, Item_Dir)
);

-- Address structure of an identity: the root node is its own parent.
CREATE TABLE KX_SYS_ID_ESTGERD (
  Codigo_Identidad  VARCHAR2(10 CHAR) NOT NULL,
  Codigo_Nodo       NUMBER(10)   NOT NULL,
  Nodo_Padre        NUMBER(10)   NULL,
  Item_Direccion    NUMBER(10)   NULL,
  PRIMARY KEY (Codigo_Identidad, Codigo_Nodo)
);

-- Company types of identities.
CREATE TABLE KX_SYS_ID_TIPO (
  Codigo_Identidad  VARCHAR2(10 CHAR) NOT NULL,
  Tipo_Empresa      VARCHAR2(10 CHAR) NOT NULL,
  Fecha_Desde       TIMESTAMP(3) NOT NULL,
  Fecha_Hasta       TIMESTAMP(3) NULL,
  PRIMARY KEY (Codigo_Identidad, Tipo_Empresa, Fecha_Desde)
);
CREATE INDEX IX_SYS_ID_TIPO_TIPO ON KX_SYS_ID_TIPO (Tipo_Empresa, Codigo_Identidad);

-- Companies related to an identity's address item.
CREATE TABLE KX_SYS_RELEMP_EMP (
  Codigo_Identidad    VARCHAR2(10 CHAR) NOT NULL,
  Item_Dir            NUMBER(10)   NOT NULL,
  Sistema             VARCHAR2(10 CHAR) NOT NULL,
  Relacion            VARCHAR2(10 CHAR) NOT NULL,
  Tipo_Relacion       VARCHAR2(10 CHAR) NOT NULL,
  Relacion_Empresa    VARCHAR2(10 CHAR) NOT NULL,
  Relacion_Direccion  NUMBER(10)   NOT NULL,
  PRIMARY KEY (Codigo_Identidad, Item_Dir, Sistema, Relacion, Tipo_Relacion, Relacion_Empresa, Relacion_Direccion)
);

CREATE TABLE KX_SYS_DEF_HOLDING (
  Codigo_Holding  VARCHAR2(10 CHAR) NOT NULL,
  Codigo_Empresa  VARCHAR2(10 CHAR) NOT NULL,
  PRIMARY KEY (Codigo_Holding, Codigo_Empresa)
);
CREATE INDEX IX_SYS_DEF_HOLDING_EMPRESA ON KX_SYS_DEF_HOLDING (Codigo_Empresa);

-- Portfolios of the companies.
CREATE TABLE KX_FIN_CARTERAS (
  Cod_Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Cod_Cartera        VARCHAR2(10 CHAR) NOT NULL,
  Descripcion        VARCHAR2(60 CHAR) NULL,
  Tipo_Cartera       VARCHAR2(10 CHAR) NULL,
  Grupo_Consol       BINARY_DOUBLE NULL,
  Cod_Ent_Cli        VARCHAR2(10 CHAR) NULL,
  Moneda_Cartera     VARCHAR2(15 CHAR) NULL,
  Prorrateo_Valores  VARCHAR2(1 CHAR) NULL,
  PRIMARY KEY (Cod_Empresa, Cod_Cartera)
);
CREATE INDEX IX_FIN_CARTERAS_CARTERA ON KX_FIN_CARTERAS (Cod_Cartera);

-- Accounts a company holds at a holder (bank or custodian), effective-dated.
CREATE TABLE KX_SYS_ID_CTA (
  Codigo_Identidad           VARCHAR2(10 CHAR) NOT NULL,
  Tipo_Cuenta                VARCHAR2(10 CHAR) NOT NULL,
  Identidad_cta              VARCHAR2(10 CHAR) NOT NULL,
  Nro_Cuenta                 VARCHAR2(30 CHAR) NOT NULL,
  Fecha_Desde                TIMESTAMP(3) NOT NULL,
  Fecha_Hasta                TIMESTAMP(3) NULL,
  Descripcion                VARCHAR2(60 CHAR) NULL,
  Moneda                     VARCHAR2(15 CHAR) NULL,
  Id_Cuenta_Rel              VARCHAR2(10 CHAR) NULL,
  Nro_Cta_Rel                VARCHAR2(30 CHAR) NULL,
  Tipo_Codigo_Transferencia  VARCHAR2(10 CHAR) NULL,
  Codigo_Transferencia       VARCHAR2(30 CHAR) NULL,
  Referencia                 VARCHAR2(60 CHAR) NULL,
  PRIMARY KEY (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde)
);

-- Accounts assigned to portfolios.
CREATE TABLE KX_SYS_ID_CTA_CARTERA (
  Codigo_Identidad  VARCHAR2(10 CHAR) NOT NULL,
  Tipo_Cuenta       VARCHAR2(10 CHAR) NOT NULL,
  Identidad_Cta     VARCHAR2(10 CHAR) NOT NULL,
  Fecha_Desde       TIMESTAMP(3) NOT NULL,
  Nro_Cuenta        VARCHAR2(30 CHAR) NOT NULL,
  Cartera           VARCHAR2(10 CHAR) NOT NULL,
  PRIMARY KEY (Codigo_Identidad, Tipo_Cuenta, Identidad_Cta, Fecha_Desde, Nro_Cuenta, Cartera)
);

-- Contacts of an identity's address and the means of reaching them.
CREATE TABLE KX_SYS_ID_CONTACTO (
  Codigo_identidad  VARCHAR2(10 CHAR) NOT NULL,
  Item_Dir          NUMBER(10)   NOT NULL,
  Item              NUMBER(10)   NOT NULL,
  Tipo_Contacto     VARCHAR2(15 CHAR) NULL,
  CONTACTO          VARCHAR2(60 CHAR) NULL,
  Cargo             VARCHAR2(60 CHAR) NULL,
  Fecha_Desde       TIMESTAMP(3) NULL,
  Fecha_Hasta       TIMESTAMP(3) NULL,
  PRIMARY KEY (Codigo_identidad, Item_Dir, Item)
);

CREATE TABLE KX_SYS_ID_CON_MEDIO (
  Codigo_identidad  VARCHAR2(10 CHAR) NOT NULL,
  Item_Dir          NUMBER(10)   NOT NULL,
  Item_Contacto     NUMBER(10)   NOT NULL,
  Medio             VARCHAR2(15 CHAR) NOT NULL,
  DESCRIPCION       VARCHAR2(60 CHAR) NULL,
  Fecha_Desde       TIMESTAMP(3) NOT NULL,
  Fecha_Hasta       TIMESTAMP(3) NULL,
  PRIMARY KEY (Codigo_identidad, Item_Dir, Item_Contacto, Medio, Fecha_Desde)
);

-- Classification structures and the objects classified under their nodes.
CREATE TABLE KX_SYS_CLASIFICA (
  CODIGO_OBJETO       VARCHAR2(10 CHAR) NOT NULL PRIMARY KEY,
  DESCRIPCION_OBJETO  VARCHAR2(60 CHAR) NULL
);

-- The nodes of each classification as a tree: KX_NODO is the parent node (NULL at the top).
CREATE TABLE KX_SYS_EST_CLA (
  CODIGO_OBJETO     VARCHAR2(10 CHAR) NOT NULL,
  NODO              NUMBER(10)   NOT NULL,
  DESCRIPCION_NODO  VARCHAR2(60 CHAR) NULL,
  KX_NODO           NUMBER(10)   NULL,
  PRIMARY KEY (CODIGO_OBJETO, NODO)
);

CREATE TABLE KX_SYS_CLASIF_OBJ (
  OBJETO         VARCHAR2(15 CHAR) NOT NULL,
  CODIGO_CLASIF  VARCHAR2(10 CHAR) NOT NULL,
  ELEMENTO       VARCHAR2(30 CHAR) NOT NULL,
  NODO           NUMBER(10)   NULL,
  PRIMARY KEY (OBJETO, CODIGO_CLASIF, ELEMENTO)
);

-- Effective-dated equivalences of this system's codes for other processes and systems.
CREATE TABLE KX_SYS_EQUIVALEN (
  Codigo_Proceso  VARCHAR2(15 CHAR) NOT NULL,
  Codigo_Objeto   VARCHAR2(15 CHAR) NOT NULL,
  Codigo_Sistema  VARCHAR2(30 CHAR) NOT NULL,
  Fecha_Desde     TIMESTAMP(3) NOT NULL,
  Fecha_Hasta     TIMESTAMP(3) NULL,
  Codigo_Equiv    VARCHAR2(30 CHAR) NULL,
  PRIMARY KEY (Codigo_Proceso, Codigo_Objeto, Codigo_Sistema, Fecha_Desde)
);

-- ===== Shell: calendar, folios, closes, cancellation register, audit log =====

CREATE TABLE KX_SYS_FOLIOS_DET (
  Codigo_Identidad   VARCHAR2(10 CHAR) NOT NULL,
  Codigo_Transaccion VARCHAR2(15 CHAR) NOT NULL,
  Inter_Preim        VARCHAR2(1 CHAR) NOT NULL,
  Codigo_Entidad     VARCHAR2(10 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL,
  Folio_Actual       NUMBER(10)   NULL,
  Folio_Hasta        NUMBER(10)   NULL,
  PRIMARY KEY (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde)
);

CREATE TABLE KX_CON_CIERRE (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Cartera            VARCHAR2(10 CHAR) NULL,
  Proceso            VARCHAR2(10 CHAR) NOT NULL,
  Tipo_Contabilidad  VARCHAR2(10 CHAR) NULL,
  Fecha_Cierre       TIMESTAMP(3) NOT NULL,
  Estado             VARCHAR2(10 CHAR) NOT NULL,
  Login_Usuario      VARCHAR2(30 CHAR) NULL,
  Fecha_Hora         TIMESTAMP(3) NULL,
  Motivo             VARCHAR2(10 CHAR) NULL,
  Observacion        VARCHAR2(60 CHAR) NULL,
  FECHA_HORA_ANULAR  TIMESTAMP(3) NULL,
  LOGIN_ANULACION    VARCHAR2(30 CHAR) NULL
);
CREATE INDEX IX_CON_CIERRE ON KX_CON_CIERRE (Empresa, Proceso, Estado, Fecha_Cierre);

CREATE TABLE KX_CTR_ANULACION (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Transaccion        VARCHAR2(15 CHAR) NOT NULL,
  Folio              VARCHAR2(20 CHAR) NOT NULL,
  Tipo_Folio         VARCHAR2(1 CHAR) NOT NULL,
  Fecha_hora         TIMESTAMP(3) NULL,
  Identidad_Usuario  VARCHAR2(10 CHAR) NULL,
  Codigo_Entidad     VARCHAR2(10 CHAR) NULL,
  Login_Sistema      VARCHAR2(30 CHAR) NULL,
  Codigo_Motivo      VARCHAR2(10 CHAR) NULL,
  Observacion        VARCHAR2(60 CHAR) NULL
);
CREATE INDEX IX_CTR_ANULACION ON KX_CTR_ANULACION (Empresa, Transaccion, Folio);
-- One annulment per folio; the XRT annulment's process rows (folio: date and minute) may repeat.
CREATE UNIQUE INDEX UX_CTR_ANULACION ON KX_CTR_ANULACION (CASE WHEN Transaccion <> 'MOVXRT' THEN Empresa END, CASE WHEN Transaccion <> 'MOVXRT' THEN Transaccion END, CASE WHEN Transaccion <> 'MOVXRT' THEN Folio END, CASE WHEN Transaccion <> 'MOVXRT' THEN Tipo_Folio END);
-- The annulments a folio had more than once before that key (the earliest stays above), for an audit.
CREATE TABLE KX_CTR_ANULACION_REPETIDA (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Transaccion        VARCHAR2(15 CHAR) NOT NULL,
  Folio              VARCHAR2(20 CHAR) NOT NULL,
  Tipo_Folio         VARCHAR2(1 CHAR) NOT NULL,
  Fecha_hora         TIMESTAMP(3) NULL,
  Identidad_Usuario  VARCHAR2(10 CHAR) NULL,
  Codigo_Entidad     VARCHAR2(10 CHAR) NULL,
  Login_Sistema      VARCHAR2(30 CHAR) NULL,
  Codigo_Motivo      VARCHAR2(10 CHAR) NULL,
  Observacion        VARCHAR2(60 CHAR) NULL
);

-- Audit log: one row per event, keyed by the run key and the event's time (a run never writes
-- two events at the same instant), and the event's field and value rows.
CREATE TABLE KX_SYS_LOG (
  Pid                BINARY_DOUBLE NOT NULL,
  Fecha_hora         TIMESTAMP(3) NOT NULL,
  Proceso            VARCHAR2(50 CHAR) NULL,
  Usuario_ZEV        VARCHAR2(30 CHAR) NULL,
  Perfil_ZEV         VARCHAR2(15 CHAR) NULL,
  Usuario_WIN        VARCHAR2(256 CHAR) NULL,
  Nombre_MAQ         VARCHAR2(64 CHAR) NULL,
  Direccion_IP       VARCHAR2(15 CHAR) NULL,
  MAC                VARCHAR2(60 CHAR) NULL,
  Tipo               VARCHAR2(1 CHAR) NULL,
  Evento             VARCHAR2(100 CHAR) NULL,
  PRIMARY KEY (Pid, Fecha_hora)
);

CREATE TABLE KX_SYS_LOG_DET (
  Pid                BINARY_DOUBLE NOT NULL,
  Fecha_hora         TIMESTAMP(3)  NOT NULL,
  Item               NUMBER(10)    NOT NULL,
  Campo              VARCHAR2(60 CHAR) NULL,
  Valor              VARCHAR2(4000 CHAR) NULL,
  PRIMARY KEY (Pid, Fecha_hora, Item)
);

-- ===== Valuation parameters and in-memory tables =====

CREATE TABLE KX_SYS_FERIADOS (
  Codigo_Division    VARCHAR2(10 CHAR) NOT NULL,
  Ano_Feriado        NUMBER(10)   NOT NULL,
  Mes_Feriado        NUMBER(10)   NOT NULL,
  Dia_Feriado        NUMBER(10)   NOT NULL,
  Descripcion        VARCHAR2(60 CHAR) NULL,
  PRIMARY KEY (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado)
);

CREATE TABLE KX_SYS_PERIODO (
  Tipo_Unidad        VARCHAR2(10 CHAR) NOT NULL,
  Unidad             VARCHAR2(10 CHAR) NOT NULL,
  Tipo_Variacion     VARCHAR2(1 CHAR) NULL,
  Descripcion        VARCHAR2(60 CHAR) NULL,
  PRIMARY KEY (Tipo_Unidad, Unidad)
);

CREATE TABLE KX_SYS_MONEDAS (
  Cod_Moneda         VARCHAR2(15 CHAR) NOT NULL,
  Tipo_Moneda        VARCHAR2(1 CHAR) NULL,
  Descripcion_Moneda VARCHAR2(60 CHAR) NULL,
  Unidad_Conversion  VARCHAR2(15 CHAR) NULL,
  Nacion_Moneda      VARCHAR2(10 CHAR) NULL,
  Tipo_Uni_Variacion VARCHAR2(10 CHAR) NULL,
  Unidad_Medida_Mon  VARCHAR2(10 CHAR) NULL,
  PRIMARY KEY (Cod_Moneda)
);
CREATE INDEX IX_SYS_MONEDAS_NACION ON KX_SYS_MONEDAS (Nacion_Moneda);

CREATE TABLE KX_SYS_MON_REDON (
  Cod_Moneda         VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Desde_Ajuste TIMESTAMP(3) NOT NULL,
  Decimal_Ajuste     NUMBER(10)   NULL,
  Tipo_Ajuste_Mon    VARCHAR2(1 CHAR) NULL,
  PRIMARY KEY (Cod_Moneda, Fecha_Desde_Ajuste)
);

CREATE TABLE KX_SYS_MON_FORMULA (
  Cod_Moneda         VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Cod_Formula        VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (Cod_Moneda, Fecha_Desde)
);

CREATE TABLE KX_SYS_VAL_CAMBIO (
  Fecha_Paridad      TIMESTAMP(3) NOT NULL,
  Cod_Moneda         VARCHAR2(15 CHAR) NOT NULL,
  Tipo_De_Paridad    VARCHAR2(5 CHAR) NOT NULL,
  Moneda_Paridad     VARCHAR2(15 CHAR) NOT NULL,
  Valor_Moneda       BINARY_DOUBLE NULL,
  Tipo               VARCHAR2(10 CHAR) NULL,
  PRIMARY KEY (Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, Fecha_Paridad)
);

CREATE TABLE KX_FIN_DEF_DESFLOT (
  Codigo_Identidad   VARCHAR2(10 CHAR) NOT NULL,
  Codigo_Instrumento VARCHAR2(15 CHAR) NOT NULL,
  Serie              VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Vig          TIMESTAMP(3) NULL,
  Cupon_Desde        BINARY_DOUBLE NOT NULL,
  Cupon_Hasta        BINARY_DOUBLE NULL,
  Tipo_Tasa          VARCHAR2(15 CHAR) NULL,
  Tratamiento        VARCHAR2(15 CHAR) NULL,
  Operacion          VARCHAR2(5 CHAR) NULL,
  Factor             BINARY_DOUBLE NULL,
  Amortizacion       BINARY_DOUBLE NULL,
  Factor_Cap         BINARY_DOUBLE NULL
);
CREATE INDEX IX_FIN_DEF_DESFLOT ON KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, Cupon_Desde);

CREATE TABLE KX_FIN_MET_VALUAC (
  Proceso                  VARCHAR2(15 CHAR) NULL,
  Transaccion              VARCHAR2(15 CHAR) NULL,
  Cartera                  VARCHAR2(10 CHAR) NULL,
  Pais                     VARCHAR2(10 CHAR) NULL,
  Emisor                   VARCHAR2(10 CHAR) NULL,
  Instrumento              VARCHAR2(15 CHAR) NULL,
  Serie                    VARCHAR2(15 CHAR) NULL,
  Motivo                   VARCHAR2(15 CHAR) NULL,
  Moneda_Instrum           VARCHAR2(15 CHAR) NULL,
  Fecha_Desde              TIMESTAMP(3) NULL,
  Fecha_Hasta              TIMESTAMP(3) NULL,
  Tipo_Valuac              VARCHAR2(15 CHAR) NULL,
  Formula_Pte              VARCHAR2(15 CHAR) NULL,
  Base_Precio              BINARY_DOUBLE NULL,
  Mon_Ind                  VARCHAR2(15 CHAR) NULL,
  Origen                   VARCHAR2(15 CHAR) NULL,
  Tasa_Base_TabDesarr      VARCHAR2(15 CHAR) NULL,
  Codigo_Formula_TabDesarr VARCHAR2(15 CHAR) NULL
);
CREATE INDEX IX_FIN_MET_VALUAC ON KX_FIN_MET_VALUAC (Proceso, Instrumento, Emisor);

-- ===== Exchange values, price projections, rate definitions, treatments =====

-- Months and days on which a new value of the units of a period definition takes effect.
CREATE TABLE KX_SYS_PERIODO_DET (
  Tipo_Unidad        VARCHAR2(10 CHAR) NOT NULL,
  Unidad             VARCHAR2(10 CHAR) NOT NULL,
  Mes_Referencia     NUMBER(10)   NOT NULL,
  Dia_Referencia     NUMBER(10)   NOT NULL,
  PRIMARY KEY (Tipo_Unidad, Unidad, Mes_Referencia, Dia_Referencia)
);

-- Date moves per process type: Unidad "DIA", "MES" or "ANO"; Antes_Despues "A" before.
CREATE TABLE KX_FIN_PROY_PRECIOS (
  Tipo_Proceso       VARCHAR2(15 CHAR) NOT NULL,
  Cantidad           BINARY_DOUBLE NULL,
  Unidad             VARCHAR2(5 CHAR) NULL,
  Antes_Despues      VARCHAR2(1 CHAR) NULL,
  PRIMARY KEY (Tipo_Proceso)
);

-- Base-rate definitions; every base rate is also a unit of KX_SYS_MONEDAS.
CREATE TABLE KX_FIN_TASA_BASE (
  COD_TASA_BASE      VARCHAR2(15 CHAR) NOT NULL,
  DIAS_BASE_TASA     NUMBER(10)   NULL,
  TIPO_INTERES_TASA  VARCHAR2(1 CHAR) NULL,
  BASE_MENSUAL_TASA  NUMBER(10)   NULL,
  VIGENCIA_VALOR     NUMBER(10)   NULL,
  VIGENCIA_MESES     NUMBER(10)   NULL,
  TIPO_CALCULO_DIAS  VARCHAR2(10 CHAR) NULL,
  PRIMARY KEY (COD_TASA_BASE)
);

-- Conversion bases: Tipo "N"/"E", Anualidad "V"/"A", Periodo_Pago in months.
CREATE TABLE KX_FIN_TASA_CONVER (
  Cod_Tasa_Base      VARCHAR2(15 CHAR) NOT NULL,
  Tipo               VARCHAR2(1 CHAR) NULL,
  Periodo_Pago       BINARY_DOUBLE NULL,
  Anualidad          VARCHAR2(1 CHAR) NULL,
  Base_Porcentual    BINARY_DOUBLE NULL,
  PRIMARY KEY (Cod_Tasa_Base)
);

-- Rates whose day base changes from coupon to coupon.
CREATE TABLE KX_FIN_TASA_BASE_VARIABLE (
  COD_TASA_BASE          VARCHAR2(15 CHAR) NOT NULL,
  FECHA_DESDE            TIMESTAMP(3) NOT NULL,
  FECHA_HASTA            TIMESTAMP(3) NULL,
  TIPO_CALCULO_DIAS      VARCHAR2(10 CHAR) NULL,
  COD_TRATAM_INICIO      VARCHAR2(15 CHAR) NULL,
  COD_TRATAM_TERMINO     VARCHAR2(15 CHAR) NULL,
  TASA_DEPENDE_PERIODOS  VARCHAR2(1 CHAR) NULL,
  BASE_SEGUN_ANO         VARCHAR2(1 CHAR) NULL,
  PRIMARY KEY (COD_TASA_BASE, FECHA_DESDE)
);

-- Date treatments: a reference date of the valuation moved and rolled off holidays.
CREATE TABLE KX_SYS_TRATAM (
  Codigo_Tratam           VARCHAR2(15 CHAR) NOT NULL,
  Cantidad                BINARY_DOUBLE NULL,
  Unidad                  VARCHAR2(5 CHAR) NULL,
  Habiles                 VARCHAR2(1 CHAR) NULL,
  Antes_Despues           VARCHAR2(1 CHAR) NULL,
  Referencia              VARCHAR2(15 CHAR) NULL,
  Codigo_Pais             VARCHAR2(10 CHAR) NULL,
  dia                     NUMBER(10)   NULL,
  Condicion_Mes_Siguiente VARCHAR2(1 CHAR) NULL,
  Descripcion             VARCHAR2(60 CHAR) NULL,
  PRIMARY KEY (Codigo_Tratam)
);

-- Payment-day shifts of securities; an empty key column matches any value.
CREATE TABLE KX_FIN_DIF_PAGO (
  Pais_Emision       VARCHAR2(10 CHAR) NULL,
  Emisor             VARCHAR2(10 CHAR) NULL,
  Instrumento        VARCHAR2(15 CHAR) NULL,
  Serie              VARCHAR2(15 CHAR) NULL,
  Nemotecnico        VARCHAR2(30 CHAR) NULL,
  Cantidad           BINARY_DOUBLE NULL,
  Unidad             VARCHAR2(5 CHAR) NULL,
  Habiles            VARCHAR2(1 CHAR) NULL,
  Antes_Despues      VARCHAR2(1 CHAR) NULL,
  Afecta             VARCHAR2(15 CHAR) NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL
);
CREATE INDEX IX_FIN_DIF_PAGO ON KX_FIN_DIF_PAGO (Fecha_Desde);

-- Discount limits: a rate code, its limit and operator over a period.
CREATE TABLE KX_FIN_DESAGIO (
  PAIS               VARCHAR2(10 CHAR) NULL,
  INSTRUMENTO        VARCHAR2(15 CHAR) NULL,
  EMISOR             VARCHAR2(10 CHAR) NULL,
  SERIE              VARCHAR2(15 CHAR) NULL,
  FECHA_DESDE        TIMESTAMP(3) NULL,
  FECHA_HASTA        TIMESTAMP(3) NULL,
  CODIGO_TASA        VARCHAR2(15 CHAR) NULL,
  VALOR_TASA         BINARY_DOUBLE NULL,
  OPERADOR_LOGICO    VARCHAR2(2 CHAR) NULL
);

-- The identity that pays the flows of an instrument of another identity.
CREATE TABLE KX_FIN_EMISOR_PAGO (
  CODIGO_INSTRUMENTO VARCHAR2(15 CHAR) NULL,
  CODIGO_IDENTIDAD   VARCHAR2(10 CHAR) NOT NULL,
  EMISOR_PAGADOR     VARCHAR2(10 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL
);
CREATE INDEX IX_FIN_EMISOR_PAGO ON KX_FIN_EMISOR_PAGO (CODIGO_IDENTIDAD, CODIGO_INSTRUMENTO);

-- Variable coupon maturities of an instrument code, in validity versions.
CREATE TABLE KX_FIN_NEM_FECHAS (
  Codigo_Nemotecnico VARCHAR2(30 CHAR) NOT NULL,
  Nro_Cupon          NUMBER(10)   NOT NULL,
  Fecha_Vencimiento  TIMESTAMP(3) NULL,
  Fecha_Vig          TIMESTAMP(3) NOT NULL,
  PRIMARY KEY (Codigo_Nemotecnico, Fecha_Vig, Nro_Cupon)
);

-- Implicit issue dates: each element fixed, or the purchase date's shifted by a whole number.
CREATE TABLE KX_FIN_NEM_EMI_DEF (
  Codigo_Nemotecnico VARCHAR2(30 CHAR) NOT NULL,
  Dia                NUMBER(10)   NULL,
  Dia_Refer          VARCHAR2(15 CHAR) NULL,
  Dia_Ant_Des        NUMBER(10)   NULL,
  Mes                NUMBER(10)   NULL,
  Mes_Refer          VARCHAR2(15 CHAR) NULL,
  Mes_Ant_Des        NUMBER(10)   NULL,
  Ano                NUMBER(10)   NULL,
  Ano_Refer          VARCHAR2(15 CHAR) NULL,
  Ano_Ant_Des        NUMBER(10)   NULL,
  PRIMARY KEY (Codigo_Nemotecnico)
);

-- ===== Instruments and instrument codes =====
-- The columns the program reads so far; the other columns of these tables come with the
-- routines that read them.

-- Instrument types.
CREATE TABLE KX_FIN_INSTRUM (
  Cod_Instrumento    VARCHAR2(15 CHAR) NOT NULL,
  Nom_Instrumento    VARCHAR2(60 CHAR) NULL,
  -- Whether the type has series descriptors, its PAR and present-value rate types and
  -- calculation codes, and its kind.
  SI_NO_DESCRIPTOR   VARCHAR2(2 CHAR) NULL,
  TIP_TAS_VALOR_PAR  VARCHAR2(15 CHAR) NULL,
  TIP_TAS_VALOR_PTE  VARCHAR2(15 CHAR) NULL,
  COD_CALC_PAR_INS   VARCHAR2(15 CHAR) NULL,
  COD_CALC_PTE_INS   VARCHAR2(15 CHAR) NULL,
  Tipo_Instrumento   VARCHAR2(5 CHAR) NULL,
  PRIMARY KEY (Cod_Instrumento)
);

-- Fixed-income instrument codes: issuer, instrument, series and dates of each code.
CREATE TABLE KX_FIN_NEM_RFIJA (
  Codigo_Nemotecnico VARCHAR2(30 CHAR) NOT NULL,
  Codigo_Identidad   VARCHAR2(10 CHAR) NULL,
  Codigo_Instrumento VARCHAR2(15 CHAR) NULL,
  Serie              VARCHAR2(30 CHAR) NULL,
  Fecha_Emision      TIMESTAMP(3) NULL,
  FECHA_VENCIMIENTO  TIMESTAMP(3) NULL,
  TASA_ORIGINAL      BINARY_DOUBLE NULL,
  CUPONES_CORTADOS   BINARY_DOUBLE NULL,
  Emision_Implicita  VARCHAR2(1 CHAR) NULL,
  PRIMARY KEY (Codigo_Nemotecnico)
);
CREATE INDEX IX_FIN_NEM_RFIJA_SERIE ON KX_FIN_NEM_RFIJA (Codigo_Identidad, Codigo_Instrumento, Serie);

-- Descriptors of fixed-income series: one row per series and validity date.
CREATE TABLE KX_FIN_DESCRIPTOR (
  CODIGO_EMISOR      VARCHAR2(10 CHAR) NOT NULL,
  CODIGO_INSTRUMENTO VARCHAR2(15 CHAR) NOT NULL,
  SERIE              VARCHAR2(30 CHAR) NOT NULL,
  FECHA_VIG          TIMESTAMP(3) NOT NULL,
  SERIE_BOLSA        VARCHAR2(30 CHAR) NULL,
  FECHA_EMISION      TIMESTAMP(3) NULL,
  TASA_EMISION       BINARY_DOUBLE NULL,
  TASA_EFECTIVA      BINARY_DOUBLE NULL,
  TASA_VALOR_PAR     VARCHAR2(15 CHAR) NULL,
  TASA_VALOR_PTE     VARCHAR2(15 CHAR) NULL,
  UNIDAD_MON         VARCHAR2(15 CHAR) NULL,
  PLAZO_EN_ANOS      BINARY_DOUBLE NULL,
  TIPO_AMORTIZAC     VARCHAR2(10 CHAR) NULL,
  NRO_CUPONES        BINARY_DOUBLE NULL,
  PERIODO_PAGO       BINARY_DOUBLE NULL,
  TIPO_VENCIMIENTO   VARCHAR2(10 CHAR) NULL,
  DIA_VENCIMIENTO    BINARY_DOUBLE NULL,
  DECIMAL_AJUSTE     BINARY_DOUBLE NULL,
  TIPO_AJUSTE        VARCHAR2(10 CHAR) NULL,
  BASE_ORIGINAL      BINARY_DOUBLE NULL,
  BASE_CONVERSION    BINARY_DOUBLE NULL,
  COD_CALC_PAR_D     VARCHAR2(15 CHAR) NULL,
  COD_CALC_TIR_D     VARCHAR2(15 CHAR) NULL,
  OPCION_PREPAGO     VARCHAR2(1 CHAR) NULL,
  FECHA_PREPAGO      TIMESTAMP(3) NULL,
  PRECIO_PREPAGO     BINARY_DOUBLE NULL,
  TASA_FLOTANTE      VARCHAR2(1 CHAR) NULL,
  TIPO_NOMINALES     VARCHAR2(10 CHAR) NULL,
  FECHAS_SINO        VARCHAR2(1 CHAR) NULL,
  TIPO_PAGO          VARCHAR2(10 CHAR) NULL,
  PERIODO_GRACIA     BINARY_DOUBLE NULL,
  PRIMARY KEY (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG)
);
CREATE INDEX IX_FIN_DESCRIPTOR_INSTRUMENTO ON KX_FIN_DESCRIPTOR (CODIGO_INSTRUMENTO, SERIE);

-- Development table of a series: the flows of each coupon, in validity versions.
CREATE TABLE KX_FIN_DESARR (
  Codigo_Emisor      VARCHAR2(10 CHAR) NOT NULL,
  Codigo_Instrumento VARCHAR2(15 CHAR) NOT NULL,
  Serie              VARCHAR2(30 CHAR) NOT NULL,
  Fecha_Vig          TIMESTAMP(3) NOT NULL,
  Numero_de_Cupon    NUMBER(10)   NOT NULL,
  Interes_Cupon      BINARY_DOUBLE NULL,
  Amortiz_Cupon      BINARY_DOUBLE NULL,
  Saldo_Insol_Cupon  BINARY_DOUBLE NULL,
  PRIMARY KEY (Codigo_Emisor, Codigo_Instrumento, Serie, Fecha_Vig, Numero_de_Cupon)
);

-- Exchange-variation exceptions of a series by coupon range and period.
CREATE TABLE KX_FIN_EXCP_VARCAM (
  Codigo_Emisor           VARCHAR2(10 CHAR) NOT NULL,
  Codigo_Instrumento      VARCHAR2(15 CHAR) NOT NULL,
  Serie                   VARCHAR2(30 CHAR) NOT NULL,
  Fecha_Vig               TIMESTAMP(3) NULL,
  Cupon_Desde             BINARY_DOUBLE NULL,
  Cupon_Hasta             BINARY_DOUBLE NULL,
  Ptje_Aplica_Reajuste    BINARY_DOUBLE NULL,
  COD_MONEDA_IND          VARCHAR2(15 CHAR) NULL,
  COD_TRATAM_INICIO       VARCHAR2(15 CHAR) NULL,
  COD_TRATAM_TERMINO      VARCHAR2(15 CHAR) NULL,
  Fecha_Desde             TIMESTAMP(3) NULL,
  Fecha_Hasta             TIMESTAMP(3) NULL,
  Fecha_Inicio_Tratam     TIMESTAMP(3) NULL,
  Fecha_Termino_Tratam    TIMESTAMP(3) NULL,
  PAGA_REAJUSTE_CAPITAL   VARCHAR2(2 CHAR) NULL,
  NO_CONSIDERA_EN_INTERES VARCHAR2(2 CHAR) NULL,
  SOLO_APLICA_EN_VCTOS    VARCHAR2(2 CHAR) NULL,
  NO_CONSIDERA_NEGATIVOS  VARCHAR2(2 CHAR) NULL
);
CREATE INDEX IX_FIN_EXCP_VARCAM ON KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie);

-- Variable-income instrument codes, effective-dated.
CREATE TABLE KX_FIN_NEM_RVARI (
  codigo_nemotecnico VARCHAR2(30 CHAR) NOT NULL,
  fecha_desde        TIMESTAMP(3) NOT NULL,
  fecha_hasta        TIMESTAMP(3) NULL,
  Codigo_Identidad   VARCHAR2(10 CHAR) NULL,
  Codigo_Instrumento VARCHAR2(15 CHAR) NULL,
  Serie              VARCHAR2(30 CHAR) NULL,
  Sector             VARCHAR2(10 CHAR) NULL,
  Pais               VARCHAR2(10 CHAR) NULL,
  Run                VARCHAR2(12 CHAR) NULL,
  Moneda             VARCHAR2(15 CHAR) NULL,
  Tasa_Base          VARCHAR2(15 CHAR) NULL,
  Formula            VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (codigo_nemotecnico, fecha_desde)
);

-- ===== Treasury: cash flows and current-account movements =====

-- The cash-flow table; the maturity calculation writes its rows with Transaccion 'VCTO', the
-- treasury movements theirs with their own transaction and folio.
CREATE TABLE KX_TES_EGRING (
  Empresa              VARCHAR2(10 CHAR) NOT NULL,
  Transaccion          VARCHAR2(15 CHAR) NOT NULL,
  FOLIO_INTERNO_OMD    BINARY_DOUBLE NULL,
  ITEM_OMD             NUMBER(10)   NULL,
  NRO_CUPON            NUMBER(10)   NULL,
  TRANSACCION_OMD      VARCHAR2(15 CHAR) NULL,
  Fecha_Mov            TIMESTAMP(3) NOT NULL,
  Fecha_Pago           TIMESTAMP(3) NULL,
  MONTO_UM_MOVIMIENTO  BINARY_DOUBLE NOT NULL,
  MONTO_UM_PAGADO      BINARY_DOUBLE NOT NULL,
  FOLIO_INTERNO        VARCHAR2(15 CHAR) NOT NULL,
  TIPO_MOVIMIENTO      VARCHAR2(10 CHAR) NOT NULL,
  CARTERA              VARCHAR2(10 CHAR) NOT NULL,
  MONEDA_CARTERA       VARCHAR2(15 CHAR) NULL,
  INTERESES_UM         BINARY_DOUBLE NULL,
  AMORTIZACION_UM      BINARY_DOUBLE NULL,
  SALDO_INSOLUTO       BINARY_DOUBLE NULL,
  VALOR_NOMINAL        BINARY_DOUBLE NULL,
  MONTO_MC_MOVIMIENTO  BINARY_DOUBLE NOT NULL,
  DIF_VENCIMIENTO_UM   BINARY_DOUBLE NULL,
  DIF_VENCIMIENTO_MC   BINARY_DOUBLE NULL,
  NEMOTECNICO          VARCHAR2(30 CHAR) NULL,
  MONTO_MC_PAGADO      BINARY_DOUBLE NOT NULL,
  FECHA_EMISION_PAGO   TIMESTAMP(3) NULL,
  CODIGO_BANCO         VARCHAR2(10 CHAR) NULL,
  CUENTA_BANCO         VARCHAR2(30 CHAR) NULL,
  -- The currency MONTO_MC_PAGADO is in, and who wrote the payment ("P" the payments screen, "L" a
  -- settlement, "R" a remittance, "D" and "F" the dividend loads, "V" the maturity calculation,
  -- "M" a treasury movement); NULL where nothing is paid, or in a row whose currency the upgrade
  -- could not tell.
  MONEDA_MC_PAGADO     VARCHAR2(15 CHAR) NULL,
  ORIGEN_PAGO          CHAR(1)      NULL
);
-- The maturity key of a coupon's "VCTO" row.
CREATE INDEX IX_TES_EGRING_OPERACION ON KX_TES_EGRING (Empresa, Transaccion, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON);
CREATE INDEX IX_TES_EGRING_NEMOTECNICO ON KX_TES_EGRING (Empresa, Transaccion, NEMOTECNICO, NRO_CUPON);
CREATE INDEX IX_TES_EGRING_FOLIO ON KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO);
-- The daily cash balance: a portfolio's flows by due date, and its paid flows by payment date.
-- Their keys leave out the bank, account and amounts that payments and settlements write. The
-- transaction in the first lets a selection of a portfolio's other flows pass its maturities by.
CREATE INDEX IX_TES_EGRING_CARTERA_MOV ON KX_TES_EGRING (Empresa, CARTERA, Fecha_Mov, Transaccion);
-- A portfolio's flows of one transaction by due date, with what the selections of payments and
-- settlements test before they read the flow: its operation and its amount due (not the item: a
-- look-up of one item's flows must not find it cheaper to walk this one than the index by origin).
CREATE INDEX IX_TES_EGRING_CARTERA_TRANS ON KX_TES_EGRING (Empresa, Transaccion, CARTERA, Fecha_Mov, TRANSACCION_OMD, FOLIO_INTERNO_OMD, MONTO_UM_MOVIMIENTO);
CREATE INDEX IX_TES_EGRING_CARTERA_PAGO ON KX_TES_EGRING (Empresa, CARTERA, Fecha_Pago);
-- The flows that stem from an operation's item, whatever their own transaction.
CREATE INDEX IX_TES_EGRING_ORIGEN ON KX_TES_EGRING (Empresa, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD);

-- Copia de trabajo de la refoliación de vencimientos (mismas columnas, mismo orden)
CREATE TABLE KX_TES_EGRING_VORTAN (
  Empresa              VARCHAR2(10 CHAR) NOT NULL,
  Transaccion          VARCHAR2(15 CHAR) NOT NULL,
  FOLIO_INTERNO_OMD    BINARY_DOUBLE NULL,
  ITEM_OMD             NUMBER(10)   NULL,
  NRO_CUPON            NUMBER(10)   NULL,
  TRANSACCION_OMD      VARCHAR2(15 CHAR) NULL,
  Fecha_Mov            TIMESTAMP(3) NOT NULL,
  Fecha_Pago           TIMESTAMP(3) NULL,
  MONTO_UM_MOVIMIENTO  BINARY_DOUBLE NOT NULL,
  MONTO_UM_PAGADO      BINARY_DOUBLE NOT NULL,
  FOLIO_INTERNO        VARCHAR2(15 CHAR) NOT NULL,
  TIPO_MOVIMIENTO      VARCHAR2(10 CHAR) NOT NULL,
  CARTERA              VARCHAR2(10 CHAR) NOT NULL,
  MONEDA_CARTERA       VARCHAR2(15 CHAR) NULL,
  INTERESES_UM         BINARY_DOUBLE NULL,
  AMORTIZACION_UM      BINARY_DOUBLE NULL,
  SALDO_INSOLUTO       BINARY_DOUBLE NULL,
  VALOR_NOMINAL        BINARY_DOUBLE NULL,
  MONTO_MC_MOVIMIENTO  BINARY_DOUBLE NOT NULL,
  DIF_VENCIMIENTO_UM   BINARY_DOUBLE NULL,
  DIF_VENCIMIENTO_MC   BINARY_DOUBLE NULL,
  NEMOTECNICO          VARCHAR2(30 CHAR) NULL,
  MONTO_MC_PAGADO      BINARY_DOUBLE NOT NULL,
  FECHA_EMISION_PAGO   TIMESTAMP(3) NULL,
  CODIGO_BANCO         VARCHAR2(10 CHAR) NULL,
  CUENTA_BANCO         VARCHAR2(30 CHAR) NULL,
  MONEDA_MC_PAGADO     VARCHAR2(15 CHAR) NULL,
  ORIGEN_PAGO          CHAR(1)      NULL
);

-- Current-account movements and who confirmed them (empty or NULL: not confirmed).
CREATE TABLE KX_TES_CTACTE (
  FOLIO_INTERNO_OMD  BINARY_DOUBLE NULL,
  TRANSACCION_OMD    VARCHAR2(15 CHAR) NULL,
  EMPRESA            VARCHAR2(10 CHAR) NULL,
  CONFIRMADO_POR     VARCHAR2(30 CHAR) NULL,
  -- The account, the movement and its running balances ("OMD - ZEV" from the XRT generation,
  -- "MANUAL" from the current-account screen), the confirmation and the keys of its cash flow.
  IDENTIDAD_CTA       VARCHAR2(10 CHAR) NULL,
  NRO_CUENTA          VARCHAR2(30 CHAR) NULL,
  FECHA_MOVIMIENTO    TIMESTAMP(3) NULL,
  MONTO_MOVIMIENTO    BINARY_DOUBLE NULL,
  SALDO               BINARY_DOUBLE NULL,
  ORIGEN_MOVIMIENTO   VARCHAR2(10 CHAR) NULL,
  FECHA_CONFIRMACION  TIMESTAMP(3) NULL,
  MONTO_CONFIRMACION  BINARY_DOUBLE NULL,
  SALDO_CONFIRMADO    BINARY_DOUBLE NULL,
  TRANSACCION_TES     VARCHAR2(10 CHAR) NULL,
  FOLIO_INTERNO_TES   VARCHAR2(15 CHAR) NULL,
  ITEM_OMD            NUMBER(10)   NULL,
  NRO_CUPON_VCTO      NUMBER(10)   NULL,
  FECHA_OPERACION     TIMESTAMP(3) NULL,
  TIPO_CONFIRMACION   VARCHAR2(10 CHAR) NULL,
  FECHA_HORA          TIMESTAMP(3) NULL,
  COMPONENTE          VARCHAR2(10 CHAR) NULL,
  Version             NUMBER(10)   NULL
);
CREATE INDEX IX_TES_CTACTE_OPERACION ON KX_TES_CTACTE (FOLIO_INTERNO_OMD, TRANSACCION_OMD, EMPRESA);
CREATE INDEX IX_TES_CTACTE_TESORERIA ON KX_TES_CTACTE (EMPRESA, TRANSACCION_TES, FOLIO_INTERNO_TES);
CREATE INDEX IX_TES_CTACTE_CUENTA ON KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA);

-- Treasury movements of the movement screen: a non-empty Folio_Preimpreso means confirmed.
CREATE TABLE KX_TES_TRANSACC (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Transaccion        VARCHAR2(10 CHAR) NOT NULL,
  Folio_Interno      VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Movimiento   TIMESTAMP(3) NULL,
  Tipo_Movimiento    VARCHAR2(10 CHAR) NULL,
  Cartera            VARCHAR2(10 CHAR) NULL,
  Moneda_Cartera     VARCHAR2(10 CHAR) NULL,
  Monto_Um_Cartera   BINARY_DOUBLE NULL,
  Login_Usuario      VARCHAR2(10 CHAR) NULL,
  Folio_Preimpreso   VARCHAR2(15 CHAR) NULL,
  Observacion        VARCHAR2(50 CHAR) NULL,
  Fecha_Hora         TIMESTAMP(3) NULL,
  Incluye_Omd        VARCHAR2(1 CHAR) NULL,
  Folio_Transaccion  VARCHAR2(15 CHAR) NULL,
  Item_Omd           BINARY_DOUBLE NULL,
  Motivo_Operacion   VARCHAR2(10 CHAR) NULL,
  En_Calce           VARCHAR2(10 CHAR) NULL,
  Moneda_Movimiento  VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);
CREATE INDEX IX_TES_TRANSACC_LOGIN ON KX_TES_TRANSACC (Empresa, Login_Usuario);

-- The patrimony on whose account a movement is made, with its unit value and units.
CREATE TABLE KX_TES_TRAN_DATADI (
  Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Transaccion    VARCHAR2(10 CHAR) NOT NULL,
  Folio_Interno  VARCHAR2(15 CHAR) NOT NULL,
  Por_Cuenta_De  VARCHAR2(10 CHAR) NULL,
  Valor_Cuota    BINARY_DOUBLE NULL,
  Nro_Cuotas     BINARY_DOUBLE NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

-- The distribution of a movement's amount over bank accounts, one row per account.
CREATE TABLE KX_TES_TRAN_DET_CTA (
  Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Transaccion    VARCHAR2(10 CHAR) NOT NULL,
  Folio_Interno  VARCHAR2(15 CHAR) NOT NULL,
  Banco          VARCHAR2(10 CHAR) NOT NULL,
  Cta_Cte        VARCHAR2(30 CHAR) NOT NULL,
  Monto          BINARY_DOUBLE NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno, Banco, Cta_Cte)
);

-- Patrimonies of a company's portfolio.
CREATE TABLE KX_FIN_PATRIMONIO (
  Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Cartera        VARCHAR2(10 CHAR) NOT NULL,
  Id_Patrimonio  VARCHAR2(10 CHAR) NOT NULL,
  Descripcion    VARCHAR2(60 CHAR) NULL,
  PRIMARY KEY (Empresa, Cartera, Id_Patrimonio)
);

-- ===== Investment operations (written outside this system; the columns read here) =====

CREATE TABLE KX_TRA_OMD (
  Empresa             VARCHAR2(10 CHAR) NOT NULL,
  Transaccion         VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno       BINARY_DOUBLE NOT NULL,
  Cartera             VARCHAR2(10 CHAR) NULL,
  Fecha_Operacion     TIMESTAMP(3) NULL,
  Contraparte         VARCHAR2(10 CHAR) NULL,
  Valor_Invertido_MC  BINARY_DOUBLE NULL,
  Moneda_Operacion    VARCHAR2(15 CHAR) NULL,
  Moneda_Pacto        VARCHAR2(15 CHAR) NULL,
  Tasa_Pacto          BINARY_DOUBLE NULL,
  Fecha_Vcto_Pacto    TIMESTAMP(3) NULL,
  Folio_Preimpreso    VARCHAR2(15 CHAR) NULL,
  Fecha_De_Pago       TIMESTAMP(3) NULL,
  -- Agreed value, the accounts the operation is paid from and into (XRT files, payments), its
  -- exchange and its reason.
  Valor_Pactado_MC    BINARY_DOUBLE NULL,
  Banco_Origen        VARCHAR2(10 CHAR) NULL,
  Cta_Banco_Origen    VARCHAR2(30 CHAR) NULL,
  Banco_Destino       VARCHAR2(10 CHAR) NULL,
  Cta_Banco_Destino   VARCHAR2(30 CHAR) NULL,
  Codigo_Bolsa        VARCHAR2(10 CHAR) NULL,
  Motivo              VARCHAR2(10 CHAR) NULL,
  -- Remark and document type of the operation, the agreed amounts of a repo and the
  -- counterparty's address item.
  Observacion         VARCHAR2(255 CHAR) NULL,
  Tipo_Documento      VARCHAR2(50 CHAR) NULL,
  Valor_Pactado_UM    BINARY_DOUBLE NULL,
  Contraparte_Dir     BINARY_DOUBLE NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

CREATE TABLE KX_TRA_OMD_DET_RF (
  Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Transaccion    VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno  BINARY_DOUBLE NOT NULL,
  Item_Omd       NUMBER(10)   NOT NULL,
  Cartera        VARCHAR2(10 CHAR) NULL,
  Nemotecnico    VARCHAR2(30 CHAR) NULL,
  Valor_Nominal  BINARY_DOUBLE NULL,
  -- Issuer, instrument and series of the instrument code.
  Emisor         VARCHAR2(10 CHAR) NULL,
  Instrumento    VARCHAR2(15 CHAR) NULL,
  Serie          VARCHAR2(30 CHAR) NULL,
  -- The instrument's terms as bought: issue rate, unit, kind of nominal, market rate,
  -- agreed currency and maturity.
  Tasa_Emision       BINARY_DOUBLE NULL,
  Moneda_Instrum     VARCHAR2(15 CHAR) NULL,
  Tipo_Nominales     VARCHAR2(10 CHAR) NULL,
  Tasa_Mercado       BINARY_DOUBLE NULL,
  Moneda_Pacto       VARCHAR2(15 CHAR) NULL,
  Fecha_Vencimiento  TIMESTAMP(3) NULL,
  -- The purchase item that a sale, pledge or derivative points back to.
  Tipo_Instrum        VARCHAR2(5 CHAR) NULL,
  Empresa_Rel         VARCHAR2(10 CHAR) NULL,
  Transaccion_Rel     VARCHAR2(15 CHAR) NULL,
  Folio_Interno_Rel   BINARY_DOUBLE NULL,
  Item_Omd_Rel        NUMBER(10)   NULL,
  Valor_Pactado_UM    BINARY_DOUBLE NULL,
  Valor_Pactado_MC    BINARY_DOUBLE NULL,
  Valor_Invertido_UM  BINARY_DOUBLE NULL,
  Valor_Invertido_MC  BINARY_DOUBLE NULL,
  V_Invertido_Compr   BINARY_DOUBLE NULL,
  Fecha_Emision       TIMESTAMP(3) NULL,
  Porcen_Valor_PAR    BINARY_DOUBLE NULL,
  -- The operation's exchange rate (the estimated rate for repo lines "R"), used by settlements.
  Tipo_Cambio         BINARY_DOUBLE NULL,
  Tasa_Estimada       BINARY_DOUBLE NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno, Item_Omd)
);
CREATE INDEX IX_TRA_OMD_DET_RF_REL ON KX_TRA_OMD_DET_RF (Folio_Interno_Rel, Transaccion_Rel, Item_Omd_Rel);
CREATE INDEX IX_TRA_OMD_DET_RF_NEMOTECNICO ON KX_TRA_OMD_DET_RF (Nemotecnico);

-- Early terminations of pledges: the terminating operation and the pledge it ends.
CREATE TABLE KX_TRA_OMD_PREPAGO_PACTO (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Transaccion        VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno      BINARY_DOUBLE NOT NULL,
  Empresa_Rel        VARCHAR2(10 CHAR) NOT NULL,
  Transaccion_Rel    VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno_Rel  BINARY_DOUBLE NOT NULL,
  Fecha_Prepago      TIMESTAMP(3) NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

-- Forwards and the fixed-income items given in their guarantee.
CREATE TABLE KX_TRA_FWD (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Transaccion        VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno      BINARY_DOUBLE NOT NULL,
  Cartera            VARCHAR2(10 CHAR) NULL,
  Fecha_Operacion    TIMESTAMP(3) NULL,
  Fecha_Vcto         TIMESTAMP(3) NULL,
  -- The counterparty, the two currencies, the credit and charge accounts and the reason.
  Contraparte        VARCHAR2(10 CHAR) NULL,
  Moneda_Origen      VARCHAR2(15 CHAR) NULL,
  Moneda_Conversion  VARCHAR2(15 CHAR) NULL,
  Banco_Abono        VARCHAR2(10 CHAR) NULL,
  Cta_Banco_Abono    VARCHAR2(30 CHAR) NULL,
  Banco_Cargo        VARCHAR2(10 CHAR) NULL,
  Cta_Banco_Cargo    VARCHAR2(30 CHAR) NULL,
  Motivo_Omd         VARCHAR2(10 CHAR) NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

CREATE TABLE KX_TRA_FWD_DET_GARANTIA (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Transaccion        VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno      BINARY_DOUBLE NOT NULL,
  Item_Omd           NUMBER(10)   NOT NULL,
  Tipo_Inversion     VARCHAR2(5 CHAR) NULL,
  Valor_Nominal      BINARY_DOUBLE NULL,
  Monto_Asignado     BINARY_DOUBLE NULL,
  Transaccion_Rel    VARCHAR2(15 CHAR) NULL,
  Folio_Interno_Rel  BINARY_DOUBLE NULL,
  Item_Omd_Rel       NUMBER(10)   NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno, Item_Omd)
);

-- Fixed-income stock of the investment operations.
CREATE TABLE KX_TRA_OMD_STK_RF (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Cartera            VARCHAR2(10 CHAR) NULL,
  Transaccion        VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno      BINARY_DOUBLE NOT NULL,
  Item_Omd           NUMBER(10)   NOT NULL,
  Nemotecnico        VARCHAR2(30 CHAR) NULL,
  Fecha_Emision      TIMESTAMP(3) NULL,
  Fecha_Vencimiento  TIMESTAMP(3) NULL,
  Valor_Nominal      BINARY_DOUBLE NULL,
  Instrumento            VARCHAR2(15 CHAR) NULL,
  Moneda_Instrum         VARCHAR2(15 CHAR) NULL,
  Fecha_Stock            TIMESTAMP(3) NULL,
  Valor_Nominal_Calculo  BINARY_DOUBLE NULL,
  Valor_Pte_mc_Cpa       BINARY_DOUBLE NULL,
  Valor_Pte_mc_Mdo       BINARY_DOUBLE NULL
);
CREATE INDEX IX_TRA_OMD_STK_RF_FOLIO ON KX_TRA_OMD_STK_RF (Folio_Interno);
CREATE INDEX IX_TRA_OMD_STK_RF_CARTERA ON KX_TRA_OMD_STK_RF (Cartera, Fecha_Vencimiento);

-- ===== Reporting =====

-- ===== Report-script functions: comparison with XRT, present values, dwellings =====
-- The columns the report-script functions read; the other columns of these tables come with
-- the routines that write them.

-- Movements exchanged with the outside treasury system XRT: origin "ZEV" (recorded here) or
-- "XRT" (received).
CREATE TABLE KX_XRT_MOVIMIENTOS (
  Empresa          VARCHAR2(10 CHAR) NULL,
  Importe          BINARY_DOUBLE NULL,
  fecha_operacion  TIMESTAMP(3) NULL,
  fecha_Valor      TIMESTAMP(3) NULL,
  cod_presup       VARCHAR2(20 CHAR) NULL,
  origen           VARCHAR2(3 CHAR) NULL,
  -- The line's other fields, the keys of the cash flow sent and the file it went to.
  Fecha                  TIMESTAMP(3) NULL,
  Cod_Flujo              VARCHAR2(10 CHAR) NULL,
  Cuenta                 VARCHAR2(30 CHAR) NULL,
  Signo                  VARCHAR2(1 CHAR) NULL,
  Numero_Operacion       VARCHAR2(10 CHAR) NULL,
  Texto                  VARCHAR2(30 CHAR) NULL,
  Contraparte            VARCHAR2(10 CHAR) NULL,
  Concepto               VARCHAR2(24 CHAR) NULL,
  AMY                    NUMBER(10)   NULL,
  Fecha_Movimiento_ZEV   TIMESTAMP(3) NULL,
  TRANSACCION_TES_ZEV    VARCHAR2(10 CHAR) NULL,
  FOLIO_INTERNO_TES_ZEV  VARCHAR2(15 CHAR) NULL,
  TRANSACCION_OMD_ZEV    VARCHAR2(15 CHAR) NULL,
  FOLIO_INTERNO_OMD_ZEV  VARCHAR2(15 CHAR) NULL,
  ITEM_OMD_ZEV           NUMBER(10)   NULL,
  NRO_CUPON_VCTO_ZEV     NUMBER(10)   NULL,
  FECHA_HORA             TIMESTAMP(3) NULL,
  COMPONENTE             VARCHAR2(10 CHAR) NULL,
  VERSION                NUMBER(10)   NULL
);
CREATE INDEX IX_XRT_MOVIMIENTOS_EMPRESA ON KX_XRT_MOVIMIENTOS (Empresa, origen);
CREATE INDEX IX_XRT_MOVIMIENTOS_OPERACION ON KX_XRT_MOVIMIENTOS (Empresa, origen, Numero_Operacion);
CREATE INDEX IX_XRT_MOVIMIENTOS_FECHA ON KX_XRT_MOVIMIENTOS (Fecha);

-- Valuation results of the operation items on each closing date.
CREATE TABLE KX_RES_MERCADO (
  empresa         VARCHAR2(10 CHAR) NOT NULL,
  cartera         VARCHAR2(10 CHAR) NULL,
  transaccion     VARCHAR2(15 CHAR) NOT NULL,
  folio_interno   BINARY_DOUBLE NOT NULL,
  item_omd        NUMBER(10)   NOT NULL,
  instrumento     VARCHAR2(15 CHAR) NULL,
  moneda_instrum  VARCHAR2(15 CHAR) NULL,
  fecha_cierre    TIMESTAMP(3) NOT NULL,
  Valor_Par_mc    BINARY_DOUBLE NULL,
  Valor_Par_UM    BINARY_DOUBLE NULL,
  Valor_Nominal   BINARY_DOUBLE NULL,
  Valor_Pte_UM_Cpa BINARY_DOUBLE NULL,
  Valor_Pte_MC_Cpa BINARY_DOUBLE NULL,
  Tasa_Compra     BINARY_DOUBLE NULL,
  -- The holding's instrument code, issue date and maturity; "I" in COMPROMETIDO leaves it
  -- out of the maturity calculation.
  Nemotecnico     VARCHAR2(30 CHAR) NULL,
  Fecha_Emision   TIMESTAMP(3) NULL,
  Fecha_Vcto      TIMESTAMP(3) NULL,
  COMPROMETIDO    VARCHAR2(1 CHAR) NULL,
  Emisor          VARCHAR2(10 CHAR) NULL
);
CREATE INDEX IX_RES_MERCADO_OPERACION ON KX_RES_MERCADO (empresa, transaccion, folio_interno, item_omd, fecha_cierre);
CREATE INDEX IX_RES_MERCADO_CARTERA ON KX_RES_MERCADO (cartera, fecha_cierre);

-- Effective-dated real-estate rows of an operation item.
CREATE TABLE KX_TRA_OMD_TAS_BRAIZ (
  Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Transaccion    VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno  BINARY_DOUBLE NOT NULL,
  Item_Omd       NUMBER(10)   NOT NULL,
  Fecha_Desde    TIMESTAMP(3) NOT NULL,
  Fecha_Hasta    TIMESTAMP(3) NULL,
  -- The two appraisals of the property and their currency.
  Tasacion_1     BINARY_DOUBLE NULL,
  Tasacion_2     BINARY_DOUBLE NULL,
  Moneda_Tas     VARCHAR2(15 CHAR) NULL
);
CREATE INDEX IX_TRA_OMD_TAS_BRAIZ_OPERACION ON KX_TRA_OMD_TAS_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd);

-- Real-estate data rows of an operation item.
CREATE TABLE KX_TRA_OMD_DAT_BRAIZ (
  Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Transaccion    VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno  BINARY_DOUBLE NOT NULL,
  Item_Omd       NUMBER(10)   NOT NULL,
  CODIGO_EXTERNO VARCHAR2(30 CHAR) NULL,
  -- The debtor of the mortgage loan: tax identity and name.
  CREDENCIAL     VARCHAR2(12 CHAR) NULL,
  NOMBRE_DEUDOR  VARCHAR2(60 CHAR) NULL
);
CREATE INDEX IX_TRA_OMD_DAT_BRAIZ_OPERACION ON KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd);
-- The loan's external code, by which the dividend files name a holding.
CREATE INDEX IX_TRA_OMD_DAT_BRAIZ_COD_EXT ON KX_TRA_OMD_DAT_BRAIZ (CODIGO_EXTERNO);
-- ===== Formula parameters, market rates and prices, term structures, taxes, parities =====

-- PAR and TIR formulas of the instrument descriptors.
CREATE TABLE KX_FIN_FORMULA_PAR (
  Codigo_Formula           VARCHAR2(15 CHAR) NOT NULL,
  Cod_Utiliza_tasa         VARCHAR2(15 CHAR) NULL,
  Codigo_Tasa              VARCHAR2(15 CHAR) NULL,
  Cod_Utiliza_Precio       VARCHAR2(15 CHAR) NULL,
  Tratamiento              VARCHAR2(15 CHAR) NULL,
  Spread_Operacion         VARCHAR2(5 CHAR) NULL,
  Spread_Factor            BINARY_DOUBLE NULL,
  Spread_Variable          VARCHAR2(5 CHAR) NULL,
  Valoriza_Acumulado       VARCHAR2(5 CHAR) NULL,
  Dias_Habiles             VARCHAR2(5 CHAR) NULL,
  Valoriza_Sobre           VARCHAR2(15 CHAR) NULL,
  Aplica_Factor_Correccion VARCHAR2(5 CHAR) NULL,
  Mon_Ind_Correccion       VARCHAR2(15 CHAR) NULL,
  Fecha_Desde_Corr         VARCHAR2(15 CHAR) NULL,
  Fecha_Hasta_Corr         VARCHAR2(15 CHAR) NULL,
  Aplica_Devengamiento     VARCHAR2(5 CHAR) NULL,
  Tratam_Devengamiento     VARCHAR2(15 CHAR) NULL,
  REDONDEA_UM              VARCHAR2(1 CHAR) NULL,
  AJUSTE_CALCULO_INTERESES VARCHAR2(1 CHAR) NULL,
  PRIMARY KEY (Codigo_Formula)
);

CREATE TABLE KX_FIN_FORMULA_TIR (
  Codigo_Formula           VARCHAR2(15 CHAR) NOT NULL,
  Cod_Utiliza_tasa         VARCHAR2(15 CHAR) NULL,
  Codigo_Tasa              VARCHAR2(15 CHAR) NULL,
  Cod_Utiliza_Precio       VARCHAR2(15 CHAR) NULL,
  Tratamiento              VARCHAR2(15 CHAR) NULL,
  Spread_Operacion         VARCHAR2(5 CHAR) NULL,
  Spread_Factor            BINARY_DOUBLE NULL,
  Spread_Variable          VARCHAR2(5 CHAR) NULL,
  Valoriza_Acumulado       VARCHAR2(5 CHAR) NULL,
  Dias_Habiles             VARCHAR2(5 CHAR) NULL,
  Valoriza_Sobre           VARCHAR2(15 CHAR) NULL,
  Aplica_Factor_Correccion VARCHAR2(5 CHAR) NULL,
  Mon_Ind_Correccion       VARCHAR2(15 CHAR) NULL,
  Fecha_Desde_Corr         VARCHAR2(15 CHAR) NULL,
  Fecha_Hasta_Corr         VARCHAR2(15 CHAR) NULL,
  Aplica_Devengamiento     VARCHAR2(5 CHAR) NULL,
  Tratam_Devengamiento     VARCHAR2(15 CHAR) NULL,
  REDONDEA_UM              VARCHAR2(1 CHAR) NULL,
  PRIMARY KEY (Codigo_Formula)
);

-- Method to build a development table when the formula has no reference rate.
CREATE TABLE Kx_Fin_Met_SinTRef (
  Cod_Formula        VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL,
  Metodo_Sin_T_Ref   VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (Cod_Formula, Fecha_Desde)
);

-- Method by which the basic rate of a formula is obtained.
CREATE TABLE Kx_Fin_Met_TBasica (
  Cod_Formula        VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL,
  METODO             VARCHAR2(15 CHAR) NULL,
  Dias_Promedio      BINARY_DOUBLE NULL,
  Codigo_Tasa        VARCHAR2(15 CHAR) NULL,
  Mon_Nac_Ext        VARCHAR2(1 CHAR) NULL,
  PRIMARY KEY (Cod_Formula, Fecha_Desde)
);

-- Margin method of a formula: two rate legs and how they combine, versioned by Fecha_Desde.
CREATE TABLE KX_FIN_MET_PMARGEN (
  Cod_Formula        VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL,
  Fecha_Aplica_1     VARCHAR2(15 CHAR) NULL,
  Cod_Valor1         VARCHAR2(15 CHAR) NULL,
  Tasa_Base_1        VARCHAR2(15 CHAR) NULL,
  Interpolacion_1    VARCHAR2(1 CHAR) NULL,
  Periodo_Aplica_D_1 VARCHAR2(15 CHAR) NULL,
  Periodo_Aplica_H_1 VARCHAR2(15 CHAR) NULL,
  Aplica_Flujo_1     VARCHAR2(5 CHAR) NULL,
  Fecha_Aplica_2     VARCHAR2(15 CHAR) NULL,
  Cod_Valor2         VARCHAR2(15 CHAR) NULL,
  Tasa_Base_2        VARCHAR2(15 CHAR) NULL,
  Interpolacion_2    VARCHAR2(1 CHAR) NULL,
  Periodo_Aplica_D_2 VARCHAR2(15 CHAR) NULL,
  Periodo_Aplica_H_2 VARCHAR2(15 CHAR) NULL,
  Aplica_Flujo_2     VARCHAR2(5 CHAR) NULL,
  Operacion          VARCHAR2(5 CHAR) NULL,
  Operacion_1        VARCHAR2(5 CHAR) NULL,
  Operacion_2        VARCHAR2(5 CHAR) NULL,
  Redondeo_Truncado  VARCHAR2(1 CHAR) NULL,
  Numero_Decimales   BINARY_DOUBLE NULL,
  factor             BINARY_DOUBLE NULL,
  Constante_1        BINARY_DOUBLE NULL,
  Constante_2        BINARY_DOUBLE NULL,
  Tasa_Conversion_1  VARCHAR2(15 CHAR) NULL,
  Tasa_Conversion_2  VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (Cod_Formula, Fecha_Desde)
);

-- Date-treatment codes that bound the coupons a formula takes into account.
CREATE TABLE KX_FIN_RANGO_CUPONES (
  Codigo_Formula     VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Desde        VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Hasta        VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (Codigo_Formula, Fecha_Desde)
);

-- Market rates and prices of instrument codes by date and source.
CREATE TABLE KX_FIN_TASA_MERCAD (
  Codigo_Nemotecnico VARCHAR2(30 CHAR) NOT NULL,
  Fecha              TIMESTAMP(3) NOT NULL,
  Origen             VARCHAR2(15 CHAR) NOT NULL,
  Valor              BINARY_DOUBLE NULL,
  Tipo               VARCHAR2(10 CHAR) NULL,
  PRIMARY KEY (Codigo_Nemotecnico, Fecha, Origen)
);
CREATE INDEX IX_FIN_TASA_MERCAD_FECHA ON KX_FIN_TASA_MERCAD (Fecha);

CREATE TABLE KX_FIN_PREC_MERCAD (
  Codigo_Nemotecnico VARCHAR2(30 CHAR) NOT NULL,
  Fecha              TIMESTAMP(3) NOT NULL,
  Origen             VARCHAR2(15 CHAR) NOT NULL,
  Valor              BINARY_DOUBLE NULL,
  Tipo               VARCHAR2(10 CHAR) NULL,
  PRIMARY KEY (Codigo_Nemotecnico, Fecha, Origen)
);

CREATE TABLE KX_FIN_PREC_TITULO (
  Codigo_Nemotecnico VARCHAR2(30 CHAR) NOT NULL,
  Fecha              TIMESTAMP(3) NOT NULL,
  Origen             VARCHAR2(15 CHAR) NOT NULL,
  Valor              BINARY_DOUBLE NULL,
  PRIMARY KEY (Codigo_Nemotecnico, Fecha, Origen)
);

-- Term structures: bands of term (in the structure's unit, both ends included; an open end
-- when Dias_Hasta is NULL) with a rate, per code ("TIRMRA", "TIRMRA2", a rate or an
-- instrument code), date and source.
CREATE TABLE KX_FIN_VALOR_TRAMO (
  Codigo             VARCHAR2(15 CHAR) NOT NULL,
  Fecha              TIMESTAMP(3) NOT NULL,
  Origen             VARCHAR2(15 CHAR) NOT NULL,
  Dias_Desde         BINARY_DOUBLE NOT NULL,
  Dias_Hasta         BINARY_DOUBLE NULL,
  Valor              BINARY_DOUBLE NULL,
  Tipo               VARCHAR2(10 CHAR) NULL,
  PRIMARY KEY (Codigo, Fecha, Origen, Dias_Desde)
);

-- The instrument term structures: unit of term ("DIA", "MES", "ANO") of each dated structure.
CREATE TABLE KX_FIN_FECHA_TRAMO (
  Codigo             VARCHAR2(15 CHAR) NOT NULL,
  Fecha              TIMESTAMP(3) NOT NULL,
  Origen             VARCHAR2(15 CHAR) NOT NULL,
  Unidad_Medida      VARCHAR2(5 CHAR) NULL,
  PRIMARY KEY (Codigo, Fecha, Origen)
);

-- Valid rate range of an instrument and/or an instrument code (NULL or one blank: any).
CREATE TABLE KX_FIN_RANGO_TASA (
  Instrumento        VARCHAR2(15 CHAR) NULL,
  Nemotecnico        VARCHAR2(30 CHAR) NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL,
  Valor_Inicial      BINARY_DOUBLE NULL,
  Valor_Final        BINARY_DOUBLE NULL
);
CREATE INDEX IX_FIN_RANGO_TASA ON KX_FIN_RANGO_TASA (Instrumento, Nemotecnico);

-- Term structures of instrument codes by type.
CREATE TABLE KX_FIN_NEM_VALOR_TRAMO (
  Codigo             VARCHAR2(30 CHAR) NOT NULL,
  Tipo               VARCHAR2(5 CHAR) NOT NULL,
  Fecha              TIMESTAMP(3) NOT NULL,
  Dias_Desde         BINARY_DOUBLE NOT NULL,
  Dias_Hasta         BINARY_DOUBLE NULL,
  Valor              BINARY_DOUBLE NULL,
  PRIMARY KEY (Codigo, Tipo, Fecha, Dias_Desde)
);

-- Rate bands by residual capital of an instrument and currency.
CREATE TABLE KX_FIN_VALTRA_CAPRES (
  FECHA_DESDE        TIMESTAMP(3) NOT NULL,
  FECHA_HASTA        TIMESTAMP(3) NULL,
  INSTRUMENTO        VARCHAR2(15 CHAR) NOT NULL,
  MONEDA             VARCHAR2(15 CHAR) NOT NULL,
  PRIMARY KEY (INSTRUMENTO, MONEDA, FECHA_DESDE)
);

CREATE TABLE KX_FIN_VALTRA_CAPRES_DET (
  FECHA_DESDE        TIMESTAMP(3) NOT NULL,
  INSTRUMENTO        VARCHAR2(15 CHAR) NOT NULL,
  MONEDA             VARCHAR2(15 CHAR) NOT NULL,
  TRAMO_DESDE        BINARY_DOUBLE NOT NULL,
  TRAMO_HASTA        BINARY_DOUBLE NULL,
  TASA               BINARY_DOUBLE NULL,
  PRIMARY KEY (INSTRUMENTO, MONEDA, FECHA_DESDE, TRAMO_DESDE)
);

-- The equivalent rate whose curve projects a rate or index.
ALTER TABLE KX_FIN_TASA_CONVER ADD Tasa_Equiv VARCHAR2(15 CHAR) NULL;

-- Taxes per tax code and geographic division: Definicion "MP" amount, "PP" percentage, "TA"
-- rate; Calculo "1" to "4" the amount the tax applies to.
CREATE TABLE KX_SYS_IMPUESTOS (
  Cod_Impuesto       VARCHAR2(15 CHAR) NOT NULL,
  Cod_Div_Geo        VARCHAR2(10 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL,
  Definicion         VARCHAR2(2 CHAR) NULL,
  Calculo            VARCHAR2(1 CHAR) NULL,
  Porcentaje         BINARY_DOUBLE NULL,
  Monto              BINARY_DOUBLE NULL,
  PRIMARY KEY (Cod_Impuesto, Cod_Div_Geo, Fecha_Desde)
);

-- Value type of a company's transaction.
CREATE TABLE KX_FIN_TIP_VALORES (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Transaccion        VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL,
  Tipo_Valor         VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (Empresa, Transaccion, Fecha_Desde)
);

-- Parities of a currency by bands of days.
CREATE TABLE KX_SYS_VAL_TRAMO (
  COD_MONEDA         VARCHAR2(15 CHAR) NOT NULL,
  ORIGEN             VARCHAR2(15 CHAR) NOT NULL,
  TIPO_PARIDAD       VARCHAR2(5 CHAR) NOT NULL,
  MONEDA_PARIDAD     VARCHAR2(15 CHAR) NOT NULL,
  FECHA              TIMESTAMP(3) NOT NULL,
  DIAS_DESDE         BINARY_DOUBLE NOT NULL,
  DIAS_HASTA         BINARY_DOUBLE NULL,
  VALOR              BINARY_DOUBLE NULL,
  PRIMARY KEY (COD_MONEDA, ORIGEN, TIPO_PARIDAD, MONEDA_PARIDAD, FECHA, DIAS_DESDE)
);

-- Fixed durations of an instrument type by validity range; an empty end date is open.
CREATE TABLE KX_FIN_INST_DURATION (
  Cod_Instrumento    VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL,
  Valor_Duration     BINARY_DOUBLE NULL,
  PRIMARY KEY (Cod_Instrumento, Fecha_Desde)
);

-- Purchase rate restated coupon by coupon for a floating-rate purchase item.
CREATE TABLE KX_TRA_OMD_TASA_REC (
  Empresa              VARCHAR2(10 CHAR) NOT NULL,
  Transaccion          VARCHAR2(15 CHAR) NOT NULL,
  Folio_interno        VARCHAR2(15 CHAR) NOT NULL,
  Item_Omd             BINARY_DOUBLE NOT NULL,
  Nro_Cupon            BINARY_DOUBLE NOT NULL,
  Fecha_Cupon          TIMESTAMP(3) NULL,
  Tasa_Cpa_Recalculada BINARY_DOUBLE NULL,
  Tasa_Cupon           BINARY_DOUBLE NULL,
  Fecha_Hora_Registro  TIMESTAMP(3) NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_interno, Item_Omd, Nro_Cupon)
);

-- Tax code of an instrument over a period (open end: Fecha_Hasta NULL).
CREATE TABLE KX_FIN_INSTRUM_IMP (
  Cod_Instrumento    VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Desde        TIMESTAMP(3) NOT NULL,
  Fecha_Hasta        TIMESTAMP(3) NULL,
  Cod_Impuesto       VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (Cod_Instrumento, Fecha_Desde)
);

-- Values of an index or rate by date, whatever its parity currency (the index readers ask
-- without Moneda_Paridad).
CREATE INDEX IX_SYS_VAL_CAMBIO_FECHA ON KX_SYS_VAL_CAMBIO (Cod_Moneda, Tipo_De_Paridad, Fecha_Paridad);

-- Cash flows paid by each settlement ("LIQTES" folio); an annulled settlement's folio is in
-- KX_CTR_ANULACION and its links no longer count.
CREATE TABLE KX_TES_EGRING_LIQUIDACION (
  EMPRESA              VARCHAR2(10 CHAR) NOT NULL,
  CARTERA              VARCHAR2(10 CHAR) NULL,
  TRANSACCION          VARCHAR2(10 CHAR) NOT NULL,
  FOLIO_INTERNO        VARCHAR2(15 CHAR) NOT NULL,
  TRANSACCION_EGRING   VARCHAR2(15 CHAR) NOT NULL,
  FOLIO_INTERNO_EGRING VARCHAR2(15 CHAR) NOT NULL,
  NEMOTECNICO_EGRING   VARCHAR2(30 CHAR) NULL,
  TIPO_MOVIMIENTO      VARCHAR2(10 CHAR) NULL,
  FECHA_HORA           TIMESTAMP(3) NULL,
  -- The rest of the identity of the flow the link pays (NULL in links written before: those name
  -- their flow by company, transaction, folio, movement type and a dividend's instrument code).
  MONEDA_CARTERA_EGRING    VARCHAR2(15 CHAR) NULL,
  TRANSACCION_OMD_EGRING   VARCHAR2(15 CHAR) NULL,
  FOLIO_INTERNO_OMD_EGRING BINARY_DOUBLE NULL,
  ITEM_OMD_EGRING          NUMBER(10)   NULL,
  NRO_CUPON_EGRING         NUMBER(10)   NULL,
  FECHA_MOV_EGRING         TIMESTAMP(3) NULL
);
CREATE INDEX IX_TES_EGRING_LIQ_FLUJO ON KX_TES_EGRING_LIQUIDACION (EMPRESA, TRANSACCION_EGRING, FOLIO_INTERNO_EGRING);
CREATE INDEX IX_TES_EGRING_LIQ_FOLIO ON KX_TES_EGRING_LIQUIDACION (EMPRESA, TRANSACCION, FOLIO_INTERNO);

-- Movimientos interbancarios y compromisos de cuentas por pagar / cobrar
-- Inter-bank transfer lines; a movement is the rows of one (Empresa, Transaccion,
-- Folio_Interno, Cartera, Fecha_Cierre); lines have no number and no unique key.
CREATE TABLE KX_TES_TRAN_INTERBANC (
  Empresa          VARCHAR2(10 CHAR) NULL,
  Transaccion      VARCHAR2(10 CHAR) NULL,
  Folio_Interno    VARCHAR2(15 CHAR) NULL,
  Cartera          VARCHAR2(10 CHAR) NULL,
  Fecha_Cierre     TIMESTAMP(3) NULL,
  Banco_Origen     VARCHAR2(10 CHAR) NULL,
  Cta_Cte_Origen   VARCHAR2(30 CHAR) NULL,
  Moneda_Origen    VARCHAR2(15 CHAR) NULL,
  Monto_Origen     BINARY_DOUBLE NULL,
  Banco_Destino    VARCHAR2(10 CHAR) NULL,
  Cta_Cte_Destino  VARCHAR2(30 CHAR) NULL,
  Moneda_Destino   VARCHAR2(15 CHAR) NULL,
  Monto_Destino    BINARY_DOUBLE NULL,
  Cartera_Destino  VARCHAR2(10 CHAR) NULL,
  Nro_Carta        VARCHAR2(20 CHAR) NULL,
  Nota             VARCHAR2(60 CHAR) NULL
);
CREATE INDEX IX_TES_TRAN_INTERBANC_MOV ON KX_TES_TRAN_INTERBANC (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Cierre);
CREATE INDEX IX_TES_TRAN_INTERBANC_FECHA ON KX_TES_TRAN_INTERBANC (Fecha_Cierre);

-- A commitment: one row per (Empresa, Transaccion, Folio_Interno, Fecha, Moneda), with its four
-- "COMP" flows in KX_TES_EGRING.
CREATE TABLE KX_TES_COMP_CTAS_PAGAR_COBRAR (
  Empresa          VARCHAR2(10 CHAR) NULL,
  Transaccion      VARCHAR2(10 CHAR) NULL,
  Folio_Interno    VARCHAR2(15 CHAR) NULL,
  Fecha            TIMESTAMP(3) NULL,
  Moneda           VARCHAR2(15 CHAR) NULL,
  Monto            BINARY_DOUBLE NULL,
  Cartera_Origen   VARCHAR2(10 CHAR) NULL,
  Banco_Origen     VARCHAR2(10 CHAR) NULL,
  Cta_Cte_Origen   VARCHAR2(30 CHAR) NULL,
  Cartera_Destino  VARCHAR2(10 CHAR) NULL,
  Banco_Destino    VARCHAR2(10 CHAR) NULL,
  Cta_Cte_Destino  VARCHAR2(30 CHAR) NULL,
  Observacion      VARCHAR2(120 CHAR) NULL
);
CREATE INDEX IX_TES_COMP_CTAS_CLAVE ON KX_TES_COMP_CTAS_PAGAR_COBRAR (Empresa, Transaccion, Folio_Interno, Fecha, Moneda);
CREATE INDEX IX_TES_COMP_CTAS_FECHA ON KX_TES_COMP_CTAS_PAGAR_COBRAR (Fecha);
-- Interfaz reporte tesoreria: traspaso, posiciones y vencimientos proyectados
-- Columns of the investment tables that the reallocation and the held positions read.
ALTER TABLE KX_TRA_OMD ADD Fecha_Hora TIMESTAMP(3) NULL;
ALTER TABLE KX_TRA_OMD ADD Operador VARCHAR2(10 CHAR) NULL;
ALTER TABLE KX_TRA_OMD ADD Tasa_Base_Pacto VARCHAR2(15 CHAR) NULL;
ALTER TABLE KX_TRA_OMD ADD Owner VARCHAR2(10 CHAR) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Item_Orden NUMBER(10) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Base_Par VARCHAR2(15 CHAR) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Base_Tir VARCHAR2(15 CHAR) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Valor_Par_UM BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Valor_Par_MC BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Valor_Pte_Cpa_UM BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Valor_Pte_Cpa_MC BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Comision_MC BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Impuesto_MC BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Pacto BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Base_Pacto VARCHAR2(15 CHAR) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fecha_Vcto_Pacto TIMESTAMP(3) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Custodia_Dest VARCHAR2(10 CHAR) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD V_Invertido_Orig BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Saldo_Insoluto BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Emisor_Rel VARCHAR2(10 CHAR) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Instrumento_Rel VARCHAR2(15 CHAR) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Serie_Rel VARCHAR2(30 CHAR) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fecha_Emision_Rel TIMESTAMP(3) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fecha_Vcto_Rel TIMESTAMP(3) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Emision_Rel BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Mercado_Rel BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fija_Ajuste VARCHAR2(1 CHAR) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fecha_Emimat TIMESTAMP(3) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Financiera BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Cupones_Cortados BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Precio_Sucio BINARY_DOUBLE NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Precio_Limpio BINARY_DOUBLE NULL;

-- Moves of operation items between portfolios: ITEM_OMD moved, ITEM_MOVIMIENTO the item it
-- became; FOLIO_INTERNO is the move's numeric folio.
CREATE TABLE KX_TRA_OMD_TRAZA (
  EMPRESA             VARCHAR2(10 CHAR) NOT NULL,
  EMPRESA_OMD         VARCHAR2(10 CHAR) NULL,
  TRANSACCION_OMD     VARCHAR2(15 CHAR) NOT NULL,
  FOLIO_INTERNO_OMD   BINARY_DOUBLE NOT NULL,
  ITEM_OMD            NUMBER(10)   NOT NULL,
  ITEM_MOVIMIENTO     NUMBER(10)   NOT NULL,
  FOLIO_INTERNO       NUMBER(10)   NOT NULL,
  CARTERA_ORIGEN_MOV  VARCHAR2(10 CHAR) NULL,
  CARTERA_MOVIMIENTO  VARCHAR2(10 CHAR) NULL,
  FECHA_MOVIMIENTO    TIMESTAMP(3) NULL,
  FECHA_HORA          TIMESTAMP(3) NULL,
  VALOR_NOMINAL       BINARY_DOUBLE NULL
);
CREATE INDEX IX_TRA_OMD_TRAZA_ITEM ON KX_TRA_OMD_TRAZA (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD);
CREATE INDEX IX_TRA_OMD_TRAZA_MOVIMIENTO ON KX_TRA_OMD_TRAZA (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_MOVIMIENTO);

-- Variable-income valuation results by close date (written outside this system).
CREATE TABLE KX_RES_VALORIZA_RV (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Fecha_Cierre       TIMESTAMP(3) NOT NULL,
  Cartera            VARCHAR2(10 CHAR) NULL,
  Transaccion        VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno      BINARY_DOUBLE NOT NULL,
  Item_Omd           NUMBER(10)   NOT NULL,
  Instrumento        VARCHAR2(15 CHAR) NULL,
  Moneda_Precio_Mdo  VARCHAR2(15 CHAR) NULL,
  Valor_Mercado      BINARY_DOUBLE NULL
);
CREATE INDEX IX_RES_VALORIZA_RV ON KX_RES_VALORIZA_RV (Empresa, Fecha_Cierre);

-- Work tables of the holdings at a date after reallocations, per run key.
CREATE TABLE KX_TEMP_REALLOCATION1 (
  EMPRESA VARCHAR2(10 CHAR) NULL, CARTERA VARCHAR2(10 CHAR) NULL, TRANSACCION VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO BINARY_DOUBLE NULL,
  ITEM_OMD NUMBER(10) NULL, FECHA_COMPRA TIMESTAMP(3) NULL, FECHA_MOVIMIENTO TIMESTAMP(3) NULL, VALOR_NOMINAL BINARY_DOUBLE NULL,
  PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE INDEX IX_TEMP_REALLOCATION1 ON KX_TEMP_REALLOCATION1 (PID);
CREATE TABLE KX_TEMP_REALLOCATION1A (
  EMPRESA VARCHAR2(10 CHAR) NULL, TRANSACCION_OMD VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO_OMD BINARY_DOUBLE NULL, ITEM_OMD NUMBER(10) NULL,
  FOLIO_INTERNO NUMBER(10) NULL, FECHA_MOVIMIENTO TIMESTAMP(3) NULL, PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE TABLE KX_TEMP_REALLOCATION1B (
  EMPRESA VARCHAR2(10 CHAR) NULL, CARTERA VARCHAR2(10 CHAR) NULL, TRANSACCION VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO BINARY_DOUBLE NULL,
  ITEM_OMD NUMBER(10) NULL, FECHA_COMPRA TIMESTAMP(3) NULL, FOLIO_TRAZA NUMBER(10) NULL, FECHA_MOVIMIENTO TIMESTAMP(3) NULL,
  VALOR_NOMINAL BINARY_DOUBLE NULL, PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE TABLE KX_TEMP_REALLOCATION1C (
  EMPRESA VARCHAR2(10 CHAR) NULL, CARTERA VARCHAR2(10 CHAR) NULL, TRANSACCION VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO BINARY_DOUBLE NULL,
  ITEM_OMD NUMBER(10) NULL, FECHA_COMPRA TIMESTAMP(3) NULL, FECHA_MOVIMIENTO TIMESTAMP(3) NULL, VALOR_NOMINAL BINARY_DOUBLE NULL,
  PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE TABLE KX_TEMP_REALLOCATION1D (
  EMPRESA VARCHAR2(10 CHAR) NULL, CARTERA VARCHAR2(10 CHAR) NULL, TRANSACCION VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO BINARY_DOUBLE NULL,
  ITEM_OMD NUMBER(10) NULL, FECHA_COMPRA TIMESTAMP(3) NULL, FECHA_MOVIMIENTO TIMESTAMP(3) NULL, VALOR_NOMINAL BINARY_DOUBLE NULL,
  PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE TABLE KX_TEMP_REALLOCATION2 (
  EMPRESA VARCHAR2(10 CHAR) NULL, TRANSACCION VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO BINARY_DOUBLE NULL, ITEM_OMD NUMBER(10) NULL,
  ITEM_OMD_REA NUMBER(10) NULL, PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE TABLE KX_TEMP_REALLO_CASO3_PASO1 (
  EMPRESA VARCHAR2(10 CHAR) NULL, TRANSACCION_OMD VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO_OMD BINARY_DOUBLE NULL, ITEM_OMD NUMBER(10) NULL,
  FOLIO_INTERNO NUMBER(10) NULL, FECHA_MOVIMIENTO TIMESTAMP(3) NULL, PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE TABLE KX_TEMP_REALLO_CASO3_PASO2 (
  EMPRESA VARCHAR2(10 CHAR) NULL, CARTERA VARCHAR2(10 CHAR) NULL, TRANSACCION VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO BINARY_DOUBLE NULL,
  ITEM_OMD NUMBER(10) NULL, FECHA_COMPRA TIMESTAMP(3) NULL, FOLIO_TRAZA NUMBER(10) NULL, FECHA_MOVIMIENTO TIMESTAMP(3) NULL,
  VALOR_NOMINAL BINARY_DOUBLE NULL, PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE TABLE KX_TEMP_REALLO_CASO3_PASO3 (
  EMPRESA VARCHAR2(10 CHAR) NULL, CARTERA VARCHAR2(10 CHAR) NULL, TRANSACCION VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO BINARY_DOUBLE NULL,
  ITEM_OMD NUMBER(10) NULL, FECHA_COMPRA TIMESTAMP(3) NULL, FECHA_MOVIMIENTO TIMESTAMP(3) NULL, VALOR_NOMINAL BINARY_DOUBLE NULL,
  PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE TABLE KX_TEMP_OMD_DET_RF (
  EMPRESA VARCHAR2(10 CHAR) NULL, TRANSACCION VARCHAR2(15 CHAR) NULL, FOLIO_INTERNO BINARY_DOUBLE NULL, ITEM_OMD NUMBER(10) NULL,
  ITEM_ORDEN NUMBER(10) NULL, NEMOTECNICO VARCHAR2(30 CHAR) NULL, EMISOR VARCHAR2(10 CHAR) NULL, INSTRUMENTO VARCHAR2(15 CHAR) NULL,
  SERIE VARCHAR2(30 CHAR) NULL, FECHA_EMISION TIMESTAMP(3) NULL, FECHA_VENCIMIENTO TIMESTAMP(3) NULL, TASA_EMISION BINARY_DOUBLE NULL,
  TASA_BASE_PAR VARCHAR2(15 CHAR) NULL, TASA_BASE_TIR VARCHAR2(15 CHAR) NULL, MONEDA_INSTRUM VARCHAR2(15 CHAR) NULL,
  TIPO_NOMINALES VARCHAR2(10 CHAR) NULL, TIPO_INSTRUM VARCHAR2(5 CHAR) NULL, VALOR_NOMINAL BINARY_DOUBLE NULL, TASA_MERCADO BINARY_DOUBLE NULL,
  PORCEN_VALOR_PAR BINARY_DOUBLE NULL, VALOR_PAR_UM BINARY_DOUBLE NULL, VALOR_PAR_MC BINARY_DOUBLE NULL, VALOR_INVERTIDO_UM BINARY_DOUBLE NULL,
  VALOR_INVERTIDO_MC BINARY_DOUBLE NULL, VALOR_PTE_CPA_UM BINARY_DOUBLE NULL, VALOR_PTE_CPA_MC BINARY_DOUBLE NULL, COMISION_MC BINARY_DOUBLE NULL,
  IMPUESTO_MC BINARY_DOUBLE NULL, TASA_PACTO BINARY_DOUBLE NULL, TASA_BASE_PACTO VARCHAR2(15 CHAR) NULL, MONEDA_PACTO VARCHAR2(15 CHAR) NULL,
  FECHA_VCTO_PACTO TIMESTAMP(3) NULL, VALOR_PACTADO_UM BINARY_DOUBLE NULL, VALOR_PACTADO_MC BINARY_DOUBLE NULL, TASA_ESTIMADA BINARY_DOUBLE NULL,
  CARTERA VARCHAR2(10 CHAR) NULL, CUSTODIA_DEST VARCHAR2(10 CHAR) NULL, V_INVERTIDO_ORIG BINARY_DOUBLE NULL, V_INVERTIDO_COMPR BINARY_DOUBLE NULL,
  SALDO_INSOLUTO BINARY_DOUBLE NULL, EMPRESA_REL VARCHAR2(10 CHAR) NULL, TRANSACCION_REL VARCHAR2(15 CHAR) NULL,
  FOLIO_INTERNO_REL BINARY_DOUBLE NULL, ITEM_OMD_REL NUMBER(10) NULL, EMISOR_REL VARCHAR2(10 CHAR) NULL, INSTRUMENTO_REL VARCHAR2(15 CHAR) NULL,
  SERIE_REL VARCHAR2(30 CHAR) NULL, FECHA_EMISION_REL TIMESTAMP(3) NULL, FECHA_VCTO_REL TIMESTAMP(3) NULL,
  TASA_EMISION_REL BINARY_DOUBLE NULL, TASA_MERCADO_REL BINARY_DOUBLE NULL, FIJA_AJUSTE VARCHAR2(1 CHAR) NULL, FECHA_EMIMAT TIMESTAMP(3) NULL,
  TASA_FINANCIERA BINARY_DOUBLE NULL, CUPONES_CORTADOS BINARY_DOUBLE NULL, TIPO_CAMBIO BINARY_DOUBLE NULL, PRECIO_SUCIO BINARY_DOUBLE NULL,
  PRECIO_LIMPIO BINARY_DOUBLE NULL, PID BINARY_DOUBLE NOT NULL, FECHA_CREACION TIMESTAMP(3) NULL
);
CREATE INDEX IX_TEMP_OMD_DET_RF ON KX_TEMP_OMD_DET_RF (PID);

-- Held position items of a projection run, their sales and instrument codes.
CREATE TABLE KX_TEMP_VENCIMIENTOS_ACT (
  Operador VARCHAR2(10 CHAR) NULL, Empresa VARCHAR2(10 CHAR) NULL, Moneda_Operacion VARCHAR2(15 CHAR) NULL,
  Transaccion VARCHAR2(15 CHAR) NULL, Folio_Interno BINARY_DOUBLE NULL, Item_Omd NUMBER(10) NULL, Emisor VARCHAR2(10 CHAR) NULL,
  Instrumento VARCHAR2(15 CHAR) NULL, Serie VARCHAR2(30 CHAR) NULL, Nemotecnico VARCHAR2(30 CHAR) NULL, Tipo_Instrum VARCHAR2(5 CHAR) NULL,
  Valor_Nominal BINARY_DOUBLE NULL, Tasa_Mercado BINARY_DOUBLE NULL, Moneda_Pacto VARCHAR2(15 CHAR) NULL, Tasa_pacto BINARY_DOUBLE NULL,
  Tasa_Base_Pacto VARCHAR2(15 CHAR) NULL, Fecha_Vcto_Pacto TIMESTAMP(3) NULL, Tasa_Emision BINARY_DOUBLE NULL,
  Fecha_Emision TIMESTAMP(3) NULL, Fecha_Vencimiento TIMESTAMP(3) NULL, Moneda_Instrum VARCHAR2(15 CHAR) NULL,
  Tipo_Nominales VARCHAR2(10 CHAR) NULL, Tasa_Base_Par VARCHAR2(15 CHAR) NULL, Tasa_Base_Pte VARCHAR2(15 CHAR) NULL,
  Cartera VARCHAR2(10 CHAR) NULL, Fecha_Operacion TIMESTAMP(3) NULL, Tipo_Instrumento VARCHAR2(5 CHAR) NULL,
  Formula_Par VARCHAR2(15 CHAR) NULL, Formula_Pte VARCHAR2(15 CHAR) NULL, Valor_Invertido_UM BINARY_DOUBLE NULL,
  Valor_Invertido_MC BINARY_DOUBLE NULL, Valor_Pactado_UM BINARY_DOUBLE NULL, Valor_Pactado_MC BINARY_DOUBLE NULL,
  Emision_Implicita VARCHAR2(1 CHAR) NULL, Owner VARCHAR2(10 CHAR) NULL, Cupones_Cortados BINARY_DOUBLE NULL,
  FECHA_DE_PAGO TIMESTAMP(3) NULL, Tasa_Financiera BINARY_DOUBLE NULL, Custodia_Dest VARCHAR2(10 CHAR) NULL, Tipo_Cambio BINARY_DOUBLE NULL,
  Pid BINARY_DOUBLE NOT NULL, Fecha_Creacion TIMESTAMP(3) NULL
);
CREATE INDEX IX_TEMP_VENCIMIENTOS_ACT ON KX_TEMP_VENCIMIENTOS_ACT (Pid);
CREATE TABLE KX_TEMP_VENCIMIENTOS_RES (
  Operador VARCHAR2(10 CHAR) NULL, Empresa VARCHAR2(10 CHAR) NULL, Moneda_Operacion VARCHAR2(15 CHAR) NULL,
  Transaccion VARCHAR2(15 CHAR) NULL, Folio_Interno BINARY_DOUBLE NULL, Item_Omd NUMBER(10) NULL, Emisor VARCHAR2(10 CHAR) NULL,
  Instrumento VARCHAR2(15 CHAR) NULL, Serie VARCHAR2(30 CHAR) NULL, Nemotecnico VARCHAR2(30 CHAR) NULL, Tipo_Instrum VARCHAR2(5 CHAR) NULL,
  Valor_Nominal BINARY_DOUBLE NULL, Tasa_Mercado BINARY_DOUBLE NULL, Moneda_Pacto VARCHAR2(15 CHAR) NULL, Tasa_pacto BINARY_DOUBLE NULL,
  Tasa_Base_Pacto VARCHAR2(15 CHAR) NULL, Fecha_Vcto_Pacto TIMESTAMP(3) NULL, Tasa_Emision BINARY_DOUBLE NULL,
  Fecha_Emision TIMESTAMP(3) NULL, Fecha_Vencimiento TIMESTAMP(3) NULL, Moneda_Instrum VARCHAR2(15 CHAR) NULL,
  Tipo_Nominales VARCHAR2(10 CHAR) NULL, Tasa_Base_Par VARCHAR2(15 CHAR) NULL, Tasa_Base_Pte VARCHAR2(15 CHAR) NULL,
  Cartera VARCHAR2(10 CHAR) NULL, Fecha_Operacion TIMESTAMP(3) NULL, Tipo_Instrumento VARCHAR2(5 CHAR) NULL,
  Formula_Par VARCHAR2(15 CHAR) NULL, Formula_Pte VARCHAR2(15 CHAR) NULL, Valor_Invertido_UM BINARY_DOUBLE NULL,
  Valor_Invertido_MC BINARY_DOUBLE NULL, Valor_Pactado_UM BINARY_DOUBLE NULL, Valor_Pactado_MC BINARY_DOUBLE NULL,
  Emision_Implicita VARCHAR2(1 CHAR) NULL, Owner VARCHAR2(10 CHAR) NULL, Cupones_Cortados BINARY_DOUBLE NULL,
  FECHA_DE_PAGO TIMESTAMP(3) NULL, Tasa_Financiera BINARY_DOUBLE NULL, Custodia_Dest VARCHAR2(10 CHAR) NULL, Tipo_Cambio BINARY_DOUBLE NULL,
  Nominales_Ventas_Dia BINARY_DOUBLE NULL, Nominales_Vendidos BINARY_DOUBLE NULL, Nominales_Vendidos_Reales BINARY_DOUBLE NULL,
  Pid BINARY_DOUBLE NOT NULL, Fecha_Creacion TIMESTAMP(3) NULL, Marca_Fpago VARCHAR2(1 CHAR) NULL
);
CREATE INDEX IX_TEMP_VENCIMIENTOS_RES ON KX_TEMP_VENCIMIENTOS_RES (Pid, Folio_Interno, Item_Omd);
CREATE TABLE KX_TEMP_VENCIMIENTOS_RES2 (
  Operador VARCHAR2(10 CHAR) NULL, Empresa VARCHAR2(10 CHAR) NULL, Moneda_Operacion VARCHAR2(15 CHAR) NULL,
  Transaccion VARCHAR2(15 CHAR) NULL, Folio_Interno BINARY_DOUBLE NULL, Item_Omd NUMBER(10) NULL, Emisor VARCHAR2(10 CHAR) NULL,
  Instrumento VARCHAR2(15 CHAR) NULL, Serie VARCHAR2(30 CHAR) NULL, Nemotecnico VARCHAR2(30 CHAR) NULL, Tipo_Instrum VARCHAR2(5 CHAR) NULL,
  Valor_Nominal BINARY_DOUBLE NULL, Tasa_Mercado BINARY_DOUBLE NULL, Moneda_Pacto VARCHAR2(15 CHAR) NULL, Tasa_pacto BINARY_DOUBLE NULL,
  Tasa_Base_Pacto VARCHAR2(15 CHAR) NULL, Fecha_Vcto_Pacto TIMESTAMP(3) NULL, Tasa_Emision BINARY_DOUBLE NULL,
  Fecha_Emision TIMESTAMP(3) NULL, Fecha_Vencimiento TIMESTAMP(3) NULL, Moneda_Instrum VARCHAR2(15 CHAR) NULL,
  Tipo_Nominales VARCHAR2(10 CHAR) NULL, Tasa_Base_Par VARCHAR2(15 CHAR) NULL, Tasa_Base_Pte VARCHAR2(15 CHAR) NULL,
  Cartera VARCHAR2(10 CHAR) NULL, Fecha_Operacion TIMESTAMP(3) NULL, Tipo_Instrumento VARCHAR2(5 CHAR) NULL,
  Formula_Par VARCHAR2(15 CHAR) NULL, Formula_Pte VARCHAR2(15 CHAR) NULL, Valor_Invertido_UM BINARY_DOUBLE NULL,
  Valor_Invertido_MC BINARY_DOUBLE NULL, Valor_Pactado_UM BINARY_DOUBLE NULL, Valor_Pactado_MC BINARY_DOUBLE NULL,
  Emision_Implicita VARCHAR2(1 CHAR) NULL, Owner VARCHAR2(10 CHAR) NULL, Cupones_Cortados BINARY_DOUBLE NULL,
  FECHA_DE_PAGO TIMESTAMP(3) NULL, Tasa_Financiera BINARY_DOUBLE NULL, Custodia_Dest VARCHAR2(10 CHAR) NULL, Tipo_Cambio BINARY_DOUBLE NULL,
  Nominales_Ventas_Dia BINARY_DOUBLE NULL, Nominales_Vendidos BINARY_DOUBLE NULL, Nominales_Vendidos_Reales BINARY_DOUBLE NULL,
  Pid BINARY_DOUBLE NOT NULL, Fecha_Creacion TIMESTAMP(3) NULL, Marca_Fpago VARCHAR2(1 CHAR) NULL
);
CREATE INDEX IX_TEMP_VENCIMIENTOS_RES2 ON KX_TEMP_VENCIMIENTOS_RES2 (Pid);
CREATE TABLE KX_TRA_OMD_VENTAS (
  EMPRESA_rel VARCHAR2(10 CHAR) NULL, transaccion_rel VARCHAR2(15 CHAR) NULL, folio_interno_rel BINARY_DOUBLE NULL,
  item_omd_rel NUMBER(10) NULL, FECHA_OPERACION TIMESTAMP(3) NULL, fecha_de_pago TIMESTAMP(3) NULL, VALOR_NOMINAL BINARY_DOUBLE NULL,
  Pid BINARY_DOUBLE NOT NULL, Fecha_Creacion TIMESTAMP(3) NULL
);
CREATE INDEX IX_TRA_OMD_VENTAS ON KX_TRA_OMD_VENTAS (Pid, folio_interno_rel, item_omd_rel);
CREATE TABLE KX_FIN_VALORIZ_NEMOS (
  NEMOTECNICO VARCHAR2(30 CHAR) NULL, Pid BINARY_DOUBLE NOT NULL, Fecha_Creacion TIMESTAMP(3) NULL
);
-- Market rates loaded for a run (only purged here).
CREATE TABLE KX_FIN_TASA_MERCAD_NEM (
  Pid BINARY_DOUBLE NOT NULL, Fecha_Creacion TIMESTAMP(3) NULL
);

-- Staging rows of the treasury report transfers, by transfer time and company.
CREATE TABLE KX_REPORTE_TESORERIA (
  Fecha_Hora_Traspaso TIMESTAMP(3) NOT NULL, Login_Usuario VARCHAR2(30 CHAR) NULL, Transaccion VARCHAR2(15 CHAR) NULL,
  Folio_Interno VARCHAR2(20 CHAR) NULL, Item_OMD NUMBER(10) NULL, Instrumento VARCHAR2(15 CHAR) NULL, Bukrs VARCHAR2(10 CHAR) NULL,
  ID VARCHAR2(60 CHAR) NULL, Fecha TIMESTAMP(3) NULL, Banco_Orig VARCHAR2(10 CHAR) NULL, Banco VARCHAR2(30 CHAR) NULL,
  Cuenta VARCHAR2(60 CHAR) NULL, Moneda VARCHAR2(15 CHAR) NULL, Monto_UM BINARY_DOUBLE NULL, Monto_MC BINARY_DOUBLE NULL
);
CREATE INDEX IX_REPORTE_TESORERIA ON KX_REPORTE_TESORERIA (Fecha_Hora_Traspaso, Bukrs);
-- Interfaz XRT: códigos de flujo
-- The mappings of the program's transactions to XRT flow and budget codes: by instrument, or by
-- classification type and node; optional columns not set are NULL.
CREATE TABLE KX_XRT_COD_FLUJOS (
  Transaccion            VARCHAR2(10 CHAR) NOT NULL,
  Movimiento             VARCHAR2(10 CHAR) NOT NULL,
  Componente             VARCHAR2(10 CHAR) NULL,
  Tipo_Clasificacion     VARCHAR2(10 CHAR) NULL,
  Clasificacion_Instrum  NUMBER(10)   NULL,
  Instrumento            VARCHAR2(10 CHAR) NULL,
  Codigo_Flujo           VARCHAR2(10 CHAR) NULL,
  Tipo_Flujo             VARCHAR2(30 CHAR) NULL,
  Codigo_Presup          VARCHAR2(10 CHAR) NULL
);
CREATE INDEX IX_XRT_COD_FLUJOS ON KX_XRT_COD_FLUJOS (Transaccion, Movimiento);
-- Remesas de mutuos hipotecarios
-- One row per remittance folio ("REMESA") of a company; written at each company change of a load.
CREATE TABLE KX_TES_EGRING_REMESAS (
  EMPRESA         VARCHAR2(10 CHAR) NOT NULL,
  TRANSACCION     VARCHAR2(10 CHAR) NOT NULL,
  FOLIO_INTERNO   VARCHAR2(15 CHAR) NOT NULL,
  FECHA_HORA      TIMESTAMP(3)  NULL,
  USUARIO         VARCHAR2(30 CHAR) NULL,
  NOMBRE_ARCHIVO  VARCHAR2(250 CHAR) NULL,
  PRIMARY KEY (EMPRESA, TRANSACCION, FOLIO_INTERNO)
);

-- One row per loaded line: the instalment (coupon of the loan's operation item) a remittance paid.
CREATE TABLE KX_TES_EGRING_REMESAS_DET (
  EMPRESA            VARCHAR2(10 CHAR) NOT NULL,
  TRANSACCION        VARCHAR2(10 CHAR) NOT NULL,
  FOLIO_INTERNO      VARCHAR2(15 CHAR) NOT NULL,
  TRANSACCION_OMD    VARCHAR2(15 CHAR) NOT NULL,
  FOLIO_INTERNO_OMD  BINARY_DOUBLE NOT NULL,
  ITEM_OMD           NUMBER(10)   NOT NULL,
  NUMERO_CUPON       NUMBER(10)   NOT NULL,
  FECHA_PAGO         TIMESTAMP(3) NULL,
  -- "S" when the line paid the instalment's maturity row, "N" when it only brought concepts:
  -- NULL (rows loaded before the column) counts as paid.
  PAGA_DIVIDENDO     CHAR(1)      NULL,
  -- The amounts the line paid the instalment with (0 when it paid nothing); NULL in rows loaded
  -- before the columns, whose amounts are not known.
  MONTO_UM_PAGADO    BINARY_DOUBLE NULL,
  MONTO_MC_PAGADO    BINARY_DOUBLE NULL
);
CREATE INDEX IX_TES_EGRING_REM_DET_CUPON ON KX_TES_EGRING_REMESAS_DET (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NUMERO_CUPON);
CREATE INDEX IX_TES_EGRING_REM_DET_FOLIO ON KX_TES_EGRING_REMESAS_DET (EMPRESA, TRANSACCION, FOLIO_INTERNO);

-- Additional concepts of an instalment, signed: "INTERESES", "SEGURO", "COMISION ADM",
-- "COMISION ADIC", "IMPUESTO"; FOLIO_REMESA is the remittance that wrote the row.
CREATE TABLE KX_TES_EGRING_ADICIONALES (
  EMPRESA              VARCHAR2(10 CHAR) NOT NULL,
  TRANSACCION_OMD      VARCHAR2(15 CHAR) NOT NULL,
  FOLIO_INTERNO_OMD    BINARY_DOUBLE NOT NULL,
  ITEM_OMD             NUMBER(10)   NOT NULL,
  NRO_CUPON            NUMBER(10)   NOT NULL,
  CONCEPTO_MOVIMIENTO  VARCHAR2(20 CHAR) NOT NULL,
  FECHA_PAGO           TIMESTAMP(3) NULL,
  MONTO_UM             BINARY_DOUBLE NULL,
  MONTO_MC             BINARY_DOUBLE NULL,
  FOLIO_REMESA         VARCHAR2(15 CHAR) NULL,
  FECHA_HORA           TIMESTAMP(3) NULL
);
CREATE INDEX IX_TES_EGRING_ADIC_CUPON ON KX_TES_EGRING_ADICIONALES (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON);
CREATE INDEX IX_TES_EGRING_ADIC_REMESA ON KX_TES_EGRING_ADICIONALES (EMPRESA, FOLIO_REMESA);

-- Libro de pagos, cobros de bonos de reconocimiento y cuentas banco por defecto
-- Rows of the payments book: one per movement of a period; deleted per kind and period.
CREATE TABLE KX_TES_PAGOS (
  Fecha_desde       TIMESTAMP(3) NULL,
  Fecha_hasta       TIMESTAMP(3) NULL,
  Tipo_Transaccion  VARCHAR2(10 CHAR) NULL,
  Empresa           VARCHAR2(10 CHAR) NULL,
  Transaccion       VARCHAR2(10 CHAR) NULL,
  Folio_Interno     VARCHAR2(15 CHAR) NULL,
  Item_Omd          BINARY_DOUBLE NULL,
  Cartera           VARCHAR2(10 CHAR) NULL,
  Nemotecnico       VARCHAR2(30 CHAR) NULL,
  Emisor            VARCHAR2(10 CHAR) NULL,
  Instrumento       VARCHAR2(10 CHAR) NULL,
  Serie             VARCHAR2(30 CHAR) NULL,
  Fecha_pago        TIMESTAMP(3) NULL,
  contraparte       VARCHAR2(10 CHAR) NULL,
  tipo_operacion    VARCHAR2(10 CHAR) NULL,
  Tipo_Movimiento   VARCHAR2(10 CHAR) NULL,
  Glosa_1           VARCHAR2(70 CHAR) NULL,
  Moneda_instrum    VARCHAR2(15 CHAR) NULL,
  valor_um          BINARY_DOUBLE NULL,
  Moneda_conver     VARCHAR2(15 CHAR) NULL,
  valor_mc          BINARY_DOUBLE NULL,
  marca             VARCHAR2(1 CHAR) NULL,
  respado_fisico    VARCHAR2(50 CHAR) NULL,
  cuenta            VARCHAR2(50 CHAR) NULL,
  Observacion       VARCHAR2(60 CHAR) NULL
);
CREATE INDEX IX_TES_PAGOS_PERIODO ON KX_TES_PAGOS (Fecha_desde, Fecha_hasta, Tipo_Transaccion);

-- The user's remarks on book lines, found again by their first five columns.
CREATE TABLE KX_TES_PAGOS_OBS (
  Fecha_pago        TIMESTAMP(3) NULL,
  Transaccion       VARCHAR2(10 CHAR) NULL,
  Folio_Interno     VARCHAR2(15 CHAR) NULL,
  Nemotecnico       VARCHAR2(30 CHAR) NULL,
  Tipo_Movimiento   VARCHAR2(10 CHAR) NULL,
  Observacion       VARCHAR2(60 CHAR) NULL
);
CREATE INDEX IX_TES_PAGOS_OBS ON KX_TES_PAGOS_OBS (Fecha_pago, Transaccion, Folio_Interno);

-- Default bank and account of a company's cash flows matching optional criteria (NULL: any).
CREATE TABLE KX_SYS_CUENTA_DEFAULT (
  EMPRESA           VARCHAR2(10 CHAR) NOT NULL,
  CARTERA           VARCHAR2(10 CHAR) NULL,
  TIPO_MOVIMIENTO   VARCHAR2(10 CHAR) NULL,
  EMISOR            VARCHAR2(10 CHAR) NULL,
  INSTRUMENTO       VARCHAR2(10 CHAR) NULL,
  MONEDA_PAGO       VARCHAR2(15 CHAR) NULL,
  CONTRAPARTE       VARCHAR2(10 CHAR) NULL,
  CUSTODIO          VARCHAR2(10 CHAR) NULL,
  FECHA_DESDE       TIMESTAMP(3) NOT NULL,
  FECHA_HASTA       TIMESTAMP(3) NULL,
  CODIGO_BANCO      VARCHAR2(10 CHAR) NOT NULL,
  CUENTA_BANCO      VARCHAR2(30 CHAR) NOT NULL
);
CREATE INDEX IX_SYS_CUENTA_DEFAULT ON KX_SYS_CUENTA_DEFAULT (EMPRESA, FECHA_DESDE);

-- Additional data of a bought item: the debtor of a recognition bond and its collection.
CREATE TABLE KX_TRA_OMD_DAT_ADI (
  Empresa           VARCHAR2(10 CHAR) NOT NULL,
  Transaccion       VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno     BINARY_DOUBLE NOT NULL,
  Item_Omd          NUMBER(10)   NOT NULL,
  Nombre            VARCHAR2(60 CHAR) NULL,
  Fecha_Cobro       TIMESTAMP(3) NULL,
  Estado            VARCHAR2(10 CHAR) NULL,
  Valor_Cobrado     BINARY_DOUBLE NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno, Item_Omd)
);

-- Pagos de tesorería
-- Work rows of the payments and settlement screens: one per selected cash flow of one run (PID),
-- purged by the later runs one day after FECHA_CREACION.
CREATE TABLE KX_TES_EGRING_PAGOS (
  EMPRESA              VARCHAR2(10 CHAR) NULL,
  CARTERA              VARCHAR2(10 CHAR) NULL,
  FOLIO_INTERNO        VARCHAR2(15 CHAR) NULL,
  TRANSACCION          VARCHAR2(10 CHAR) NULL,
  TIPO_MOVIMIENTO      VARCHAR2(10 CHAR) NULL,
  FECHA_MOV            TIMESTAMP(3) NULL,
  TRANSACCION_OMD      VARCHAR2(10 CHAR) NULL,
  FOLIO_INTERNO_OMD    VARCHAR2(15 CHAR) NULL,
  NRO_CUPON            BINARY_DOUBLE NULL,
  ITEM_OMD             BINARY_DOUBLE NULL,
  NEMOTECNICO          VARCHAR2(30 CHAR) NULL,
  FECHA_PAGO           TIMESTAMP(3) NULL,
  MONTO_UM_MOVIMIENTO  BINARY_DOUBLE NULL,
  MONTO_MC_MOVIMIENTO  BINARY_DOUBLE NULL,
  MONTO_UM_PAGADO      BINARY_DOUBLE NULL,
  MONTO_MC_PAGADO      BINARY_DOUBLE NULL,
  NOMBRE_DEUDOR        VARCHAR2(60 CHAR) NULL,
  MONEDA_INSTRUM       VARCHAR2(15 CHAR) NULL,
  MODIFICADO           VARCHAR2(1 CHAR) NULL,
  CODIGO_BANCO         VARCHAR2(10 CHAR) NULL,
  CUENTA_BANCO         VARCHAR2(30 CHAR) NULL,
  INTERESES_UM         BINARY_DOUBLE NULL,
  AMORTIZACION_UM      BINARY_DOUBLE NULL,
  EMISOR               VARCHAR2(10 CHAR) NULL,
  INSTRUMENTO          VARCHAR2(10 CHAR) NULL,
  SERIE                VARCHAR2(30 CHAR) NULL,
  contraparte          VARCHAR2(10 CHAR) NULL,
  PID                  VARCHAR2(10 CHAR) NULL,
  FECHA_CREACION       TIMESTAMP(3) NULL,
  FOLIO_LIQUIDACION    VARCHAR2(15 CHAR) NULL,
  -- The flow's payment columns as the payments selection read them; the save requires them.
  FECHA_PAGO_LEIDO      TIMESTAMP(3) NULL,
  MONTO_UM_PAGADO_LEIDO BINARY_DOUBLE NULL,
  MONTO_MC_PAGADO_LEIDO BINARY_DOUBLE NULL,
  CODIGO_BANCO_LEIDO    VARCHAR2(10 CHAR) NULL,
  CUENTA_BANCO_LEIDO    VARCHAR2(30 CHAR) NULL,
  -- "S" when a settlement not annulled pays the flow.
  LIQUIDADO             VARCHAR2(1 CHAR) NULL,
  -- The flow's identity as KX_TES_EGRING holds it, where the columns above show another value:
  -- its portfolio currency (the currency of its MC) and its originating operation and coupon.
  MONEDA_CARTERA          VARCHAR2(15 CHAR) NULL,
  FLUJO_TRANSACCION_OMD   VARCHAR2(15 CHAR) NULL,
  FLUJO_FOLIO_INTERNO_OMD BINARY_DOUBLE NULL,
  FLUJO_ITEM_OMD          NUMBER(10)   NULL,
  FLUJO_NRO_CUPON         NUMBER(10)   NULL,
  -- What the paid MC was made for: its currency, its origin ("C" converted from the paid UM, "T"
  -- typed, "P" the flow's own amounts due, "L" as the flow holds it, "X" none: stale), the payment
  -- date and the bank and account. NULL in the rows a selection inserts: the flow's values as read.
  MONEDA_MC_PAGADO        VARCHAR2(15 CHAR) NULL,
  ORIGEN_MC_PAGADO        CHAR(1)      NULL,
  FECHA_MC_PAGADO         TIMESTAMP(3) NULL,
  BANCO_MC_PAGADO         VARCHAR2(10 CHAR) NULL,
  CUENTA_MC_PAGADO        VARCHAR2(30 CHAR) NULL
);
CREATE INDEX IX_TES_EGRING_PAGOS_PID ON KX_TES_EGRING_PAGOS (PID, FOLIO_INTERNO_OMD, FOLIO_INTERNO);
CREATE INDEX IX_TES_EGRING_PAGOS_CREACION ON KX_TES_EGRING_PAGOS (FECHA_CREACION);
-- A run's work row by its flow's identity: the twin choice, the stamp of a settlement and the edits.
CREATE INDEX IX_TES_EGRING_PAGOS_FLUJO ON KX_TES_EGRING_PAGOS (PID, FOLIO_INTERNO, TRANSACCION);

-- Forward curves: forwards whose conversion follows a curve, with the forward's columns.
CREATE TABLE KX_TRA_FWD_CURVA (
  Empresa            VARCHAR2(10 CHAR) NOT NULL,
  Transaccion        VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno      BINARY_DOUBLE NOT NULL,
  Cartera            VARCHAR2(10 CHAR) NULL,
  Fecha_Operacion    TIMESTAMP(3) NULL,
  Fecha_Vcto         TIMESTAMP(3) NULL,
  Contraparte        VARCHAR2(10 CHAR) NULL,
  Moneda_Origen      VARCHAR2(15 CHAR) NULL,
  Moneda_Conversion  VARCHAR2(15 CHAR) NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

-- Dividends of the variable-income holdings, by number and currency.
CREATE TABLE KX_RES_DIVIDENDOS_RV (
  Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Cartera        VARCHAR2(10 CHAR) NOT NULL,
  Nemotecnico    VARCHAR2(30 CHAR) NOT NULL,
  Nro_Dividendo  VARCHAR2(15 CHAR) NOT NULL,
  Moneda         VARCHAR2(15 CHAR) NOT NULL,
  Fecha_Pago     TIMESTAMP(3) NULL,
  Monto          BINARY_DOUBLE NULL
);
CREATE INDEX IX_RES_DIVIDENDOS_RV_CLAVE ON KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda);

-- Distributions of the funds held, by the distribution's transaction and folio.
CREATE TABLE KX_RES_DISTRIBUCION_NAV (
  Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Cartera        VARCHAR2(10 CHAR) NOT NULL,
  Transaccion    VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno  VARCHAR2(15 CHAR) NOT NULL,
  Nemotecnico    VARCHAR2(30 CHAR) NULL,
  Moneda         VARCHAR2(15 CHAR) NULL,
  Monto          BINARY_DOUBLE NULL
);
CREATE INDEX IX_RES_DISTRIBUCION_NAV_CLAVE ON KX_RES_DISTRIBUCION_NAV (Empresa, Cartera, Transaccion, Folio_Interno);

-- Saldo de caja diario
-- Stored end-of-day balance per company, portfolio, currency, bank, account and day (inserted
-- without a column list: keep the order).
CREATE TABLE KX_RES_SALDO_CAJA (
  EMPRESA                 VARCHAR2(10 CHAR) NOT NULL,
  CARTERA                 VARCHAR2(10 CHAR) NOT NULL,
  FECHA_SALDO             TIMESTAMP(3) NOT NULL,
  MONEDA                  VARCHAR2(15 CHAR) NULL,
  BANCO                   VARCHAR2(10 CHAR) NULL,
  CTA_CTE                 VARCHAR2(30 CHAR) NULL,
  SALDO                   BINARY_DOUBLE NULL,
  CUENTAS_POR_COBRAR      BINARY_DOUBLE NULL,
  CUENTAS_POR_PAGAR       BINARY_DOUBLE NULL,
  CUENTAS_POR_COBRAR_LIQ  BINARY_DOUBLE NULL,
  CUENTAS_POR_PAGAR_LIQ   BINARY_DOUBLE NULL,
  CUENTAS_POR_COBRAR_PEN  BINARY_DOUBLE NULL,
  CUENTAS_POR_PAGAR_PEN   BINARY_DOUBLE NULL,
  MOV_TESORERIA           BINARY_DOUBLE NULL,
  MOV_INTERBANCARIO       BINARY_DOUBLE NULL
);
CREATE INDEX IX_RES_SALDO_CAJA ON KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, BANCO, CTA_CTE);
-- The run's movement lines of the day being computed.
CREATE TABLE KX_TEMP_SALDO_CAJA (
  EMPRESA                 VARCHAR2(10 CHAR) NULL,
  CARTERA                 VARCHAR2(10 CHAR) NULL,
  FECHA_MOV               TIMESTAMP(3) NULL,
  MOVIMIENTO              VARCHAR2(99 CHAR) NULL,
  MONEDA                  VARCHAR2(15 CHAR) NULL,
  BANCO                   VARCHAR2(10 CHAR) NULL,
  CTA_CTE                 VARCHAR2(30 CHAR) NULL,
  CUENTAS_POR_COBRAR      BINARY_DOUBLE NULL,
  CUENTAS_POR_PAGAR       BINARY_DOUBLE NULL,
  CUENTAS_POR_COBRAR_LIQ  BINARY_DOUBLE NULL,
  CUENTAS_POR_PAGAR_LIQ   BINARY_DOUBLE NULL,
  MOV_TESORERIA           BINARY_DOUBLE NULL,
  MOV_INTERBANCARIO       BINARY_DOUBLE NULL,
  MOVIMIENTO_DET          VARCHAR2(99 CHAR) NULL,
  MOVIMIENTO_SCART        VARCHAR2(99 CHAR) NULL,
  MOVIMIENTO_SCART_DET    VARCHAR2(99 CHAR) NULL,
  PID                     NUMBER(10)   NULL,
  FECHA_CREACION          TIMESTAMP(3) NULL
);
CREATE INDEX IX_TEMP_SALDO_CAJA_PID ON KX_TEMP_SALDO_CAJA (PID, EMPRESA, CARTERA, BANCO, CTA_CTE);
CREATE INDEX IX_TEMP_SALDO_CAJA_CREACION ON KX_TEMP_SALDO_CAJA (FECHA_CREACION);
-- The detail lines behind the stored balances, for the bank statements.
CREATE TABLE KX_RES_SALDO_CAJA_DET (
  EMPRESA                 VARCHAR2(10 CHAR) NULL,
  CARTERA                 VARCHAR2(10 CHAR) NULL,
  FECHA_MOV               TIMESTAMP(3) NULL,
  MOVIMIENTO              VARCHAR2(99 CHAR) NULL,
  MONEDA                  VARCHAR2(15 CHAR) NULL,
  BANCO                   VARCHAR2(10 CHAR) NULL,
  CTA_CTE                 VARCHAR2(30 CHAR) NULL,
  CUENTAS_POR_COBRAR      BINARY_DOUBLE NULL,
  CUENTAS_POR_PAGAR       BINARY_DOUBLE NULL,
  CUENTAS_POR_COBRAR_LIQ  BINARY_DOUBLE NULL,
  CUENTAS_POR_PAGAR_LIQ   BINARY_DOUBLE NULL,
  MOV_TESORERIA           BINARY_DOUBLE NULL,
  MOV_INTERBANCARIO       BINARY_DOUBLE NULL,
  MOVIMIENTO_DET          VARCHAR2(99 CHAR) NULL,
  MOVIMIENTO_SCART        VARCHAR2(99 CHAR) NULL,
  MOVIMIENTO_SCART_DET    VARCHAR2(99 CHAR) NULL
);
CREATE INDEX IX_RES_SALDO_CAJA_DET_FECHA ON KX_RES_SALDO_CAJA_DET (FECHA_MOV, EMPRESA, CARTERA);
-- The accounts with activity in the window of the day, their openings (run key, creation time).
CREATE TABLE tmp_banco (
  empresa         VARCHAR2(10 CHAR) NULL,
  cartera         VARCHAR2(10 CHAR) NULL,
  banco           VARCHAR2(10 CHAR) NULL,
  cta_cte         VARCHAR2(30 CHAR) NULL,
  pid             NUMBER(10)   NULL,
  fecha_creacion  TIMESTAMP(3) NULL
);
CREATE INDEX IX_TMP_BANCO_PID ON tmp_banco (pid, empresa, cartera, banco, cta_cte);
CREATE INDEX IX_TMP_BANCO_CREACION ON tmp_banco (fecha_creacion);
CREATE TABLE tmp_apertura (
  empresa         VARCHAR2(10 CHAR) NULL,
  cartera         VARCHAR2(10 CHAR) NULL,
  banco           VARCHAR2(10 CHAR) NULL,
  cta_cte         VARCHAR2(30 CHAR) NULL,
  fecha_apertura  TIMESTAMP(3) NULL,
  pid             NUMBER(10)   NULL,
  fecha_creacion  TIMESTAMP(3) NULL
);
CREATE INDEX IX_TMP_APERTURA_PID ON tmp_apertura (pid, empresa, cartera, banco, cta_cte);
CREATE INDEX IX_TMP_APERTURA_CREACION ON tmp_apertura (fecha_creacion);
CREATE TABLE tmp_apertura_fecha (
  empresa         VARCHAR2(10 CHAR) NULL,
  cartera         VARCHAR2(10 CHAR) NULL,
  banco           VARCHAR2(10 CHAR) NULL,
  cta_cte         VARCHAR2(30 CHAR) NULL,
  fecha_apertura  TIMESTAMP(3) NULL,
  apertura        VARCHAR2(1 CHAR) NULL,
  pid             NUMBER(10)   NULL,
  fecha_creacion  TIMESTAMP(3) NULL
);
CREATE INDEX IX_TMP_APERTURA_FECHA_PID ON tmp_apertura_fecha (pid, empresa, cartera, banco, cta_cte);
CREATE INDEX IX_TMP_APERTURA_FECHA_CREACION ON tmp_apertura_fecha (fecha_creacion);
-- The bank statements' opening lines.
CREATE TABLE KX_TEMP_APERTURA_SALDO_CAJA (
  Banco                 VARCHAR2(10 CHAR) NULL,
  Cta_Cte               VARCHAR2(30 CHAR) NULL,
  Fecha_Mov             TIMESTAMP(3) NULL,
  Moneda                VARCHAR2(15 CHAR) NULL,
  Cartera               VARCHAR2(10 CHAR) NULL,
  Movimiento            VARCHAR2(99 CHAR) NULL,
  Movimiento_Det        VARCHAR2(99 CHAR) NULL,
  Movimiento_scart      VARCHAR2(99 CHAR) NULL,
  Movimiento_scart_Det  VARCHAR2(99 CHAR) NULL,
  Monto                 BINARY_DOUBLE NULL,
  pid                   NUMBER(10)   NULL,
  fecha_creacion        TIMESTAMP(3) NULL
);
CREATE INDEX IX_TEMP_APERT_SALDO_CAJA_PID ON KX_TEMP_APERTURA_SALDO_CAJA (pid);
CREATE INDEX IX_TEMP_APERT_SALDO_CAJA_CREA ON KX_TEMP_APERTURA_SALDO_CAJA (fecha_creacion);
-- The run's summary of bank movements by portfolio: opening, movements by heading and final
-- balance of each account, per portfolio and in total (" TOTALES").
CREATE TABLE KX_TMP_SALDOS_CTACTE (
  banco           VARCHAR2(120 CHAR) NULL,
  cartera         VARCHAR2(10 CHAR) NULL,
  movimiento      VARCHAR2(120 CHAR) NULL,
  monto           BINARY_DOUBLE NULL,
  pid             NUMBER(10)   NULL,
  fecha_creacion  TIMESTAMP(3) NULL
);
CREATE INDEX IX_TMP_SALDOS_CTACTE_PID ON KX_TMP_SALDOS_CTACTE (pid);
CREATE INDEX IX_TMP_SALDOS_CTACTE_CREACION ON KX_TMP_SALDOS_CTACTE (fecha_creacion);
-- Controles de dividendos impagos, diferencias de pago y lagunas de cupones
-- Dated data of an operation item by kind ('ADM': the servicing company in Valor).
CREATE TABLE KX_TRA_OMD_DATADI_UNI (
  Empresa        VARCHAR2(10 CHAR) NOT NULL,
  Transaccion    VARCHAR2(15 CHAR) NOT NULL,
  Folio_Interno  BINARY_DOUBLE NOT NULL,
  Item_Omd       NUMBER(10)   NOT NULL,
  TIPO_DATO      VARCHAR2(10 CHAR) NOT NULL,
  FECHA_DESDE    TIMESTAMP(3) NOT NULL,
  FECHA_HASTA    TIMESTAMP(3) NULL,
  Valor          VARCHAR2(30 CHAR) NULL
);
CREATE INDEX IX_TRA_OMD_DATADI_UNI_OPER ON KX_TRA_OMD_DATADI_UNI (Empresa, Transaccion, Folio_Interno, Item_Omd, TIPO_DATO);
-- The uncollected coupons of a due-date range, by company.
CREATE INDEX IX_TES_EGRING_FECHA_MOV ON KX_TES_EGRING (Empresa, Transaccion, Fecha_Mov);

COMMIT;
