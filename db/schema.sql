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

-- ===== Valuation parameters and in-memory tables =====

-- ===== Reporting =====
