// The filters and joins of the program's statements use an index or primary key on the demo
// database: EXPLAIN QUERY PLAN shows no full scan of a table, except of the few tables named
// as read whole by a statement.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Dividendos_Impagos.h"
#include "Liquidaciones.h"
#include "Saldo_Caja.h"
#include "Seleccion_Pagos.h"

namespace {

struct TSentencia {
  const char* sql;
  QStringList recorridas = {};  // tables (or their aliases) the statement may read whole
};

// The statements of the program that filter or join, as written there (parameters in place).
const std::vector<TSentencia>& Sentencias() {
  static const std::vector<TSentencia> s = {
      // Common modules, settings, permissions.
      {"SELECT Instruccion FROM KX_SYS_COMANDOS WHERE Driver = :Driver AND Comando = :Comando"},
      {"SELECT valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = :Proceso AND Parametro = :Parametro"},
      {"SELECT Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = :Proceso"},
      {"DELETE FROM KX_SYS_PARAM_PROCESO WHERE Proceso = :Proceso AND Parametro = :Parametro"},
      {"SELECT Implicancia FROM KX_SYS_TRAN_IMPLIC WHERE Codigo_Transaccion = :empresa AND Implicancia = :estado"},
      {"SELECT Codigo_Transaccion FROM KX_SYS_TRAN_IMPLIC WHERE Implicancia = :Implicancia"},
      {"SELECT Descripcion FROM KX_SYS_TRANSACCION WHERE Codigo_Transaccion = :Codigo_Transaccion"},
      {"SELECT EJECUTA_SN FROM KX_SYS_PERFIL_OPC WHERE nombre_programa = :nombre_programa AND cod_perfil = "
       ":cod_perfil"},
      {"SELECT COUNT(*) AS Cuenta FROM KX_SYS_PERFIL_OPC WHERE NOMBRE_PROGRAMA = :NOMBRE_PROGRAMA AND EJECUTA_SN = "
       ":EJECUTA_SN"},
      {"SELECT NOMBRE_PROGRAMA, EJECUTA_SN FROM KX_SYS_PERFIL_OPC WHERE COD_PERFIL = :cod_perfil"},
      // Dividend loads: the holding by its series, its maturity row, the instalment by code.
      {"SELECT b.Folio_Interno FROM KX_TRA_OMD_DET_RF b JOIN KX_TES_EGRING e ON e.Folio_Interno_Omd = "
       "b.Folio_Interno AND e.Item_Omd = b.Item_Omd AND e.Transaccion_Omd = b.Transaccion AND e.Empresa = b.Empresa "
       "AND e.NRO_CUPON = :Cupon AND e.Transaccion = 'VCTO' WHERE b.Nemotecnico = :Nemotecnico ORDER BY "
       "e.Folio_Interno DESC"},
      {"SELECT FOLIO_INTERNO, CARTERA, FECHA_PAGO, FECHA_MOV FROM KX_TES_EGRING WHERE FOLIO_INTERNO_OMD = :Folio AND "
       "ITEM_OMD = :Item AND TRANSACCION_OMD = :Transaccion AND EMPRESA = :Empresa AND NRO_CUPON = :Cupon AND "
       "TRANSACCION = 'VCTO' ORDER BY FOLIO_INTERNO || ''"},
      {"SELECT COUNT(*) FROM KX_TES_EGRING WHERE EMPRESA = :Empresa AND TRANSACCION = 'VCTO' AND NEMOTECNICO = "
       ":Nemotecnico AND NRO_CUPON = :Cupon"},
      // Calendar, folios, closes, cancellations.
      {"SELECT Codigo_Division FROM KX_SYS_FERIADOS WHERE Codigo_Division = :Codigo_Division AND (Ano_Feriado = 0 "
       "OR Ano_Feriado = :Ano) AND Mes_Feriado = :Mes AND Dia_Feriado = :Dia"},
      {"SELECT Folio_Actual, Folio_Hasta FROM KX_SYS_FOLIOS_DET WHERE Codigo_Identidad = :Codigo_Identidad AND "
       "Codigo_Transaccion = :Codigo_Transaccion AND Inter_Preim = :Inter_Preim AND Codigo_Entidad = :Codigo_Entidad "
       "AND Fecha_Desde <= :Fecha AND (Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha)"},
      {"SELECT Fecha_Cierre FROM KX_CON_CIERRE WHERE Empresa = :Empresa AND Proceso = :Proceso AND Estado = "
       "'VIGENTE'"},
      {"SELECT Fecha_Cierre FROM KX_CON_CIERRE WHERE Empresa = :Empresa AND Proceso IN ('A', 'B') AND Estado = "
       "'VIGENTE' AND Fecha_Cierre >= :Fecha"},
      {"SELECT Folio FROM KX_CTR_ANULACION WHERE Empresa = :Empresa AND Transaccion = :Transaccion AND Folio = "
       ":Folio AND Tipo_Folio = :Tipo_Folio"},
      // A numeric folio in the register's text form still finds the register by its index.
      {"SELECT a.Folio_Interno FROM KX_TRA_OMD a WHERE a.Empresa = :Empresa AND NOT EXISTS (SELECT 1 FROM "
       "KX_CTR_ANULACION c WHERE c.Empresa = a.Empresa AND c.Transaccion = a.Transaccion AND c.Folio = "
       "CAST(CAST(a.Folio_Interno AS INTEGER) AS TEXT))"},
      {"SELECT MAX(Fecha_hora) AS Ultima FROM KX_SYS_LOG WHERE Pid = :Pid"},
      // Currencies and rounding.
      {"SELECT Nacion_Moneda FROM KX_SYS_MONEDAS WHERE Cod_Moneda = :Codigo"},
      {"SELECT m.Cod_Moneda FROM KX_SYS_MONEDAS m, KX_SYS_PAIS p WHERE m.Nacion_Moneda = p.cod_pais AND "
       "p.nacion_pais = 'N' AND m.tipo_moneda = 'M'",
       // The currencies of the national country: one of the two small tables is read whole.
       {"m", "p"}},
      {"SELECT Cod_Moneda FROM KX_SYS_MONEDAS WHERE Cod_Moneda = :Moneda AND Tipo_Moneda = :Tipo"},
      {"SELECT Decimal_Ajuste, Tipo_Ajuste_Mon FROM KX_SYS_MON_REDON WHERE Cod_Moneda = :Moneda AND "
       "Fecha_Desde_Ajuste = (SELECT MAX(Fecha_Desde_Ajuste) FROM KX_SYS_MON_REDON WHERE Cod_Moneda = :Moneda AND "
       "Fecha_Desde_Ajuste <= :Fecha)"},
      // Every currency's rule in force: the rules are read whole, each checked by key.
      {"SELECT MAX(r.Decimal_Ajuste) AS Decimales FROM KX_SYS_MON_REDON r WHERE r.Fecha_Desde_Ajuste = (SELECT "
       "MAX(v.Fecha_Desde_Ajuste) FROM KX_SYS_MON_REDON v WHERE v.Cod_Moneda = r.Cod_Moneda AND "
       "v.Fecha_Desde_Ajuste <= :Fecha) AND r.Cod_Moneda IN (SELECT Cod_Moneda FROM KX_SYS_MONEDAS)",
       {"KX_SYS_MON_REDON"}},
      // Geography, identities, accounts, holdings, codes.
      {"SELECT IN__COD_DESC_DIVIS FROM KX_SYS_DESC_GEO WHERE COD_DESC_DIVISION = :Codigo"},
      {"SELECT Razon_Social_Pat FROM KX_SYS_IDENTIDAD WHERE Codigo_Identidad = :Identidad"},
      {"SELECT Codigo_Identidad FROM KX_SYS_IDENTIDAD WHERE Codigo_Identidad = :Identidad AND Juridico_Natural = "
       ":Juridico"},
      {"SELECT Descripcion, Codigo_Geo FROM KX_SYS_ID_DIR WHERE Codigo_Identidad = :Identidad AND Item_Dir = :Item"},
      {"SELECT Item_Dir FROM KX_SYS_ID_DIR WHERE Codigo_Identidad = :Identidad AND Fecha_Desde <= :Fecha AND "
       "(Fecha_Hasta IS NULL OR Fecha_Hasta >= :Fecha) ORDER BY Item_Dir"},
      {"SELECT Codigo_Nodo, Nodo_Padre FROM KX_SYS_ID_ESTGERD WHERE Codigo_Identidad = :Identidad AND "
       "Item_Direccion = :Item"},
      {"SELECT Item_Direccion FROM KX_SYS_ID_ESTGERD WHERE Codigo_Identidad = :Identidad AND Nodo_Padre = "
       "Codigo_Nodo"},
      {"SELECT i.Codigo_Identidad, i.Razon_Social_Pat FROM KX_SYS_IDENTIDAD i, KX_SYS_ID_TIPO t WHERE "
       "t.Codigo_Identidad = i.Codigo_Identidad AND t.Tipo_Empresa = :Tipo AND t.Fecha_Desde <= :Fecha AND "
       "(t.Fecha_Hasta IS NULL OR t.Fecha_Hasta >= :Fecha)"},
      {"SELECT i.Codigo_Identidad, i.Razon_Social_Pat, d.Descripcion FROM KX_SYS_RELEMP_EMP r INNER JOIN "
       "KX_SYS_IDENTIDAD i ON i.Codigo_Identidad = r.Relacion_Empresa INNER JOIN KX_SYS_ID_DIR d ON "
       "d.Codigo_Identidad = r.Relacion_Empresa AND d.Item_Dir = r.Relacion_Direccion WHERE r.Codigo_Identidad = "
       ":Identidad AND r.Item_Dir = :Item AND r.Sistema = :Sistema AND r.Relacion = :Relacion"},
      {"SELECT Codigo_Holding FROM KX_SYS_DEF_HOLDING WHERE Codigo_Empresa = :Empresa"},
      {"SELECT i.Codigo_Identidad, i.Razon_Social_Pat FROM KX_SYS_DEF_HOLDING h INNER JOIN KX_SYS_IDENTIDAD i ON "
       "i.Codigo_Identidad = h.Codigo_Empresa WHERE h.Codigo_Holding = :Holding ORDER BY i.Codigo_Identidad"},
      {"SELECT c.Identidad_cta, i.Razon_Social_Pat FROM KX_SYS_ID_CTA c INNER JOIN KX_SYS_IDENTIDAD i ON "
       "i.Codigo_Identidad = c.Identidad_cta WHERE c.Codigo_Identidad = :Empresa AND c.Tipo_Cuenta = :Tipo_Cuenta "
       "AND c.Fecha_Desde <= :Fecha AND (c.Fecha_Hasta IS NULL OR c.Fecha_Hasta >= :Fecha) AND EXISTS (SELECT 1 "
       "FROM KX_SYS_ID_CTA_CARTERA cc WHERE cc.Codigo_Identidad = c.Codigo_Identidad AND cc.Tipo_Cuenta = "
       "c.Tipo_Cuenta AND cc.Identidad_Cta = c.Identidad_cta AND cc.Fecha_Desde = c.Fecha_Desde AND cc.Nro_Cuenta = "
       "c.Nro_Cuenta AND cc.Cartera = :Cartera)"},
      {"SELECT c.Nro_cuenta FROM KX_SYS_ID_CTA c WHERE c.Codigo_Identidad = :Empresa AND c.Tipo_Cuenta = "
       ":Tipo_Cuenta AND c.Identidad_cta = :Custodio AND c.Moneda = :Moneda"},
      {"SELECT CONTACTO, Cargo, Item FROM KX_SYS_ID_CONTACTO WHERE Codigo_identidad = :Identidad AND Item_Dir = "
       ":Item_Dir"},
      {"SELECT DESCRIPCION FROM KX_SYS_ID_CON_MEDIO WHERE Codigo_identidad = :Identidad AND Item_Dir = :Item_Dir "
       "AND Item_Contacto = :Contacto AND Medio = :Medio"},
      {"SELECT Cod_Detail, Desc_Detail FROM KX_SYS_COD_DET WHERE Cod_General = :Cod_General AND Cod_Detail = "
       ":Cod_Detail"},
      {"SELECT Cod_Detail FROM KX_SYS_COD_DEFAULT WHERE Cod_General = :Cod_General AND Sistema = :Sistema AND "
       "Transaccion = :Transaccion"},
      {"SELECT DESCRIPCION_NODO FROM KX_SYS_EST_CLA WHERE NODO = :Nodo AND CODIGO_OBJETO = :Codigo"},
      {"SELECT e.DESCRIPCION_NODO FROM KX_SYS_CLASIF_OBJ o, KX_SYS_EST_CLA e WHERE o.OBJETO = :Objeto AND "
       "o.CODIGO_CLASIF = :Clasificacion AND o.ELEMENTO = :Elemento AND e.CODIGO_OBJETO = o.CODIGO_CLASIF AND e.NODO "
       "= o.NODO"},
      {"SELECT e.Codigo_Equiv FROM KX_SYS_EQUIVALEN e WHERE e.Codigo_Proceso = :Proceso AND e.Codigo_Objeto = "
       ":Objeto AND e.Codigo_Sistema = :Codigo AND e.Fecha_Desde <= :Fecha AND e.Fecha_Desde = (SELECT "
       "MAX(x.Fecha_Desde) FROM KX_SYS_EQUIVALEN x WHERE x.Codigo_Proceso = e.Codigo_Proceso AND x.Codigo_Objeto = "
       "e.Codigo_Objeto AND x.Codigo_Sistema = e.Codigo_Sistema AND x.Fecha_Desde <= :Fecha AND (x.Fecha_Hasta IS "
       "NULL OR x.Fecha_Hasta >= :Fecha))"},
      // Portfolios, instruments and instrument codes.
      {"SELECT Cod_Empresa FROM KX_FIN_CARTERAS WHERE Cod_Cartera = :Cartera"},
      {"SELECT Nom_Instrumento FROM KX_FIN_INSTRUM WHERE Cod_Instrumento = :Instrumento"},
      {"SELECT Codigo_Identidad, Codigo_Instrumento, Serie, Fecha_Emision, Emision_Implicita FROM KX_FIN_NEM_RFIJA "
       "WHERE Codigo_Nemotecnico = :Nemotecnico AND Codigo_Identidad = :Emisor"},
      {"SELECT Codigo_Identidad, Codigo_Instrumento, Serie, Sector, Pais, Run, Moneda FROM KX_FIN_NEM_RVARI WHERE "
       "codigo_nemotecnico = :Nemotecnico AND fecha_desde <= :Fecha AND (fecha_hasta >= :Fecha OR fecha_hasta IS "
       "NULL)"},
      // Treasury readers.
      {"SELECT COUNT(*) AS Cantidad FROM KX_TES_EGRING WHERE Transaccion = 'VCTO' AND FOLIO_INTERNO_OMD = :Folio AND "
       "ITEM_OMD = :Item AND NRO_CUPON = :Cupon AND TRANSACCION_OMD = :Transaccion AND Empresa = :Empresa AND "
       "Fecha_Mov = :Fecha AND (Fecha_Pago IS NULL OR Fecha_Pago <> Fecha_Mov OR MONTO_UM_PAGADO <> "
       "MONTO_UM_MOVIMIENTO)"},
      {"SELECT CONFIRMADO_POR FROM KX_TES_CTACTE WHERE FOLIO_INTERNO_OMD = :Folio AND TRANSACCION_OMD = :Transaccion "
       "AND EMPRESA = :Empresa AND CONFIRMADO_POR IS NOT NULL"},
      // Valuation-method lookup: a count and a level, with the process given and empty.
      {"SELECT COUNT(*) As Num_Regs FROM KX_FIN_MET_VALUAC WHERE Cartera = :Cartera AND Proceso = :Proceso"},
      {"SELECT TIPO_VALUAC, FORMULA_PTE, BASE_PRECIO, MON_IND, ORIGEN, TASA_BASE_TABDESARR, CODIGO_FORMULA_TABDESARR "
       "FROM KX_FIN_MET_VALUAC WHERE Serie = :Serie AND Instrumento = :Instrumento AND Emisor = :Emisor AND (Motivo "
       "IS NULL OR Motivo = '') AND Moneda_Instrum = :Moneda_Instrum AND Fecha_Desde <= :Fecha AND (Fecha_Hasta >= "
       ":Fecha OR Fecha_Hasta IS NULL) AND (Pais is null or Pais = '' ) AND (Cartera is null or Cartera = '' ) AND "
       "(Transaccion is null or Transaccion = '' ) AND Proceso = :Proceso"},
      {"SELECT TIPO_VALUAC FROM KX_FIN_MET_VALUAC WHERE (Serie IS NULL OR Serie = '') AND (Instrumento IS NULL OR "
       "Instrumento = '') AND (Emisor IS NULL OR Emisor = '') AND (Motivo IS NULL OR Motivo = '') AND Fecha_Desde <= "
       ":Fecha AND (Fecha_Hasta >= :Fecha OR Fecha_Hasta IS NULL) AND (Pais is null or Pais = '' ) AND (Cartera is "
       "null or Cartera = '' ) AND (Transaccion is null or Transaccion = '' ) AND (Proceso is null or Proceso = '' "
       ")"},
      // XRT interface: the movements sent and received, the flow codes, the current-account movements.
      {"SELECT a.EMPRESA, a.TRANSACCION FROM KX_TES_EGRING a WHERE a.Empresa = :Empresa AND a.Fecha_Mov >= :Desde AND "
       "a.Fecha_Mov < :Hasta AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION z WHERE z.Empresa = a.Empresa AND "
       "((z.Transaccion = a.Transaccion AND z.Folio = a.FOLIO_INTERNO) OR (z.Transaccion = a.TRANSACCION_OMD AND "
       "z.Folio = CAST(CAST(a.FOLIO_INTERNO_OMD AS INTEGER) AS TEXT)))) UNION ALL SELECT z.Empresa, z.Transaccion FROM "
       "KX_CTR_ANULACION z JOIN KX_TRA_OMD b ON b.Empresa = z.Empresa AND b.Transaccion = z.Transaccion AND z.Folio = "
       "CAST(CAST(b.Folio_Interno AS INTEGER) AS TEXT) WHERE z.Empresa = :Empresa AND z.Fecha_hora >= :Desde AND "
       "z.Fecha_hora < :Hasta"},
      {"SELECT a.Instrumento, b.Contraparte FROM KX_TRA_OMD_DET_RF a JOIN KX_TRA_OMD b ON b.Empresa = a.Empresa AND "
       "b.Transaccion = a.Transaccion AND b.Folio_Interno = a.Folio_Interno WHERE a.Empresa = :Empresa AND "
       "a.Transaccion = :Transaccion AND a.Folio_Interno = :Folio ORDER BY a.Item_Omd"},
      {"SELECT f.Codigo_Flujo, d.Desc_Detail FROM KX_XRT_COD_FLUJOS f JOIN KX_SYS_COD_DET d ON d.Cod_General = "
       "'TIPFLU' AND d.Cod_Detail = f.Codigo_Flujo WHERE f.Transaccion = :Transaccion AND f.Movimiento = :Movimiento "
       "AND f.Tipo_Clasificacion = :Clasificacion AND EXISTS (SELECT 1 FROM KX_SYS_CLASIF_OBJ o WHERE o.Objeto = "
       "'INSTRUM' AND o.Codigo_Clasif = f.Tipo_Clasificacion AND o.Elemento = :Instrumento AND o.Nodo = "
       "f.Clasificacion_Instrum)"},
      {"SELECT TRANSACCION_TES_ZEV, SUM(Importe) AS Importe FROM KX_XRT_MOVIMIENTOS WHERE Empresa = :Empresa AND "
       "origen = 'ZEV' AND Numero_Operacion = :Numero GROUP BY TRANSACCION_TES_ZEV, FOLIO_INTERNO_TES_ZEV, "
       "TRANSACCION_OMD_ZEV, FOLIO_INTERNO_OMD_ZEV, EMPRESA, Componente"},
      {"DELETE FROM KX_XRT_MOVIMIENTOS WHERE Empresa = :Empresa AND origen = :Origen AND Numero_Operacion = :Numero"},
      {"SELECT MAX(VERSION) AS Version FROM KX_XRT_MOVIMIENTOS WHERE Fecha >= :Desde AND Fecha < :Hasta"},
      {"DELETE FROM KX_TES_CTACTE WHERE EMPRESA = :Empresa AND TRANSACCION_TES = :Tran_Tes AND FOLIO_INTERNO_TES = "
       ":Folio_Tes AND TRANSACCION_OMD = :Tran_Omd AND FOLIO_INTERNO_OMD = :Folio_Omd AND COALESCE(COMPONENTE, '') = "
       "COALESCE(:Componente, '') COLLATE RTRIM"},
      {"SELECT * FROM KX_TES_CTACTE WHERE NRO_CUENTA = :Cuenta AND IDENTIDAD_CTA = :Identidad AND EMPRESA = :Empresa "
       "ORDER BY FECHA_MOVIMIENTO DESC, TRANSACCION_OMD DESC"},
      {"SELECT z.Numero_Operacion FROM KX_XRT_MOVIMIENTOS z WHERE z.Empresa = :Empresa AND z.origen = 'ZEV' AND "
       "z.cod_presup <> ' ' AND ((z.fecha_operacion >= :Dia AND z.fecha_operacion < :Siguiente) OR (z.fecha_operacion "
       "< :Dia AND NOT EXISTS (SELECT 1 FROM KX_XRT_MOVIMIENTOS x WHERE x.Empresa = z.Empresa AND x.origen = 'XRT' AND "
       "x.Numero_Operacion = z.Numero_Operacion AND x.fecha_Valor < :Dia)))"},
      // Report-script functions: comparison with XRT, dwellings, present values.
      {"SELECT SUM(Importe) AS Total FROM KX_XRT_MOVIMIENTOS WHERE Empresa = :Empresa AND cod_presup <> ' ' AND "
       "origen = :origen AND fecha_operacion < :Fecha_operacion"},
      {"SELECT COUNT(*) AS Cantidad FROM KX_RES_MERCADO a INNER JOIN KX_TRA_OMD_TAS_BRAIZ b ON b.Empresa = a.Empresa "
       "AND b.Transaccion = a.Transaccion AND b.Folio_Interno = a.Folio_Interno AND b.Item_Omd = a.Item_Omd INNER JOIN "
       "KX_TRA_OMD_DAT_BRAIZ c ON c.Empresa = a.Empresa AND c.Transaccion = a.Transaccion AND c.Folio_Interno = "
       "a.Folio_Interno AND c.Item_Omd = a.Item_Omd WHERE a.fecha_cierre = :fecha_cierre AND a.Cartera = :Cartera AND "
       "b.Fecha_Desde <= :fecha_cierre AND (b.Fecha_Hasta >= :fecha_cierre OR b.Fecha_Hasta IS NULL)"},
      {"SELECT SUM(ff.Valor_Par_mc) AS Total_valor_pte FROM KX_TRA_OMD_STK_RF aa INNER JOIN KX_RES_MERCADO ff ON "
       "ff.empresa = aa.empresa AND ff.cartera = aa.cartera AND ff.transaccion = aa.transaccion AND ff.folio_interno = "
       "aa.folio_interno AND ff.item_omd = aa.item_omd AND ff.instrumento = aa.Instrumento AND ff.moneda_instrum = "
       "aa.moneda_instrum AND ff.fecha_cierre = aa.fecha_stock WHERE aa.FECHA_vencimiento > :Fecha AND "
       "aa.Valor_Nominal_Calculo > 0 AND aa.Valor_Pte_mc_Cpa > 0 AND aa.Valor_Pte_mc_Mdo > 0 AND NOT EXISTS (SELECT 1 "
       "FROM KX_SYS_TRAN_IMPLIC dd WHERE dd.Codigo_Transaccion = aa.transaccion AND dd.implicancia = 'PENDIENTE') AND "
       "aa.Cartera = :Cartera AND ff.Valor_Par_mc > 0 AND EXISTS (SELECT 1 FROM KX_SYS_CLASIF_OBJ cc WHERE cc.objeto = "
       "'INSTRUM' AND cc.codigo_clasif = 'DISTCAR' AND cc.elemento = aa.Instrumento AND cc.nodo = :nodo)"},
  };
  return s;
}

// A book of the shape a treasury keeps for years: several companies, each with its portfolios and
// bank accounts (with their versions), thousands of flows over two years, operations, movements,
// openings of several runs. Its planner statistics are the ones the program writes at close.
bool Agrega_Libro_Amplio(QSqlDatabase& c, QString* error) {
  const char* sentencias[] = {
      "CREATE TEMP TABLE n AS WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 29999) "
      "SELECT i FROM s",
      // 4 companies with 2 banks x 6 accounts each; each account serves one of 5 portfolios.
      "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Fecha_Hasta, "
      "Moneda) SELECT 'E' || (i / 12), 'BCO', 'B' || (i % 2), 'C' || ((i / 2) % 6), '2020-01-01 00:00:00.000', NULL, "
      "'CLP' FROM n WHERE i < 48",
      "INSERT INTO KX_SYS_ID_CTA_CARTERA (Codigo_Identidad, Tipo_Cuenta, Identidad_Cta, Fecha_Desde, Nro_Cuenta, "
      "Cartera) SELECT Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Fecha_Desde, Nro_Cuenta, 'P' || "
      "(CAST(SUBSTR(Nro_Cuenta, 2) AS INTEGER) % 5) FROM KX_SYS_ID_CTA WHERE Codigo_Identidad LIKE 'E%'",
      "INSERT INTO KX_TRA_OMD (Empresa, Transaccion, Folio_Interno, Cartera, Fecha_Operacion) SELECT 'E' || (i % 8), "
      "CASE WHEN i % 3 = 0 THEN 'PACTO' ELSE 'COMPRA' END, 100000 + i, 'P' || (i % 5), strftime('%Y-%m-%d "
      "00:00:00.000', '2023-01-01', '+' || (i % 730) || ' days') FROM n WHERE i < 4000",
      "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Cartera, Nemotecnico, "
      "Valor_Nominal) SELECT Empresa, Transaccion, Folio_Interno, k.i + 1, Cartera, 'NEM' || (Folio_Interno % 300), "
      "1000 FROM KX_TRA_OMD, n k WHERE Empresa LIKE 'E%' AND k.i < 2",
      "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, TRANSACCION_OMD, "
      "Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_UM_PAGADO, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, "
      "MONEDA_CARTERA, MONTO_MC_MOVIMIENTO, NEMOTECNICO, MONTO_MC_PAGADO, CODIGO_BANCO, CUENTA_BANCO) SELECT 'E' || "
      "(i % 4), CASE WHEN i % 4 = 0 THEN 'COMPRA' ELSE 'VCTO' END, 100000 + (i % 4000), 1 + i % 2, i / 4000, "
      "CASE WHEN (i % 4000) % 3 = 0 THEN 'PACTO' ELSE 'COMPRA' END, strftime('%Y-%m-%d 00:00:00.000', '2023-01-01', "
      "'+' || (i % 730) || ' days'), CASE WHEN i % 2 = 0 THEN strftime('%Y-%m-%d 00:00:00.000', '2023-01-01', '+' || "
      "(i % 730) || ' days') END, 100, CASE WHEN i % 2 = 0 THEN 100 ELSE 0 END, 200000 + i, CASE WHEN i % 5 = 0 THEN "
      "'EGRESO' ELSE 'INGRESO' END, 'P' || (i % 5), 'CLP', 1000, 'NEM' || (i % 300), CASE WHEN i % 2 = 0 THEN 1000 "
      "ELSE 0 END, CASE WHEN i % 7 = 0 THEN NULL ELSE 'B' || (i % 2) END, CASE WHEN i % 7 = 0 THEN NULL ELSE 'C' || "
      "(i % 6) END FROM n",
      "INSERT INTO KX_TES_TRANSACC (Empresa, Transaccion, Folio_Interno, Fecha_Movimiento, Tipo_Movimiento, Cartera, "
      "Moneda_Cartera, Monto_Um_Cartera, Motivo_Operacion) SELECT 'E' || (i % 8), 'MOVTES', 300000 + i, "
      "strftime('%Y-%m-%d 00:00:00.000', '2023-01-01', '+' || (i % 730) || ' days'), CASE WHEN i % 2 = 0 THEN "
      "'INGRESO' ELSE 'EGRESO' END, 'P' || (i % 5), 'CLP', 5000, 'APORTE' FROM n WHERE i < 5000",
      // The openings and companies of a few runs: every account of the 4 companies.
      "INSERT INTO tmp_apertura_fecha (empresa, cartera, banco, cta_cte, fecha_apertura, apertura, pid) SELECT 'E' || "
      "(i % 48 / 12), 'P' || (i % 5), 'B' || (i % 2), 'C' || (i % 12 / 2), '2023-03-01 00:00:00.000', 'S', 1 + i / 48 "
      "FROM n WHERE i < 384",
      "INSERT INTO KX_SYS_PARAM_EMPRESA (pid, empresa, cartera) SELECT 1 + i / 40, 'E' || (i % 8), 'P' || (i % 5) "
      "FROM n WHERE i < 160",
  };
  QSqlQuery q(c);
  const auto ejecuta = [&](const QString& sql) {
    if (q.exec(sql)) return true;
    if (error) *error = sql + QStringLiteral(": ") + q.lastError().text();
    return false;
  };
  for (const char* s : sentencias)
    if (!ejecuta(QString::fromUtf8(s))) return false;
  // Every other table of operations, flows and runs holds thousands of rows too: the first columns
  // shared by many rows (a company, a kind), the rest one row's own, the dates spread over two years.
  QStringList vacias;
  if (!q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")) return false;
  while (q.next()) vacias << q.value(0).toString();
  for (const QString& tabla : vacias) {
    // The system's reference tables (currencies, parameters, kinds) stay as small as they are.
    if (tabla.startsWith(QLatin1String("KX_SYS_"), Qt::CaseInsensitive)) continue;
    if (!q.exec("SELECT COUNT(*) FROM " + tabla) || !q.next() || q.value(0).toLongLong() >= 1000) continue;
    QStringList columnas, valores;
    if (!q.exec("PRAGMA table_info(" + tabla + ")")) return false;
    while (q.next()) {
      const QString tipo = q.value(2).toString().toUpper();
      const int k = static_cast<int>(columnas.size());
      columnas << q.value(1).toString();
      const QString i = k == 0 ? QStringLiteral("(i % 8)") : k == 1 ? QStringLiteral("(i % 4)") : QStringLiteral("i");
      if (tipo.startsWith(QLatin1String("DATE")))
        valores << "strftime('%Y-%m-%d 00:00:00.000', '2023-01-01', '+' || (" + i + " % 730) || ' days')";
      else if (tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("TEXT")))
        valores << "'V' || " + i;
      else
        valores << i;
    }
    if (!ejecuta("INSERT OR IGNORE INTO " + tabla + " (" + columnas.join(", ") + ") SELECT " + valores.join(", ") +
                 " FROM n WHERE i < 3000"))
      return false;
  }
  // What the program runs at close.
  return ejecuta("DROP TABLE n") && ejecuta("PRAGMA analysis_limit = 400") && ejecuta("ANALYZE");
}

// The statistics of a book of a million flows in place of the demo's, read again by the planner.
bool Pone_Estadisticas_Libro(QSqlDatabase& db, QString* error) {
  QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/Estadisticas_Libro.sql"));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
    *error = f.errorString();
    return false;
  }
  QSqlQuery q(db);
  QStringList sentencias{"ANALYZE", "DELETE FROM sqlite_stat1"};
  for (const QString& linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
    if (linea.startsWith(QLatin1String("INSERT "))) sentencias << linea;
  sentencias << "ANALYZE sqlite_schema";
  for (const QString& s : sentencias)
    if (!q.exec(s)) {
      *error = s + ": " + q.lastError().text();
      return false;
    }
  return true;
}

// The demo database as it is made, the wide book analyzed beside it, and the demo with the
// statistics of a book of a million flows.
const char* const kBases[] = {"INDICES", "INDICES_ESTADISTICAS", "INDICES_LIBRO"};

class Indices : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    QString error;
    ASSERT_TRUE(Crea_Base_Demo(dir_->filePath("demo.db"), &error)) << error.toStdString();
    ASSERT_TRUE(QFile::copy(dir_->filePath("demo.db"), dir_->filePath("amplio.db")));
    QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", kBases[0]);
    c.setDatabaseName(dir_->filePath("demo.db"));
    ASSERT_TRUE(c.open());
    QSqlDatabase a = QSqlDatabase::addDatabase("QSQLITE", kBases[1]);
    a.setDatabaseName(dir_->filePath("amplio.db"));
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(Agrega_Libro_Amplio(a, &error)) << error.toStdString();
    ASSERT_TRUE(QFile::copy(dir_->filePath("demo.db"), dir_->filePath("libro.db")));
    QSqlDatabase l = QSqlDatabase::addDatabase("QSQLITE", kBases[2]);
    l.setDatabaseName(dir_->filePath("libro.db"));
    ASSERT_TRUE(l.open());
    ASSERT_TRUE(Pone_Estadisticas_Libro(l, &error)) << error.toStdString();
  }
  static void TearDownTestSuite() {
    for (const char* b : kBases) {
      QSqlDatabase::database(b).close();
      QSqlDatabase::removeDatabase(b);
    }
    delete dir_;
  }
  static QTemporaryDir* dir_;
};
QTemporaryDir* Indices::dir_ = nullptr;

