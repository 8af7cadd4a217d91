-- Tables of the treasury module. Written in the form SQL Server accepts; for SQLite every
-- text column is given COLLATE RTRIM when the script is run, so that text compares as on
-- SQL Server (trailing blanks ignored). Dates are DATETIME; SQLite keeps them as the text
-- "yyyy-MM-dd HH:mm:ss.zzz".
-- Every change of this file adds its version to the list in src/core/Esquema.cpp (the steps that
-- bring a database of the version before to it), raises the version recorded below, and
-- regenerates db/upgrade_mssql.sql from that list, and db/schema_oracle.sql and db/upgrade_oracle.sql
-- from this file and the list (their tests rewrite them with TESORERIA_REGENERA_MSSQL=1 and
-- TESORERIA_REGENERA_ORACLE=1).

-- ===== System: driver commands, process parameters, implications =====

-- The schema version of the database: its one row names the last version whose steps it has.
CREATE TABLE KX_SYS_VERSION_ESQUEMA (
  VERSION       INT           NOT NULL
);
INSERT INTO KX_SYS_VERSION_ESQUEMA (VERSION) VALUES (12);

-- The identity of the database: its one row (CLAVE 1) holds the identifier the program draws the
-- first time it needs it, which names the database in the files it leaves in a folder that other
-- databases share (the XRT folder), and the origin of the database it was drawn on (its file, or
-- its server and name): a copy of the database, whose origin differs, draws its own.
CREATE TABLE KX_SYS_IDENTIDAD_BASE (
  CLAVE          INT           NOT NULL PRIMARY KEY,
  IDENTIFICADOR  VARCHAR(32)   NOT NULL,
  ORIGEN         VARCHAR(250)  NULL,
  -- Where it was drawn (the file's path, or the server and database): a database restored there
  -- or moved away from there keeps its identifier.
  LUGAR          VARCHAR(250)  NULL
);

CREATE TABLE KX_SYS_COMANDOS (
  Driver        VARCHAR(20)   NOT NULL,
  Comando       VARCHAR(30)   NOT NULL,
  Instruccion   VARCHAR(2000) NULL,
  PRIMARY KEY (Driver, Comando)
);

CREATE TABLE KX_SYS_PARAM_PROCESO (
  Proceso       VARCHAR(30)   NOT NULL,
  Parametro     VARCHAR(30)   NOT NULL,
  Valor         VARCHAR(255)  NULL
);
CREATE INDEX IX_SYS_PARAM_PROCESO ON KX_SYS_PARAM_PROCESO (Proceso, Parametro);

CREATE TABLE KX_SYS_TRAN_IMPLIC (
  Codigo_Transaccion VARCHAR(15) NOT NULL,
  Implicancia        VARCHAR(15) NOT NULL,
  PRIMARY KEY (Codigo_Transaccion, Implicancia)
);
CREATE INDEX IX_SYS_TRAN_IMPLIC_IMPLICANCIA ON KX_SYS_TRAN_IMPLIC (Implicancia);

-- Transactions of the system and their descriptions.
CREATE TABLE KX_SYS_TRANSACCION (
  Codigo_Transaccion VARCHAR(15) NOT NULL,
  Relacion           VARCHAR(15) NULL,
  Codigo_Sistema     VARCHAR(10) NULL,
  Descripcion        VARCHAR(60) NULL,
  PRIMARY KEY (Codigo_Transaccion)
);

-- ===== Shell: menu options and permissions =====

-- Rights of each profile per option code: "S" grants, anything else denies.
CREATE TABLE KX_SYS_PERFIL_OPC (
  COD_PERFIL      VARCHAR(15)  NOT NULL,
  NOMBRE_PROGRAMA VARCHAR(30)  NOT NULL,
  EJECUTA_SN      VARCHAR(1)   NULL,
  INSERTA_SN      VARCHAR(1)   NULL,
  ELIMINA_SN      VARCHAR(1)   NULL,
  MODIFICA_SN     VARCHAR(1)   NULL,
  PRIMARY KEY (COD_PERFIL, NOMBRE_PROGRAMA)
);
CREATE INDEX IX_SYS_PERFIL_OPC_PROGRAMA ON KX_SYS_PERFIL_OPC (NOMBRE_PROGRAMA, EJECUTA_SN);

-- User profiles and the portfolios they consolidate: "HOLDING", "EMPRESA" or "MULTIEMP".
CREATE TABLE KX_SYS_PERFIL (
  COD_PERFIL      VARCHAR(15)  NOT NULL PRIMARY KEY,
  DESCRIPCION     VARCHAR(60)  NULL,
  CONSOLIDA       VARCHAR(10)  NULL
);

-- Company-portfolio pairs chosen for a run (pid: the run key), plus at most one
-- classification marker row (classification type, node text).
CREATE TABLE KX_SYS_PARAM_EMPRESA (
  pid             INT          NOT NULL,
  empresa         VARCHAR(10)  NOT NULL,
  cartera         VARCHAR(20)  NULL
);
CREATE INDEX IX_SYS_PARAM_EMPRESA ON KX_SYS_PARAM_EMPRESA (pid, empresa);

-- ===== Shell: logins =====

-- The users' logins, maintained outside the program; the lock screen reads them. The password
-- is stored in the form the settings choose (as typed, substituted or encrypted).
CREATE TABLE KX_SYS_LOGIN (
  Login_Sistema     VARCHAR(30)  NOT NULL,
  Password_Sistema  VARCHAR(255) NULL,
  Empresa_Login     VARCHAR(10)  NULL,
  LOGIN_WINDOWS     VARCHAR(60)  NULL,
  fecha_expiracion  DATETIME     NULL,
  ACTIVO_BLOQUEADO  VARCHAR(15)  NULL,
  PRIMARY KEY (Login_Sistema)
);

-- ===== Shell: geography, identities, general codes and lookups =====

-- General codes: a list per COD_GENERAL, an entry per COD_DETAIL.
CREATE TABLE KX_SYS_COD_DET (
  COD_GENERAL   VARCHAR(10)   NOT NULL,
  COD_DETAIL    VARCHAR(10)   NOT NULL,
  DESC_DETAIL   VARCHAR(60)   NULL,
  PRIMARY KEY (COD_GENERAL, COD_DETAIL)
);

CREATE TABLE KX_TMP_COD_DET (
  COD_GENERAL   VARCHAR(10)   NOT NULL,
  COD_DETAIL    VARCHAR(10)   NOT NULL,
  DESC_DETAIL   VARCHAR(60)   NULL,
  PRIMARY KEY (COD_GENERAL, COD_DETAIL)
);

-- Default entry of a list per system and transaction (" " = any transaction).
CREATE TABLE KX_SYS_COD_DEFAULT (
  Cod_General   VARCHAR(10)   NOT NULL,
  Sistema       VARCHAR(10)   NOT NULL,
  Transaccion   VARCHAR(15)   NOT NULL,
  Cod_Detail    VARCHAR(10)   NULL,
  PRIMARY KEY (Cod_General, Sistema, Transaccion)
);

-- Geographic divisions; the parent is "TOP" or NULL at the top of the tree.
CREATE TABLE KX_SYS_DESC_GEO (
  COD_DESC_DIVISION  VARCHAR(10)  NOT NULL,
  Descripcion        VARCHAR(60)  NULL,
  IN__COD_DESC_DIVIS VARCHAR(10)  NULL,
  PRIMARY KEY (COD_DESC_DIVISION)
);

-- Countries; nacion_pais "N" marks the national one.
CREATE TABLE KX_SYS_PAIS (
  cod_pais      VARCHAR(10)   NOT NULL PRIMARY KEY,
  Descripcion   VARCHAR(60)   NULL,
  nacion_pais   VARCHAR(1)    NULL
);

CREATE TABLE KX_SYS_IDENTIDAD (
  Codigo_Identidad  VARCHAR(10)  NOT NULL PRIMARY KEY,
  Juridico_Natural  VARCHAR(1)   NULL,
  Credencial        VARCHAR(10)  NULL,
  Razon_Social_Pat  VARCHAR(60)  NULL,
  Nombre_Fanta_Mat  VARCHAR(60)  NULL,
  Nombres           VARCHAR(45)  NULL
);

-- Address items of an identity.
CREATE TABLE KX_SYS_ID_DIR (
  Codigo_Identidad  VARCHAR(10)  NOT NULL,
  Item_Dir          INT          NOT NULL,
  Descripcion       VARCHAR(60)  NULL,
  Codigo_Geo        VARCHAR(10)  NULL,
  Fecha_Desde       DATETIME     NULL,
  Fecha_Hasta       DATETIME     NULL,
  PRIMARY KEY (Codigo_Identidad, Item_Dir)
);

-- Address structure of an identity: the root node is its own parent.
CREATE TABLE KX_SYS_ID_ESTGERD (
  Codigo_Identidad  VARCHAR(10)  NOT NULL,
  Codigo_Nodo       INT          NOT NULL,
  Nodo_Padre        INT          NULL,
  Item_Direccion    INT          NULL,
  PRIMARY KEY (Codigo_Identidad, Codigo_Nodo)
);

-- Company types of identities.
CREATE TABLE KX_SYS_ID_TIPO (
  Codigo_Identidad  VARCHAR(10)  NOT NULL,
  Tipo_Empresa      VARCHAR(10)  NOT NULL,
  Fecha_Desde       DATETIME     NOT NULL,
  Fecha_Hasta       DATETIME     NULL,
  PRIMARY KEY (Codigo_Identidad, Tipo_Empresa, Fecha_Desde)
);
CREATE INDEX IX_SYS_ID_TIPO_TIPO ON KX_SYS_ID_TIPO (Tipo_Empresa, Codigo_Identidad);

-- Companies related to an identity's address item.
CREATE TABLE KX_SYS_RELEMP_EMP (
  Codigo_Identidad    VARCHAR(10)  NOT NULL,
  Item_Dir            INT          NOT NULL,
  Sistema             VARCHAR(10)  NOT NULL,
  Relacion            VARCHAR(10)  NOT NULL,
  Tipo_Relacion       VARCHAR(10)  NOT NULL,
  Relacion_Empresa    VARCHAR(10)  NOT NULL,
  Relacion_Direccion  INT          NOT NULL,
  PRIMARY KEY (Codigo_Identidad, Item_Dir, Sistema, Relacion, Tipo_Relacion, Relacion_Empresa, Relacion_Direccion)
);

CREATE TABLE KX_SYS_DEF_HOLDING (
  Codigo_Holding  VARCHAR(10)  NOT NULL,
  Codigo_Empresa  VARCHAR(10)  NOT NULL,
  PRIMARY KEY (Codigo_Holding, Codigo_Empresa)
);
CREATE INDEX IX_SYS_DEF_HOLDING_EMPRESA ON KX_SYS_DEF_HOLDING (Codigo_Empresa);

-- Portfolios of the companies.
CREATE TABLE KX_FIN_CARTERAS (
  Cod_Empresa        VARCHAR(10)  NOT NULL,
  Cod_Cartera        VARCHAR(10)  NOT NULL,
  Descripcion        VARCHAR(60)  NULL,
  Tipo_Cartera       VARCHAR(10)  NULL,
  Grupo_Consol       FLOAT        NULL,
  Cod_Ent_Cli        VARCHAR(10)  NULL,
  Moneda_Cartera     VARCHAR(15)  NULL,
  Prorrateo_Valores  VARCHAR(1)   NULL,
  PRIMARY KEY (Cod_Empresa, Cod_Cartera)
);
CREATE INDEX IX_FIN_CARTERAS_CARTERA ON KX_FIN_CARTERAS (Cod_Cartera);

-- Accounts a company holds at a holder (bank or custodian), effective-dated.
CREATE TABLE KX_SYS_ID_CTA (
  Codigo_Identidad           VARCHAR(10)  NOT NULL,
  Tipo_Cuenta                VARCHAR(10)  NOT NULL,
  Identidad_cta              VARCHAR(10)  NOT NULL,
  Nro_Cuenta                 VARCHAR(30)  NOT NULL,
  Fecha_Desde                DATETIME     NOT NULL,
  Fecha_Hasta                DATETIME     NULL,
  Descripcion                VARCHAR(60)  NULL,
  Moneda                     VARCHAR(15)  NULL,
  Id_Cuenta_Rel              VARCHAR(10)  NULL,
  Nro_Cta_Rel                VARCHAR(30)  NULL,
  Tipo_Codigo_Transferencia  VARCHAR(10)  NULL,
  Codigo_Transferencia       VARCHAR(30)  NULL,
  Referencia                 VARCHAR(60)  NULL,
  PRIMARY KEY (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde)
);

-- Accounts assigned to portfolios.
CREATE TABLE KX_SYS_ID_CTA_CARTERA (
  Codigo_Identidad  VARCHAR(10)  NOT NULL,
  Tipo_Cuenta       VARCHAR(10)  NOT NULL,
  Identidad_Cta     VARCHAR(10)  NOT NULL,
  Fecha_Desde       DATETIME     NOT NULL,
  Nro_Cuenta        VARCHAR(30)  NOT NULL,
  Cartera           VARCHAR(10)  NOT NULL,
  PRIMARY KEY (Codigo_Identidad, Tipo_Cuenta, Identidad_Cta, Fecha_Desde, Nro_Cuenta, Cartera)
);

-- Contacts of an identity's address and the means of reaching them.
CREATE TABLE KX_SYS_ID_CONTACTO (
  Codigo_identidad  VARCHAR(10)  NOT NULL,
  Item_Dir          INT          NOT NULL,
  Item              INT          NOT NULL,
  Tipo_Contacto     VARCHAR(15)  NULL,
  CONTACTO          VARCHAR(60)  NULL,
  Cargo             VARCHAR(60)  NULL,
  Fecha_Desde       DATETIME     NULL,
  Fecha_Hasta       DATETIME     NULL,
  PRIMARY KEY (Codigo_identidad, Item_Dir, Item)
);

CREATE TABLE KX_SYS_ID_CON_MEDIO (
  Codigo_identidad  VARCHAR(10)  NOT NULL,
  Item_Dir          INT          NOT NULL,
  Item_Contacto     INT          NOT NULL,
  Medio             VARCHAR(15)  NOT NULL,
  DESCRIPCION       VARCHAR(60)  NULL,
  Fecha_Desde       DATETIME     NOT NULL,
  Fecha_Hasta       DATETIME     NULL,
  PRIMARY KEY (Codigo_identidad, Item_Dir, Item_Contacto, Medio, Fecha_Desde)
);

-- Classification structures and the objects classified under their nodes.
CREATE TABLE KX_SYS_CLASIFICA (
  CODIGO_OBJETO       VARCHAR(10)  NOT NULL PRIMARY KEY,
  DESCRIPCION_OBJETO  VARCHAR(60)  NULL
);

-- The nodes of each classification as a tree: KX_NODO is the parent node (NULL at the top).
CREATE TABLE KX_SYS_EST_CLA (
  CODIGO_OBJETO     VARCHAR(10)  NOT NULL,
  NODO              INT          NOT NULL,
  DESCRIPCION_NODO  VARCHAR(60)  NULL,
  KX_NODO           INT          NULL,
  PRIMARY KEY (CODIGO_OBJETO, NODO)
);

CREATE TABLE KX_SYS_CLASIF_OBJ (
  OBJETO         VARCHAR(15)  NOT NULL,
  CODIGO_CLASIF  VARCHAR(10)  NOT NULL,
  ELEMENTO       VARCHAR(30)  NOT NULL,
  NODO           INT          NULL,
  PRIMARY KEY (OBJETO, CODIGO_CLASIF, ELEMENTO)
);

-- Effective-dated equivalences of this system's codes for other processes and systems.
CREATE TABLE KX_SYS_EQUIVALEN (
  Codigo_Proceso  VARCHAR(15)  NOT NULL,
  Codigo_Objeto   VARCHAR(15)  NOT NULL,
  Codigo_Sistema  VARCHAR(30)  NOT NULL,
  Fecha_Desde     DATETIME     NOT NULL,
  Fecha_Hasta     DATETIME     NULL,
  Codigo_Equiv    VARCHAR(30)  NULL,
  PRIMARY KEY (Codigo_Proceso, Codigo_Objeto, Codigo_Sistema, Fecha_Desde)
);

-- ===== Shell: calendar, folios, closes, cancellation register, audit log =====

CREATE TABLE KX_SYS_FOLIOS_DET (
  Codigo_Identidad   VARCHAR(10)  NOT NULL,
  Codigo_Transaccion VARCHAR(15)  NOT NULL,
  Inter_Preim        VARCHAR(1)   NOT NULL,
  Codigo_Entidad     VARCHAR(10)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL,
  Folio_Actual       INT          NULL,
  Folio_Hasta        INT          NULL,
  PRIMARY KEY (Codigo_Identidad, Codigo_Transaccion, Inter_Preim, Codigo_Entidad, Fecha_Desde)
);

CREATE TABLE KX_CON_CIERRE (
  Empresa            VARCHAR(10)  NOT NULL,
  Cartera            VARCHAR(10)  NULL,
  Proceso            VARCHAR(10)  NOT NULL,
  Tipo_Contabilidad  VARCHAR(10)  NULL,
  Fecha_Cierre       DATETIME     NOT NULL,
  Estado             VARCHAR(10)  NOT NULL,
  Login_Usuario      VARCHAR(30)  NULL,
  Fecha_Hora         DATETIME     NULL,
  Motivo             VARCHAR(10)  NULL,
  Observacion        VARCHAR(60)  NULL,
  FECHA_HORA_ANULAR  DATETIME     NULL,
  LOGIN_ANULACION    VARCHAR(30)  NULL
);
CREATE INDEX IX_CON_CIERRE ON KX_CON_CIERRE (Empresa, Proceso, Estado, Fecha_Cierre);

CREATE TABLE KX_CTR_ANULACION (
  Empresa            VARCHAR(10)  NOT NULL,
  Transaccion        VARCHAR(15)  NOT NULL,
  Folio              VARCHAR(20)  NOT NULL,
  Tipo_Folio         VARCHAR(1)   NOT NULL,
  Fecha_hora         DATETIME     NULL,
  Identidad_Usuario  VARCHAR(10)  NULL,
  Codigo_Entidad     VARCHAR(10)  NULL,
  Login_Sistema      VARCHAR(30)  NULL,
  Codigo_Motivo      VARCHAR(10)  NULL,
  Observacion        VARCHAR(60)  NULL
);
CREATE INDEX IX_CTR_ANULACION ON KX_CTR_ANULACION (Empresa, Transaccion, Folio);
-- One annulment per folio; the XRT annulment's process rows (folio: date and minute) may repeat.
CREATE UNIQUE INDEX UX_CTR_ANULACION ON KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) WHERE Transaccion <> 'MOVXRT';
-- The annulments a folio had more than once before that key (the earliest stays above), for an audit.
CREATE TABLE KX_CTR_ANULACION_REPETIDA (
  Empresa            VARCHAR(10)  NOT NULL,
  Transaccion        VARCHAR(15)  NOT NULL,
  Folio              VARCHAR(20)  NOT NULL,
  Tipo_Folio         VARCHAR(1)   NOT NULL,
  Fecha_hora         DATETIME     NULL,
  Identidad_Usuario  VARCHAR(10)  NULL,
  Codigo_Entidad     VARCHAR(10)  NULL,
  Login_Sistema      VARCHAR(30)  NULL,
  Codigo_Motivo      VARCHAR(10)  NULL,
  Observacion        VARCHAR(60)  NULL
);

