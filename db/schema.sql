-- Tables of the treasury module. Written in the form SQL Server accepts; for SQLite every
-- text column is given COLLATE RTRIM when the script is run, so that text compares as on
-- SQL Server (trailing blanks ignored). Dates are DATETIME; SQLite keeps them as the text
-- "yyyy-MM-dd HH:mm:ss.zzz".

-- ===== System: driver commands, process parameters, implications =====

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

-- ===== Shell: menu options and permissions =====

-- ===== Shell: geography, identities, general codes and lookups =====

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

-- ===== Valuation parameters and in-memory tables =====

-- ===== Reporting =====