// The plan's rows: "SEARCH t USING ..." or "SCAN t" and the like.
QStringList Plan(const QString& sql) {
  // Each parameter stands as a text literal: the plan does not depend on the value.
  QString texto = sql;
  texto.replace(QRegularExpression(":[A-Za-z_][A-Za-z_0-9]*"), "'x'");
  QSqlQuery q(QSqlDatabase::database("INDICES"));
  QStringList filas;
  if (!q.exec("EXPLAIN QUERY PLAN " + texto)) return {"ERROR " + q.lastError().text()};
  while (q.next()) filas << q.value(3).toString();
  return filas;
}

TEST_F(Indices, LasSentenciasFiltranPorIndice) {
  static const QRegularExpression recorrido(R"(^SCAN (\w+)(?: AS \w+| \w+)?(?: USING (?:COVERING )?INDEX \w+)?$)");
  for (const TSentencia& s : Sentencias()) {
    SCOPED_TRACE(s.sql);
    const QStringList plan = Plan(QString::fromUtf8(s.sql));
    ASSERT_FALSE(plan.isEmpty());
    ASSERT_FALSE(plan[0].startsWith("ERROR")) << plan[0].toStdString();
    for (const QString& fila : plan) {
      const QRegularExpressionMatch m = recorrido.match(fila);
      if (!m.hasMatch()) continue;
      EXPECT_TRUE(s.recorridas.contains(m.captured(1), Qt::CaseInsensitive))
          << "recorre la tabla entera: " << fila.toStdString();
    }
  }
}