-- Audit log: one row per event, keyed by the run key and the event's time (a run never writes
-- two events at the same instant), and the event's field and value rows.
CREATE TABLE KX_SYS_LOG (
  Pid                FLOAT        NOT NULL,
  Fecha_hora         DATETIME     NOT NULL,
  Proceso            VARCHAR(50)  NULL,
  Usuario_ZEV        VARCHAR(30)  NULL,
  Perfil_ZEV         VARCHAR(15)  NULL,
  Usuario_WIN        VARCHAR(256) NULL,
  Nombre_MAQ         VARCHAR(64)  NULL,
  Direccion_IP       VARCHAR(15)  NULL,
  MAC                VARCHAR(60)  NULL,
  Tipo               VARCHAR(1)   NULL,
  Evento             VARCHAR(100) NULL,
  PRIMARY KEY (Pid, Fecha_hora)
);

CREATE TABLE KX_SYS_LOG_DET (
  Pid                FLOAT         NOT NULL,
  Fecha_hora         DATETIME      NOT NULL,
  Item               INT           NOT NULL,
  Campo              VARCHAR(60)   NULL,
  Valor              VARCHAR(4000) NULL,
  PRIMARY KEY (Pid, Fecha_hora, Item)
);

-- ===== Valuation parameters and in-memory tables =====

CREATE TABLE KX_SYS_FERIADOS (
  Codigo_Division    VARCHAR(10)  NOT NULL,
  Ano_Feriado        INT          NOT NULL,
  Mes_Feriado        INT          NOT NULL,
  Dia_Feriado        INT          NOT NULL,
  Descripcion        VARCHAR(60)  NULL,
  PRIMARY KEY (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado)
);

CREATE TABLE KX_SYS_PERIODO (
  Tipo_Unidad        VARCHAR(10)  NOT NULL,
  Unidad             VARCHAR(10)  NOT NULL,
  Tipo_Variacion     VARCHAR(1)   NULL,
  Descripcion        VARCHAR(60)  NULL,
  PRIMARY KEY (Tipo_Unidad, Unidad)
);

CREATE TABLE KX_SYS_MONEDAS (
  Cod_Moneda         VARCHAR(15)  NOT NULL,
  Tipo_Moneda        VARCHAR(1)   NULL,
  Descripcion_Moneda VARCHAR(60)  NULL,
  Unidad_Conversion  VARCHAR(15)  NULL,
  Nacion_Moneda      VARCHAR(10)  NULL,
  Tipo_Uni_Variacion VARCHAR(10)  NULL,
  Unidad_Medida_Mon  VARCHAR(10)  NULL,
  PRIMARY KEY (Cod_Moneda)
);
CREATE INDEX IX_SYS_MONEDAS_NACION ON KX_SYS_MONEDAS (Nacion_Moneda);

CREATE TABLE KX_SYS_MON_REDON (
  Cod_Moneda         VARCHAR(15)  NOT NULL,
  Fecha_Desde_Ajuste DATETIME     NOT NULL,
  Decimal_Ajuste     INT          NULL,
  Tipo_Ajuste_Mon    VARCHAR(1)   NULL,
  PRIMARY KEY (Cod_Moneda, Fecha_Desde_Ajuste)
);

CREATE TABLE KX_SYS_MON_FORMULA (
  Cod_Moneda         VARCHAR(15)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Cod_Formula        VARCHAR(15)  NULL,
  PRIMARY KEY (Cod_Moneda, Fecha_Desde)
);

CREATE TABLE KX_SYS_VAL_CAMBIO (
  Fecha_Paridad      DATETIME     NOT NULL,
  Cod_Moneda         VARCHAR(15)  NOT NULL,
  Tipo_De_Paridad    VARCHAR(5)   NOT NULL,
  Moneda_Paridad     VARCHAR(15)  NOT NULL,
  Valor_Moneda       FLOAT        NULL,
  Tipo               VARCHAR(10)  NULL,
  PRIMARY KEY (Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, Fecha_Paridad)
);

CREATE TABLE KX_FIN_DEF_DESFLOT (
  Codigo_Identidad   VARCHAR(10)  NOT NULL,
  Codigo_Instrumento VARCHAR(15)  NOT NULL,
  Serie              VARCHAR(15)  NOT NULL,
  Fecha_Vig          DATETIME     NULL,
  Cupon_Desde        FLOAT        NOT NULL,
  Cupon_Hasta        FLOAT        NULL,
  Tipo_Tasa          VARCHAR(15)  NULL,
  Tratamiento        VARCHAR(15)  NULL,
  Operacion          VARCHAR(5)   NULL,
  Factor             FLOAT        NULL,
  Amortizacion       FLOAT        NULL,
  Factor_Cap         FLOAT        NULL
);
CREATE INDEX IX_FIN_DEF_DESFLOT ON KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, Cupon_Desde);

CREATE TABLE KX_FIN_MET_VALUAC (
  Proceso                  VARCHAR(15)  NULL,
  Transaccion              VARCHAR(15)  NULL,
  Cartera                  VARCHAR(10)  NULL,
  Pais                     VARCHAR(10)  NULL,
  Emisor                   VARCHAR(10)  NULL,
  Instrumento              VARCHAR(15)  NULL,
  Serie                    VARCHAR(15)  NULL,
  Motivo                   VARCHAR(15)  NULL,
  Moneda_Instrum           VARCHAR(15)  NULL,
  Fecha_Desde              DATETIME     NULL,
  Fecha_Hasta              DATETIME     NULL,
  Tipo_Valuac              VARCHAR(15)  NULL,
  Formula_Pte              VARCHAR(15)  NULL,
  Base_Precio              FLOAT        NULL,
  Mon_Ind                  VARCHAR(15)  NULL,
  Origen                   VARCHAR(15)  NULL,
  Tasa_Base_TabDesarr      VARCHAR(15)  NULL,
  Codigo_Formula_TabDesarr VARCHAR(15)  NULL
);
CREATE INDEX IX_FIN_MET_VALUAC ON KX_FIN_MET_VALUAC (Proceso, Instrumento, Emisor);

-- ===== Exchange values, price projections, rate definitions, treatments =====

-- Months and days on which a new value of the units of a period definition takes effect.
CREATE TABLE KX_SYS_PERIODO_DET (
  Tipo_Unidad        VARCHAR(10)  NOT NULL,
  Unidad             VARCHAR(10)  NOT NULL,
  Mes_Referencia     INT          NOT NULL,
  Dia_Referencia     INT          NOT NULL,
  PRIMARY KEY (Tipo_Unidad, Unidad, Mes_Referencia, Dia_Referencia)
);

-- Date moves per process type: Unidad "DIA", "MES" or "ANO"; Antes_Despues "A" before.
CREATE TABLE KX_FIN_PROY_PRECIOS (
  Tipo_Proceso       VARCHAR(15)  NOT NULL,
  Cantidad           FLOAT        NULL,
  Unidad             VARCHAR(5)   NULL,
  Antes_Despues      VARCHAR(1)   NULL,
  PRIMARY KEY (Tipo_Proceso)
);

-- Base-rate definitions; every base rate is also a unit of KX_SYS_MONEDAS.
CREATE TABLE KX_FIN_TASA_BASE (
  COD_TASA_BASE      VARCHAR(15)  NOT NULL,
  DIAS_BASE_TASA     INT          NULL,
  TIPO_INTERES_TASA  VARCHAR(1)   NULL,
  BASE_MENSUAL_TASA  INT          NULL,
  VIGENCIA_VALOR     INT          NULL,
  VIGENCIA_MESES     INT          NULL,
  TIPO_CALCULO_DIAS  VARCHAR(10)  NULL,
  PRIMARY KEY (COD_TASA_BASE)
);

-- Conversion bases: Tipo "N"/"E", Anualidad "V"/"A", Periodo_Pago in months.
CREATE TABLE KX_FIN_TASA_CONVER (
  Cod_Tasa_Base      VARCHAR(15)  NOT NULL,
  Tipo               VARCHAR(1)   NULL,
  Periodo_Pago       FLOAT        NULL,
  Anualidad          VARCHAR(1)   NULL,
  Base_Porcentual    FLOAT        NULL,
  PRIMARY KEY (Cod_Tasa_Base)
);

-- Rates whose day base changes from coupon to coupon.
CREATE TABLE KX_FIN_TASA_BASE_VARIABLE (
  COD_TASA_BASE          VARCHAR(15)  NOT NULL,
  FECHA_DESDE            DATETIME     NOT NULL,
  FECHA_HASTA            DATETIME     NULL,
  TIPO_CALCULO_DIAS      VARCHAR(10)  NULL,
  COD_TRATAM_INICIO      VARCHAR(15)  NULL,
  COD_TRATAM_TERMINO     VARCHAR(15)  NULL,
  TASA_DEPENDE_PERIODOS  VARCHAR(1)   NULL,
  BASE_SEGUN_ANO         VARCHAR(1)   NULL,
  PRIMARY KEY (COD_TASA_BASE, FECHA_DESDE)
);

-- Date treatments: a reference date of the valuation moved and rolled off holidays.
CREATE TABLE KX_SYS_TRATAM (
  Codigo_Tratam           VARCHAR(15)  NOT NULL,
  Cantidad                FLOAT        NULL,
  Unidad                  VARCHAR(5)   NULL,
  Habiles                 VARCHAR(1)   NULL,
  Antes_Despues           VARCHAR(1)   NULL,
  Referencia              VARCHAR(15)  NULL,
  Codigo_Pais             VARCHAR(10)  NULL,
  dia                     INT          NULL,
  Condicion_Mes_Siguiente VARCHAR(1)   NULL,
  Descripcion             VARCHAR(60)  NULL,
  PRIMARY KEY (Codigo_Tratam)
);

-- Payment-day shifts of securities; an empty key column matches any value.
CREATE TABLE KX_FIN_DIF_PAGO (
  Pais_Emision       VARCHAR(10)  NULL,
  Emisor             VARCHAR(10)  NULL,
  Instrumento        VARCHAR(15)  NULL,
  Serie              VARCHAR(15)  NULL,
  Nemotecnico        VARCHAR(30)  NULL,
  Cantidad           FLOAT        NULL,
  Unidad             VARCHAR(5)   NULL,
  Habiles            VARCHAR(1)   NULL,
  Antes_Despues      VARCHAR(1)   NULL,
  Afecta             VARCHAR(15)  NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL
);
CREATE INDEX IX_FIN_DIF_PAGO ON KX_FIN_DIF_PAGO (Fecha_Desde);

-- Discount limits: a rate code, its limit and operator over a period.
CREATE TABLE KX_FIN_DESAGIO (
  PAIS               VARCHAR(10)  NULL,
  INSTRUMENTO        VARCHAR(15)  NULL,
  EMISOR             VARCHAR(10)  NULL,
  SERIE              VARCHAR(15)  NULL,
  FECHA_DESDE        DATETIME     NULL,
  FECHA_HASTA        DATETIME     NULL,
  CODIGO_TASA        VARCHAR(15)  NULL,
  VALOR_TASA         FLOAT        NULL,
  OPERADOR_LOGICO    VARCHAR(2)   NULL
);

-- The identity that pays the flows of an instrument of another identity.
CREATE TABLE KX_FIN_EMISOR_PAGO (
  CODIGO_INSTRUMENTO VARCHAR(15)  NULL,
  CODIGO_IDENTIDAD   VARCHAR(10)  NOT NULL,
  EMISOR_PAGADOR     VARCHAR(10)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL
);
CREATE INDEX IX_FIN_EMISOR_PAGO ON KX_FIN_EMISOR_PAGO (CODIGO_IDENTIDAD, CODIGO_INSTRUMENTO);

-- Variable coupon maturities of an instrument code, in validity versions.
CREATE TABLE KX_FIN_NEM_FECHAS (
  Codigo_Nemotecnico VARCHAR(30)  NOT NULL,
  Nro_Cupon          INT          NOT NULL,
  Fecha_Vencimiento  DATETIME     NULL,
  Fecha_Vig          DATETIME     NOT NULL,
  PRIMARY KEY (Codigo_Nemotecnico, Fecha_Vig, Nro_Cupon)
);

