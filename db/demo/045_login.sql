-- Demo data: the demo user's login; the lock screen opens with the password "demo".
INSERT INTO KX_SYS_LOGIN (Login_Sistema, Password_Sistema, Empresa_Login, LOGIN_WINDOWS, fecha_expiracion, ACTIVO_BLOQUEADO)
  VALUES ('DEMO', 'demo', '001', 'demo', NULL, 'ACTIVO');