// The check itself: a filter on a column without index is a full scan.
TEST_F(Indices, UnFiltroSinIndiceSeVeComoRecorrido) {
  const QStringList plan = Plan("SELECT Razon_Social_Pat FROM KX_SYS_IDENTIDAD WHERE Nombres = :Nombres");
  ASSERT_EQ(plan.size(), 1);
  EXPECT_TRUE(plan[0].startsWith("SCAN KX_SYS_IDENTIDAD")) << plan[0].toStdString();
}

// The settlement selection's summary rows start from the live links: no date index on the flows
// may drive them (with 10,000 links it walks every flow of the range for each). By due date and
// by payment date, with or without the purchases and sales.
TEST_F(Indices, ResumenDeLiquidacionesNoLoGuiaUnIndiceDeFechas) {
  static const QRegularExpression fecha(R"(\b(?:Fecha_Mov|Fecha_Pago)\s*[<>=])",
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression flujos(R"(^(?:SCAN|SEARCH) a\b)");
  struct TDriver {
    QString sPrevio = sDriver;
    ~TDriver() { sDriver = sPrevio; }
  } driver;
  sDriver = QStringLiteral("LOCAL");
  for (bool bFechas_Pago : {false, true})
    for (bool bCompras_Ventas : {false, true}) {
      TFiltros_Pagos f;
      f.sCartera = "CUI";
      f.bFechas_Pago = bFechas_Pago;
      f.bCompras_Ventas = bCompras_Ventas;
      const QString sInsert = TSeleccion_Liquidaciones("1").Sentencia(f, false, TBanderas_Seleccion{});
      QString sResumen;
      for (const QString& s : sInsert.split(QStringLiteral(" UNION ")))
        if (s.contains(QLatin1String(" GROUP BY "))) sResumen = s;
      ASSERT_FALSE(sResumen.isEmpty());
      SCOPED_TRACE(sResumen.toStdString());
      const QStringList plan = Plan(sResumen);
      ASSERT_FALSE(plan.isEmpty());
      ASSERT_FALSE(plan[0].startsWith("ERROR")) << plan[0].toStdString();
      bool bFlujo = false;
      for (const QString& fila : plan) {
        if (!flujos.match(fila).hasMatch()) continue;
        bFlujo = true;
        EXPECT_FALSE(fila.startsWith(QLatin1String("SCAN"))) << fila.toStdString();
        EXPECT_FALSE(fila.contains(fecha)) << fila.toStdString();
      }
      EXPECT_TRUE(bFlujo) << plan.join("\n").toStdString();
    }
}

// A row of the plan: its id, the id of the row it belongs to and its text.
struct TFila_Plan {
  int id = 0;
  int padre = 0;
  QString detalle;
};

std::vector<TFila_Plan> Plan_Filas(const QString& sql, const char* base = kBases[0]) {
  QString texto = sql;
  texto.replace(QRegularExpression(":[A-Za-z_][A-Za-z_0-9]*"), "'x'");
  QSqlQuery q(QSqlDatabase::database(base));
  if (!q.exec("EXPLAIN QUERY PLAN " + texto)) return {{-1, -1, "ERROR " + q.lastError().text()}};
  std::vector<TFila_Plan> filas;
  while (q.next()) filas.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(3).toString()});
  return filas;
}