-- Implicit issue dates: each element fixed, or the purchase date's shifted by a whole number.
CREATE TABLE KX_FIN_NEM_EMI_DEF (
  Codigo_Nemotecnico VARCHAR(30)  NOT NULL,
  Dia                INT          NULL,
  Dia_Refer          VARCHAR(15)  NULL,
  Dia_Ant_Des        INT          NULL,
  Mes                INT          NULL,
  Mes_Refer          VARCHAR(15)  NULL,
  Mes_Ant_Des        INT          NULL,
  Ano                INT          NULL,
  Ano_Refer          VARCHAR(15)  NULL,
  Ano_Ant_Des        INT          NULL,
  PRIMARY KEY (Codigo_Nemotecnico)
);

-- ===== Instruments and instrument codes =====
-- The columns the program reads so far; the other columns of these tables come with the
-- routines that read them.

-- Instrument types.
CREATE TABLE KX_FIN_INSTRUM (
  Cod_Instrumento    VARCHAR(15)  NOT NULL,
  Nom_Instrumento    VARCHAR(60)  NULL,
  -- Whether the type has series descriptors, its PAR and present-value rate types and
  -- calculation codes, and its kind.
  SI_NO_DESCRIPTOR   VARCHAR(2)   NULL,
  TIP_TAS_VALOR_PAR  VARCHAR(15)  NULL,
  TIP_TAS_VALOR_PTE  VARCHAR(15)  NULL,
  COD_CALC_PAR_INS   VARCHAR(15)  NULL,
  COD_CALC_PTE_INS   VARCHAR(15)  NULL,
  Tipo_Instrumento   VARCHAR(5)   NULL,
  PRIMARY KEY (Cod_Instrumento)
);

-- Fixed-income instrument codes: issuer, instrument, series and dates of each code.
CREATE TABLE KX_FIN_NEM_RFIJA (
  Codigo_Nemotecnico VARCHAR(30)  NOT NULL,
  Codigo_Identidad   VARCHAR(10)  NULL,
  Codigo_Instrumento VARCHAR(15)  NULL,
  Serie              VARCHAR(30)  NULL,
  Fecha_Emision      DATETIME     NULL,
  FECHA_VENCIMIENTO  DATETIME     NULL,
  TASA_ORIGINAL      FLOAT        NULL,
  CUPONES_CORTADOS   FLOAT        NULL,
  Emision_Implicita  VARCHAR(1)   NULL,
  PRIMARY KEY (Codigo_Nemotecnico)
);
CREATE INDEX IX_FIN_NEM_RFIJA_SERIE ON KX_FIN_NEM_RFIJA (Codigo_Identidad, Codigo_Instrumento, Serie);

-- Descriptors of fixed-income series: one row per series and validity date.
CREATE TABLE KX_FIN_DESCRIPTOR (
  CODIGO_EMISOR      VARCHAR(10)  NOT NULL,
  CODIGO_INSTRUMENTO VARCHAR(15)  NOT NULL,
  SERIE              VARCHAR(30)  NOT NULL,
  FECHA_VIG          DATETIME     NOT NULL,
  SERIE_BOLSA        VARCHAR(30)  NULL,
  FECHA_EMISION      DATETIME     NULL,
  TASA_EMISION       FLOAT        NULL,
  TASA_EFECTIVA      FLOAT        NULL,
  TASA_VALOR_PAR     VARCHAR(15)  NULL,
  TASA_VALOR_PTE     VARCHAR(15)  NULL,
  UNIDAD_MON         VARCHAR(15)  NULL,
  PLAZO_EN_ANOS      FLOAT        NULL,
  TIPO_AMORTIZAC     VARCHAR(10)  NULL,
  NRO_CUPONES        FLOAT        NULL,
  PERIODO_PAGO       FLOAT        NULL,
  TIPO_VENCIMIENTO   VARCHAR(10)  NULL,
  DIA_VENCIMIENTO    FLOAT        NULL,
  DECIMAL_AJUSTE     FLOAT        NULL,
  TIPO_AJUSTE        VARCHAR(10)  NULL,
  BASE_ORIGINAL      FLOAT        NULL,
  BASE_CONVERSION    FLOAT        NULL,
  COD_CALC_PAR_D     VARCHAR(15)  NULL,
  COD_CALC_TIR_D     VARCHAR(15)  NULL,
  OPCION_PREPAGO     VARCHAR(1)   NULL,
  FECHA_PREPAGO      DATETIME     NULL,
  PRECIO_PREPAGO     FLOAT        NULL,
  TASA_FLOTANTE      VARCHAR(1)   NULL,
  TIPO_NOMINALES     VARCHAR(10)  NULL,
  FECHAS_SINO        VARCHAR(1)   NULL,
  TIPO_PAGO          VARCHAR(10)  NULL,
  PERIODO_GRACIA     FLOAT        NULL,
  PRIMARY KEY (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG)
);
CREATE INDEX IX_FIN_DESCRIPTOR_INSTRUMENTO ON KX_FIN_DESCRIPTOR (CODIGO_INSTRUMENTO, SERIE);

-- Development table of a series: the flows of each coupon, in validity versions.
CREATE TABLE KX_FIN_DESARR (
  Codigo_Emisor      VARCHAR(10)  NOT NULL,
  Codigo_Instrumento VARCHAR(15)  NOT NULL,
  Serie              VARCHAR(30)  NOT NULL,
  Fecha_Vig          DATETIME     NOT NULL,
  Numero_de_Cupon    INT          NOT NULL,
  Interes_Cupon      FLOAT        NULL,
  Amortiz_Cupon      FLOAT        NULL,
  Saldo_Insol_Cupon  FLOAT        NULL,
  PRIMARY KEY (Codigo_Emisor, Codigo_Instrumento, Serie, Fecha_Vig, Numero_de_Cupon)
);

-- Exchange-variation exceptions of a series by coupon range and period.
CREATE TABLE KX_FIN_EXCP_VARCAM (
  Codigo_Emisor           VARCHAR(10)  NOT NULL,
  Codigo_Instrumento      VARCHAR(15)  NOT NULL,
  Serie                   VARCHAR(30)  NOT NULL,
  Fecha_Vig               DATETIME     NULL,
  Cupon_Desde             FLOAT        NULL,
  Cupon_Hasta             FLOAT        NULL,
  Ptje_Aplica_Reajuste    FLOAT        NULL,
  COD_MONEDA_IND          VARCHAR(15)  NULL,
  COD_TRATAM_INICIO       VARCHAR(15)  NULL,
  COD_TRATAM_TERMINO      VARCHAR(15)  NULL,
  Fecha_Desde             DATETIME     NULL,
  Fecha_Hasta             DATETIME     NULL,
  Fecha_Inicio_Tratam     DATETIME     NULL,
  Fecha_Termino_Tratam    DATETIME     NULL,
  PAGA_REAJUSTE_CAPITAL   VARCHAR(2)   NULL,
  NO_CONSIDERA_EN_INTERES VARCHAR(2)   NULL,
  SOLO_APLICA_EN_VCTOS    VARCHAR(2)   NULL,
  NO_CONSIDERA_NEGATIVOS  VARCHAR(2)   NULL
);
CREATE INDEX IX_FIN_EXCP_VARCAM ON KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie);

-- Variable-income instrument codes, effective-dated.
CREATE TABLE KX_FIN_NEM_RVARI (
  codigo_nemotecnico VARCHAR(30)  NOT NULL,
  fecha_desde        DATETIME     NOT NULL,
  fecha_hasta        DATETIME     NULL,
  Codigo_Identidad   VARCHAR(10)  NULL,
  Codigo_Instrumento VARCHAR(15)  NULL,
  Serie              VARCHAR(30)  NULL,
  Sector             VARCHAR(10)  NULL,
  Pais               VARCHAR(10)  NULL,
  Run                VARCHAR(12)  NULL,
  Moneda             VARCHAR(15)  NULL,
  Tasa_Base          VARCHAR(15)  NULL,
  Formula            VARCHAR(15)  NULL,
  PRIMARY KEY (codigo_nemotecnico, fecha_desde)
);

-- ===== Treasury: cash flows and current-account movements =====

