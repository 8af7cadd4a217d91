-- Demo data: system parameters.
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('TIMER', 'TIMER', '30');
INSERT INTO KX_SYS_PARAM_PROCESO (Proceso, Parametro, Valor) VALUES ('TIMER2', 'TIMER2', '5');
