-- Demo data: the debtor of the mortgage bond's loan LH-000123 (purchase 503 item 1), whose
-- instalments the servicer's remittance file db/demo/archivos/Remesa_Julio.csv pays.
UPDATE KX_TRA_OMD_DAT_BRAIZ SET CREDENCIAL = '12.345.678-5', NOMBRE_DEUDOR = 'María Soto Pérez' WHERE Empresa = '001' AND Transaccion = 'COMPRA' AND Folio_Interno = 503 AND Item_Omd = 1;
