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

-- ===== Shell: geography, identities, general codes and lookups =====

-- ===== Shell: calendar, folios, closes, cancellation register, audit log =====

-- ===== Valuation parameters and in-memory tables =====

-- ===== Reporting =====