// Columns that many rows share: a company, a transaction kind, a portfolio, a run.
bool Columna_Amplia(const QString& c) {
  static const QSet<QString> amplias{"EMPRESA", "TRANSACCION",    "CARTERA", "TIPO_MOVIMIENTO",
                                     "PID",     "MONEDA_CARTERA", "MONEDA",  "ORIGEN"};
  return amplias.contains(c.toUpper());
}

// The loops that run once for each row of another (a later table of a join, every table of a
// correlated subquery) and walk a range over columns that many rows share: a date range of a
// company or a transaction kind, walked again for each outer row. A range under the key of one
// row (a folio, an account, a series) walks that row's versions only and is fine. Tables the
// statement may read whole (small ones) are left out.
QStringList Rangos_En_Lazo(const std::vector<TFila_Plan>& plan, const QStringList& recorridas) {
  static const QRegularExpression lazo(R"(^(SCAN|SEARCH) (\w+))");
  static const QRegularExpression terminos(R"(USING .*\((.*)\)(?: LEFT-JOIN)?$)");
  QHash<int, const TFila_Plan*> por_id;
  for (const TFila_Plan& f : plan) por_id.insert(f.id, &f);
  QSet<int> padres_con_lazo;
  QStringList malas;
  for (const TFila_Plan& f : plan) {
    const QRegularExpressionMatch m = lazo.match(f.detalle);
    if (!m.hasMatch() || m.captured(2) == QLatin1String("CONSTANT")) continue;
    bool bInterno = padres_con_lazo.contains(f.padre);
    padres_con_lazo.insert(f.padre);
    for (const TFila_Plan* a = por_id.value(f.padre); a && !bInterno; a = por_id.value(a->padre)) {
      if (a->detalle.startsWith(QLatin1String("CORRELATED"))) bInterno = true;
      if (a->padre == a->id) break;
    }
    if (!bInterno || recorridas.contains(m.captured(2), Qt::CaseInsensitive)) continue;
    if (m.captured(1) == QLatin1String("SCAN")) {
      malas << f.detalle;
      continue;
    }
    const QRegularExpressionMatch t = terminos.match(f.detalle);
    if (!t.hasMatch()) continue;
    bool bRango = false, bClave = false;
    for (const QString& termino : t.captured(1).split(QStringLiteral(" AND "))) {
      const QString columna = termino.section(QRegularExpression("[=<>]"), 0, 0);
      if (termino.contains(QLatin1Char('<')) || termino.contains(QLatin1Char('>')))
        bRango = true;
      else if (!Columna_Amplia(columna))
        bClave = true;
    }
    if (bRango && !bClave) malas << f.detalle;
  }
  return malas;
}

