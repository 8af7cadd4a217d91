-- Driver commands: one statement per driver kind and command.
INSERT INTO KX_SYS_COMANDOS (Driver, Comando, Instruccion)
  VALUES ('MSSQL', 'FECHAHORA', 'SELECT GETDATE() AS Fecha_Servidor');
INSERT INTO KX_SYS_COMANDOS (Driver, Comando, Instruccion)
  VALUES ('ORACLE', 'FECHAHORA', 'SELECT SYSDATE AS Fecha_Servidor FROM DUAL');
