-- The target table of the treasury report interface, in the treasury report database (the
-- database that the process parameter ("INTERTESO", "BASE_TESO") names). Every value is text.
CREATE TABLE INGRESOS_ZEV (
  Bukrs   VARCHAR(4)   NULL,
  ID      VARCHAR(60)  NULL,
  Fecha   VARCHAR(8)   NULL,
  Banco   VARCHAR(30)  NULL,
  Cuenta  VARCHAR(60)  NULL,
  Monto   VARCHAR(20)  NULL
);