// The main selections of the maturity, payments and cash screens and batches, as the program
// sends them (the file names the source of each).
struct TSeleccion {
  QString origen;
  QString sql;
  QStringList recorridas = {};  // tables that a loop may read whole ("-- src/...; recorre x y")
};

std::vector<TSeleccion> Selecciones_Lotes() {
  std::vector<TSeleccion> s;
  QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/Selecciones_Planes.sql"));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return s;
  QString origen;
  QStringList recorridas;
  for (const QString& linea : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
    if (linea.startsWith(QLatin1String("-- src/"))) {
      origen = linea.mid(3).section(QLatin1Char(';'), 0, 0);
      recorridas = linea.section(QLatin1String("; recorre "), 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    } else if (!linea.isEmpty() && !linea.startsWith(QLatin1String("--"))) {
      s.push_back({origen, linea, recorridas});
    }
  }
  // The payments and settlement selections, built under each of their options.
  struct TDriver {
    QString sPrevio = sDriver;
    ~TDriver() { sDriver = sPrevio; }
  } driver;
  sDriver = QStringLiteral("LOCAL");
  for (bool bFechas_Pago : {false, true})
    for (bool bCompras_Ventas : {false, true})
      for (bool bConsolida : {false, true}) {
        TFiltros_Pagos f;
        f.sCartera = "CUI";
        f.bFechas_Pago = bFechas_Pago;
        f.bCompras_Ventas = bCompras_Ventas;
        f.bConsolida = bConsolida;
        const QString opciones = QStringLiteral(" (pago %1, compras y ventas %2, consolida %3)")
                                     .arg(bFechas_Pago)
                                     .arg(bCompras_Ventas)
                                     .arg(bConsolida);
        s.push_back({"src/payments/payments/Seleccion_Pagos.cpp" + opciones,
                     TSeleccion_Pagos("1").Sentencia(f, TBanderas_Seleccion{})});
        for (bool bDetalladas : {false, true})
          s.push_back({"src/payments/settlements/Liquidaciones.cpp" + opciones,
                       TSeleccion_Liquidaciones("1").Sentencia(f, bDetalladas, TBanderas_Seleccion{})});
      }
  // The unpaid dividends, with and without the whole range of codes and each option.
  for (bool bSolo_Stock : {true, false})
    for (bool bConsolida : {false, true})
      for (bool bDatuniadm : {false, true})
        for (bool bMovto_Caja : {false, true}) {
          TParametros_DivImp p;
          p.bSolo_Stock = bSolo_Stock;
          p.bConsolida = bConsolida;
          s.push_back({QStringLiteral("src/maturities/control/Dividendos_Impagos.cpp"),
                       TDividendos_Impagos::Texto_Consulta(p, bDatuniadm, bMovto_Caja)});
        }
  // The cash balance's day (its bank statement runs the same selections).
  for (const QString& sql : Selecciones_Dia_Saldo_Caja())
    s.push_back({QStringLiteral("src/cash/balance/Saldo_Caja.cpp"), sql});
  return s;
}

// No selection of these screens and batches walks a date range (or reads a table whole) again
// for each row of another table: with 100,000 flows that turns seconds into hours.
TEST_F(Indices, LasSeleccionesDeLotesNoRecorrenRangosPorFila) {
  const std::vector<TSeleccion> selecciones = Selecciones_Lotes();
  ASSERT_GE(selecciones.size(), 40u);
  QSet<QString> origenes;
  for (const TSeleccion& s : selecciones) {
    origenes.insert(s.origen.section(QLatin1Char(' '), 0, 0));
    for (const char* base : kBases) {
      SCOPED_TRACE((QString::fromUtf8(base) + QLatin1Char(' ') + s.origen + QLatin1Char('\n') + s.sql).toStdString());
      const std::vector<TFila_Plan> plan = Plan_Filas(s.sql, base);
      ASSERT_FALSE(plan.empty());
      ASSERT_FALSE(plan[0].detalle.startsWith("ERROR")) << plan[0].detalle.toStdString();
      QStringList filas;
      for (const TFila_Plan& f : plan) filas << f.detalle;
      const QStringList malas = Rangos_En_Lazo(plan, s.recorridas);
      EXPECT_TRUE(malas.isEmpty()) << "lazos: " << malas.join(" | ").toStdString() << "\nplan:\n"
                                   << filas.join("\n").toStdString();
    }
  }
  // Every subsystem's rooms have their selections here.
  for (const char* sala :
       {"src/maturities/calculation", "src/maturities/dividends", "src/maturities/remittances",
        "src/maturities/control", "src/payments/payments", "src/payments/settlements", "src/payments/books",
        "src/cash/movements", "src/cash/balance", "src/cash/xrt", "src/cash/report_interface", "src/cash/interbank"}) {
    bool bHay = false;
    for (const QString& o : origenes) bHay = bHay || o.startsWith(QLatin1String(sala));
    EXPECT_TRUE(bHay) << sala;
  }
}

// The check itself, on plans SQLite gives with and without the date term's index: the flows of
// a date range looked up again for each link, and the same flows by their key.
TEST_F(Indices, UnRangoDeFechasPorFilaSeVe) {
  struct TCaso {
    const char* sql;
    bool bMala;
  };
  const TCaso casos[] = {
      // The link drives; the flow by the company's date range, once per link.
      {"SELECT 1 FROM KX_TES_EGRING_LIQUIDACION x JOIN KX_TES_EGRING a ON a.Empresa = x.EMPRESA AND a.Transaccion = "
       "x.TRANSACCION_EGRING AND a.Fecha_Mov BETWEEN :Desde AND :Hasta WHERE x.EMPRESA = :Empresa AND x.FOLIO_INTERNO "
       "= :Folio",
       true},
      // The same in a correlated subquery.
      {"SELECT 1 FROM KX_TES_EGRING_LIQUIDACION x WHERE x.EMPRESA = :Empresa AND x.FOLIO_INTERNO = :Folio AND EXISTS "
       "(SELECT 1 FROM KX_TES_EGRING a WHERE a.Empresa = x.EMPRESA AND a.Transaccion = x.TRANSACCION_EGRING AND "
       "a.Fecha_Mov BETWEEN :Desde AND :Hasta)",
       true},
      // By the flow's key, the date only filters.
      {"SELECT 1 FROM KX_TES_EGRING_LIQUIDACION x JOIN KX_TES_EGRING a ON a.Empresa = x.EMPRESA AND a.Transaccion = "
       "x.TRANSACCION_EGRING AND a.Folio_Interno = x.FOLIO_INTERNO_EGRING AND +a.Fecha_Mov BETWEEN :Desde AND :Hasta "
       "WHERE x.EMPRESA = :Empresa AND x.FOLIO_INTERNO = :Folio",
       false},
      // A date range that drives the outer loop is walked once.
      {"SELECT 1 FROM KX_TES_EGRING a JOIN KX_TES_EGRING_LIQUIDACION x ON x.EMPRESA = a.Empresa AND "
       "x.TRANSACCION_EGRING = a.Transaccion AND x.FOLIO_INTERNO_EGRING = a.Folio_Interno WHERE a.Empresa = :Empresa "
       "AND a.Transaccion = :Transaccion AND a.Fecha_Mov BETWEEN :Desde AND :Hasta",
       false},
      // The versions of one series up to a date.
      {"SELECT 1 FROM KX_FIN_DESCRIPTOR g WHERE g.FECHA_VIG = (SELECT MAX(v.FECHA_VIG) FROM KX_FIN_DESCRIPTOR v WHERE "
       "v.SERIE = g.SERIE AND v.CODIGO_INSTRUMENTO = g.CODIGO_INSTRUMENTO AND v.CODIGO_EMISOR = g.CODIGO_EMISOR AND "
       "v.FECHA_VIG <= :Fecha) AND g.SERIE = :Serie",
       false},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.sql);
    const std::vector<TFila_Plan> plan = Plan_Filas(c.sql);
    ASSERT_FALSE(plan.empty());
    ASSERT_FALSE(plan[0].detalle.startsWith("ERROR")) << plan[0].detalle.toStdString();
    QStringList filas;
    for (const TFila_Plan& f : plan) filas << f.detalle;
    EXPECT_EQ(!Rangos_En_Lazo(plan, {}).isEmpty(), c.bMala) << filas.join("\n").toStdString();
  }
}