-- The cash-flow table; the maturity calculation writes its rows with Transaccion 'VCTO', the
-- treasury movements theirs with their own transaction and folio.
CREATE TABLE KX_TES_EGRING (
  Empresa              VARCHAR(10)  NOT NULL,
  Transaccion          VARCHAR(15)  NOT NULL,
  FOLIO_INTERNO_OMD    FLOAT        NULL,
  ITEM_OMD             INT          NULL,
  NRO_CUPON            INT          NULL,
  TRANSACCION_OMD      VARCHAR(15)  NULL,
  Fecha_Mov            DATETIME     NOT NULL,
  Fecha_Pago           DATETIME     NULL,
  MONTO_UM_MOVIMIENTO  FLOAT        NOT NULL,
  MONTO_UM_PAGADO      FLOAT        NOT NULL,
  FOLIO_INTERNO        VARCHAR(15)  NOT NULL,
  TIPO_MOVIMIENTO      VARCHAR(10)  NOT NULL,
  CARTERA              VARCHAR(10)  NOT NULL,
  MONEDA_CARTERA       VARCHAR(15)  NULL,
  INTERESES_UM         FLOAT        NULL,
  AMORTIZACION_UM      FLOAT        NULL,
  SALDO_INSOLUTO       FLOAT        NULL,
  VALOR_NOMINAL        FLOAT        NULL,
  MONTO_MC_MOVIMIENTO  FLOAT        NOT NULL,
  DIF_VENCIMIENTO_UM   FLOAT        NULL,
  DIF_VENCIMIENTO_MC   FLOAT        NULL,
  NEMOTECNICO          VARCHAR(30)  NULL,
  MONTO_MC_PAGADO      FLOAT        NOT NULL,
  FECHA_EMISION_PAGO   DATETIME     NULL,
  CODIGO_BANCO         VARCHAR(10)  NULL,
  CUENTA_BANCO         VARCHAR(30)  NULL,
  -- The currency MONTO_MC_PAGADO is in, and who wrote the payment ("P" the payments screen, "L" a
  -- settlement, "R" a remittance, "D" and "F" the dividend loads, "V" the maturity calculation,
  -- "M" a treasury movement); NULL where nothing is paid, or in a row whose currency the upgrade
  -- could not tell.
  MONEDA_MC_PAGADO     VARCHAR(15)  NULL,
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
CREATE INDEX IX_TES_EGRING_CARTERA_TRANSACCION ON KX_TES_EGRING (Empresa, Transaccion, CARTERA, Fecha_Mov, TRANSACCION_OMD, FOLIO_INTERNO_OMD, MONTO_UM_MOVIMIENTO);
CREATE INDEX IX_TES_EGRING_CARTERA_PAGO ON KX_TES_EGRING (Empresa, CARTERA, Fecha_Pago) WHERE MONTO_MC_PAGADO > 0;
-- The flows that stem from an operation's item, whatever their own transaction.
CREATE INDEX IX_TES_EGRING_ORIGEN ON KX_TES_EGRING (Empresa, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD);

-- Copia de trabajo de la refoliación de vencimientos (mismas columnas, mismo orden)
CREATE TABLE KX_TES_EGRING_VORTAN (
  Empresa              VARCHAR(10)  NOT NULL,
  Transaccion          VARCHAR(15)  NOT NULL,
  FOLIO_INTERNO_OMD    FLOAT        NULL,
  ITEM_OMD             INT          NULL,
  NRO_CUPON            INT          NULL,
  TRANSACCION_OMD      VARCHAR(15)  NULL,
  Fecha_Mov            DATETIME     NOT NULL,
  Fecha_Pago           DATETIME     NULL,
  MONTO_UM_MOVIMIENTO  FLOAT        NOT NULL,
  MONTO_UM_PAGADO      FLOAT        NOT NULL,
  FOLIO_INTERNO        VARCHAR(15)  NOT NULL,
  TIPO_MOVIMIENTO      VARCHAR(10)  NOT NULL,
  CARTERA              VARCHAR(10)  NOT NULL,
  MONEDA_CARTERA       VARCHAR(15)  NULL,
  INTERESES_UM         FLOAT        NULL,
  AMORTIZACION_UM      FLOAT        NULL,
  SALDO_INSOLUTO       FLOAT        NULL,
  VALOR_NOMINAL        FLOAT        NULL,
  MONTO_MC_MOVIMIENTO  FLOAT        NOT NULL,
  DIF_VENCIMIENTO_UM   FLOAT        NULL,
  DIF_VENCIMIENTO_MC   FLOAT        NULL,
  NEMOTECNICO          VARCHAR(30)  NULL,
  MONTO_MC_PAGADO      FLOAT        NOT NULL,
  FECHA_EMISION_PAGO   DATETIME     NULL,
  CODIGO_BANCO         VARCHAR(10)  NULL,
  CUENTA_BANCO         VARCHAR(30)  NULL,
  MONEDA_MC_PAGADO     VARCHAR(15)  NULL,
  ORIGEN_PAGO          CHAR(1)      NULL
);

-- Current-account movements and who confirmed them (empty or NULL: not confirmed).
CREATE TABLE KX_TES_CTACTE (
  FOLIO_INTERNO_OMD  FLOAT        NULL,
  TRANSACCION_OMD    VARCHAR(15)  NULL,
  EMPRESA            VARCHAR(10)  NULL,
  CONFIRMADO_POR     VARCHAR(30)  NULL,
  -- The account, the movement and its running balances ("OMD - ZEV" from the XRT generation,
  -- "MANUAL" from the current-account screen), the confirmation and the keys of its cash flow.
  IDENTIDAD_CTA       VARCHAR(10)  NULL,
  NRO_CUENTA          VARCHAR(30)  NULL,
  FECHA_MOVIMIENTO    DATETIME     NULL,
  MONTO_MOVIMIENTO    FLOAT        NULL,
  SALDO               FLOAT        NULL,
  ORIGEN_MOVIMIENTO   VARCHAR(10)  NULL,
  FECHA_CONFIRMACION  DATETIME     NULL,
  MONTO_CONFIRMACION  FLOAT        NULL,
  SALDO_CONFIRMADO    FLOAT        NULL,
  TRANSACCION_TES     VARCHAR(10)  NULL,
  FOLIO_INTERNO_TES   VARCHAR(15)  NULL,
  ITEM_OMD            INT          NULL,
  NRO_CUPON_VCTO      INT          NULL,
  FECHA_OPERACION     DATETIME     NULL,
  TIPO_CONFIRMACION   VARCHAR(10)  NULL,
  FECHA_HORA          DATETIME     NULL,
  COMPONENTE          VARCHAR(10)  NULL,
  Version             INT          NULL
);
CREATE INDEX IX_TES_CTACTE_OPERACION ON KX_TES_CTACTE (FOLIO_INTERNO_OMD, TRANSACCION_OMD, EMPRESA);
CREATE INDEX IX_TES_CTACTE_TESORERIA ON KX_TES_CTACTE (EMPRESA, TRANSACCION_TES, FOLIO_INTERNO_TES);
CREATE INDEX IX_TES_CTACTE_CUENTA ON KX_TES_CTACTE (EMPRESA, IDENTIDAD_CTA, NRO_CUENTA);

-- Treasury movements of the movement screen: a non-empty Folio_Preimpreso means confirmed.
CREATE TABLE KX_TES_TRANSACC (
  Empresa            VARCHAR(10)  NOT NULL,
  Transaccion        VARCHAR(10)  NOT NULL,
  Folio_Interno      VARCHAR(15)  NOT NULL,
  Fecha_Movimiento   DATETIME     NULL,
  Tipo_Movimiento    VARCHAR(10)  NULL,
  Cartera            VARCHAR(10)  NULL,
  Moneda_Cartera     VARCHAR(10)  NULL,
  Monto_Um_Cartera   FLOAT        NULL,
  Login_Usuario      VARCHAR(10)  NULL,
  Folio_Preimpreso   VARCHAR(15)  NULL,
  Observacion        VARCHAR(50)  NULL,
  Fecha_Hora         DATETIME     NULL,
  Incluye_Omd        VARCHAR(1)   NULL,
  Folio_Transaccion  VARCHAR(15)  NULL,
  Item_Omd           FLOAT        NULL,
  Motivo_Operacion   VARCHAR(10)  NULL,
  En_Calce           VARCHAR(10)  NULL,
  Moneda_Movimiento  VARCHAR(15)  NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);
CREATE INDEX IX_TES_TRANSACC_LOGIN ON KX_TES_TRANSACC (Empresa, Login_Usuario);

-- The patrimony on whose account a movement is made, with its unit value and units.
CREATE TABLE KX_TES_TRAN_DATADI (
  Empresa        VARCHAR(10)  NOT NULL,
  Transaccion    VARCHAR(10)  NOT NULL,
  Folio_Interno  VARCHAR(15)  NOT NULL,
  Por_Cuenta_De  VARCHAR(10)  NULL,
  Valor_Cuota    FLOAT        NULL,
  Nro_Cuotas     FLOAT        NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

-- The distribution of a movement's amount over bank accounts, one row per account.
CREATE TABLE KX_TES_TRAN_DET_CTA (
  Empresa        VARCHAR(10)  NOT NULL,
  Transaccion    VARCHAR(10)  NOT NULL,
  Folio_Interno  VARCHAR(15)  NOT NULL,
  Banco          VARCHAR(10)  NOT NULL,
  Cta_Cte        VARCHAR(30)  NOT NULL,
  Monto          FLOAT        NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno, Banco, Cta_Cte)
);

-- Patrimonies of a company's portfolio.
CREATE TABLE KX_FIN_PATRIMONIO (
  Empresa        VARCHAR(10)  NOT NULL,
  Cartera        VARCHAR(10)  NOT NULL,
  Id_Patrimonio  VARCHAR(10)  NOT NULL,
  Descripcion    VARCHAR(60)  NULL,
  PRIMARY KEY (Empresa, Cartera, Id_Patrimonio)
);

-- ===== Investment operations (written outside this system; the columns read here) =====

CREATE TABLE KX_TRA_OMD (
  Empresa             VARCHAR(10)  NOT NULL,
  Transaccion         VARCHAR(15)  NOT NULL,
  Folio_Interno       FLOAT        NOT NULL,
  Cartera             VARCHAR(10)  NULL,
  Fecha_Operacion     DATETIME     NULL,
  Contraparte         VARCHAR(10)  NULL,
  Valor_Invertido_MC  FLOAT        NULL,
  Moneda_Operacion    VARCHAR(15)  NULL,
  Moneda_Pacto        VARCHAR(15)  NULL,
  Tasa_Pacto          FLOAT        NULL,
  Fecha_Vcto_Pacto    DATETIME     NULL,
  Folio_Preimpreso    VARCHAR(15)  NULL,
  Fecha_De_Pago       DATETIME     NULL,
  -- Agreed value, the accounts the operation is paid from and into (XRT files, payments), its
  -- exchange and its reason.
  Valor_Pactado_MC    FLOAT        NULL,
  Banco_Origen        VARCHAR(10)  NULL,
  Cta_Banco_Origen    VARCHAR(30)  NULL,
  Banco_Destino       VARCHAR(10)  NULL,
  Cta_Banco_Destino   VARCHAR(30)  NULL,
  Codigo_Bolsa        VARCHAR(10)  NULL,
  Motivo              VARCHAR(10)  NULL,
  -- Remark and document type of the operation, the agreed amounts of a repo and the
  -- counterparty's address item.
  Observacion         VARCHAR(255) NULL,
  Tipo_Documento      VARCHAR(50)  NULL,
  Valor_Pactado_UM    FLOAT        NULL,
  Contraparte_Dir     FLOAT        NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

CREATE TABLE KX_TRA_OMD_DET_RF (
  Empresa        VARCHAR(10)  NOT NULL,
  Transaccion    VARCHAR(15)  NOT NULL,
  Folio_Interno  FLOAT        NOT NULL,
  Item_Omd       INT          NOT NULL,
  Cartera        VARCHAR(10)  NULL,
  Nemotecnico    VARCHAR(30)  NULL,
  Valor_Nominal  FLOAT        NULL,
  -- Issuer, instrument and series of the instrument code.
  Emisor         VARCHAR(10)  NULL,
  Instrumento    VARCHAR(15)  NULL,
  Serie          VARCHAR(30)  NULL,
  -- The instrument's terms as bought: issue rate, unit, kind of nominal, market rate,
  -- agreed currency and maturity.
  Tasa_Emision       FLOAT        NULL,
  Moneda_Instrum     VARCHAR(15)  NULL,
  Tipo_Nominales     VARCHAR(10)  NULL,
  Tasa_Mercado       FLOAT        NULL,
  Moneda_Pacto       VARCHAR(15)  NULL,
  Fecha_Vencimiento  DATETIME     NULL,
  -- The purchase item that a sale, pledge or derivative points back to.
  Tipo_Instrum        VARCHAR(5)   NULL,
  Empresa_Rel         VARCHAR(10)  NULL,
  Transaccion_Rel     VARCHAR(15)  NULL,
  Folio_Interno_Rel   FLOAT        NULL,
  Item_Omd_Rel        INT          NULL,
  Valor_Pactado_UM    FLOAT        NULL,
  Valor_Pactado_MC    FLOAT        NULL,
  Valor_Invertido_UM  FLOAT        NULL,
  Valor_Invertido_MC  FLOAT        NULL,
  V_Invertido_Compr   FLOAT        NULL,
  Fecha_Emision       DATETIME     NULL,
  Porcen_Valor_PAR    FLOAT        NULL,
  -- The operation's exchange rate (the estimated rate for repo lines "R"), used by settlements.
  Tipo_Cambio         FLOAT        NULL,
  Tasa_Estimada       FLOAT        NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno, Item_Omd)
);
CREATE INDEX IX_TRA_OMD_DET_RF_REL ON KX_TRA_OMD_DET_RF (Folio_Interno_Rel, Transaccion_Rel, Item_Omd_Rel);
CREATE INDEX IX_TRA_OMD_DET_RF_NEMOTECNICO ON KX_TRA_OMD_DET_RF (Nemotecnico);

-- Early terminations of pledges: the terminating operation and the pledge it ends.
CREATE TABLE KX_TRA_OMD_PREPAGO_PACTO (
  Empresa            VARCHAR(10)  NOT NULL,
  Transaccion        VARCHAR(15)  NOT NULL,
  Folio_Interno      FLOAT        NOT NULL,
  Empresa_Rel        VARCHAR(10)  NOT NULL,
  Transaccion_Rel    VARCHAR(15)  NOT NULL,
  Folio_Interno_Rel  FLOAT        NOT NULL,
  Fecha_Prepago      DATETIME     NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

-- Forwards and the fixed-income items given in their guarantee.
CREATE TABLE KX_TRA_FWD (
  Empresa            VARCHAR(10)  NOT NULL,
  Transaccion        VARCHAR(15)  NOT NULL,
  Folio_Interno      FLOAT        NOT NULL,
  Cartera            VARCHAR(10)  NULL,
  Fecha_Operacion    DATETIME     NULL,
  Fecha_Vcto         DATETIME     NULL,
  -- The counterparty, the two currencies, the credit and charge accounts and the reason.
  Contraparte        VARCHAR(10)  NULL,
  Moneda_Origen      VARCHAR(15)  NULL,
  Moneda_Conversion  VARCHAR(15)  NULL,
  Banco_Abono        VARCHAR(10)  NULL,
  Cta_Banco_Abono    VARCHAR(30)  NULL,
  Banco_Cargo        VARCHAR(10)  NULL,
  Cta_Banco_Cargo    VARCHAR(30)  NULL,
  Motivo_Omd         VARCHAR(10)  NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

CREATE TABLE KX_TRA_FWD_DET_GARANTIA (
  Empresa            VARCHAR(10)  NOT NULL,
  Transaccion        VARCHAR(15)  NOT NULL,
  Folio_Interno      FLOAT        NOT NULL,
  Item_Omd           INT          NOT NULL,
  Tipo_Inversion     VARCHAR(5)   NULL,
  Valor_Nominal      FLOAT        NULL,
  Monto_Asignado     FLOAT        NULL,
  Transaccion_Rel    VARCHAR(15)  NULL,
  Folio_Interno_Rel  FLOAT        NULL,
  Item_Omd_Rel       INT          NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno, Item_Omd)
);

-- Fixed-income stock of the investment operations.
CREATE TABLE KX_TRA_OMD_STK_RF (
  Empresa            VARCHAR(10)  NOT NULL,
  Cartera            VARCHAR(10)  NULL,
  Transaccion        VARCHAR(15)  NOT NULL,
  Folio_Interno      FLOAT        NOT NULL,
  Item_Omd           INT          NOT NULL,
  Nemotecnico        VARCHAR(30)  NULL,
  Fecha_Emision      DATETIME     NULL,
  Fecha_Vencimiento  DATETIME     NULL,
  Valor_Nominal      FLOAT        NULL,
  Instrumento            VARCHAR(15)  NULL,
  Moneda_Instrum         VARCHAR(15)  NULL,
  Fecha_Stock            DATETIME     NULL,
  Valor_Nominal_Calculo  FLOAT        NULL,
  Valor_Pte_mc_Cpa       FLOAT        NULL,
  Valor_Pte_mc_Mdo       FLOAT        NULL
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
  Empresa          VARCHAR(10)  NULL,
  Importe          FLOAT        NULL,
  fecha_operacion  DATETIME     NULL,
  fecha_Valor      DATETIME     NULL,
  cod_presup       VARCHAR(20)  NULL,
  origen           VARCHAR(3)   NULL,
  -- The line's other fields, the keys of the cash flow sent and the file it went to.
  Fecha                  DATETIME     NULL,
  Cod_Flujo              VARCHAR(10)  NULL,
  Cuenta                 VARCHAR(30)  NULL,
  Signo                  VARCHAR(1)   NULL,
  Numero_Operacion       VARCHAR(10)  NULL,
  Texto                  VARCHAR(30)  NULL,
  Contraparte            VARCHAR(10)  NULL,
  Concepto               VARCHAR(24)  NULL,
  AMY                    INT          NULL,
  Fecha_Movimiento_ZEV   DATETIME     NULL,
  TRANSACCION_TES_ZEV    VARCHAR(10)  NULL,
  FOLIO_INTERNO_TES_ZEV  VARCHAR(15)  NULL,
  TRANSACCION_OMD_ZEV    VARCHAR(15)  NULL,
  FOLIO_INTERNO_OMD_ZEV  VARCHAR(15)  NULL,
  ITEM_OMD_ZEV           INT          NULL,
  NRO_CUPON_VCTO_ZEV     INT          NULL,
  FECHA_HORA             DATETIME     NULL,
  COMPONENTE             VARCHAR(10)  NULL,
  VERSION                INT          NULL
);
CREATE INDEX IX_XRT_MOVIMIENTOS_EMPRESA ON KX_XRT_MOVIMIENTOS (Empresa, origen);
CREATE INDEX IX_XRT_MOVIMIENTOS_OPERACION ON KX_XRT_MOVIMIENTOS (Empresa, origen, Numero_Operacion);
CREATE INDEX IX_XRT_MOVIMIENTOS_FECHA ON KX_XRT_MOVIMIENTOS (Fecha);

-- Valuation results of the operation items on each closing date.
CREATE TABLE KX_RES_MERCADO (
  empresa         VARCHAR(10)  NOT NULL,
  cartera         VARCHAR(10)  NULL,
  transaccion     VARCHAR(15)  NOT NULL,
  folio_interno   FLOAT        NOT NULL,
  item_omd        INT          NOT NULL,
  instrumento     VARCHAR(15)  NULL,
  moneda_instrum  VARCHAR(15)  NULL,
  fecha_cierre    DATETIME     NOT NULL,
  Valor_Par_mc    FLOAT        NULL,
  Valor_Par_UM    FLOAT        NULL,
  Valor_Nominal   FLOAT        NULL,
  Valor_Pte_UM_Cpa FLOAT       NULL,
  Valor_Pte_MC_Cpa FLOAT       NULL,
  Tasa_Compra     FLOAT        NULL,
  -- The holding's instrument code, issue date and maturity; "I" in COMPROMETIDO leaves it
  -- out of the maturity calculation.
  Nemotecnico     VARCHAR(30)  NULL,
  Fecha_Emision   DATETIME     NULL,
  Fecha_Vcto      DATETIME     NULL,
  COMPROMETIDO    VARCHAR(1)   NULL,
  Emisor          VARCHAR(10)  NULL
);
CREATE INDEX IX_RES_MERCADO_OPERACION ON KX_RES_MERCADO (empresa, transaccion, folio_interno, item_omd, fecha_cierre);
CREATE INDEX IX_RES_MERCADO_CARTERA ON KX_RES_MERCADO (cartera, fecha_cierre);

-- Effective-dated real-estate rows of an operation item.
CREATE TABLE KX_TRA_OMD_TAS_BRAIZ (
  Empresa        VARCHAR(10)  NOT NULL,
  Transaccion    VARCHAR(15)  NOT NULL,
  Folio_Interno  FLOAT        NOT NULL,
  Item_Omd       INT          NOT NULL,
  Fecha_Desde    DATETIME     NOT NULL,
  Fecha_Hasta    DATETIME     NULL,
  -- The two appraisals of the property and their currency.
  Tasacion_1     FLOAT        NULL,
  Tasacion_2     FLOAT        NULL,
  Moneda_Tas     VARCHAR(15)  NULL
);
CREATE INDEX IX_TRA_OMD_TAS_BRAIZ_OPERACION ON KX_TRA_OMD_TAS_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd);

-- Real-estate data rows of an operation item.
CREATE TABLE KX_TRA_OMD_DAT_BRAIZ (
  Empresa        VARCHAR(10)  NOT NULL,
  Transaccion    VARCHAR(15)  NOT NULL,
  Folio_Interno  FLOAT        NOT NULL,
  Item_Omd       INT          NOT NULL,
  CODIGO_EXTERNO VARCHAR(30)  NULL,
  -- The debtor of the mortgage loan: tax identity and name.
  CREDENCIAL     VARCHAR(12)  NULL,
  NOMBRE_DEUDOR  VARCHAR(60)  NULL
);
CREATE INDEX IX_TRA_OMD_DAT_BRAIZ_OPERACION ON KX_TRA_OMD_DAT_BRAIZ (Empresa, Transaccion, Folio_Interno, Item_Omd);
-- The loan's external code, by which the dividend files name a holding.
CREATE INDEX IX_TRA_OMD_DAT_BRAIZ_CODIGO_EXTERNO ON KX_TRA_OMD_DAT_BRAIZ (CODIGO_EXTERNO);
-- ===== Formula parameters, market rates and prices, term structures, taxes, parities =====

-- PAR and TIR formulas of the instrument descriptors.
CREATE TABLE KX_FIN_FORMULA_PAR (
  Codigo_Formula           VARCHAR(15)  NOT NULL,
  Cod_Utiliza_tasa         VARCHAR(15)  NULL,
  Codigo_Tasa              VARCHAR(15)  NULL,
  Cod_Utiliza_Precio       VARCHAR(15)  NULL,
  Tratamiento              VARCHAR(15)  NULL,
  Spread_Operacion         VARCHAR(5)   NULL,
  Spread_Factor            FLOAT        NULL,
  Spread_Variable          VARCHAR(5)   NULL,
  Valoriza_Acumulado       VARCHAR(5)   NULL,
  Dias_Habiles             VARCHAR(5)   NULL,
  Valoriza_Sobre           VARCHAR(15)  NULL,
  Aplica_Factor_Correccion VARCHAR(5)   NULL,
  Mon_Ind_Correccion       VARCHAR(15)  NULL,
  Fecha_Desde_Corr         VARCHAR(15)  NULL,
  Fecha_Hasta_Corr         VARCHAR(15)  NULL,
  Aplica_Devengamiento     VARCHAR(5)   NULL,
  Tratam_Devengamiento     VARCHAR(15)  NULL,
  REDONDEA_UM              VARCHAR(1)   NULL,
  AJUSTE_CALCULO_INTERESES VARCHAR(1)   NULL,
  PRIMARY KEY (Codigo_Formula)
);

CREATE TABLE KX_FIN_FORMULA_TIR (
  Codigo_Formula           VARCHAR(15)  NOT NULL,
  Cod_Utiliza_tasa         VARCHAR(15)  NULL,
  Codigo_Tasa              VARCHAR(15)  NULL,
  Cod_Utiliza_Precio       VARCHAR(15)  NULL,
  Tratamiento              VARCHAR(15)  NULL,
  Spread_Operacion         VARCHAR(5)   NULL,
  Spread_Factor            FLOAT        NULL,
  Spread_Variable          VARCHAR(5)   NULL,
  Valoriza_Acumulado       VARCHAR(5)   NULL,
  Dias_Habiles             VARCHAR(5)   NULL,
  Valoriza_Sobre           VARCHAR(15)  NULL,
  Aplica_Factor_Correccion VARCHAR(5)   NULL,
  Mon_Ind_Correccion       VARCHAR(15)  NULL,
  Fecha_Desde_Corr         VARCHAR(15)  NULL,
  Fecha_Hasta_Corr         VARCHAR(15)  NULL,
  Aplica_Devengamiento     VARCHAR(5)   NULL,
  Tratam_Devengamiento     VARCHAR(15)  NULL,
  REDONDEA_UM              VARCHAR(1)   NULL,
  PRIMARY KEY (Codigo_Formula)
);

-- Method to build a development table when the formula has no reference rate.
CREATE TABLE Kx_Fin_Met_SinTRef (
  Cod_Formula        VARCHAR(15)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL,
  Metodo_Sin_T_Ref   VARCHAR(15)  NULL,
  PRIMARY KEY (Cod_Formula, Fecha_Desde)
);

-- Method by which the basic rate of a formula is obtained.
CREATE TABLE Kx_Fin_Met_TBasica (
  Cod_Formula        VARCHAR(15)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL,
  METODO             VARCHAR(15)  NULL,
  Dias_Promedio      FLOAT        NULL,
  Codigo_Tasa        VARCHAR(15)  NULL,
  Mon_Nac_Ext        VARCHAR(1)   NULL,
  PRIMARY KEY (Cod_Formula, Fecha_Desde)
);

-- Margin method of a formula: two rate legs and how they combine, versioned by Fecha_Desde.
CREATE TABLE KX_FIN_MET_PMARGEN (
  Cod_Formula        VARCHAR(15)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL,
  Fecha_Aplica_1     VARCHAR(15)  NULL,
  Cod_Valor1         VARCHAR(15)  NULL,
  Tasa_Base_1        VARCHAR(15)  NULL,
  Interpolacion_1    VARCHAR(1)   NULL,
  Periodo_Aplica_D_1 VARCHAR(15)  NULL,
  Periodo_Aplica_H_1 VARCHAR(15)  NULL,
  Aplica_Flujo_1     VARCHAR(5)   NULL,
  Fecha_Aplica_2     VARCHAR(15)  NULL,
  Cod_Valor2         VARCHAR(15)  NULL,
  Tasa_Base_2        VARCHAR(15)  NULL,
  Interpolacion_2    VARCHAR(1)   NULL,
  Periodo_Aplica_D_2 VARCHAR(15)  NULL,
  Periodo_Aplica_H_2 VARCHAR(15)  NULL,
  Aplica_Flujo_2     VARCHAR(5)   NULL,
  Operacion          VARCHAR(5)   NULL,
  Operacion_1        VARCHAR(5)   NULL,
  Operacion_2        VARCHAR(5)   NULL,
  Redondeo_Truncado  VARCHAR(1)   NULL,
  Numero_Decimales   FLOAT        NULL,
  factor             FLOAT        NULL,
  Constante_1        FLOAT        NULL,
  Constante_2        FLOAT        NULL,
  Tasa_Conversion_1  VARCHAR(15)  NULL,
  Tasa_Conversion_2  VARCHAR(15)  NULL,
  PRIMARY KEY (Cod_Formula, Fecha_Desde)
);

-- Date-treatment codes that bound the coupons a formula takes into account.
CREATE TABLE KX_FIN_RANGO_CUPONES (
  Codigo_Formula     VARCHAR(15)  NOT NULL,
  Fecha_Desde        VARCHAR(15)  NOT NULL,
  Fecha_Hasta        VARCHAR(15)  NULL,
  PRIMARY KEY (Codigo_Formula, Fecha_Desde)
);

-- Market rates and prices of instrument codes by date and source.
CREATE TABLE KX_FIN_TASA_MERCAD (
  Codigo_Nemotecnico VARCHAR(30)  NOT NULL,
  Fecha              DATETIME     NOT NULL,
  Origen             VARCHAR(15)  NOT NULL,
  Valor              FLOAT        NULL,
  Tipo               VARCHAR(10)  NULL,
  PRIMARY KEY (Codigo_Nemotecnico, Fecha, Origen)
);
CREATE INDEX IX_FIN_TASA_MERCAD_FECHA ON KX_FIN_TASA_MERCAD (Fecha);

CREATE TABLE KX_FIN_PREC_MERCAD (
  Codigo_Nemotecnico VARCHAR(30)  NOT NULL,
  Fecha              DATETIME     NOT NULL,
  Origen             VARCHAR(15)  NOT NULL,
  Valor              FLOAT        NULL,
  Tipo               VARCHAR(10)  NULL,
  PRIMARY KEY (Codigo_Nemotecnico, Fecha, Origen)
);

CREATE TABLE KX_FIN_PREC_TITULO (
  Codigo_Nemotecnico VARCHAR(30)  NOT NULL,
  Fecha              DATETIME     NOT NULL,
  Origen             VARCHAR(15)  NOT NULL,
  Valor              FLOAT        NULL,
  PRIMARY KEY (Codigo_Nemotecnico, Fecha, Origen)
);

-- Term structures: bands of term (in the structure's unit, both ends included; an open end
-- when Dias_Hasta is NULL) with a rate, per code ("TIRMRA", "TIRMRA2", a rate or an
-- instrument code), date and source.
CREATE TABLE KX_FIN_VALOR_TRAMO (
  Codigo             VARCHAR(15)  NOT NULL,
  Fecha              DATETIME     NOT NULL,
  Origen             VARCHAR(15)  NOT NULL,
  Dias_Desde         FLOAT        NOT NULL,
  Dias_Hasta         FLOAT        NULL,
  Valor              FLOAT        NULL,
  Tipo               VARCHAR(10)  NULL,
  PRIMARY KEY (Codigo, Fecha, Origen, Dias_Desde)
);

-- The instrument term structures: unit of term ("DIA", "MES", "ANO") of each dated structure.
CREATE TABLE KX_FIN_FECHA_TRAMO (
  Codigo             VARCHAR(15)  NOT NULL,
  Fecha              DATETIME     NOT NULL,
  Origen             VARCHAR(15)  NOT NULL,
  Unidad_Medida      VARCHAR(5)   NULL,
  PRIMARY KEY (Codigo, Fecha, Origen)
);

-- Valid rate range of an instrument and/or an instrument code (NULL or one blank: any).
CREATE TABLE KX_FIN_RANGO_TASA (
  Instrumento        VARCHAR(15)  NULL,
  Nemotecnico        VARCHAR(30)  NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL,
  Valor_Inicial      FLOAT        NULL,
  Valor_Final        FLOAT        NULL
);
CREATE INDEX IX_FIN_RANGO_TASA ON KX_FIN_RANGO_TASA (Instrumento, Nemotecnico);

-- Term structures of instrument codes by type.
CREATE TABLE KX_FIN_NEM_VALOR_TRAMO (
  Codigo             VARCHAR(30)  NOT NULL,
  Tipo               VARCHAR(5)   NOT NULL,
  Fecha              DATETIME     NOT NULL,
  Dias_Desde         FLOAT        NOT NULL,
  Dias_Hasta         FLOAT        NULL,
  Valor              FLOAT        NULL,
  PRIMARY KEY (Codigo, Tipo, Fecha, Dias_Desde)
);

-- Rate bands by residual capital of an instrument and currency.
CREATE TABLE KX_FIN_VALTRA_CAPRES (
  FECHA_DESDE        DATETIME     NOT NULL,
  FECHA_HASTA        DATETIME     NULL,
  INSTRUMENTO        VARCHAR(15)  NOT NULL,
  MONEDA             VARCHAR(15)  NOT NULL,
  PRIMARY KEY (INSTRUMENTO, MONEDA, FECHA_DESDE)
);

CREATE TABLE KX_FIN_VALTRA_CAPRES_DET (
  FECHA_DESDE        DATETIME     NOT NULL,
  INSTRUMENTO        VARCHAR(15)  NOT NULL,
  MONEDA             VARCHAR(15)  NOT NULL,
  TRAMO_DESDE        FLOAT        NOT NULL,
  TRAMO_HASTA        FLOAT        NULL,
  TASA               FLOAT        NULL,
  PRIMARY KEY (INSTRUMENTO, MONEDA, FECHA_DESDE, TRAMO_DESDE)
);

-- The equivalent rate whose curve projects a rate or index.
ALTER TABLE KX_FIN_TASA_CONVER ADD Tasa_Equiv VARCHAR(15) NULL;

-- Taxes per tax code and geographic division: Definicion "MP" amount, "PP" percentage, "TA"
-- rate; Calculo "1" to "4" the amount the tax applies to.
CREATE TABLE KX_SYS_IMPUESTOS (
  Cod_Impuesto       VARCHAR(15)  NOT NULL,
  Cod_Div_Geo        VARCHAR(10)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL,
  Definicion         VARCHAR(2)   NULL,
  Calculo            VARCHAR(1)   NULL,
  Porcentaje         FLOAT        NULL,
  Monto              FLOAT        NULL,
  PRIMARY KEY (Cod_Impuesto, Cod_Div_Geo, Fecha_Desde)
);

-- Value type of a company's transaction.
CREATE TABLE KX_FIN_TIP_VALORES (
  Empresa            VARCHAR(10)  NOT NULL,
  Transaccion        VARCHAR(15)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL,
  Tipo_Valor         VARCHAR(15)  NULL,
  PRIMARY KEY (Empresa, Transaccion, Fecha_Desde)
);

-- Parities of a currency by bands of days.
CREATE TABLE KX_SYS_VAL_TRAMO (
  COD_MONEDA         VARCHAR(15)  NOT NULL,
  ORIGEN             VARCHAR(15)  NOT NULL,
  TIPO_PARIDAD       VARCHAR(5)   NOT NULL,
  MONEDA_PARIDAD     VARCHAR(15)  NOT NULL,
  FECHA              DATETIME     NOT NULL,
  DIAS_DESDE         FLOAT        NOT NULL,
  DIAS_HASTA         FLOAT        NULL,
  VALOR              FLOAT        NULL,
  PRIMARY KEY (COD_MONEDA, ORIGEN, TIPO_PARIDAD, MONEDA_PARIDAD, FECHA, DIAS_DESDE)
);

-- Fixed durations of an instrument type by validity range; an empty end date is open.
CREATE TABLE KX_FIN_INST_DURATION (
  Cod_Instrumento    VARCHAR(15)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL,
  Valor_Duration     FLOAT        NULL,
  PRIMARY KEY (Cod_Instrumento, Fecha_Desde)
);

-- Purchase rate restated coupon by coupon for a floating-rate purchase item.
CREATE TABLE KX_TRA_OMD_TASA_REC (
  Empresa              VARCHAR(10)  NOT NULL,
  Transaccion          VARCHAR(15)  NOT NULL,
  Folio_interno        VARCHAR(15)  NOT NULL,
  Item_Omd             FLOAT        NOT NULL,
  Nro_Cupon            FLOAT        NOT NULL,
  Fecha_Cupon          DATETIME     NULL,
  Tasa_Cpa_Recalculada FLOAT        NULL,
  Tasa_Cupon           FLOAT        NULL,
  Fecha_Hora_Registro  DATETIME     NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_interno, Item_Omd, Nro_Cupon)
);

