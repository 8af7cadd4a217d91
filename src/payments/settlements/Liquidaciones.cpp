/*
 * Selects payment flows into a work table and turns the marked ones into provisional settlements.
 * The origins below become one INSERT of united SELECTs that fills KX_TES_EGRING_PAGOS under the
 * run's Pid, and the list, the totals and the settlement dialog work on those rows. The dialog
 * copies the marked rows, makes their paid amounts for one date, bank and account, and writes the
 * result back to the same table, not to the flows. A row's amounts carry a seal of what they were
 * made for, so changing the date or account means making them again before the dialog accepts.
 */
#include "Liquidaciones.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <memory>

#include "Cierres.h"
#include "Clave_Flujo.h"
#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Ayuda_Custodios.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Editor_Pago.h"
#include "Egring.h"
#include "Graba_Pagos.h"
#include "Maestros_Comun.h"
#include "Mensajes.h"
#include "Origenes_Flujo.h"
#include "Parametros_Proceso.h"
#include "Redondeo.h"
#include "Sentencia_Lote.h"
#include "Transaccion.h"

namespace {

// This is both the process under which the screen's options are kept and the TRANSACCION value
// bound when a saved settlement is read. The SQL of Liga and of origin 10 spells the same word
// out, so a change here has to be made there too.
const QString kProceso = QStringLiteral("LIQTES");
const QString kTitulo_Liquidacion = QStringLiteral("Liquidacion Contraparte");
const QString kIngreso = QStringLiteral("Ingreso de datos");
// The inner quotes belong to the text: these are SQL literals to paste into a statement. The blank
// one fills the flow folio of a summary row, and that blank is what tells a summary from a flow
// later on.
const QString kBlanco = QStringLiteral("' '");
const QString kVacio = QStringLiteral("''");

// The 30 columns of the settlement screen's insert, in its order.
const QStringList& Columnas_Liquidacion() {
  // The order counts three times: in the insert's column list, in the expressions of each united
  // SELECT, and in Filas, which reads these columns by position from 0 to 29. A column added or
  // moved here shifts those positions and the 30 where the next group starts.
  static const QStringList c{"EMPRESA",
                             "CARTERA",
                             "FOLIO_INTERNO",
                             "FOLIO_LIQUIDACION",
                             "TRANSACCION",
                             "FECHA_MOV",
                             "TRANSACCION_OMD",
                             "FOLIO_INTERNO_OMD",
                             "NRO_CUPON",
                             "ITEM_OMD",
                             "NEMOTECNICO",
                             "FECHA_PAGO",
                             "MONTO_UM_MOVIMIENTO",
                             "MONTO_MC_MOVIMIENTO",
                             "MONTO_UM_PAGADO",
                             "MONTO_MC_PAGADO",
                             "NOMBRE_DEUDOR",
                             "MONEDA_INSTRUM",
                             "MODIFICADO",
                             "CODIGO_BANCO",
                             "CUENTA_BANCO",
                             "INTERESES_UM",
                             "AMORTIZACION_UM",
                             "EMISOR",
                             "INSTRUMENTO",
                             "SERIE",
                             "contraparte",
                             "TIPO_MOVIMIENTO",
                             "PID",
                             "FECHA_CREACION"};
  return c;
}

QString Implica(const QString& sTransaccion, const char* sImplicancia) {
  return Implica_Transaccion(sTransaccion, sImplicancia);
}

// Both arguments are SQL expressions, not values, and the company is taken from alias a, so the
// enclosing query must call its flow table a. An operation's folio is passed through Folio_Texto
// first, while a flow's own folio is passed as it stands.
QString No_Anulada(const QString& sFolio, const QString& sTransaccion) {
  return " AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Folio = " + sFolio +
         " AND n.Transaccion = " + sTransaccion + " AND n.Empresa = a.Empresa)";
}

// The live link of the flow: a link that names it, of a settlement not in the cancellation register.
QString Liga() {
  // The cancellation test sits in the ON clause on purpose. A flow whose link belongs to a
  // cancelled settlement then still comes out, with a null settlement folio, as unsettled; in the
  // WHERE the same test would drop that flow from the list.
  return " LEFT JOIN KX_TES_EGRING_LIQUIDACION x ON x.TRANSACCION = 'LIQTES' AND " +
         Mismo_Flujo(QStringLiteral("a"), QStringLiteral("x"), TLugar_Clave::Liga) +
         " AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION nx WHERE nx.Empresa = x.EMPRESA AND nx.Transaccion ="
         " x.TRANSACCION AND nx.Folio = x.FOLIO_INTERNO)";
}

// One source of rows for the list: the inherited part holds its tables, conditions, column
// expressions and filter expressions, and the fields here steer how Cuerpo_Origen and Sentencia
// use them. A column missing from the expressions is read from the flow under its own name.
struct TOrigen_Liquidacion : TOrigen_Flujo {
  int iNumero = 0;
  // Puts the origin in the maturities group of the selection. It also makes the folio filter
  // compare the operation's folio and item instead of the flow's folio, and leaves out the
  // transaction filter. Origin 3 belongs here although its flows are not 'VCTO'.
  bool bVencimientos = false;  // 1 to 5
  // Marks grouped rows that stand for a whole settlement. They enter the selection when the
  // detailed list is off, and they carry NULL where other rows carry the identity of their flow.
  bool bResumen = false;       // 10 and 11
  // With this set the date range applies to FECHA_MOV even when the user asked for payment dates.
  bool bFecha_Vcto = false;    // always by due date
  // The GROUP BY clause, leading blank included, which must stay apart from the conditions because
  // it has to close the SELECT.
  QString sAgrupa;
  // Cuerpo_Origen compares this text literally with "a.Cartera": an origin that takes its
  // portfolio from another expression is not read in the table's order.
  QString sCartera = QStringLiteral("a.Cartera");
};

// A shared description as this screen's origin number, with its live link (or a blank folio where
// the origin joins none) and the condition that its operation is not annulled.
TOrigen_Liquidacion Origen(int iNumero, TOrigen_Flujo o, bool bLiga, const QString& sNo_Anulada) {
  TOrigen_Liquidacion l;
  // Moves the shared description into the base part alone, so the fields added by this screen keep
  // their defaults until set below.
  static_cast<TOrigen_Flujo&>(l) = std::move(o);
  l.iNumero = iNumero;
  if (bLiga) l.sFuentes += Liga();
  // The column needs an expression in both cases. Without one Select_Origen would fall back to
  // a.FOLIO_LIQUIDACION and look for the settlement folio in the flow itself.
  l.columnas["FOLIO_LIQUIDACION"] = bLiga ? QStringLiteral("x.FOLIO_INTERNO") : QStringLiteral("' '");
  l.sFilas += sNo_Anulada;
  return l;
}

// Builds the origins anew on each call, since several of their texts depend on the database
// dialect. The aliases are a convention shared by the pieces: a is the flow, e its operation, b
// the operation's detail line, c the debtor data, d and f the code and its descriptor, and x the
// settlement link.
std::vector<TOrigen_Liquidacion> Origenes(const TDialectoSQL& d) {
  const QString sFolio_Omd = d.Folio_Texto(QStringLiteral("a.FOLIO_INTERNO_OMD"));
  // A LEFT JOIN, because the debtor's name is extra data: a flow without it stays in the list with
  // a null name.
  const QString sBraiz = QStringLiteral(
      " LEFT JOIN KX_TRA_OMD_DAT_BRAIZ c ON c.Empresa = a.Empresa AND c.Transaccion = a.Transaccion_Omd"
      " AND c.Folio_Interno = a.Folio_Interno_Omd AND c.Item_Omd = a.Item_Omd");
  // The operation "e" is the flow's TRANSACCION_OMD: what its transaction implies is tested on
  // a.Transaccion_Omd, which the flow's index entry holds, before the operation is read.
  const QString sOperacion = QStringLiteral(
      " JOIN KX_TRA_OMD e ON e.Empresa = a.Empresa AND e.Transaccion = a.Transaccion_Omd"
      " AND e.Folio_Interno = a.Folio_Interno_Omd");
  // This join reads alias e, so it has to follow sOperacion in the FROM clause.
  const QString sItem = QStringLiteral(
      " JOIN KX_TRA_OMD_DET_RF b ON b.Empresa = e.Empresa AND b.Transaccion = e.Transaccion"
      " AND b.Folio_Interno = e.Folio_Interno AND b.Item_Omd = a.Item_Omd");
  // Both joins are inner, which is what limits origin 1 to codes that have a descriptor. Origin 2
  // repeats the same two tables and conditions inside a NOT EXISTS; change one without the other
  // and a maturity could show in both origins or in neither.
  const QString sDescriptor = QStringLiteral(
      " JOIN KX_FIN_NEM_RFIJA d ON d.Codigo_Nemotecnico = a.Nemotecnico"
      " JOIN KX_FIN_DESCRIPTOR f ON f.CODIGO_EMISOR = d.Codigo_Identidad AND f.CODIGO_INSTRUMENTO ="
      " d.Codigo_Instrumento AND f.SERIE = d.Serie");
  // A flow with UM 0 and MC 500 is shown as 500. Origin 3 pairs this with a currency chosen by the
  // same test, so amount and currency always change together.
  const QString sUM_Solo_MC =
      QStringLiteral("CASE WHEN a.Monto_UM_Movimiento = 0 THEN a.Monto_MC_Movimiento ELSE a.Monto_UM_Movimiento END");
  // The outer parentheses are needed: the text is joined to other conditions with AND, which binds
  // tighter than OR.
  const QString sCompra_Derivado =
      "(" + Implica("a.Transaccion_Omd", "COMPRA") + " OR " + Implica("a.Transaccion_Omd", "DERIVADO") + ")";
  // Two cancellation tests, for two kinds of row. A maturity falls when the operation behind it is
  // cancelled, whereas a purchase, sale or dividend flow is itself the thing cancelled, so its own
  // folio and transaction are looked up.
  const QString sNo_Anulada_Omd =
      No_Anulada(d.Folio_Texto(QStringLiteral("a.folio_interno_omd")), QStringLiteral("a.transaccion_omd"));
  const QString sNo_Anulado_Flujo = No_Anulada(QStringLiteral("a.folio_interno"), QStringLiteral("a.transaccion"));
  // Takes the base map by value and overwrites or adds the given keys, so the origin it started
  // from is left as it was.
  auto con = [](QHash<QString, QString> base, const QHash<QString, QString>& mas) {
    for (auto it = mas.begin(); it != mas.end(); ++it) base[it.key()] = it.value();
    return base;
  };
  std::vector<TOrigen_Liquidacion> o;

  // 1. Fixed-income maturities whose code has a series descriptor.
  TOrigen_Liquidacion o1;
  o1.iNumero = 1;
  o1.bVencimientos = o1.bFecha_Vcto = true;
  o1.sFuentes = "KX_TES_EGRING a" + sOperacion + sItem + sDescriptor + sBraiz + Liga();
  o1.sFilas = " AND a.Transaccion = 'VCTO' AND " + sCompra_Derivado + " AND NOT " +
              Implica("a.Transaccion_Omd", "PACTO") + sNo_Anulada_Omd;
  // Just the columns that do not come from the flow under their own name are listed; the rest,
  // such as NRO_CUPON or FECHA_PAGO, are read from alias a.
  o1.columnas = {{"FOLIO_LIQUIDACION", "x.FOLIO_INTERNO"},
                 {"FOLIO_INTERNO_OMD", sFolio_Omd},
                 {"NOMBRE_DEUDOR", "c.Nombre_Deudor"},
                 {"MONEDA_INSTRUM", "f.Unidad_Mon"},
                 {"EMISOR", "b.Emisor"},
                 {"INSTRUMENTO", "b.Instrumento"},
                 {"SERIE", "b.Serie"},
                 {"contraparte", "e.Contraparte"}};
  o1.sNemotecnico = "a.Nemotecnico";
  o1.sInstrumento = "d.Codigo_Instrumento";
  o1.sMoneda = "f.Unidad_Mon";
  o1.sContraparte = "e.Contraparte";
  o1.sDeudor = "c.Nombre_Deudor";
  o.push_back(o1);

  // 2. Fixed-income maturities by their operation detail, leaving out those of origin 1.
  TOrigen_Liquidacion o2 = o1;
  // Being a copy of origin 1, this one inherits its flags, its contraparte and debtor expressions,
  // and each column not replaced below. A change to origin 1 therefore reaches origins 2 and 3 as
  // well.
  o2.iNumero = 2;
  o2.sFuentes = "KX_TES_EGRING a" + sOperacion + sItem + sBraiz + Liga();
  // A repo's maturities are origin 5's, in the repo's currency, whatever its detail lines.
  o2.sFilas = " AND a.Transaccion = 'VCTO' AND b.tipo_instrum <> 'S' AND " + sCompra_Derivado + " AND NOT " +
              Implica("a.Transaccion_Omd", "PACTO") +
              " AND NOT EXISTS (SELECT 1 FROM KX_FIN_NEM_RFIJA d JOIN KX_FIN_DESCRIPTOR f ON f.CODIGO_EMISOR ="
              " d.Codigo_Identidad AND f.CODIGO_INSTRUMENTO = d.Codigo_Instrumento AND f.SERIE = d.Serie"
              " WHERE d.Codigo_Nemotecnico = a.Nemotecnico)" +
              sNo_Anulada_Omd;
  // Without the descriptor join the aliases d and f do not exist in this FROM, so currency and
  // instrument have to come from the detail line b, both in the columns and in the filters.
  o2.columnas["MONEDA_INSTRUM"] = "b.Moneda_instrum";
  o2.sInstrumento = "b.Instrumento";
  o2.sMoneda = "b.Moneda_Instrum";
  o.push_back(o2);

  // 3. Other flows of fixed-income operations with a descriptor.
  TOrigen_Liquidacion o3 = o1;
  // Keeps the tables of origin 1 and its place in the maturities group, but may be selected by
  // payment date because bFecha_Vcto is turned off.
  o3.iNumero = 3;
  o3.bFecha_Vcto = false;
  // A repo's, a currency pair's or a spot's flows are origins 7 and 8's, never a purchase's by
  // the operation's detail lines; a flow due only in MC is due in the portfolio's currency.
  o3.sFilas = " AND a.Transaccion <> 'VCTO' AND " + Implica("a.Transaccion_Omd", "COMPRA") + " AND NOT " +
              Implica("a.Transaccion_Omd", "PACTO") + " AND NOT " + Implica("a.Transaccion_Omd", "DIVISA") +
              " AND NOT " + Implica("a.Transaccion_Omd", "SPOT") + sNo_Anulada_Omd;
  // The flow stands as its own operation here: its transaction and folio fill the operation
  // columns, with coupon and item 0.
  o3.columnas =
      con(o1.columnas,
          {{"TRANSACCION_OMD", "a.Transaccion"},
           {"FOLIO_INTERNO_OMD", "a.Folio_Interno"},
           {"NRO_CUPON", "0"},
           {"ITEM_OMD", "0"},
           {"MONTO_UM_MOVIMIENTO", sUM_Solo_MC},
           {"MONEDA_INSTRUM", "CASE WHEN a.Monto_UM_Movimiento = 0 THEN a.Moneda_Cartera ELSE f.Unidad_Mon END"}});
  // The currency filter reuses the displayed expression, so that filtering by a currency finds the
  // rows that show it, including those that fell back to the portfolio's currency.
  o3.sMoneda = o3.columnas.value("MONEDA_INSTRUM");
  o.push_back(o3);

  // 4. Forward maturities; the instrument filter compares the flow's code.
  TOrigen_Liquidacion o4 = Origen(4, Origen_Forwards(d), false, sNo_Anulada_Omd);
  // No link is joined for this origin, so its settlement folio is a blank literal. Whether a live
  // link names the flow is still known from the column that Select_Origen adds for that.
  o4.bVencimientos = o4.bFecha_Vcto = true;
  o4.sInstrumento = "a.nemotecnico";
  o.push_back(o4);

  // 5. Repo maturities.
  TOrigen_Liquidacion o5 = Origen(5, Origen_Vencimientos_Pacto(d), false, sNo_Anulada_Omd);
  o5.bVencimientos = o5.bFecha_Vcto = true;
  o.push_back(o5);

  // 6. Purchases and sales; 7. repo purchases and sales.
  o.push_back(Origen(6, Origen_Compras_Ventas(d), true, sNo_Anulado_Flujo));
  TOrigen_Liquidacion o7 = Origen(7, Origen_Compras_Ventas_Pacto(d), true, sNo_Anulado_Flujo);
  o7.columnas["NEMOTECNICO"] = "a.Nemotecnico";
  o.push_back(o7);

  // 8. Currency purchases and sales, and spots bought or sold: each leg in its own currency.
  TOrigen_Liquidacion o8 = Origen(8, Origen_Divisas(d), true, sNo_Anulado_Flujo);
  // A plain text substitution that works only if the shared description contains the exact
  // condition Implica_Alguna produces for DIVISA alone. If that condition is ever worded
  // differently nothing is replaced, no error appears, and spots vanish from the list.
  o8.sFilas.replace(Implica_Alguna(QStringLiteral("a.Transaccion"), {"DIVISA"}),
                    Implica_Alguna(QStringLiteral("a.Transaccion"), {"DIVISA", "SPOT"}));
  o.push_back(o8);

  // 9. Dividends.
  o.push_back(Origen(9, Origen_Dividendos(), true, sNo_Anulado_Flujo));

  // 10 and 11. Summary rows of settlements, of their non-dividend and dividend flows in one
  // origin, so that a settlement that paid both shows once.
  TOrigen_Liquidacion o10;
  // The join to the link is an inner one, so only flows with a settlement enter a summary.
  o10.iNumero = 10;
  o10.bResumen = true;
  // A link written before links named their flow also compares the portfolio, as it did.
  o10.sFuentes = "KX_TES_EGRING a JOIN KX_TES_EGRING_LIQUIDACION x ON x.TRANSACCION = 'LIQTES' AND " +
                 Mismo_Flujo(QStringLiteral("a"), QStringLiteral("x"), TLugar_Clave::Liga) +
                 " AND x.CARTERA = a.Cartera";
  // The summary mixes maturities with other flows, so both cancellation tests apply: by the
  // operation and by the flow itself.
  o10.sFilas =
      " AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION nx WHERE nx.Empresa = x.EMPRESA AND nx.Transaccion ="
      " x.TRANSACCION AND nx.Folio = x.FOLIO_INTERNO)" +
      sNo_Anulada_Omd + sNo_Anulado_Flujo;
  // The portfolio is not a grouping key, so one settlement across two portfolios gives a single
  // row. A settlement whose flows differ in payment date, portfolio currency, bank or account
  // gives one row for each combination.
  o10.sAgrupa = QStringLiteral(
      " GROUP BY a.Empresa, x.FOLIO_INTERNO, a.Fecha_Pago, a.Moneda_cartera, a.Codigo_Banco, a.Cuenta_Banco,"
      " a.Tipo_Movimiento");
  // Each expression must be a constant, an aggregate or a grouping key, or the engine rejects the
  // SELECT. Just MODIFICADO, PID and FECHA_CREACION are missing, because Select_Origen supplies
  // them. Paid MC is rounded before it is added, so the total matches the detailed rows: with 0
  // decimals, 10.4 and 10.4 give 20, not 21.
  o10.columnas = {{"EMPRESA", "a.Empresa"},
                  {"CARTERA", kVacio},
                  {"FOLIO_INTERNO", kBlanco},
                  {"FOLIO_LIQUIDACION", "x.FOLIO_INTERNO"},
                  {"TRANSACCION", kVacio},
                  {"FECHA_MOV", "NULL"},
                  {"TRANSACCION_OMD", kVacio},
                  {"FOLIO_INTERNO_OMD", kVacio},
                  {"NRO_CUPON", "0"},
                  {"ITEM_OMD", "0"},
                  {"NEMOTECNICO", kVacio},
                  {"FECHA_PAGO", "a.Fecha_Pago"},
                  {"MONTO_UM_MOVIMIENTO", "SUM(a.Monto_UM_Movimiento)"},
                  {"MONTO_MC_MOVIMIENTO", "SUM(a.Monto_MC_Movimiento)"},
                  {"MONTO_UM_PAGADO", "SUM(a.Monto_UM_Pagado)"},
                  {"MONTO_MC_PAGADO", "SUM(round(a.Monto_Mc_Pagado,:numdecimales))"},
                  {"NOMBRE_DEUDOR", kVacio},
                  {"MONEDA_INSTRUM", "a.Moneda_cartera"},
                  {"CODIGO_BANCO", "a.Codigo_Banco"},
                  {"CUENTA_BANCO", "a.Cuenta_Banco"},
                  {"INTERESES_UM", "0"},
                  {"AMORTIZACION_UM", "0"},
                  {"EMISOR", kVacio},
                  {"INSTRUMENTO", kVacio},
                  {"SERIE", kVacio},
                  {"contraparte", kVacio},
                  {"TIPO_MOVIMIENTO", "a.Tipo_Movimiento"}};
  o.push_back(o10);
  return o;
}

// The origin's tables and conditions: " FROM ... WHERE ..." without its grouping. A summary row
// reaches its flows from their links, so no date index may drive it: without statistics the
// planner takes a date range for the narrower path and walks every flow of the range for each
// link.
QString Cuerpo_Origen(const TOrigen_Liquidacion& o, const TFiltros_Pagos& f, const TBanderas_Seleccion& b) {
  const bool bPor_Pago = f.bFechas_Pago && !o.bFecha_Vcto;
  // The text starts with its operator, so it can follow any portfolio expression. For a
  // consolidated run the portfolios are those stored in KX_SYS_PARAM_EMPRESA under the run's
  // number.
  const QString sCartera =
      f.bConsolida ? QStringLiteral(" in (SELECT z.cartera from KX_SYS_PARAM_EMPRESA z WHERE z.pid = :Pid_Consolida)")
                   : QStringLiteral(" = :Cartera");
  // A due-date range of the portfolio is read in the table's order (not a summary's flows, which
  // come from their links, nor a folio's, which the folio's index finds).
  QString sFuentes = o.sFuentes;
  // The transaction condition handed over here, on alias r, is the one added further down on alias
  // a, and both depend on the same test. They have to stay in step, or the ordered reading and the
  // main conditions would speak of different flows.
  const QString sEn_Orden =
      bPor_Pago || f.bFolio || o.bResumen || o.sCartera != QLatin1String("a.Cartera")
          ? QString()
          : Flujos_En_Orden_De_Tabla(
                Dialecto(), sFuentes, o.sFilas, sCartera,
                f.bTransaccion && !o.bVencimientos ? QStringLiteral(" AND r.Transaccion = :Transaccion") : QString());
  // A flow whose movement in MC is 0 or null is not listed by any origin.
  QString s = " FROM " + sFuentes + " WHERE a.Empresa = :Empresa AND a.Monto_MC_Movimiento <> 0" + o.sFilas;
  // The range includes both ends. Selecciona binds its end to the last moment of the day, so a
  // flow stored at 15:00 on the closing date still counts.
  auto fecha = [&](const char* sColumna) {
    const QString c = QLatin1String(sColumna);
    return " AND " + (o.bResumen ? Dialecto().Sin_Indice(c) : c) + " BETWEEN :Fecha_Inicial AND :Fecha_FINAL";
  };
  s += bPor_Pago ? fecha("a.FECHA_PAGO") : fecha("a.FECHA_MOV");
  // The run's portfolios as a set, which the portfolio's indexes take as they take one.
  s += " AND " + o.sCartera + sCartera + sEn_Orden;
  // Pending means unpaid as seen from the end of the range: with a range ending on 31 March, a
  // payment dated 5 April is still pending. When the range is on the payment date itself, the
  // BETWEEN above has already removed null and later dates, and what remains to find is a missing
  // amount or missing bank data.
  if (f.bPendientes) {
    s += QStringLiteral(
        " AND ( (a.Fecha_pago Is Null) OR (a.Fecha_pago = :Fecha_Nula) OR (a.Fecha_pago > :Fecha_Final)");
    if (b.bMovto_Caja || b.bCaja)
      s += QStringLiteral(
          "  or (a.Codigo_Banco is null) or (a.Codigo_Banco = '')  or (a.Cuenta_Banco is null) or (a.Cuenta_Banco = "
          "'')");
    s += QStringLiteral("  or (a.Monto_mc_pagado is null) or (a.Monto_mc_pagado = 0 ) )");
  }
  // A maturity is looked up by the folio and item of its operation, the other flows by their own
  // folio. The :Item parameter therefore exists in some statements and not in others, which is why
  // Selecciona binds it conditionally.
  if (f.bFolio)
    s += o.bVencimientos ? QStringLiteral(" AND a.Folio_interno_omd = :Folio  and a.Item_Omd          = :Item ")
                         : QStringLiteral(" AND a.Folio_interno     = :Folio ");
  if (f.bTransaccion && !o.bVencimientos) s += QStringLiteral(" AND a.Transaccion = :Transaccion");
  if (o.bResumen) {
    // A summary adds up many flows and has no code, instrument or contraparte of its own to
    // compare. The condition asks for a null transaction instead, which keeps flows that have one
    // out of the summary.
    if (f.bNemotecnico || f.bInstrumento || f.bMoneda || f.bContraparte)
      s += QStringLiteral(" AND a.transaccion is null");
    return s;
  }
  // An origin with no expression for a filter ignores that filter, so its rows stay in the list
  // rather than disappear. The comparison is a LIKE, so wildcards in the bound value take effect.
  auto filtro = [&s](bool bActivo, const QString& sExpresion, const char* sParametro) {
    if (bActivo && !sExpresion.isEmpty()) s += " AND " + sExpresion + " Like  :" + QLatin1String(sParametro);
  };
  filtro(f.bNemotecnico, o.sNemotecnico, "Nemotecnico");
  filtro(f.bInstrumento, o.sInstrumento, "Instrumento");
  filtro(f.bMoneda, o.sMoneda, "Moneda_Instrum");
  filtro(f.bDeudor, o.sDeudor, "Nombre_Deudor");
  filtro(f.bContraparte, o.sContraparte, "Contraparte");
  return s;
}

QString Select_Origen(const TOrigen_Liquidacion& o, const TFiltros_Pagos& f, const TBanderas_Seleccion& b) {
  QStringList columnas;
  for (const QString& c : Columnas_Liquidacion()) {
    // The tests run from the most specific to the general: the origin's own expression, then the
    // values that belong to the run, then the flow's column of the same name. The result keeps the
    // order of Columnas_Liquidacion, which the UNION needs because it pairs columns by position.
    if (o.columnas.contains(c))
      columnas << o.columnas.value(c) + " AS " + c;
    else if (c == QLatin1String("MODIFICADO"))
      columnas << TSeleccion_Pagos::Marca_Origen(o.iNumero) + " AS MODIFICADO";
    else if (c == QLatin1String("PID"))
      columnas << QStringLiteral(":Pid AS PID");
    else if (c == QLatin1String("FECHA_CREACION"))
      columnas << QStringLiteral(":Fecha_Creacion AS FECHA_CREACION");
    else if (c == QLatin1String("MONTO_MC_PAGADO"))
      columnas << QStringLiteral("round(a.Monto_Mc_Pagado,:numdecimales) AS MONTO_MC_PAGADO");
    else
      columnas << "a." + c;
  }
  // The flow's payment columns as read, which the save requires unchanged, whether a live link
  // names it, and its identity; a summary row names no flow.
  const QStringList leidos{
      "a.Fecha_Pago",      "a.Monto_UM_Pagado",
      "a.Monto_MC_Pagado", "a.Codigo_Banco",
      "a.Cuenta_Banco",    "CASE WHEN " + Condicion_Liga_Vigente(QStringLiteral("a")) + " THEN 'S' ELSE 'N' END"};
  // Names and expressions are paired by index: the list above has six entries, in the order
  // Columnas_Leidas must have. A name added there needs its expression at the same place here.
  for (qsizetype i = 0; i < Columnas_Leidas().size(); ++i)
    columnas << (o.bResumen ? QStringLiteral("NULL") : leidos[i]) + " AS " + Columnas_Leidas()[i];
  // The same pairing by index, between Columnas_Flujo and Valores_Flujo.
  for (qsizetype i = 0; i < Columnas_Flujo().size(); ++i)
    columnas << (o.bResumen ? QStringLiteral("NULL") : Valores_Flujo()[i]) + " AS " + Columnas_Flujo()[i];
  // The currency of the paid MC; a summary's, when all its paid flows stored the same one.
  columnas << (o.bResumen ? QStringLiteral("CASE WHEN COUNT(a.MONEDA_MC_PAGADO) = SUM(CASE WHEN a.MONTO_MC_PAGADO <> 0 "
                                           "THEN 1 ELSE 0 END) AND MIN(a.MONEDA_MC_PAGADO) = MAX(a.MONEDA_MC_PAGADO) "
                                           "THEN MAX(a.MONEDA_MC_PAGADO) END")
                          : Valor_Moneda_Leida()) +
                  " AS MONEDA_MC_PAGADO";
  // The grouping goes last, after the conditions. Sentencia relies on this when it adds one more
  // condition to a finished SELECT.
  return "SELECT " + columnas.join(QStringLiteral(", ")) + Cuerpo_Origen(o, f, b) + o.sAgrupa;
}

// The restriction of the list without detailed settlements: summary and unsettled rows.
// A blank folio is blank or null on every engine (Oracle keeps an empty text as NULL).
QString Sin_Detalle(const QString& p) {
  // The prefix is an alias with its dot, or empty when the table has none. A row with settlement
  // folio 12 and a blank flow folio is a summary and stays; one with folio 12 and flow folio 345
  // is a settled detail and goes; one without a settlement folio stays.
  const QString sLiquidacion = Texto_Blanco_O_Nulo(p + "FOLIO_LIQUIDACION");
  return " AND ((NOT (" + sLiquidacion + ") AND " + Texto_Blanco_O_Nulo(p + "FOLIO_INTERNO") + ") OR (" + sLiquidacion +
         "))";
}

// Drivers deliver a date either as stored text or as a date value, so both forms are handled. A
// null becomes Fecha_Nula, which the dialog tests with Es_Nula.
TFecha Fecha_De(const QVariant& v) {
  if (v.isNull()) return Fecha_Nula;
  if (v.typeId() == QMetaType::QString) return TFecha::Desde_Texto_Almacen(v.toString());
  return TFecha::Desde(v.toDateTime());
}

void Aviso(const QString& sTexto, const QString& sCaption, TTipoDialogo tipo = TTipoDialogo::Advertencia) {
  Mensaje_Opciones(sTexto, sCaption, tipo, {TBoton::Aceptar});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Options and selection

TOpciones_Liquidacion TOpciones_Liquidacion::Lee() {
  // An option is on only when it is found and reads exactly "true" once trimmed. A missing option,
  // or one written "TRUE", counts as off.
  auto lee = [](const char* s) {
    QString sValor;
    bool bEncontrado = false;
    Leer_Parametro_Proceso(kProceso, QLatin1String(s), sValor, bEncontrado);
    return bEncontrado && sValor.trimmed() == QLatin1String("true");
  };
  TOpciones_Liquidacion o;
  o.bFechas_Pago = lee("SELFPAGO");
  o.bPendientes = lee("PENDPAGO");
  o.bCompras_Ventas = lee("COMPVTA");
  o.bDetalladas = lee("LIQDET");
  return o;
}

void TOpciones_Liquidacion::Graba() const {
  auto texto = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
  // The four options are saved in one transaction, so they change together. A failed confirmation
  // is thrown, because the method has no result that could report it.
  TTransaccion t;
  Graba_Parametro_Proceso(kProceso, QStringLiteral("SELFPAGO"), texto(bFechas_Pago));
  Graba_Parametro_Proceso(kProceso, QStringLiteral("PENDPAGO"), texto(bPendientes));
  Graba_Parametro_Proceso(kProceso, QStringLiteral("COMPVTA"), texto(bCompras_Ventas));
  Graba_Parametro_Proceso(kProceso, QStringLiteral("LIQDET"), texto(bDetalladas));
  if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
}

TSeleccion_Liquidaciones::TSeleccion_Liquidaciones(QString sPid) : base_(std::move(sPid)) {}

// Changes the caller's own values, and Selecciona does not call it, so it has to run first. Flows
// other than maturities are mostly in the purchases and sales group, which a transaction filter
// must therefore switch on. Filters on data of a single flow force the detailed list, since a
// summary row has none of that data.
void TSeleccion_Liquidaciones::Ajusta_Filtros(TFiltros_Pagos& f, bool& bDetalladas) {
  if (f.Transaccion_No_Vcto()) f.bCompras_Ventas = true;
  if (f.bEmisor || f.bInstrumento || f.bNemotecnico || f.bMoneda || f.bFolio || f.bContraparte || f.bDeudor)
    bDetalladas = true;
}

QString TSeleccion_Liquidaciones::Sentencia(const TFiltros_Pagos& f, bool bDetalladas,
                                            const TBanderas_Seleccion& banderas) const {
  QStringList selects;
  const std::vector<TOrigen_Liquidacion> origenes = Origenes(Dialecto());
  // Summary rows and detailed settlements exclude each other, because showing both would list the
  // same money twice.
  auto incluido = [&](const TOrigen_Liquidacion& o) {
    if (o.bResumen) return !bDetalladas;
    return o.bVencimientos ? f.Grupo_Vencimientos() : f.bCompras_Ventas;
  };
  for (const TOrigen_Liquidacion& o : origenes) {
    if (!incluido(o)) continue;
    QString s = Select_Origen(o, f, banderas);
    // Without detailed settlements the flows a current settlement paid show only in its summary.
    if (!bDetalladas && !o.bResumen) {
      // A WHERE condition cannot follow a GROUP BY, so it is inserted before one. When there is no
      // grouping the search gives -1 and the condition goes at the end.
      const int iGrupo = s.lastIndexOf(QLatin1String(" GROUP BY"));
      s.insert(iGrupo < 0 ? s.size() : iGrupo, " AND NOT " + Condicion_Liga_Vigente(QStringLiteral("a")));
    }
    selects << s;
  }
  // The column list must follow the order in which Select_Origen writes its expressions, since the
  // insert pairs them by position. UNION, unlike UNION ALL, also merges rows that are equal in all
  // their columns, such as repeats produced by a join.
  return "INSERT INTO KX_TES_EGRING_PAGOS (" +
         (Columnas_Liquidacion() + Columnas_Leidas() + Columnas_Flujo()).join(QStringLiteral(", ")) +
         ", MONEDA_MC_PAGADO) " + selects.join(QStringLiteral(" UNION "));
}

bool TSeleccion_Liquidaciones::Selecciona(const TFiltros_Pagos& f, bool bDetalladas, TFecha dApertura) {
  try {
    QString sMoneda;
    // The decimals of the national currency on the server's date give :numdecimales, to which the
    // SELECTs round the paid MC.
    moneda_nacional(sMoneda);
    const int iDecimales = decimales_moneda(sMoneda, Obtiene_Fecha_Servidor());
    TQuery q;
    q.SQL.Add(Sentencia(f, bDetalladas, TBanderas_Seleccion::Empresa()));
    // The statement contains only the parameters that its filters and origins called for. Optional
    // ones are therefore looked up and skipped when absent, while ParamByName is kept for those
    // the statement is expected to hold whatever the filters.
    auto texto = [&q](const char* s, const QString& v) {
      if (TParametro* x = q.FindParam(QLatin1String(s))) x->AsString(v);
    };
    texto("Empresa", sempresa_usuario);
    q.ParamByName(QStringLiteral("Fecha_Inicial")).AsDateTime(f.dDesde);
    q.ParamByName(QStringLiteral("Fecha_Final")).AsDateTime(Fin_Del_Dia(f.dHasta));
    if (TParametro* x = q.FindParam(QStringLiteral("numdecimales"))) x->AsInteger(iDecimales);
    q.ParamByName(QStringLiteral("Pid")).AsString(Pid());
    q.ParamByName(QStringLiteral("Fecha_Creacion")).AsDateTime(dApertura);
    if (TParametro* x = q.FindParam(QStringLiteral("Fecha_Nula"))) x->AsDateTime(Fecha_Nula);
    // The run's key is bound as a number here but as text for the work table, to suit the column
    // each one is compared with. A key that is not a number would become 0 and find no portfolios.
    if (TParametro* x = q.FindParam(QStringLiteral("Pid_Consolida"))) x->AsInteger(Pid().toLongLong());
    texto("Cartera", f.sCartera.trimmed());
    texto("Folio", f.sFolio.trimmed());
    if (TParametro* x = q.FindParam(QStringLiteral("Item"))) x->AsInteger(f.iItem);
    texto("Transaccion", f.sTransaccion.trimmed());
    texto("Nemotecnico", f.sNemotecnico);
    texto("Instrumento", f.sInstrumento);
    texto("Moneda_Instrum", f.sMoneda);
    texto("Nombre_Deudor", f.sDeudor);
    texto("Contraparte", f.sContraparte);

    const TLectura_En_Memoria lectura;
    // Deleting the run's earlier rows, inserting the new ones and tidying them happen in one
    // transaction, so an error on the way does not leave a half-filled list. The delete must come
    // first, or it would take the fresh rows too.
    TTransaccion t;
    base_.Borra_Pagos_Temporales(dApertura);
    q.ExecSQL();
    TQuery blanco;
    // The LEFT JOIN leaves a null folio on unsettled flows, while origins without a link write a
    // blank. This makes both alike.
    blanco.SQL.Add(QStringLiteral(
        "UPDATE KX_TES_EGRING_PAGOS SET FOLIO_LIQUIDACION = ' ' WHERE PID = :Pid AND FOLIO_LIQUIDACION IS NULL"));
    blanco.ParamByName(QStringLiteral("Pid")).AsString(Pid());
    blanco.ExecSQL();
    if (f.bEmisor) base_.Filtra_Emisor_Pagador(f.sEmisor);
    // The UNION merges only rows that are identical throughout. A flow that arrived twice with
    // some different column is still repeated at this point, and Acepta later requires one work
    // row for each flow.
    base_.Deja_Una_Fila_Por_Flujo();
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
    return true;
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
}

std::vector<TFila_Liquidacion> TSeleccion_Liquidaciones::Filas(bool bDetalladas) const {
  QStringList columnas = Columnas_Liquidacion() + Columnas_Leidas() + Columnas_Flujo() + Columnas_Base();
  for (QString& c : columnas) c = "p." + c;
  // The related folio is a number, the work row's folios text: these as numbers, so that the
  // related folio's index finds the guarantees.
  const TDialectoSQL& d = Dialecto();
  // The guarantee flag looks for a live MARGEN or VRCNC operation related to the row. A maturity
  // is matched by its operation's transaction and folio, another flow by its own, which is why the
  // test splits on 'VCTO'. This is the last column of the SELECT, and it is read from that
  // position.
  QString sql = "SELECT " + columnas.join(QStringLiteral(", ")) +
                ", CASE WHEN EXISTS (SELECT 1 FROM KX_TRA_OMD_DET_RF g WHERE g.EMPRESA_REL = p.EMPRESA"
                " AND ((p.TRANSACCION = 'VCTO' AND g.TRANSACCION_REL = p.TRANSACCION_OMD AND g.FOLIO_INTERNO_REL = " +
                d.Folio_Numero(QStringLiteral("p.FOLIO_INTERNO_OMD")) +
                ") OR (p.TRANSACCION <> 'VCTO' AND g.TRANSACCION_REL = p.TRANSACCION AND g.FOLIO_INTERNO_REL = " +
                d.Folio_Numero(QStringLiteral("p.FOLIO_INTERNO")) + ")) AND (" + Implica("g.Transaccion", "MARGEN") +
                " OR " + Implica("g.Transaccion", "VRCNC") +
                ") AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = g.Empresa AND n.Transaccion ="
                " g.Transaccion AND n.Folio = " +
                Dialecto().Folio_Texto(QStringLiteral("g.Folio_Interno")) +
                ")) THEN 'S' ELSE 'N' END AS ACTIVO_EN_GARANTIA FROM KX_TES_EGRING_PAGOS p WHERE p.PID = :Pid";
  if (!bDetalladas) sql += QLatin1Char('\n') + Sin_Detalle(QStringLiteral("p."));
  sql += QStringLiteral("\n ORDER BY p.FOLIO_INTERNO_OMD, p.ITEM_OMD, p.NRO_CUPON, p.FOLIO_INTERNO");
  // Each row is read once, straight into the list: the texts a column repeats from row to row
  // (company, portfolio, currency, the run's key...) are converted once.
  TSentencia_Lote q;
  q.Texto(sql);
  q.Directa(true);
  q.Liga_Texto(q.Indice(QStringLiteral("Pid")), Pid());
  std::vector<TFila_Liquidacion> filas;
  {
    // Room for the run's rows at once: a list that grew row by row would move them all each time.
    TQuery cuenta;
    cuenta.SQL.Add(QStringLiteral("SELECT COUNT(*) AS N FROM KX_TES_EGRING_PAGOS WHERE PID = :Pid"));
    cuenta.ParamByName(QStringLiteral("Pid")).AsString(Pid());
    cuenta.Open();
    // The count covers the whole run, including details that the restriction may leave out, so it
    // is an upper bound and the list does not need to grow. The max keeps a negative count from
    // turning into a huge unsigned size.
    filas.reserve(static_cast<size_t>(std::max(0, cuenta.FieldByName(QStringLiteral("N")).AsInteger())));
  }
  auto texto = [&q](int c) { return q.Texto_Consulta(c); };
  auto numero = [&q](int c) { return q.Numero_Consulta(c); };
  // A date column's last text and its date: a text the column repeats is not read again.
  struct TFecha_Leida {
    // The last text seen in a date column with the date it gave. A null text means nothing has
    // been read yet, which an empty text does not.
    QString sTexto;
    TFecha dFecha;
  };
  // One memory for each of the date columns 5, 11 and 29; sharing a single one would make the
  // columns overwrite each other on each row.
  TFecha_Leida fechas[3];
  auto fecha = [&q](int c, TFecha_Leida& u) {
    const QVariant v = q.Valor_Consulta(c);
    if (v.isNull() || v.typeId() != QMetaType::QString) return Fecha_De(v);
    // Looks at the text inside the variant without copying it, which is valid only while v lives.
    // The typeId test above is what makes the cast correct.
    const QString& t = *static_cast<const QString*>(v.constData());
    if (u.sTexto.isNull() || t != u.sTexto) {
      u.dFecha = Fecha_De(v);
      u.sTexto = t;
    }
    return u.dFecha;
  };
  for (q.Abre(); q.Siguiente();) {
    TFila_Liquidacion& f = filas.emplace_back();
    // The positions from here to 29 are those of Columnas_Liquidacion, and nothing checks them
    // against the names.
    f.sEmpresa = texto(0);
    f.sCartera = texto(1);
    f.sFolio_Interno = texto(2);
    f.sFolio_Liquidacion = texto(3);
    f.sTransaccion = texto(4);
    f.dFecha_Mov = fecha(5, fechas[0]);
    f.sTransaccion_Omd = texto(6);
    f.sFolio_Interno_Omd = texto(7);
    f.iNro_Cupon = static_cast<int>(numero(8));
    f.iItem_Omd = static_cast<int>(numero(9));
    f.sNemotecnico = texto(10);
    f.dFecha_Pago = fecha(11, fechas[1]);
    f.fMonto_UM_Movimiento = numero(12);
    f.fMonto_MC_Movimiento = numero(13);
    f.fMonto_UM_Pagado = numero(14);
    f.fMonto_MC_Pagado = numero(15);
    f.sNombre_Deudor = texto(16);
    f.sMoneda_Instrum = texto(17);
    f.sModificado = texto(18);
    f.sCodigo_Banco = texto(19);
    f.sCuenta_Banco = texto(20);
    f.fIntereses_UM = numero(21);
    f.fAmortizacion_UM = numero(22);
    f.sEmisor = texto(23);
    f.sInstrumento = texto(24);
    f.sSerie = texto(25);
    f.sContraparte = texto(26);
    f.sTipo_Movimiento = texto(27);
    f.sPid = texto(28);
    f.dFecha_Creacion = fecha(29, fechas[2]);
    f.Lee_Leidos_Y_Flujo(q, 30);
    // The base columns start after the 30 of the screen plus the two groups just read, and the
    // guarantee flag follows them. The position is computed, so adding a column to one of those
    // groups needs no change here.
    const int iBase = 30 + static_cast<int>(Columnas_Leidas().size() + Columnas_Flujo().size());
    f.Lee_Base(q, iBase);
    f.bActivo_En_Garantia = texto(iBase + static_cast<int>(Columnas_Base().size())) == QLatin1String("S");
  }
  return filas;
}

// Takes the row out of this run's work table; the flow in KX_TES_EGRING is not touched.
void TSeleccion_Liquidaciones::Elimina_Fila(const TFila_Liquidacion& f) const {
  TQuery q;
  if (f.Resumen()) {
    // A summary row names no flow: its settlement folio and blank flow folio.
    q.SQL.Add(QStringLiteral(
                  "DELETE FROM KX_TES_EGRING_PAGOS WHERE PID = :Pid AND FOLIO_LIQUIDACION = :Folio_Liquidacion AND ") +
              Texto_Blanco_O_Nulo(QStringLiteral("FOLIO_INTERNO")) + " AND TIPO_MOVIMIENTO = :Tipo");
    q.ParamByName(QStringLiteral("Folio_Liquidacion")).AsString(f.sFolio_Liquidacion);
    q.ParamByName(QStringLiteral("Tipo")).AsString(f.sTipo_Movimiento);
  } else {
    // The condition's text depends on the form of the key, so the text and the binding must be
    // given the same key.
    q.SQL.Add("DELETE FROM KX_TES_EGRING_PAGOS WHERE PID = :Pid" +
              Condicion_Clave_Flujo(QStringLiteral("KX_TES_EGRING_PAGOS"), f.Clave_Flujo(), TLugar_Clave::Trabajo));
    Liga_Clave_Flujo(q, f.Clave_Flujo());
  }
  q.ParamByName(QStringLiteral("Pid")).AsString(Pid());
  q.ExecSQL();
}

void TSeleccion_Liquidaciones::Totales(TTotales_Moneda& vcto, TTotales_Moneda& pagado) const {
  // The restriction to summary and unsettled rows applies whatever the list is showing. Once a
  // settlement is accepted, its flows and its summary row are both in the table, and adding the
  // two would count its money twice.
  Totales_Trabajo(Pid(), Sin_Detalle(QString()), vcto, pagado);
}

// ---------------------------------------------------------------------------------------------
// Opening and the settlement dialog

TApertura_Liquidacion Abre_Liquidacion(const std::vector<TFila_Liquidacion>& filas, const QList<int>& marcas,
                                       int iActual) {
  // A current row that already has a folio opens its settlement for viewing, before the marks are
  // looked at and whatever they are.
  if (iActual >= 0 && iActual < static_cast<int>(filas.size()) && filas[iActual].Con_Folio())
    return TApertura_Liquidacion::Vista;
  if (marcas.isEmpty()) {
    Aviso(QStringLiteral("Debe selecionar registros para liquidar."), kTitulo_Liquidacion);
    return TApertura_Liquidacion::Ninguna;
  }
  // The current row sets the movement type even when it is not marked itself, so marks that agree
  // with each other are refused if they differ from it. The first mark decides only when there is
  // no valid current row.
  const QString sTipo = (iActual >= 0 && iActual < static_cast<int>(filas.size()))
                            ? filas[iActual].sTipo_Movimiento
                            : filas[marcas.front()].sTipo_Movimiento;
  for (int i : marcas)
    if (filas[i].sTipo_Movimiento != sTipo) {
      Aviso(QStringLiteral("Registros con Tipos de Movimientos Diferentes"), kTitulo_Liquidacion);
      return TApertura_Liquidacion::Ninguna;
    }
  // An amount, a bank or an account is enough to count as paid, even without the others.
  for (int i : marcas) {
    const TFila_Liquidacion& f = filas[i];
    if (f.fMonto_UM_Pagado != 0 || f.fMonto_MC_Pagado != 0 || !f.sCodigo_Banco.trimmed().isEmpty() ||
        !f.sCuenta_Banco.trimmed().isEmpty()) {
      Aviso(QStringLiteral("No se pueden liquidar registros que estan pagados"), kTitulo_Liquidacion);
      return TApertura_Liquidacion::Ninguna;
    }
  }
  if (Rechaza_Valorizando()) return TApertura_Liquidacion::Ninguna;
  return TApertura_Liquidacion::Nueva;
}

const QString TLiquidacion_Det::kCaption = QStringLiteral("Liquidacion Por Contraparte (Detalle)");

TLiquidacion_Det::TLiquidacion_Det(QString sPid, TFecha dApertura) : sPid_(std::move(sPid)), dApertura_(dApertura) {}

void TLiquidacion_Det::Carga_Nueva(const std::vector<TFila_Liquidacion>& filas, const QList<int>& marcas) {
  // Date, bank and account keep their values; only the rows are replaced.
  bVista = false;
  Detalle.clear();
  for (int i : marcas) {
    const TFila_Liquidacion& f = filas[i];
    TDetalle_Liquidacion d;
    d.sCartera = f.sCartera;
    d.sTransaccion = f.sTransaccion;
    d.sFolio_Interno = f.sFolio_Interno;
    d.sFolio_Interno_Omd = f.sFolio_Interno_Omd;
    d.iItem_Omd = f.iItem_Omd;
    d.sNemotecnico = f.sNemotecnico;
    d.sTipo_Movimiento = f.sTipo_Movimiento;
    d.iNro_Cupon = f.iNro_Cupon;
    d.dFecha_Mov = f.dFecha_Mov;
    d.fMonto_Um_Movimiento = f.fMonto_UM_Movimiento;
    d.fMonto_Mc_Movimiento = f.fMonto_MC_Movimiento;
    // Holds the currency of the UM amounts, whatever its name suggests. The portfolio currency of
    // the flow stays in the key, and Pago passes the two on separately.
    d.sMoneda_Cartera = f.sMoneda_Instrum;
    // Proposes paying the whole movement. The MC amount is left unmade here because it depends on
    // a date and account, so Recalcula or the row's own dialog must supply it.
    d.fMonto_Um_Pagado = f.fMonto_UM_Movimiento;
    d.clave = f.Clave_Flujo();
    Detalle.push_back(d);
    dFecha_Minima = d.dFecha_Mov;
  }
  iActual = 0;
}

// Here a is the link and b the flow, the reverse of the origins above. Three united SELECTs cover
// maturities, operations found in KX_TRA_OMD and dividends, split by the link's transaction so
// that a link falls into one of them. The parameters repeat in each part under the same names.
QString Sentencia_Liquidacion_Guardada(bool bPapeleta) {
  // Each link lists the flow it names.
  const QString sComun = " FROM KX_TES_EGRING_LIQUIDACION a JOIN KX_TES_EGRING b ON " +
                         Mismo_Flujo(QStringLiteral("b"), QStringLiteral("a"), TLugar_Clave::Liga);
  const QString sLiga = QStringLiteral(
      " WHERE a.folio_interno = :Folio AND a.transaccion = :Transaccion AND a.empresa = :Empresa"
      " AND a.tipo_movimiento = :Tipo_Movimiento");
  // %1 and %2 stand for the folio and the item, which differ between the parts. The slip's version
  // names its columns differently and leaves out the operation's folio, the code and the movement
  // type.
  const QString sCampos =
      bPapeleta ? QStringLiteral(
                      "SELECT a.cartera AS Cartera, a.transaccion_egring AS Transaccion, %1 AS Folio_Interno, %2 AS"
                      " Item_OMD, b.nro_cupon AS Nro_Cupon, b.fecha_mov AS Fecha_Mov, b.monto_um_movimiento AS"
                      " Monto_UM_Movimiento, b.monto_mc_movimiento AS Monto_MC_Movimiento, b.moneda_cartera AS"
                      " Moneda_Cartera, b.monto_um_pagado AS Monto_UM_Pagado, b.monto_mc_pagado AS Monto_MC_Pagado, ") +
                      Moneda_Pagado_Flujo(QStringLiteral("b")) + QStringLiteral(" AS Moneda_MC_Pagado")
                : QStringLiteral(
                      "SELECT a.cartera, a.transaccion_egring, a.folio_interno_egring, %1 AS folio_interno_omd, %2 AS"
                      " item_omd, b.nemotecnico, b.tipo_movimiento, b.nro_cupon, b.fecha_mov, b.monto_um_movimiento,"
                      " b.monto_mc_movimiento, b.moneda_cartera, b.monto_um_pagado, b.monto_mc_pagado, ") +
                      Moneda_Pagado_Flujo(QStringLiteral("b")) + QStringLiteral(" AS moneda_mc_pagado");
  // Turned into text because the other parts of the UNION put the flow's text folio in the same
  // column.
  const QString sFolio_Omd = Dialecto().Folio_Texto(QStringLiteral("b.folio_interno_omd"));
  // A maturity is listed whatever table holds its operation: a forward's is not in KX_TRA_OMD.
  return sCampos.arg(sFolio_Omd, QStringLiteral("b.item_omd")) + sComun + sLiga + " AND a.transaccion_egring = 'VCTO'" +
         " UNION " + sCampos.arg(QStringLiteral("b.folio_interno"), QStringLiteral("0")) + sComun +
         " JOIN KX_TRA_OMD c ON " + Dialecto().Folio_Texto(QStringLiteral("c.folio_interno")) +
         " = b.folio_interno AND c.transaccion = b.transaccion AND c.empresa = b.empresa" + sLiga +
         " AND a.transaccion_egring <> 'VCTO' AND a.transaccion_egring <> 'DIVIDENDO'" + " UNION " +
         sCampos.arg(QStringLiteral("b.folio_interno"), QStringLiteral("0")) + sComun + sLiga +
         " AND a.transaccion_egring = 'DIVIDENDO' AND b.nemotecnico = a.nemotecnico_egring AND b.cartera = "
         "a.cartera";
}

void TLiquidacion_Det::Carga_Vista(const TFila_Liquidacion& fila) {
  bVista = true;
  // Date, bank and account come from the list's row; the statements below bring back only the
  // detail.
  dFecha = fila.dFecha_Pago;
  sBanco = fila.sCodigo_Banco;
  sCuenta = fila.sCuenta_Banco;
  Detalle.clear();
  TQuery q;
  if (fila.Modificada()) {
    // A provisional settlement has no links yet: its settled rows of this run are the settlement.
    q.SQL.Add(QStringLiteral(
        "SELECT CARTERA AS cartera, TRANSACCION AS transaccion_egring, FOLIO_INTERNO AS folio_interno_egring,"
        " FOLIO_INTERNO_OMD AS folio_interno_omd, ITEM_OMD AS item_omd, NEMOTECNICO AS nemotecnico, TIPO_MOVIMIENTO"
        " AS tipo_movimiento, NRO_CUPON AS nro_cupon, FECHA_MOV AS fecha_mov, MONTO_UM_MOVIMIENTO AS"
        " monto_um_movimiento, MONTO_MC_MOVIMIENTO AS monto_mc_movimiento, MONEDA_INSTRUM AS moneda_cartera,"
        " MONTO_UM_PAGADO AS monto_um_pagado, MONTO_MC_PAGADO AS monto_mc_pagado, MONEDA_MC_PAGADO AS"
        " moneda_mc_pagado FROM KX_TES_EGRING_PAGOS WHERE PID ="
        " :Pid AND EMPRESA = :Empresa AND FOLIO_LIQUIDACION = :Folio AND TIPO_MOVIMIENTO = :Tipo_Movimiento AND NOT"));
    // Completes the NOT that ends the text above. The summary row that Acepta adds carries the
    // same provisional folio, and without this it would appear as one more detail.
    q.SQL.Add(Dialecto().Blanco_O_Nulo(QStringLiteral("FOLIO_INTERNO")) +
              QStringLiteral(" ORDER BY FOLIO_INTERNO_OMD, ITEM_OMD, NRO_CUPON, FOLIO_INTERNO"));
    q.ParamByName(QStringLiteral("Pid")).AsString(sPid_);
  } else {
    q.SQL.Add(Sentencia_Liquidacion_Guardada(false));
    q.ParamByName(QStringLiteral("Transaccion")).AsString(kProceso);
  }
  q.ParamByName(QStringLiteral("Folio")).AsString(fila.sFolio_Liquidacion.trimmed());
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Tipo_Movimiento")).AsString(fila.sTipo_Movimiento);
  q.Open();
  for (q.First(); !q.Eof(); q.Next()) {
    auto t = [&q](const char* s) { return q.FieldByName(QLatin1String(s)).AsString(); };
    auto n = [&q](const char* s) { return q.FieldByName(QLatin1String(s)).AsFloat(); };
    TDetalle_Liquidacion d;
    d.sCartera = t("cartera");
    d.sTransaccion = t("transaccion_egring");
    d.sFolio_Interno = t("folio_interno_egring");
    d.sFolio_Interno_Omd = t("folio_interno_omd");
    d.iItem_Omd = static_cast<int>(n("item_omd"));
    d.sNemotecnico = t("nemotecnico");
    d.sTipo_Movimiento = t("tipo_movimiento");
    d.iNro_Cupon = static_cast<int>(n("nro_cupon"));
    d.dFecha_Mov = q.FieldByName(QStringLiteral("fecha_mov")).AsDateTime();
    d.fMonto_Um_Movimiento = n("monto_um_movimiento");
    d.fMonto_Mc_Movimiento = n("monto_mc_movimiento");
    d.sMoneda_Cartera = t("moneda_cartera");
    d.fMonto_Um_Pagado = n("monto_um_pagado");
    d.fMonto_Mc_Pagado = n("monto_mc_pagado");
    d.sMoneda_Pagado = t("moneda_mc_pagado").trimmed();
    // The rate is not read but worked back from the amounts: 950000 MC for 1000 UM shows as 950.
    d.fTC_Pagado = Divide(d.fMonto_Mc_Pagado, d.fMonto_Um_Pagado);
    Detalle.push_back(d);
  }
  iActual = 0;
}

void TLiquidacion_Det::Suma_Totales(double& fUM, TTotales_Moneda& mc) const {
  fUM = 0;
  mc = {};
  for (const TDetalle_Liquidacion& d : Detalle) {
    // UM is added up across rows whatever unit each one is in, while MC is kept apart by currency.
    fUM += d.fMonto_Um_Pagado;
    // A row made here is in the currency its amounts were made for.
    mc.Suma(bVista ? d.sMoneda_Pagado : d.base.sMoneda.trimmed(), d.fMonto_Mc_Pagado);
  }
}

// Removes a row from the dialog, not from the work table. The selection returns to the first row
// because the positions after the removed one have shifted.
void TLiquidacion_Det::Elimina(int i) {
  if (bVista || i < 0 || i >= static_cast<int>(Detalle.size())) return;
  Detalle.erase(Detalle.begin() + i);
  iActual = 0;
}

// Makes the same two tests as Valida_Fecha, but without messages and without changing the date, so
// that leaving another box can ask quietly. A change to the rule belongs in both methods.
bool TLiquidacion_Det::Fecha_Rechazada() const {
  if (dFecha.Es_Nula()) return false;
  if (dFecha < dFecha_Minima) return true;
  TFecha dCierre = dFecha;
  QString sTexto;
  return Existe_Cierre(QStringLiteral("TESORE"), sempresa_usuario, QString(), QString(), dCierre, sTexto);
}

// No date yet counts as valid, so that the user can leave the box empty; Valida_Pago and Acepta
// test for that case themselves.
bool TLiquidacion_Det::Valida_Fecha() {
  if (dFecha.Es_Nula()) return true;
  if (dFecha < dFecha_Minima) {
    Aviso("Fecha de Liquidacion debe ser mayor o igual a " + dFecha_Minima.Texto(), kIngreso);
    sCampo_Foco = QStringLiteral("Ed_Fecha");
    return false;
  }
  TFecha dCierre = dFecha;
  QString sTexto;
  if (Existe_Cierre(QStringLiteral("TESORE"), sempresa_usuario, QString(), QString(), dCierre, sTexto)) {
    Aviso("No se puede ingresar liquidacion, la contabilidad se encuentra" + sTexto + "al " + dFecha.Texto(), kCaption,
          TTipoDialogo::Error);
    // Cleared only after the message has used it. A date that is merely too early is kept, so it
    // can be corrected.
    dFecha = Fecha_Nula;
    sCampo_Foco = QStringLiteral("Ed_Fecha");
    return false;
  }
  return true;
}

bool TLiquidacion_Det::Sale_Fecha(TFecha d) {
  dFecha = d;
  if (dFecha.Es_Nula()) return true;
  if (!Valida_Fecha()) return false;
  // A new date makes all the rows again, not just the outdated ones. The result is not passed on:
  // a failed conversion shows its own message and clears the amounts, but the date itself was
  // accepted.
  if (!sBanco.trimmed().isEmpty() && !sCuenta.trimmed().isEmpty()) Recalcula();
  return true;
}

bool TLiquidacion_Det::Sale_Banco() {
  // On a refused date nothing is checked nor made again: the date's own box comes first.
  if (sBanco.trimmed().isEmpty() || Fecha_Rechazada()) return true;
  // With the bank accepted, rows are proposed again only if the account also suits it; Repropone
  // checks that and otherwise does nothing.
  if (Valida_Custodio_Moneda(sempresa_usuario, QString(), sBanco, QStringLiteral("BCO"), dFecha)) {
    Repropone();
    return true;
  }
  Aviso(QStringLiteral("Debe Ingresar Codigo Banco Válido"), kIngreso);
  sCampo_Foco = QStringLiteral("Ed_Banco");
  return false;
}

bool TLiquidacion_Det::Sale_Cuenta() {
  if (sCuenta.trimmed().isEmpty() || Fecha_Rechazada()) return true;
  if (Valida_Custodio(sempresa_usuario, QStringLiteral("BCO"), sBanco, sCuenta, dFecha)) {
    Repropone();
    return true;
  }
  Aviso(QStringLiteral("Debe Ingresar Cuenta Banco Válida"), kIngreso);
  sCampo_Foco = QStringLiteral("Ed_Cuenta");
  return false;
}

// Describes one row's payment with the dialog's current date, bank and account. Sealing and
// checking both go through here, so they compare the same things: a row sealed for one account no
// longer passes Vigente once another account is typed.
TPago_Flujo TLiquidacion_Det::Pago(const TDetalle_Liquidacion& d) const {
  TPago_Flujo p;
  p.sEmpresa = sempresa_usuario;
  p.sMoneda_UM = d.sMoneda_Cartera;
  p.sMoneda_Flujo = d.clave.sMoneda_Cartera;
  p.bCuenta_Manda = true;
  p.dFecha_Mov = d.dFecha_Mov;
  p.dFecha_Pago = dFecha;
  p.fUM = d.fMonto_Um_Pagado;
  p.fMC = d.fMonto_Mc_Pagado;
  p.sBanco = sBanco;
  p.sCuenta = sCuenta;
  p.base = d.base;
  return p;
}

bool TLiquidacion_Det::Vigente(const TDetalle_Liquidacion& d, QString* sMotivo) const {
  return Pagado_Vigente(Pago(d), monedas_, sMotivo);
}

void TLiquidacion_Det::Repropone() {
  if (bVista || dFecha.Es_Nula() || sBanco.trimmed().isEmpty() || sCuenta.trimmed().isEmpty()) return;
  if (!Valida_Custodio(sempresa_usuario, QStringLiteral("BCO"), sBanco, sCuenta, dFecha)) return;
  // One outdated row is enough to start, since Recalcula(true) goes through the whole list itself
  // and skips the rows that are still current. That keeps amounts typed by hand for this same date
  // and account.
  for (const TDetalle_Liquidacion& d : Detalle)
    if (!Vigente(d)) {
      Recalcula(true);
      return;
    }
}

bool TLiquidacion_Det::Recalcula(bool bSolo_Vencidas) {
  if (Detalle.empty()) return true;
  // The index is clamped because rows may have been removed. This row gives only the movement date
  // on which the account's currency is looked up; that currency then applies to the whole list.
  const TDetalle_Liquidacion& actual = Detalle[std::min<size_t>(iActual, Detalle.size() - 1)];
  QString a, b, c, d, e;
  Datos_Cuenta(sempresa_usuario, QStringLiteral("BCO"), sBanco, sCuenta, actual.dFecha_Mov, sMoneda_Cuenta, a, b, c, d,
               e);
  // The row's folio is text ("D10" for a dividend): the operation's numeric folio in text form.
  const QString sFolio = Dialecto().Folio_Texto(QStringLiteral("a.Folio_Interno"));
  TQuery tasa;
  // Reads the operation's own rate: the estimated one for lines of type 'R', the exchange rate for
  // the others. It is built once and reopened for each row that needs it.
  tasa.SQL.Add(
      "SELECT a.Tipo_Cambio AS Tipo_Cambio, b.Moneda_Operacion AS Moneda_Operacion, a.Moneda_Instrum AS Unidad"
      " FROM KX_TRA_OMD_DET_RF a JOIN"
      " KX_TRA_OMD b ON b.Folio_Interno = a.Folio_Interno AND b.Transaccion = a.Transaccion AND b.Empresa ="
      " a.Empresa WHERE " +
      sFolio + " = :Folio AND a.Transaccion = :Transaccion AND a.Empresa = :Empresa AND NOT " +
      Dialecto().Igual_Clave(QStringLiteral("a.Tipo_Instrum"), QStringLiteral("'R'")) +
      " UNION SELECT a.Tasa_Estimada AS Tipo_Cambio, b.Moneda_Operacion AS Moneda_Operacion, a.Moneda_Instrum AS"
      " Unidad FROM KX_TRA_OMD_DET_RF a"
      " JOIN KX_TRA_OMD b ON b.Folio_Interno = a.Folio_Interno AND b.Transaccion = a.Transaccion AND b.Empresa ="
      " a.Empresa WHERE " +
      sFolio + " = :Folio AND a.Transaccion = :Transaccion AND a.Empresa = :Empresa AND a.Tipo_Instrum = 'R'");
  // After the first failed conversion this turns false, and the rows that follow are cleared
  // without trying them, so the user sees one message rather than one for each row. The clearing
  // comes before the test for current rows, so it reaches those too.
  bool bOk = true;
  for (TDetalle_Liquidacion& r : Detalle) {
    if (!bOk) {
      // Not made for this date and account: no amounts until they can be.
      r.fMonto_Mc_Pagado = 0;
      r.fTC_Pagado = 0;
      r.base = {};
      continue;
    }
    if (bSolo_Vencidas && Vigente(r)) continue;
    double fMC = 0, fTasa = 0;
    // An amount already in the account's currency takes no rate: the operation's own rate turns
    // another unit (UF) into it, never the account's currency into itself.
    const bool bOtra_Unidad = r.sMoneda_Cartera.trimmed() != sMoneda_Cuenta.trimmed();
    // The agreed rate applies when the flow is paid on its movement day, with the time of day
    // ignored. For example 100 units at 950.25 make 95025. On another day the market conversion
    // below is used.
    if (bOtra_Unidad && r.dFecha_Mov.Solo_Fecha() == dFecha.Solo_Fecha()) {
      tasa.ParamByName(QStringLiteral("Folio")).AsString(r.sFolio_Interno);
      tasa.ParamByName(QStringLiteral("Transaccion")).AsString(r.sTransaccion);
      tasa.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
      tasa.Open();
      // The first line in the row's own unit: another line's rate turns another unit.
      for (tasa.First(); !tasa.Eof(); tasa.Next()) {
        const QString sUnidad = tasa.FieldByName(QStringLiteral("Unidad")).AsString().trimmed();
        // A line that states no unit is accepted as it is.
        if (!sUnidad.isEmpty() && sUnidad != r.sMoneda_Cartera.trimmed()) continue;
        // The rate serves only if the operation was agreed in the account's currency. Otherwise
        // fMC stays 0 and the conversion below takes over.
        if (tasa.FieldByName(QStringLiteral("Moneda_Operacion")).AsString().trimmed() == sMoneda_Cuenta.trimmed()) {
          fTasa = tasa.FieldByName(QStringLiteral("Tipo_Cambio")).AsFloat();
          fMC = r.fMonto_Um_Pagado * fTasa;
        }
        // Leaves after the first line in the row's unit, even when its rate could not be used;
        // later lines are not tried.
        break;
      }
      tasa.Close();
    }
    // Zero means that no agreed rate was applied: a different day, the same currency, no matching
    // line, or a rate or amount of 0.
    if (fMC == 0) {
      QString sModulo, sError;
      if (!conversion_unidad_mon(r.sMoneda_Cartera, sMoneda_Cuenta, QStringLiteral("BC"), dFecha, r.fMonto_Um_Pagado,
                                 fMC, sModulo, sError)) {
        Aviso(sError, sModulo);
        bOk = false;
        r.fMonto_Mc_Pagado = 0;
        r.fTC_Pagado = 0;
        r.base = {};
        continue;
      }
      // Taken from the amount before rounding, so the rate stays exact. If 3 units convert to
      // 2850.75 the rate is 950.25, although a currency without decimals then pays 2851.
      fTasa = Divide(fMC, r.fMonto_Um_Pagado);
    }
    r.fTC_Pagado = fTasa;
    r.fMonto_Mc_Pagado = Redondea_Moneda_Mem(sMoneda_Cuenta.trimmed(), fMC, dFecha);
    // The payment must be described after both amounts are set, because Pago copies them and the
    // seal is made over that copy. The seal then has to be copied back into the row, or the next
    // check would find it missing.
    TPago_Flujo p = Pago(r);
    Sella_Pagado(p, TOrigen_Pagado::Convertido, sMoneda_Cuenta);
    r.base = p.base;
  }
  iActual = 0;
  return bOk;
}

bool TLiquidacion_Det::Valida_Banco_Cuenta() {
  // The blank test comes first because Sale_Banco lets an empty box pass. Sale_Banco reports a
  // wrong bank itself, so only the blank needs a message here. It also skips its check on a
  // refused date, so callers validate the date beforehand.
  if (sBanco.trimmed().isEmpty() || !Sale_Banco()) {
    if (sBanco.trimmed().isEmpty()) Aviso(QStringLiteral("Debe Ingresar Codigo Banco Válido"), kIngreso);
    sCampo_Foco = QStringLiteral("Ed_Banco");
    return false;
  }
  if (sCuenta.trimmed().isEmpty() || !Sale_Cuenta()) {
    if (sCuenta.trimmed().isEmpty()) Aviso(QStringLiteral("Debe Ingresar Cuenta Banco Válida"), kIngreso);
    sCampo_Foco = QStringLiteral("Ed_Cuenta");
    return false;
  }
  return true;
}

// Guards the opening of a row's amount dialog with the same checks of date, bank and account that
// Acepta makes. The last call answers true when it refuses, hence the negation.
bool TLiquidacion_Det::Valida_Pago() {
  sCampo_Foco.clear();
  if (dFecha.Es_Nula()) {
    Aviso(QStringLiteral("Debe Ingresar Fecha de Liquidacion"), kCaption);
    sCampo_Foco = QStringLiteral("Ed_Fecha");
    return false;
  }
  // A refused date first, with its box: the row's amounts are never made from it.
  if (!Valida_Fecha()) return false;
  if (!Valida_Banco_Cuenta()) return false;
  return !Rechaza_Valorizando();
}

// Replaces the whole row with the dialog's copy and seals it as typed, so Repropone leaves the
// amounts alone while date and account stay the same. An index outside the list is ignored.
void TLiquidacion_Det::Fija_Pago(int i, const TDetalle_Liquidacion& d) {
  if (i < 0 || i >= static_cast<int>(Detalle.size())) return;
  Detalle[i] = d;
  // The amounts agreed in the row's dialog, for the settlement's date and account.
  TPago_Flujo p = Pago(Detalle[i]);
  Sella_Pagado(p, TOrigen_Pagado::Tecleado, Moneda_Pagado_Requerida(p, monedas_));
  Detalle[i].base = p.base;
}

qint64 TLiquidacion_Det::Siguiente_Provisional() {
  // Blanks and empty folios count as 0 on every driver.
  TQuery q;
  // The maximum is taken over the whole table, not just this run, so runs present in it do not
  // share a number. The cast makes it a comparison of numbers: folios ' ', '9' and '10' give 11,
  // whereas as text '9' would be the largest.
  q.SQL.Add("SELECT MAX(CAST(CASE WHEN " + Texto_Blanco_O_Nulo(QStringLiteral("FOLIO_LIQUIDACION")) +
            " THEN '0' ELSE FOLIO_LIQUIDACION END AS INTEGER)) AS MAXIMO FROM KX_TES_EGRING_PAGOS");
  q.Open();
  return q.FieldByName(QStringLiteral("MAXIMO")).AsLargeInt() + 1;
}

bool TLiquidacion_Det::Acepta() {
  sCampo_Foco.clear();
  if (dFecha.Es_Nula()) {
    Aviso(QStringLiteral("Debe Ingresar Fecha de Liquidacion"), kCaption);
    sCampo_Foco = QStringLiteral("Ed_Fecha");
    return false;
  }
  if (!Valida_Fecha()) return false;
  // Leaving bank and account proposes the rows whose amounts are not made for this date and
  // account (an account typed rather than looked up, a date or an account changed since), as the
  // lookup would; a row that still has none refuses, naming it.
  if (!Valida_Banco_Cuenta()) return false;
  // The check covers every row, including those with no MC to pay that are passed over below, and
  // stops at the first one that fails.
  for (const TDetalle_Liquidacion& d : Detalle) {
    QString sMotivo;
    if (Vigente(d, &sMotivo)) continue;
    Aviso(Texto_Pagado_Vencido(d.sTransaccion.trimmed() + " " + d.sFolio_Interno.trimmed() + " (Folio OMD " +
                                   d.sFolio_Interno_Omd.trimmed() + " Item " + QString::number(d.iItem_Omd) +
                                   " Cupón " + QString::number(d.iNro_Cupon) + ")",
                               sMotivo),
          kCaption);
    sCampo_Foco = QStringLiteral("Ed_Fecha");
    return false;
  }
  // At least one positive amount is needed, or a settlement would be created with nothing in it.
  bool bAlguna = false;
  for (const TDetalle_Liquidacion& d : Detalle) bAlguna = bAlguna || d.fMonto_Mc_Pagado > 0;
  if (!bAlguna) {
    Aviso(QStringLiteral("No hay registros con Monto Pagado MC mayor a cero para liquidar"), kCaption);
    sCampo_Foco = QStringLiteral("Ed_Cuenta");
    return false;
  }
  try {
    TTransaccion t;
    // Taken inside the transaction that uses it, and shared by the stamped rows and their summary.
    const QString sNumero = QString::number(Siguiente_Provisional());
    // Each settled row stamps its own work row, found by the run and its flow's identity.
    std::map<int, std::unique_ptr<TQuery>> formas;
    double fUM_Mov = 0, fMC_Mov = 0, fUM = 0, fMC = 0;
    for (const TDetalle_Liquidacion& d : Detalle) {
      // Rows without a positive MC are neither stamped nor added to the totals, so they stay
      // unsettled in the list.
      if (!(d.fMonto_Mc_Pagado > 0)) continue;
      // The text that finds a flow depends on the form of its key, so one statement is kept for
      // each form and reused. The reference points into the map, so filling it here stores the new
      // query for the rows that follow.
      std::unique_ptr<TQuery>& q = formas[d.clave.Forma()];
      if (!q) {
        q = std::make_unique<TQuery>();
        q->SQL.Add(
            "UPDATE KX_TES_EGRING_PAGOS SET FOLIO_LIQUIDACION = :Folio_Liquidacion, CODIGO_BANCO = :Codigo_Banco,"
            " CUENTA_BANCO = :Cuenta_Banco, FECHA_PAGO = :Fecha_Pago, MONTO_UM_PAGADO = :Monto_UM_Pagado,"
            " MONTO_MC_PAGADO = :Monto_MC_Pagado, MODIFICADO = 'S', MONEDA_MC_PAGADO = :Moneda_MC_Pagado,"
            " ORIGEN_MC_PAGADO = :Origen_MC_Pagado, FECHA_MC_PAGADO = :Fecha_MC_Pagado, BANCO_MC_PAGADO ="
            " :Banco_MC_Pagado, CUENTA_MC_PAGADO = :Cuenta_MC_Pagado WHERE PID = :Pid" +
            Condicion_Clave_Flujo(QStringLiteral("KX_TES_EGRING_PAGOS"), d.clave, TLugar_Clave::Trabajo));
      }
      TQuery& actualiza = *q;
      actualiza.ParamByName(QStringLiteral("Folio_Liquidacion")).AsString(sNumero);
      actualiza.ParamByName(QStringLiteral("Codigo_Banco")).AsString(sBanco.trimmed());
      actualiza.ParamByName(QStringLiteral("Cuenta_Banco")).AsString(sCuenta.trimmed());
      actualiza.ParamByName(QStringLiteral("Fecha_Pago")).AsDateTime(dFecha);
      actualiza.ParamByName(QStringLiteral("Monto_UM_Pagado")).AsFloat(d.fMonto_Um_Pagado);
      actualiza.ParamByName(QStringLiteral("Monto_MC_Pagado")).AsFloat(d.fMonto_Mc_Pagado);
      actualiza.ParamByName(QStringLiteral("Pid")).AsString(sPid_);
      // Binds the seal's columns, those ending in MC_PAGADO that are not set above, so the work
      // row keeps what its amount was made for.
      Liga_Base(actualiza, d.base, d.fMonto_Um_Pagado, d.fMonto_Mc_Pagado);
      Liga_Clave_Flujo(actualiza, d.clave);
      // Exactly its own row: a flow stamped twice, or not at all, would settle the wrong money.
      if (actualiza.ExecSQL() != 1) throw EErrorBaseDatos(QStringLiteral("ERROR al grabar en Tabla temporal (POST)"));
      fUM_Mov += d.fMonto_Um_Movimiento;
      fMC_Mov += d.fMonto_Mc_Movimiento;
      fUM += d.fMonto_Um_Pagado;
      fMC += d.fMonto_Mc_Pagado;
    }
    // Adds the settlement's summary row with the totals of the stamped rows: paying 100 and 50 UM
    // gives 150. It is the row shown when the list is not detailed.
    if (fUM > 0) {
      // Portfolio, currency and movement type are those of the list's last row. The movement type
      // is common to them all, because Abre_Liquidacion refuses mixed ones.
      const TDetalle_Liquidacion& u = Detalle.back();
      TQuery resumen;
      // The blank flow folio makes this a summary for Sin_Detalle and for the queries that look
      // for one. The 'S' in MODIFICADO marks the settlement as provisional, so that viewing it
      // reads this run's rows instead of stored links.
      resumen.SQL.Add(QStringLiteral(
          "INSERT INTO KX_TES_EGRING_PAGOS (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, TRANSACCION_OMD,"
          " FOLIO_INTERNO_OMD, NEMOTECNICO, NRO_CUPON, ITEM_OMD, FOLIO_LIQUIDACION, FECHA_PAGO, MONTO_UM_MOVIMIENTO,"
          " MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, MONEDA_INSTRUM, CODIGO_BANCO, CUENTA_BANCO,"
          " contraparte, TIPO_MOVIMIENTO, MODIFICADO, PID, FECHA_CREACION) VALUES (:Empresa, :Cartera, ' ', ' ', ' ',"
          " ' ', ' ', 0, 0, :Folio_Liquidacion, :Fecha_Pago, :UM_Mov, :MC_Mov, :UM_Pag, :MC_Pag, :Moneda, :Banco,"
          " :Cuenta, '', :Tipo, 'S', :Pid, :Creacion)"));
      resumen.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
      resumen.ParamByName(QStringLiteral("Cartera")).AsString(u.sCartera);
      resumen.ParamByName(QStringLiteral("Folio_Liquidacion")).AsString(sNumero);
      resumen.ParamByName(QStringLiteral("Fecha_Pago")).AsDateTime(dFecha);
      resumen.ParamByName(QStringLiteral("UM_Mov")).AsFloat(fUM_Mov);
      resumen.ParamByName(QStringLiteral("MC_Mov")).AsFloat(fMC_Mov);
      resumen.ParamByName(QStringLiteral("UM_Pag")).AsFloat(fUM);
      resumen.ParamByName(QStringLiteral("MC_Pag")).AsFloat(fMC);
      resumen.ParamByName(QStringLiteral("Moneda")).AsString(u.sMoneda_Cartera);
      resumen.ParamByName(QStringLiteral("Banco")).AsString(sBanco.trimmed());
      resumen.ParamByName(QStringLiteral("Cuenta")).AsString(sCuenta.trimmed());
      resumen.ParamByName(QStringLiteral("Tipo")).AsString(u.sTipo_Movimiento);
      resumen.ParamByName(QStringLiteral("Pid")).AsString(sPid_);
      resumen.ParamByName(QStringLiteral("Creacion")).AsDateTime(dApertura_);
      resumen.ExecSQL();
    }
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// The amount dialog of one row

QString TPago_Liquidacion::Moneda_Cuenta() const {
  // Looked up on each call, on the row's movement date; the other values that the lookup returns
  // are not used.
  QString sMoneda, a, b, c, d, e;
  Datos_Cuenta(sempresa_usuario, QStringLiteral("BCO"), det_.sBanco, det_.sCuenta, fila_.dFecha_Mov, sMoneda, a, b, c,
               d, e);
  return sMoneda;
}

// Converts one unit, so the amount obtained is the rate itself. The same currency, or an unknown
// account currency, gives 1. A failed conversion gives 0, which the callers read as having no
// rate, and shows no message.
double TPago_Liquidacion::Tasa_Propuesta(const QString& sMoneda) const {
  if (sMoneda.trimmed().isEmpty() || fila_.sMoneda_Cartera.trimmed() == sMoneda.trimmed()) return 1;
  double fMC = 0;
  QString sModulo, sError;
  if (!conversion_unidad_mon(fila_.sMoneda_Cartera, sMoneda, QStringLiteral("BC"), det_.dFecha, 1, fMC, sModulo,
                             sError))
    return 0;
  return fMC;
}

void TPago_Liquidacion::Abre() {
  // A row that already has both amounts opens as it is, so reopening the dialog does not replace
  // figures agreed before.
  if (fila_.fMonto_Um_Pagado != 0 && fila_.fMonto_Mc_Pagado != 0) return;
  const QString sMoneda = Moneda_Cuenta();
  // A row without a rate takes the proposed one, so that MC and UM follow each other.
  if (fila_.fTC_Pagado == 0) fila_.fTC_Pagado = Tasa_Propuesta(sMoneda);
  // A row without UM proposes its whole movement. With 100 UM at 950.25 the MC below becomes
  // 95025; if no rate could be found, the proposal is 0.
  if (fila_.fMonto_Um_Pagado == 0) fila_.fMonto_Um_Pagado = fila_.fMonto_Um_Movimiento;
  // A proposal made by a conversion is rounded by the account currency's rule, as every other.
  fila_.fMonto_Mc_Pagado =
      Redondea_Moneda_Mem(sMoneda.trimmed(),
                          (!sMoneda.trimmed().isEmpty() && fila_.sMoneda_Cartera.trimmed() != sMoneda.trimmed())
                              ? fila_.fMonto_Um_Pagado * fila_.fTC_Pagado
                              : fila_.fMonto_Um_Pagado,
                          det_.dFecha);
}

void TPago_Liquidacion::Sale_Monto_UM(double f) {
  // Leaving the box without a change does nothing. Otherwise just passing through it would replace
  // an MC amount typed by hand with the calculated one.
  if (f == fila_.fMonto_Um_Pagado) return;
  fila_.fMonto_Um_Pagado = f;
  const QString sMoneda = Moneda_Cuenta();
  if (fila_.fTC_Pagado == 0) fila_.fTC_Pagado = Tasa_Propuesta(sMoneda);
  fila_.fMonto_Mc_Pagado = f == 0 ? 0 : Redondea_Moneda_Mem(sMoneda, fila_.fTC_Pagado * f, det_.dFecha);
}

void TPago_Liquidacion::Sale_Tipo_Cambio(double f) {
  // A new rate keeps UM and remakes MC; the two amount boxes, in contrast, keep the rate.
  if (f == fila_.fTC_Pagado) return;
  fila_.fTC_Pagado = f;
  fila_.fMonto_Mc_Pagado =
      fila_.fMonto_Um_Pagado == 0 ? 0 : Redondea_Moneda_Mem(Moneda_Cuenta(), fila_.fMonto_Um_Pagado * f, det_.dFecha);
}

void TPago_Liquidacion::Sale_Monto_MC(double f) {
  // The reverse path: MC stays exactly as typed and UM is worked back from it. With MC 1000 and
  // rate 3, UM becomes 333.33 at two decimals, and MC is not remade as 999.99. An MC of 0 also
  // clears UM.
  if (f == fila_.fMonto_Mc_Pagado) return;
  fila_.fMonto_Mc_Pagado = f;
  if (f == 0) {
    fila_.fMonto_Um_Pagado = 0;
    return;
  }
  // A division follows, so a row without a rate first asks for the proposed one, which can itself
  // be 0.
  if (fila_.fTC_Pagado == 0) fila_.fTC_Pagado = Tasa_Propuesta(Moneda_Cuenta());
  // Without a rate UM keeps its amount rather than becoming 0.
  if (fila_.fTC_Pagado != 0)
    fila_.fMonto_Um_Pagado = Redondea_Moneda_Mem(fila_.sMoneda_Cartera, f / fila_.fTC_Pagado, det_.dFecha);
}