// The settlement summary keeps its date term off the index, and the selections' step that keeps
// one row per flow finds each row's twins by run, flow folio and transaction (the start of the
// flow's identity): never a walk over the run's rows for each row.
TEST_F(Indices, LaSeleccionBuscaLosGemelosDeCadaFilaPorSuClave) {
  struct TDriver {
    QString sPrevio = sDriver;
    ~TDriver() { sDriver = sPrevio; }
  } driver;
  sDriver = QStringLiteral("LOCAL");
  TFiltros_Pagos f;
  f.sCartera = "CUI";
  const QString sql = TSeleccion_Liquidaciones("1").Sentencia(f, false, TBanderas_Seleccion{});
  EXPECT_TRUE(sql.contains(QLatin1String("+a")));
  EXPECT_EQ(Rangos_En_Lazo(Plan_Filas(sql), {}), QStringList{});
  static const QRegularExpression gemelos(R"(^(?:SCAN|SEARCH) g\b)");
  const QStringList plan = Plan(TSeleccion_Pagos::Sentencia_Una_Fila_Por_Flujo());
  bool bGemelos = false;
  for (const QString& fila : plan) {
    if (!gemelos.match(fila).hasMatch()) continue;
    bGemelos = true;
    EXPECT_TRUE(fila.contains(QLatin1String("PID=? AND FOLIO_INTERNO=? AND TRANSACCION=?"))) << fila.toStdString();
  }
  EXPECT_TRUE(bGemelos) << plan.join("\n").toStdString();
}