-- Tax code of an instrument over a period (open end: Fecha_Hasta NULL).
CREATE TABLE KX_FIN_INSTRUM_IMP (
  Cod_Instrumento    VARCHAR(15)  NOT NULL,
  Fecha_Desde        DATETIME     NOT NULL,
  Fecha_Hasta        DATETIME     NULL,
  Cod_Impuesto       VARCHAR(15)  NULL,
  PRIMARY KEY (Cod_Instrumento, Fecha_Desde)
);

-- Values of an index or rate by date, whatever its parity currency (the index readers ask
-- without Moneda_Paridad).
CREATE INDEX IX_SYS_VAL_CAMBIO_FECHA ON KX_SYS_VAL_CAMBIO (Cod_Moneda, Tipo_De_Paridad, Fecha_Paridad);

-- Cash flows paid by each settlement ("LIQTES" folio); an annulled settlement's folio is in
-- KX_CTR_ANULACION and its links no longer count.
CREATE TABLE KX_TES_EGRING_LIQUIDACION (
  EMPRESA              VARCHAR(10)  NOT NULL,
  CARTERA              VARCHAR(10)  NULL,
  TRANSACCION          VARCHAR(10)  NOT NULL,
  FOLIO_INTERNO        VARCHAR(15)  NOT NULL,
  TRANSACCION_EGRING   VARCHAR(15)  NOT NULL,
  FOLIO_INTERNO_EGRING VARCHAR(15)  NOT NULL,
  NEMOTECNICO_EGRING   VARCHAR(30)  NULL,
  TIPO_MOVIMIENTO      VARCHAR(10)  NULL,
  FECHA_HORA           DATETIME     NULL,
  -- The rest of the identity of the flow the link pays (NULL in links written before: those name
  -- their flow by company, transaction, folio, movement type and a dividend's instrument code).
  MONEDA_CARTERA_EGRING    VARCHAR(15)  NULL,
  TRANSACCION_OMD_EGRING   VARCHAR(15)  NULL,
  FOLIO_INTERNO_OMD_EGRING FLOAT        NULL,
  ITEM_OMD_EGRING          INT          NULL,
  NRO_CUPON_EGRING         INT          NULL,
  FECHA_MOV_EGRING         DATETIME     NULL
);
CREATE INDEX IX_TES_EGRING_LIQUIDACION_FLUJO ON KX_TES_EGRING_LIQUIDACION (EMPRESA, TRANSACCION_EGRING, FOLIO_INTERNO_EGRING);
CREATE INDEX IX_TES_EGRING_LIQUIDACION_FOLIO ON KX_TES_EGRING_LIQUIDACION (EMPRESA, TRANSACCION, FOLIO_INTERNO);

-- Movimientos interbancarios y compromisos de cuentas por pagar / cobrar
-- Inter-bank transfer lines; a movement is the rows of one (Empresa, Transaccion,
-- Folio_Interno, Cartera, Fecha_Cierre); lines have no number and no unique key.
CREATE TABLE KX_TES_TRAN_INTERBANC (
  Empresa          VARCHAR(10)  NULL,
  Transaccion      VARCHAR(10)  NULL,
  Folio_Interno    VARCHAR(15)  NULL,
  Cartera          VARCHAR(10)  NULL,
  Fecha_Cierre     DATETIME     NULL,
  Banco_Origen     VARCHAR(10)  NULL,
  Cta_Cte_Origen   VARCHAR(30)  NULL,
  Moneda_Origen    VARCHAR(15)  NULL,
  Monto_Origen     FLOAT        NULL,
  Banco_Destino    VARCHAR(10)  NULL,
  Cta_Cte_Destino  VARCHAR(30)  NULL,
  Moneda_Destino   VARCHAR(15)  NULL,
  Monto_Destino    FLOAT        NULL,
  Cartera_Destino  VARCHAR(10)  NULL,
  Nro_Carta        VARCHAR(20)  NULL,
  Nota             VARCHAR(60)  NULL
);
CREATE INDEX IX_TES_TRAN_INTERBANC_MOVIMIENTO ON KX_TES_TRAN_INTERBANC (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Cierre);
CREATE INDEX IX_TES_TRAN_INTERBANC_FECHA ON KX_TES_TRAN_INTERBANC (Fecha_Cierre);

-- A commitment: one row per (Empresa, Transaccion, Folio_Interno, Fecha, Moneda), with its four
-- "COMP" flows in KX_TES_EGRING.
CREATE TABLE KX_TES_COMP_CTAS_PAGAR_COBRAR (
  Empresa          VARCHAR(10)  NULL,
  Transaccion      VARCHAR(10)  NULL,
  Folio_Interno    VARCHAR(15)  NULL,
  Fecha            DATETIME     NULL,
  Moneda           VARCHAR(15)  NULL,
  Monto            FLOAT        NULL,
  Cartera_Origen   VARCHAR(10)  NULL,
  Banco_Origen     VARCHAR(10)  NULL,
  Cta_Cte_Origen   VARCHAR(30)  NULL,
  Cartera_Destino  VARCHAR(10)  NULL,
  Banco_Destino    VARCHAR(10)  NULL,
  Cta_Cte_Destino  VARCHAR(30)  NULL,
  Observacion      VARCHAR(120) NULL
);
CREATE INDEX IX_TES_COMP_CTAS_CLAVE ON KX_TES_COMP_CTAS_PAGAR_COBRAR (Empresa, Transaccion, Folio_Interno, Fecha, Moneda);
CREATE INDEX IX_TES_COMP_CTAS_FECHA ON KX_TES_COMP_CTAS_PAGAR_COBRAR (Fecha);
-- Interfaz reporte tesoreria: traspaso, posiciones y vencimientos proyectados
-- Columns of the investment tables that the reallocation and the held positions read.
ALTER TABLE KX_TRA_OMD ADD Fecha_Hora DATETIME NULL;
ALTER TABLE KX_TRA_OMD ADD Operador VARCHAR(10) NULL;
ALTER TABLE KX_TRA_OMD ADD Tasa_Base_Pacto VARCHAR(15) NULL;
ALTER TABLE KX_TRA_OMD ADD Owner VARCHAR(10) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Item_Orden INT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Base_Par VARCHAR(15) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Base_Tir VARCHAR(15) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Valor_Par_UM FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Valor_Par_MC FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Valor_Pte_Cpa_UM FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Valor_Pte_Cpa_MC FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Comision_MC FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Impuesto_MC FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Pacto FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Base_Pacto VARCHAR(15) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fecha_Vcto_Pacto DATETIME NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Custodia_Dest VARCHAR(10) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD V_Invertido_Orig FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Saldo_Insoluto FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Emisor_Rel VARCHAR(10) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Instrumento_Rel VARCHAR(15) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Serie_Rel VARCHAR(30) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fecha_Emision_Rel DATETIME NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fecha_Vcto_Rel DATETIME NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Emision_Rel FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Mercado_Rel FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fija_Ajuste VARCHAR(1) NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Fecha_Emimat DATETIME NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Tasa_Financiera FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Cupones_Cortados FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Precio_Sucio FLOAT NULL;
ALTER TABLE KX_TRA_OMD_DET_RF ADD Precio_Limpio FLOAT NULL;

-- Moves of operation items between portfolios: ITEM_OMD moved, ITEM_MOVIMIENTO the item it
-- became; FOLIO_INTERNO is the move's numeric folio.
CREATE TABLE KX_TRA_OMD_TRAZA (
  EMPRESA             VARCHAR(10)  NOT NULL,
  EMPRESA_OMD         VARCHAR(10)  NULL,
  TRANSACCION_OMD     VARCHAR(15)  NOT NULL,
  FOLIO_INTERNO_OMD   FLOAT        NOT NULL,
  ITEM_OMD            INT          NOT NULL,
  ITEM_MOVIMIENTO     INT          NOT NULL,
  FOLIO_INTERNO       INT          NOT NULL,
  CARTERA_ORIGEN_MOV  VARCHAR(10)  NULL,
  CARTERA_MOVIMIENTO  VARCHAR(10)  NULL,
  FECHA_MOVIMIENTO    DATETIME     NULL,
  FECHA_HORA          DATETIME     NULL,
  VALOR_NOMINAL       FLOAT        NULL
);
CREATE INDEX IX_TRA_OMD_TRAZA_ITEM ON KX_TRA_OMD_TRAZA (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD);
CREATE INDEX IX_TRA_OMD_TRAZA_MOVIMIENTO ON KX_TRA_OMD_TRAZA (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_MOVIMIENTO);

-- Variable-income valuation results by close date (written outside this system).
CREATE TABLE KX_RES_VALORIZA_RV (
  Empresa            VARCHAR(10)  NOT NULL,
  Fecha_Cierre       DATETIME     NOT NULL,
  Cartera            VARCHAR(10)  NULL,
  Transaccion        VARCHAR(15)  NOT NULL,
  Folio_Interno      FLOAT        NOT NULL,
  Item_Omd           INT          NOT NULL,
  Instrumento        VARCHAR(15)  NULL,
  Moneda_Precio_Mdo  VARCHAR(15)  NULL,
  Valor_Mercado      FLOAT        NULL
);
CREATE INDEX IX_RES_VALORIZA_RV ON KX_RES_VALORIZA_RV (Empresa, Fecha_Cierre);

-- Work tables of the holdings at a date after reallocations, per run key.
CREATE TABLE KX_TEMP_REALLOCATION1 (
  EMPRESA VARCHAR(10) NULL, CARTERA VARCHAR(10) NULL, TRANSACCION VARCHAR(15) NULL, FOLIO_INTERNO FLOAT NULL,
  ITEM_OMD INT NULL, FECHA_COMPRA DATETIME NULL, FECHA_MOVIMIENTO DATETIME NULL, VALOR_NOMINAL FLOAT NULL,
  PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE INDEX IX_TEMP_REALLOCATION1 ON KX_TEMP_REALLOCATION1 (PID);
CREATE TABLE KX_TEMP_REALLOCATION1A (
  EMPRESA VARCHAR(10) NULL, TRANSACCION_OMD VARCHAR(15) NULL, FOLIO_INTERNO_OMD FLOAT NULL, ITEM_OMD INT NULL,
  FOLIO_INTERNO INT NULL, FECHA_MOVIMIENTO DATETIME NULL, PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE TABLE KX_TEMP_REALLOCATION1B (
  EMPRESA VARCHAR(10) NULL, CARTERA VARCHAR(10) NULL, TRANSACCION VARCHAR(15) NULL, FOLIO_INTERNO FLOAT NULL,
  ITEM_OMD INT NULL, FECHA_COMPRA DATETIME NULL, FOLIO_TRAZA INT NULL, FECHA_MOVIMIENTO DATETIME NULL,
  VALOR_NOMINAL FLOAT NULL, PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE TABLE KX_TEMP_REALLOCATION1C (
  EMPRESA VARCHAR(10) NULL, CARTERA VARCHAR(10) NULL, TRANSACCION VARCHAR(15) NULL, FOLIO_INTERNO FLOAT NULL,
  ITEM_OMD INT NULL, FECHA_COMPRA DATETIME NULL, FECHA_MOVIMIENTO DATETIME NULL, VALOR_NOMINAL FLOAT NULL,
  PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE TABLE KX_TEMP_REALLOCATION1D (
  EMPRESA VARCHAR(10) NULL, CARTERA VARCHAR(10) NULL, TRANSACCION VARCHAR(15) NULL, FOLIO_INTERNO FLOAT NULL,
  ITEM_OMD INT NULL, FECHA_COMPRA DATETIME NULL, FECHA_MOVIMIENTO DATETIME NULL, VALOR_NOMINAL FLOAT NULL,
  PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE TABLE KX_TEMP_REALLOCATION2 (
  EMPRESA VARCHAR(10) NULL, TRANSACCION VARCHAR(15) NULL, FOLIO_INTERNO FLOAT NULL, ITEM_OMD INT NULL,
  ITEM_OMD_REA INT NULL, PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE TABLE KX_TEMP_REALLO_CASO3_PASO1 (
  EMPRESA VARCHAR(10) NULL, TRANSACCION_OMD VARCHAR(15) NULL, FOLIO_INTERNO_OMD FLOAT NULL, ITEM_OMD INT NULL,
  FOLIO_INTERNO INT NULL, FECHA_MOVIMIENTO DATETIME NULL, PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE TABLE KX_TEMP_REALLO_CASO3_PASO2 (
  EMPRESA VARCHAR(10) NULL, CARTERA VARCHAR(10) NULL, TRANSACCION VARCHAR(15) NULL, FOLIO_INTERNO FLOAT NULL,
  ITEM_OMD INT NULL, FECHA_COMPRA DATETIME NULL, FOLIO_TRAZA INT NULL, FECHA_MOVIMIENTO DATETIME NULL,
  VALOR_NOMINAL FLOAT NULL, PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE TABLE KX_TEMP_REALLO_CASO3_PASO3 (
  EMPRESA VARCHAR(10) NULL, CARTERA VARCHAR(10) NULL, TRANSACCION VARCHAR(15) NULL, FOLIO_INTERNO FLOAT NULL,
  ITEM_OMD INT NULL, FECHA_COMPRA DATETIME NULL, FECHA_MOVIMIENTO DATETIME NULL, VALOR_NOMINAL FLOAT NULL,
  PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE TABLE KX_TEMP_OMD_DET_RF (
  EMPRESA VARCHAR(10) NULL, TRANSACCION VARCHAR(15) NULL, FOLIO_INTERNO FLOAT NULL, ITEM_OMD INT NULL,
  ITEM_ORDEN INT NULL, NEMOTECNICO VARCHAR(30) NULL, EMISOR VARCHAR(10) NULL, INSTRUMENTO VARCHAR(15) NULL,
  SERIE VARCHAR(30) NULL, FECHA_EMISION DATETIME NULL, FECHA_VENCIMIENTO DATETIME NULL, TASA_EMISION FLOAT NULL,
  TASA_BASE_PAR VARCHAR(15) NULL, TASA_BASE_TIR VARCHAR(15) NULL, MONEDA_INSTRUM VARCHAR(15) NULL,
  TIPO_NOMINALES VARCHAR(10) NULL, TIPO_INSTRUM VARCHAR(5) NULL, VALOR_NOMINAL FLOAT NULL, TASA_MERCADO FLOAT NULL,
  PORCEN_VALOR_PAR FLOAT NULL, VALOR_PAR_UM FLOAT NULL, VALOR_PAR_MC FLOAT NULL, VALOR_INVERTIDO_UM FLOAT NULL,
  VALOR_INVERTIDO_MC FLOAT NULL, VALOR_PTE_CPA_UM FLOAT NULL, VALOR_PTE_CPA_MC FLOAT NULL, COMISION_MC FLOAT NULL,
  IMPUESTO_MC FLOAT NULL, TASA_PACTO FLOAT NULL, TASA_BASE_PACTO VARCHAR(15) NULL, MONEDA_PACTO VARCHAR(15) NULL,
  FECHA_VCTO_PACTO DATETIME NULL, VALOR_PACTADO_UM FLOAT NULL, VALOR_PACTADO_MC FLOAT NULL, TASA_ESTIMADA FLOAT NULL,
  CARTERA VARCHAR(10) NULL, CUSTODIA_DEST VARCHAR(10) NULL, V_INVERTIDO_ORIG FLOAT NULL, V_INVERTIDO_COMPR FLOAT NULL,
  SALDO_INSOLUTO FLOAT NULL, EMPRESA_REL VARCHAR(10) NULL, TRANSACCION_REL VARCHAR(15) NULL,
  FOLIO_INTERNO_REL FLOAT NULL, ITEM_OMD_REL INT NULL, EMISOR_REL VARCHAR(10) NULL, INSTRUMENTO_REL VARCHAR(15) NULL,
  SERIE_REL VARCHAR(30) NULL, FECHA_EMISION_REL DATETIME NULL, FECHA_VCTO_REL DATETIME NULL,
  TASA_EMISION_REL FLOAT NULL, TASA_MERCADO_REL FLOAT NULL, FIJA_AJUSTE VARCHAR(1) NULL, FECHA_EMIMAT DATETIME NULL,
  TASA_FINANCIERA FLOAT NULL, CUPONES_CORTADOS FLOAT NULL, TIPO_CAMBIO FLOAT NULL, PRECIO_SUCIO FLOAT NULL,
  PRECIO_LIMPIO FLOAT NULL, PID FLOAT NOT NULL, FECHA_CREACION DATETIME NULL
);
CREATE INDEX IX_TEMP_OMD_DET_RF ON KX_TEMP_OMD_DET_RF (PID);

-- Held position items of a projection run, their sales and instrument codes.
CREATE TABLE KX_TEMP_VENCIMIENTOS_ACT (
  Operador VARCHAR(10) NULL, Empresa VARCHAR(10) NULL, Moneda_Operacion VARCHAR(15) NULL,
  Transaccion VARCHAR(15) NULL, Folio_Interno FLOAT NULL, Item_Omd INT NULL, Emisor VARCHAR(10) NULL,
  Instrumento VARCHAR(15) NULL, Serie VARCHAR(30) NULL, Nemotecnico VARCHAR(30) NULL, Tipo_Instrum VARCHAR(5) NULL,
  Valor_Nominal FLOAT NULL, Tasa_Mercado FLOAT NULL, Moneda_Pacto VARCHAR(15) NULL, Tasa_pacto FLOAT NULL,
  Tasa_Base_Pacto VARCHAR(15) NULL, Fecha_Vcto_Pacto DATETIME NULL, Tasa_Emision FLOAT NULL,
  Fecha_Emision DATETIME NULL, Fecha_Vencimiento DATETIME NULL, Moneda_Instrum VARCHAR(15) NULL,
  Tipo_Nominales VARCHAR(10) NULL, Tasa_Base_Par VARCHAR(15) NULL, Tasa_Base_Pte VARCHAR(15) NULL,
  Cartera VARCHAR(10) NULL, Fecha_Operacion DATETIME NULL, Tipo_Instrumento VARCHAR(5) NULL,
  Formula_Par VARCHAR(15) NULL, Formula_Pte VARCHAR(15) NULL, Valor_Invertido_UM FLOAT NULL,
  Valor_Invertido_MC FLOAT NULL, Valor_Pactado_UM FLOAT NULL, Valor_Pactado_MC FLOAT NULL,
  Emision_Implicita VARCHAR(1) NULL, Owner VARCHAR(10) NULL, Cupones_Cortados FLOAT NULL,
  FECHA_DE_PAGO DATETIME NULL, Tasa_Financiera FLOAT NULL, Custodia_Dest VARCHAR(10) NULL, Tipo_Cambio FLOAT NULL,
  Pid FLOAT NOT NULL, Fecha_Creacion DATETIME NULL
);
CREATE INDEX IX_TEMP_VENCIMIENTOS_ACT ON KX_TEMP_VENCIMIENTOS_ACT (Pid);
CREATE TABLE KX_TEMP_VENCIMIENTOS_RES (
  Operador VARCHAR(10) NULL, Empresa VARCHAR(10) NULL, Moneda_Operacion VARCHAR(15) NULL,
  Transaccion VARCHAR(15) NULL, Folio_Interno FLOAT NULL, Item_Omd INT NULL, Emisor VARCHAR(10) NULL,
  Instrumento VARCHAR(15) NULL, Serie VARCHAR(30) NULL, Nemotecnico VARCHAR(30) NULL, Tipo_Instrum VARCHAR(5) NULL,
  Valor_Nominal FLOAT NULL, Tasa_Mercado FLOAT NULL, Moneda_Pacto VARCHAR(15) NULL, Tasa_pacto FLOAT NULL,
  Tasa_Base_Pacto VARCHAR(15) NULL, Fecha_Vcto_Pacto DATETIME NULL, Tasa_Emision FLOAT NULL,
  Fecha_Emision DATETIME NULL, Fecha_Vencimiento DATETIME NULL, Moneda_Instrum VARCHAR(15) NULL,
  Tipo_Nominales VARCHAR(10) NULL, Tasa_Base_Par VARCHAR(15) NULL, Tasa_Base_Pte VARCHAR(15) NULL,
  Cartera VARCHAR(10) NULL, Fecha_Operacion DATETIME NULL, Tipo_Instrumento VARCHAR(5) NULL,
  Formula_Par VARCHAR(15) NULL, Formula_Pte VARCHAR(15) NULL, Valor_Invertido_UM FLOAT NULL,
  Valor_Invertido_MC FLOAT NULL, Valor_Pactado_UM FLOAT NULL, Valor_Pactado_MC FLOAT NULL,
  Emision_Implicita VARCHAR(1) NULL, Owner VARCHAR(10) NULL, Cupones_Cortados FLOAT NULL,
  FECHA_DE_PAGO DATETIME NULL, Tasa_Financiera FLOAT NULL, Custodia_Dest VARCHAR(10) NULL, Tipo_Cambio FLOAT NULL,
  Nominales_Ventas_Dia FLOAT NULL, Nominales_Vendidos FLOAT NULL, Nominales_Vendidos_Reales FLOAT NULL,
  Pid FLOAT NOT NULL, Fecha_Creacion DATETIME NULL, Marca_Fpago VARCHAR(1) NULL
);
CREATE INDEX IX_TEMP_VENCIMIENTOS_RES ON KX_TEMP_VENCIMIENTOS_RES (Pid, Folio_Interno, Item_Omd);
CREATE TABLE KX_TEMP_VENCIMIENTOS_RES2 (
  Operador VARCHAR(10) NULL, Empresa VARCHAR(10) NULL, Moneda_Operacion VARCHAR(15) NULL,
  Transaccion VARCHAR(15) NULL, Folio_Interno FLOAT NULL, Item_Omd INT NULL, Emisor VARCHAR(10) NULL,
  Instrumento VARCHAR(15) NULL, Serie VARCHAR(30) NULL, Nemotecnico VARCHAR(30) NULL, Tipo_Instrum VARCHAR(5) NULL,
  Valor_Nominal FLOAT NULL, Tasa_Mercado FLOAT NULL, Moneda_Pacto VARCHAR(15) NULL, Tasa_pacto FLOAT NULL,
  Tasa_Base_Pacto VARCHAR(15) NULL, Fecha_Vcto_Pacto DATETIME NULL, Tasa_Emision FLOAT NULL,
  Fecha_Emision DATETIME NULL, Fecha_Vencimiento DATETIME NULL, Moneda_Instrum VARCHAR(15) NULL,
  Tipo_Nominales VARCHAR(10) NULL, Tasa_Base_Par VARCHAR(15) NULL, Tasa_Base_Pte VARCHAR(15) NULL,
  Cartera VARCHAR(10) NULL, Fecha_Operacion DATETIME NULL, Tipo_Instrumento VARCHAR(5) NULL,
  Formula_Par VARCHAR(15) NULL, Formula_Pte VARCHAR(15) NULL, Valor_Invertido_UM FLOAT NULL,
  Valor_Invertido_MC FLOAT NULL, Valor_Pactado_UM FLOAT NULL, Valor_Pactado_MC FLOAT NULL,
  Emision_Implicita VARCHAR(1) NULL, Owner VARCHAR(10) NULL, Cupones_Cortados FLOAT NULL,
  FECHA_DE_PAGO DATETIME NULL, Tasa_Financiera FLOAT NULL, Custodia_Dest VARCHAR(10) NULL, Tipo_Cambio FLOAT NULL,
  Nominales_Ventas_Dia FLOAT NULL, Nominales_Vendidos FLOAT NULL, Nominales_Vendidos_Reales FLOAT NULL,
  Pid FLOAT NOT NULL, Fecha_Creacion DATETIME NULL, Marca_Fpago VARCHAR(1) NULL
);
CREATE INDEX IX_TEMP_VENCIMIENTOS_RES2 ON KX_TEMP_VENCIMIENTOS_RES2 (Pid);
CREATE TABLE KX_TRA_OMD_VENTAS (
  EMPRESA_rel VARCHAR(10) NULL, transaccion_rel VARCHAR(15) NULL, folio_interno_rel FLOAT NULL,
  item_omd_rel INT NULL, FECHA_OPERACION DATETIME NULL, fecha_de_pago DATETIME NULL, VALOR_NOMINAL FLOAT NULL,
  Pid FLOAT NOT NULL, Fecha_Creacion DATETIME NULL
);
CREATE INDEX IX_TRA_OMD_VENTAS ON KX_TRA_OMD_VENTAS (Pid, folio_interno_rel, item_omd_rel);
CREATE TABLE KX_FIN_VALORIZ_NEMOS (
  NEMOTECNICO VARCHAR(30) NULL, Pid FLOAT NOT NULL, Fecha_Creacion DATETIME NULL
);
-- Market rates loaded for a run (only purged here).
CREATE TABLE KX_FIN_TASA_MERCAD_NEM (
  Pid FLOAT NOT NULL, Fecha_Creacion DATETIME NULL
);

-- Staging rows of the treasury report transfers, by transfer time and company.
CREATE TABLE KX_REPORTE_TESORERIA (
  Fecha_Hora_Traspaso DATETIME NOT NULL, Login_Usuario VARCHAR(30) NULL, Transaccion VARCHAR(15) NULL,
  Folio_Interno VARCHAR(20) NULL, Item_OMD INT NULL, Instrumento VARCHAR(15) NULL, Bukrs VARCHAR(10) NULL,
  ID VARCHAR(60) NULL, Fecha DATETIME NULL, Banco_Orig VARCHAR(10) NULL, Banco VARCHAR(30) NULL,
  Cuenta VARCHAR(60) NULL, Moneda VARCHAR(15) NULL, Monto_UM FLOAT NULL, Monto_MC FLOAT NULL
);
CREATE INDEX IX_REPORTE_TESORERIA ON KX_REPORTE_TESORERIA (Fecha_Hora_Traspaso, Bukrs);
-- Interfaz XRT: códigos de flujo
-- The mappings of the program's transactions to XRT flow and budget codes: by instrument, or by
-- classification type and node; optional columns not set are NULL.
CREATE TABLE KX_XRT_COD_FLUJOS (
  Transaccion            VARCHAR(10)  NOT NULL,
  Movimiento             VARCHAR(10)  NOT NULL,
  Componente             VARCHAR(10)  NULL,
  Tipo_Clasificacion     VARCHAR(10)  NULL,
  Clasificacion_Instrum  INT          NULL,
  Instrumento            VARCHAR(10)  NULL,
  Codigo_Flujo           VARCHAR(10)  NULL,
  Tipo_Flujo             VARCHAR(30)  NULL,
  Codigo_Presup          VARCHAR(10)  NULL
);
CREATE INDEX IX_XRT_COD_FLUJOS ON KX_XRT_COD_FLUJOS (Transaccion, Movimiento);
-- Remesas de mutuos hipotecarios
-- One row per remittance folio ("REMESA") of a company; written at each company change of a load.
CREATE TABLE KX_TES_EGRING_REMESAS (
  EMPRESA         VARCHAR(10)   NOT NULL,
  TRANSACCION     VARCHAR(10)   NOT NULL,
  FOLIO_INTERNO   VARCHAR(15)   NOT NULL,
  FECHA_HORA      DATETIME      NULL,
  USUARIO         VARCHAR(30)   NULL,
  NOMBRE_ARCHIVO  VARCHAR(250)  NULL,
  PRIMARY KEY (EMPRESA, TRANSACCION, FOLIO_INTERNO)
);

-- One row per loaded line: the instalment (coupon of the loan's operation item) a remittance paid.
CREATE TABLE KX_TES_EGRING_REMESAS_DET (
  EMPRESA            VARCHAR(10)  NOT NULL,
  TRANSACCION        VARCHAR(10)  NOT NULL,
  FOLIO_INTERNO      VARCHAR(15)  NOT NULL,
  TRANSACCION_OMD    VARCHAR(15)  NOT NULL,
  FOLIO_INTERNO_OMD  FLOAT        NOT NULL,
  ITEM_OMD           INT          NOT NULL,
  NUMERO_CUPON       INT          NOT NULL,
  FECHA_PAGO         DATETIME     NULL,
  -- "S" when the line paid the instalment's maturity row, "N" when it only brought concepts;
  -- NULL (rows loaded before the column) counts as paid.
  PAGA_DIVIDENDO     CHAR(1)      NULL,
  -- The amounts the line paid the instalment with (0 when it paid nothing); NULL in rows loaded
  -- before the columns, whose amounts are not known.
  MONTO_UM_PAGADO    FLOAT        NULL,
  MONTO_MC_PAGADO    FLOAT        NULL
);
CREATE INDEX IX_TES_EGRING_REMESAS_DET_CUPON ON KX_TES_EGRING_REMESAS_DET (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NUMERO_CUPON);
CREATE INDEX IX_TES_EGRING_REMESAS_DET_FOLIO ON KX_TES_EGRING_REMESAS_DET (EMPRESA, TRANSACCION, FOLIO_INTERNO);

-- Additional concepts of an instalment, signed: "INTERESES", "SEGURO", "COMISION ADM",
-- "COMISION ADIC", "IMPUESTO"; FOLIO_REMESA is the remittance that wrote the row.
CREATE TABLE KX_TES_EGRING_ADICIONALES (
  EMPRESA              VARCHAR(10)  NOT NULL,
  TRANSACCION_OMD      VARCHAR(15)  NOT NULL,
  FOLIO_INTERNO_OMD    FLOAT        NOT NULL,
  ITEM_OMD             INT          NOT NULL,
  NRO_CUPON            INT          NOT NULL,
  CONCEPTO_MOVIMIENTO  VARCHAR(20)  NOT NULL,
  FECHA_PAGO           DATETIME     NULL,
  MONTO_UM             FLOAT        NULL,
  MONTO_MC             FLOAT        NULL,
  FOLIO_REMESA         VARCHAR(15)  NULL,
  FECHA_HORA           DATETIME     NULL
);
CREATE INDEX IX_TES_EGRING_ADICIONALES_CUPON ON KX_TES_EGRING_ADICIONALES (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON);
CREATE INDEX IX_TES_EGRING_ADICIONALES_REMESA ON KX_TES_EGRING_ADICIONALES (EMPRESA, FOLIO_REMESA);

-- Libro de pagos, cobros de bonos de reconocimiento y cuentas banco por defecto
-- Rows of the payments book: one per movement of a period; deleted per kind and period.
CREATE TABLE KX_TES_PAGOS (
  Fecha_desde       DATETIME     NULL,
  Fecha_hasta       DATETIME     NULL,
  Tipo_Transaccion  VARCHAR(10)  NULL,
  Empresa           VARCHAR(10)  NULL,
  Transaccion       VARCHAR(10)  NULL,
  Folio_Interno     VARCHAR(15)  NULL,
  Item_Omd          FLOAT        NULL,
  Cartera           VARCHAR(10)  NULL,
  Nemotecnico       VARCHAR(30)  NULL,
  Emisor            VARCHAR(10)  NULL,
  Instrumento       VARCHAR(10)  NULL,
  Serie             VARCHAR(30)  NULL,
  Fecha_pago        DATETIME     NULL,
  contraparte       VARCHAR(10)  NULL,
  tipo_operacion    VARCHAR(10)  NULL,
  Tipo_Movimiento   VARCHAR(10)  NULL,
  Glosa_1           VARCHAR(70)  NULL,
  Moneda_instrum    VARCHAR(15)  NULL,
  valor_um          FLOAT        NULL,
  Moneda_conver     VARCHAR(15)  NULL,
  valor_mc          FLOAT        NULL,
  marca             VARCHAR(1)   NULL,
  respado_fisico    VARCHAR(50)  NULL,
  cuenta            VARCHAR(50)  NULL,
  Observacion       VARCHAR(60)  NULL
);
CREATE INDEX IX_TES_PAGOS_PERIODO ON KX_TES_PAGOS (Fecha_desde, Fecha_hasta, Tipo_Transaccion);

-- The user's remarks on book lines, found again by their first five columns.
CREATE TABLE KX_TES_PAGOS_OBS (
  Fecha_pago        DATETIME     NULL,
  Transaccion       VARCHAR(10)  NULL,
  Folio_Interno     VARCHAR(15)  NULL,
  Nemotecnico       VARCHAR(30)  NULL,
  Tipo_Movimiento   VARCHAR(10)  NULL,
  Observacion       VARCHAR(60)  NULL
);
CREATE INDEX IX_TES_PAGOS_OBS ON KX_TES_PAGOS_OBS (Fecha_pago, Transaccion, Folio_Interno);

-- Default bank and account of a company's cash flows matching optional criteria (NULL: any).
CREATE TABLE KX_SYS_CUENTA_DEFAULT (
  EMPRESA           VARCHAR(10)  NOT NULL,
  CARTERA           VARCHAR(10)  NULL,
  TIPO_MOVIMIENTO   VARCHAR(10)  NULL,
  EMISOR            VARCHAR(10)  NULL,
  INSTRUMENTO       VARCHAR(10)  NULL,
  MONEDA_PAGO       VARCHAR(15)  NULL,
  CONTRAPARTE       VARCHAR(10)  NULL,
  CUSTODIO          VARCHAR(10)  NULL,
  FECHA_DESDE       DATETIME     NOT NULL,
  FECHA_HASTA       DATETIME     NULL,
  CODIGO_BANCO      VARCHAR(10)  NOT NULL,
  CUENTA_BANCO      VARCHAR(30)  NOT NULL
);
CREATE INDEX IX_SYS_CUENTA_DEFAULT ON KX_SYS_CUENTA_DEFAULT (EMPRESA, FECHA_DESDE);

-- Additional data of a bought item: the debtor of a recognition bond and its collection.
CREATE TABLE KX_TRA_OMD_DAT_ADI (
  Empresa           VARCHAR(10)  NOT NULL,
  Transaccion       VARCHAR(15)  NOT NULL,
  Folio_Interno     FLOAT        NOT NULL,
  Item_Omd          INT          NOT NULL,
  Nombre            VARCHAR(60)  NULL,
  Fecha_Cobro       DATETIME     NULL,
  Estado            VARCHAR(10)  NULL,
  Valor_Cobrado     FLOAT        NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno, Item_Omd)
);

-- Pagos de tesorería
-- Work rows of the payments and settlement screens: one per selected cash flow of one run (PID),
-- purged by the later runs one day after FECHA_CREACION.
CREATE TABLE KX_TES_EGRING_PAGOS (
  EMPRESA              VARCHAR(10)  NULL,
  CARTERA              VARCHAR(10)  NULL,
  FOLIO_INTERNO        VARCHAR(15)  NULL,
  TRANSACCION          VARCHAR(10)  NULL,
  TIPO_MOVIMIENTO      VARCHAR(10)  NULL,
  FECHA_MOV            DATETIME     NULL,
  TRANSACCION_OMD      VARCHAR(10)  NULL,
  FOLIO_INTERNO_OMD    VARCHAR(15)  NULL,
  NRO_CUPON            FLOAT        NULL,
  ITEM_OMD             FLOAT        NULL,
  NEMOTECNICO          VARCHAR(30)  NULL,
  FECHA_PAGO           DATETIME     NULL,
  MONTO_UM_MOVIMIENTO  FLOAT        NULL,
  MONTO_MC_MOVIMIENTO  FLOAT        NULL,
  MONTO_UM_PAGADO      FLOAT        NULL,
  MONTO_MC_PAGADO      FLOAT        NULL,
  NOMBRE_DEUDOR        VARCHAR(60)  NULL,
  MONEDA_INSTRUM       VARCHAR(15)  NULL,
  MODIFICADO           VARCHAR(1)   NULL,
  CODIGO_BANCO         VARCHAR(10)  NULL,
  CUENTA_BANCO         VARCHAR(30)  NULL,
  INTERESES_UM         FLOAT        NULL,
  AMORTIZACION_UM      FLOAT        NULL,
  EMISOR               VARCHAR(10)  NULL,
  INSTRUMENTO          VARCHAR(10)  NULL,
  SERIE                VARCHAR(30)  NULL,
  contraparte          VARCHAR(10)  NULL,
  PID                  VARCHAR(10)  NULL,
  FECHA_CREACION       DATETIME     NULL,
  FOLIO_LIQUIDACION    VARCHAR(15)  NULL,
  -- The flow's payment columns as the payments selection read them; the save requires them.
  FECHA_PAGO_LEIDO      DATETIME     NULL,
  MONTO_UM_PAGADO_LEIDO FLOAT        NULL,
  MONTO_MC_PAGADO_LEIDO FLOAT        NULL,
  CODIGO_BANCO_LEIDO    VARCHAR(10)  NULL,
  CUENTA_BANCO_LEIDO    VARCHAR(30)  NULL,
  -- "S" when a settlement not annulled pays the flow.
  LIQUIDADO             VARCHAR(1)   NULL,
  -- The flow's identity as KX_TES_EGRING holds it, where the columns above show another value:
  -- its portfolio currency (the currency of its MC) and its originating operation and coupon.
  MONEDA_CARTERA          VARCHAR(15)  NULL,
  FLUJO_TRANSACCION_OMD   VARCHAR(15)  NULL,
  FLUJO_FOLIO_INTERNO_OMD FLOAT        NULL,
  FLUJO_ITEM_OMD          INT          NULL,
  FLUJO_NRO_CUPON         INT          NULL,
  -- What the paid MC was made for: its currency, its origin ("C" converted from the paid UM, "T"
  -- typed, "P" the flow's own amounts due, "L" as the flow holds it, "X" none: stale), the payment
  -- date and the bank and account. NULL in the rows a selection inserts: the flow's values as read.
  MONEDA_MC_PAGADO        VARCHAR(15)  NULL,
  ORIGEN_MC_PAGADO        CHAR(1)      NULL,
  FECHA_MC_PAGADO         DATETIME     NULL,
  BANCO_MC_PAGADO         VARCHAR(10)  NULL,
  CUENTA_MC_PAGADO        VARCHAR(30)  NULL
);
CREATE INDEX IX_TES_EGRING_PAGOS_PID ON KX_TES_EGRING_PAGOS (PID, FOLIO_INTERNO_OMD, FOLIO_INTERNO);
CREATE INDEX IX_TES_EGRING_PAGOS_CREACION ON KX_TES_EGRING_PAGOS (FECHA_CREACION);
-- A run's work row by its flow's identity: the twin choice, the stamp of a settlement and the edits.
CREATE INDEX IX_TES_EGRING_PAGOS_FLUJO ON KX_TES_EGRING_PAGOS (PID, FOLIO_INTERNO, TRANSACCION);

-- Forward curves: forwards whose conversion follows a curve, with the forward's columns.
CREATE TABLE KX_TRA_FWD_CURVA (
  Empresa            VARCHAR(10)  NOT NULL,
  Transaccion        VARCHAR(15)  NOT NULL,
  Folio_Interno      FLOAT        NOT NULL,
  Cartera            VARCHAR(10)  NULL,
  Fecha_Operacion    DATETIME     NULL,
  Fecha_Vcto         DATETIME     NULL,
  Contraparte        VARCHAR(10)  NULL,
  Moneda_Origen      VARCHAR(15)  NULL,
  Moneda_Conversion  VARCHAR(15)  NULL,
  PRIMARY KEY (Empresa, Transaccion, Folio_Interno)
);

-- Dividends of the variable-income holdings, by number and currency.
CREATE TABLE KX_RES_DIVIDENDOS_RV (
  Empresa        VARCHAR(10)  NOT NULL,
  Cartera        VARCHAR(10)  NOT NULL,
  Nemotecnico    VARCHAR(30)  NOT NULL,
  Nro_Dividendo  VARCHAR(15)  NOT NULL,
  Moneda         VARCHAR(15)  NOT NULL,
  Fecha_Pago     DATETIME     NULL,
  Monto          FLOAT        NULL
);
CREATE INDEX IX_RES_DIVIDENDOS_RV_CLAVE ON KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda);

-- Distributions of the funds held, by the distribution's transaction and folio.
CREATE TABLE KX_RES_DISTRIBUCION_NAV (
  Empresa        VARCHAR(10)  NOT NULL,
  Cartera        VARCHAR(10)  NOT NULL,
  Transaccion    VARCHAR(15)  NOT NULL,
  Folio_Interno  VARCHAR(15)  NOT NULL,
  Nemotecnico    VARCHAR(30)  NULL,
  Moneda         VARCHAR(15)  NULL,
  Monto          FLOAT        NULL
);
CREATE INDEX IX_RES_DISTRIBUCION_NAV_CLAVE ON KX_RES_DISTRIBUCION_NAV (Empresa, Cartera, Transaccion, Folio_Interno);

-- Saldo de caja diario
-- Stored end-of-day balance per company, portfolio, currency, bank, account and day (inserted
-- without a column list: keep the order).
CREATE TABLE KX_RES_SALDO_CAJA (
  EMPRESA                 VARCHAR(10)  NOT NULL,
  CARTERA                 VARCHAR(10)  NOT NULL,
  FECHA_SALDO             DATETIME     NOT NULL,
  MONEDA                  VARCHAR(15)  NULL,
  BANCO                   VARCHAR(10)  NULL,
  CTA_CTE                 VARCHAR(30)  NULL,
  SALDO                   FLOAT        NULL,
  CUENTAS_POR_COBRAR      FLOAT        NULL,
  CUENTAS_POR_PAGAR       FLOAT        NULL,
  CUENTAS_POR_COBRAR_LIQ  FLOAT        NULL,
  CUENTAS_POR_PAGAR_LIQ   FLOAT        NULL,
  CUENTAS_POR_COBRAR_PEN  FLOAT        NULL,
  CUENTAS_POR_PAGAR_PEN   FLOAT        NULL,
  MOV_TESORERIA           FLOAT        NULL,
  MOV_INTERBANCARIO       FLOAT        NULL
);
CREATE INDEX IX_RES_SALDO_CAJA ON KX_RES_SALDO_CAJA (EMPRESA, CARTERA, FECHA_SALDO, BANCO, CTA_CTE);
-- The run's movement lines of the day being computed.
CREATE TABLE KX_TEMP_SALDO_CAJA (
  EMPRESA                 VARCHAR(10)  NULL,
  CARTERA                 VARCHAR(10)  NULL,
  FECHA_MOV               DATETIME     NULL,
  MOVIMIENTO              VARCHAR(99)  NULL,
  MONEDA                  VARCHAR(15)  NULL,
  BANCO                   VARCHAR(10)  NULL,
  CTA_CTE                 VARCHAR(30)  NULL,
  CUENTAS_POR_COBRAR      FLOAT        NULL,
  CUENTAS_POR_PAGAR       FLOAT        NULL,
  CUENTAS_POR_COBRAR_LIQ  FLOAT        NULL,
  CUENTAS_POR_PAGAR_LIQ   FLOAT        NULL,
  MOV_TESORERIA           FLOAT        NULL,
  MOV_INTERBANCARIO       FLOAT        NULL,
  MOVIMIENTO_DET          VARCHAR(99)  NULL,
  MOVIMIENTO_SCART        VARCHAR(99)  NULL,
  MOVIMIENTO_SCART_DET    VARCHAR(99)  NULL,
  PID                     INT          NULL,
  FECHA_CREACION          DATETIME     NULL
);
CREATE INDEX IX_TEMP_SALDO_CAJA_PID ON KX_TEMP_SALDO_CAJA (PID, EMPRESA, CARTERA, BANCO, CTA_CTE);
CREATE INDEX IX_TEMP_SALDO_CAJA_CREACION ON KX_TEMP_SALDO_CAJA (FECHA_CREACION);
-- The detail lines behind the stored balances, for the bank statements.
CREATE TABLE KX_RES_SALDO_CAJA_DET (
  EMPRESA                 VARCHAR(10)  NULL,
  CARTERA                 VARCHAR(10)  NULL,
  FECHA_MOV               DATETIME     NULL,
  MOVIMIENTO              VARCHAR(99)  NULL,
  MONEDA                  VARCHAR(15)  NULL,
  BANCO                   VARCHAR(10)  NULL,
  CTA_CTE                 VARCHAR(30)  NULL,
  CUENTAS_POR_COBRAR      FLOAT        NULL,
  CUENTAS_POR_PAGAR       FLOAT        NULL,
  CUENTAS_POR_COBRAR_LIQ  FLOAT        NULL,
  CUENTAS_POR_PAGAR_LIQ   FLOAT        NULL,
  MOV_TESORERIA           FLOAT        NULL,
  MOV_INTERBANCARIO       FLOAT        NULL,
  MOVIMIENTO_DET          VARCHAR(99)  NULL,
  MOVIMIENTO_SCART        VARCHAR(99)  NULL,
  MOVIMIENTO_SCART_DET    VARCHAR(99)  NULL
);
CREATE INDEX IX_RES_SALDO_CAJA_DET_FECHA ON KX_RES_SALDO_CAJA_DET (FECHA_MOV, EMPRESA, CARTERA);
-- The accounts with activity in the window of the day, their openings (run key, creation time).
CREATE TABLE tmp_banco (
  empresa         VARCHAR(10)  NULL,
  cartera         VARCHAR(10)  NULL,
  banco           VARCHAR(10)  NULL,
  cta_cte         VARCHAR(30)  NULL,
  pid             INT          NULL,
  fecha_creacion  DATETIME     NULL
);
CREATE INDEX IX_TMP_BANCO_PID ON tmp_banco (pid, empresa, cartera, banco, cta_cte);
CREATE INDEX IX_TMP_BANCO_CREACION ON tmp_banco (fecha_creacion);
CREATE TABLE tmp_apertura (
  empresa         VARCHAR(10)  NULL,
  cartera         VARCHAR(10)  NULL,
  banco           VARCHAR(10)  NULL,
  cta_cte         VARCHAR(30)  NULL,
  fecha_apertura  DATETIME     NULL,
  pid             INT          NULL,
  fecha_creacion  DATETIME     NULL
);
CREATE INDEX IX_TMP_APERTURA_PID ON tmp_apertura (pid, empresa, cartera, banco, cta_cte);
CREATE INDEX IX_TMP_APERTURA_CREACION ON tmp_apertura (fecha_creacion);
CREATE TABLE tmp_apertura_fecha (
  empresa         VARCHAR(10)  NULL,
  cartera         VARCHAR(10)  NULL,
  banco           VARCHAR(10)  NULL,
  cta_cte         VARCHAR(30)  NULL,
  fecha_apertura  DATETIME     NULL,
  apertura        VARCHAR(1)   NULL,
  pid             INT          NULL,
  fecha_creacion  DATETIME     NULL
);
CREATE INDEX IX_TMP_APERTURA_FECHA_PID ON tmp_apertura_fecha (pid, empresa, cartera, banco, cta_cte);
CREATE INDEX IX_TMP_APERTURA_FECHA_CREACION ON tmp_apertura_fecha (fecha_creacion);
-- The bank statements' opening lines.
CREATE TABLE KX_TEMP_APERTURA_SALDO_CAJA (
  Banco                 VARCHAR(10)  NULL,
  Cta_Cte               VARCHAR(30)  NULL,
  Fecha_Mov             DATETIME     NULL,
  Moneda                VARCHAR(15)  NULL,
  Cartera               VARCHAR(10)  NULL,
  Movimiento            VARCHAR(99)  NULL,
  Movimiento_Det        VARCHAR(99)  NULL,
  Movimiento_scart      VARCHAR(99)  NULL,
  Movimiento_scart_Det  VARCHAR(99)  NULL,
  Monto                 FLOAT        NULL,
  pid                   INT          NULL,
  fecha_creacion        DATETIME     NULL
);
CREATE INDEX IX_TEMP_APERTURA_SALDO_CAJA_PID ON KX_TEMP_APERTURA_SALDO_CAJA (pid);
CREATE INDEX IX_TEMP_APERTURA_SALDO_CAJA_CREACION ON KX_TEMP_APERTURA_SALDO_CAJA (fecha_creacion);
-- The run's summary of bank movements by portfolio: opening, movements by heading and final
-- balance of each account, per portfolio and in total (" TOTALES").
CREATE TABLE KX_TMP_SALDOS_CTACTE (
  banco           VARCHAR(120) NULL,
  cartera         VARCHAR(10)  NULL,
  movimiento      VARCHAR(120) NULL,
  monto           FLOAT        NULL,
  pid             INT          NULL,
  fecha_creacion  DATETIME     NULL
);
CREATE INDEX IX_TMP_SALDOS_CTACTE_PID ON KX_TMP_SALDOS_CTACTE (pid);
CREATE INDEX IX_TMP_SALDOS_CTACTE_CREACION ON KX_TMP_SALDOS_CTACTE (fecha_creacion);
-- Controles de dividendos impagos, diferencias de pago y lagunas de cupones
-- Dated data of an operation item by kind ('ADM': the servicing company in Valor).
CREATE TABLE KX_TRA_OMD_DATADI_UNI (
  Empresa        VARCHAR(10)  NOT NULL,
  Transaccion    VARCHAR(15)  NOT NULL,
  Folio_Interno  FLOAT        NOT NULL,
  Item_Omd       INT          NOT NULL,
  TIPO_DATO      VARCHAR(10)  NOT NULL,
  FECHA_DESDE    DATETIME     NOT NULL,
  FECHA_HASTA    DATETIME     NULL,
  Valor          VARCHAR(30)  NULL
);
CREATE INDEX IX_TRA_OMD_DATADI_UNI_OPERACION ON KX_TRA_OMD_DATADI_UNI (Empresa, Transaccion, Folio_Interno, Item_Omd, TIPO_DATO);
-- The uncollected coupons of a due-date range, by company.
CREATE INDEX IX_TES_EGRING_FECHA_MOV ON KX_TES_EGRING (Empresa, Transaccion, Fecha_Mov);