// Each origin of both selections reads only its own portfolio's flows, on a book with the
// statistics a session leaves on a million flows: by the portfolio's index of its due dates (a
// maturity by the one of its transaction), and ahead of every other table of the origin, never by
// the company's date range. A due-date range is listed once from that index alone and its flows
// read by row number, in the table's order. A settlement's summary rows reach their flows from
// the links.
TEST_F(Indices, CadaOrigenLeeSoloLosFlujosDeSuCartera) {
  static const QRegularExpression flujo(R"(^(?:SCAN|SEARCH) a\b)");
  static const QRegularExpression lista(R"(^(?:SCAN|SEARCH) r\b)");
  static const QRegularExpression vencimiento(R"(a\.Transaccion\s+= 'VCTO')");
  const QString sVencimientos = QStringLiteral(
      "IX_TES_EGRING_CARTERA_TRANSACCION (Empresa=? AND Transaccion=? AND CARTERA=? AND Fecha_Mov>? AND "
      "Fecha_Mov<?)");
  struct TDriver {
    QString sPrevio = sDriver;
    ~TDriver() { sDriver = sPrevio; }
  } driver;
  sDriver = QStringLiteral("LOCAL");
  int iVencimientos = 0;
  for (bool bFechas_Pago : {false, true})
    for (bool bPendientes : {false, true}) {
      TFiltros_Pagos f;
      f.sCartera = "CUI";
      f.bFechas_Pago = bFechas_Pago;
      f.bPendientes = bPendientes;
      f.bCompras_Ventas = true;
      QStringList selects = TSeleccion_Pagos("1").Sentencia(f, TBanderas_Seleccion{}).split(" UNION ");
      selects += TSeleccion_Liquidaciones("1").Sentencia(f, true, TBanderas_Seleccion{}).split(" UNION ");
      for (QString sql : selects) {
        if (sql.contains(QLatin1String(" GROUP BY "))) continue;
        if (sql.startsWith(QLatin1String("INSERT "))) sql = sql.mid(sql.indexOf(QLatin1String(") SELECT ")) + 2);
        for (const char* base : kBases) {
          SCOPED_TRACE((QString::fromUtf8(base) + QLatin1Char('\n') + sql).toStdString());
          const std::vector<TFila_Plan> plan = Plan_Filas(sql, base);
          ASSERT_FALSE(plan.empty());
          ASSERT_FALSE(plan[0].detalle.startsWith("ERROR")) << plan[0].detalle.toStdString();
          QStringList lecturas, listas, filas;
          for (const TFila_Plan& p : plan) {
            filas << p.detalle;
            if (flujo.match(p.detalle).hasMatch()) lecturas << p.detalle;
            if (lista.match(p.detalle).hasMatch()) listas << p.detalle;
          }
          ASSERT_EQ(lecturas.size(), 1) << filas.join("\n").toStdString();
          const QString& sLectura = lecturas[0];
          // By payment date a maturity origin walks the portfolio's maturities (or the forwards'
          // own flows); by due date the list of the range's flows is read once, from the index.
          const bool bPor_Pago = !sql.contains(QLatin1String("a.FECHA_MOV BETWEEN"));
          if (bPor_Pago) {
            EXPECT_TRUE(listas.isEmpty()) << filas.join("\n").toStdString();
          } else {
            EXPECT_EQ(sLectura, QStringLiteral("SEARCH a USING INTEGER PRIMARY KEY (rowid=?)"));
            ASSERT_EQ(listas.size(), 1) << filas.join("\n").toStdString();
            EXPECT_TRUE(listas[0].contains(QLatin1String(" USING COVERING INDEX "))) << listas[0].toStdString();
            EXPECT_TRUE(listas[0].contains(QLatin1String("CARTERA=? AND Fecha_Mov>? AND Fecha_Mov<?")))
                << listas[0].toStdString();
            EXPECT_FALSE(filas.join("\n").contains(QLatin1String("CORRELATED LIST SUBQUERY")))
                << filas.join("\n").toStdString();
            if (sql.contains(vencimiento)) {
              EXPECT_TRUE(listas[0].endsWith(sVencimientos)) << listas[0].toStdString();
              ++iVencimientos;
            }
          }
          const QString& sRango = bPor_Pago ? sLectura : listas[0];
          EXPECT_FALSE(sRango.startsWith(QLatin1String("SCAN")) ||
                       sRango.contains(QLatin1String("IX_TES_EGRING_FECHA_MOV")))
              << sRango.toStdString();
          if (bPor_Pago) continue;
          // The portfolio's flows drive the origin: no other table's rows walk them again each.
          for (const TFila_Plan& p : plan)
            if (p.detalle.startsWith(QLatin1String("SEARCH ")) || p.detalle.startsWith(QLatin1String("SCAN "))) {
              EXPECT_EQ(p.detalle, sLectura) << "la primera lectura del origen no es la de sus flujos";
              break;
            }
        }
      }
    }
  // The maturity origins of both screens (five of payments, four of settlements), with and without
  // the pending ones; the settlement screen's keep the due date when the run goes by payment date.
  EXPECT_EQ(iVencimientos, static_cast<int>(std::size(kBases)) * (2 * 9 + 2 * 4));
}

}  // namespace
