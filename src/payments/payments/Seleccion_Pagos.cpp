/*
 * Builds the run's list of cash flows to pay and stores it in KX_TES_EGRING_PAGOS under the run's
 * PID. Origenes describes thirteen origins as data (sources, conditions, column expressions);
 * Select_Origen and Desde_Origen turn each chosen one into a SELECT, and Sentencia joins them into
 * a single INSERT. Selecciona sets the order: purge, insert, issuer filter, one row per flow.
 * Until that last step MODIFICADO holds the origin's mark, not the edit flag, so nothing may read
 * it as the flag earlier. Totales_Trabajo then adds up the stored rows by currency.
 */
#include "Seleccion_Pagos.h"

#include <QHash>
#include <vector>

#include "Clave_Flujo.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Egring.h"
#include "Lectura_Pagado.h"
#include "Maestros_Comun.h"
#include "Origenes_Flujo.h"
#include "Pago_Flujo.h"
#include "Redondeo.h"
#include "Sentencia_Lote.h"
#include "Transaccion.h"

namespace {

// What one origin adds to the common SELECT: its sources, its rows, the columns it does not
// take straight from the cash-flow row, and the expression each filter compares (empty: the
// origin ignores that filter).
struct TOrigen_Pago : TOrigen_Flujo {
  // Also the origin's rank: when two origins give the same flow, the row of the lower number
  // stays. It must be unique and lie between 1 and 35 to fit the one-character mark of
  // Marca_Origen.
  int iNumero = 0;
  // Decides more than the group: these origins look for annulments by the originating operation,
  // match a folio together with its item, and ignore the transaction filter.
  bool bVencimientos = false;  // maturity group (1 to 6)
  // Leaves out flows with no amount in UM. An origin that accepts flows due only in MC must keep
  // it false.
  bool bMonto_Distinto_Cero = false;
  bool bNegativos_Con_Banco = false;  // the pending rule with the bank terms keeps amounts <= 0
  bool bInstrumento_Igual = false;    // the instrument compared for equality (forwards)
};

// A shared description as this screen's origin number.
TOrigen_Pago Origen(int iNumero, TOrigen_Flujo o) {
  // Only the shared part is moved in; this screen's own flags stay false until Origenes sets them.
  TOrigen_Pago p;
  static_cast<TOrigen_Flujo&>(p) = std::move(o);
  p.iNumero = iNumero;
  return p;
}

QString Implica(const QString& sTransaccion, const char* sImplicancia) {
  return Implica_Transaccion(sTransaccion, sImplicancia);
}

const QString kBlanco = QStringLiteral("' '");

std::vector<TOrigen_Pago> Origenes(const TDialectoSQL& d) {
  const QString sFolio_Omd = d.Folio_Texto(QStringLiteral("a.FOLIO_INTERNO_OMD"));
  // A left join: a flow without a row here stays, with a null debtor. A debtor filter then drops
  // it, since LIKE on null is not true.
  const QString sBraiz = QStringLiteral(
      " LEFT JOIN KX_TRA_OMD_DAT_BRAIZ c ON c.Empresa = a.Empresa AND c.Transaccion = a.Transaccion_Omd"
      " AND c.Folio_Interno = a.Folio_Interno_Omd AND c.Item_Omd = a.Item_Omd");
  // The operation "e" is the flow's TRANSACCION_OMD: what its transaction implies is tested on
  // a.Transaccion_Omd, which the flow's index entry holds, before the operation is read.
  const QString sOperacion_Omd = QStringLiteral(
      " JOIN KX_TRA_OMD e ON e.Empresa = a.Empresa AND e.Transaccion = a.Transaccion_Omd"
      " AND e.Folio_Interno = a.Folio_Interno_Omd");
  // Refers to "e", so it must follow sOperacion_Omd in the FROM. Being an inner join, it also
  // leaves out a flow whose item has no detail line.
  const QString sDetalle_Omd = QStringLiteral(
      " JOIN KX_TRA_OMD_DET_RF b ON b.Empresa = e.Empresa AND b.Transaccion = e.Transaccion"
      " AND b.Folio_Interno = e.Folio_Interno AND b.Item_Omd = a.Item_Omd");
  // A repo's, a currency pair's or a spot's flows are their own origins' (6, 8, 9, 12), never a
  // purchase's by the operation's detail lines, whose unit is the collateral's.
  const QString sNo_Pacto_Divisa_Spot = " AND NOT " + Implica("a.Transaccion_Omd", "PACTO") + " AND NOT " +
                                        Implica("a.Transaccion_Omd", "DIVISA") + " AND NOT " +
                                        Implica("a.Transaccion_Omd", "SPOT");
  // For flows shown without an originating operation: their own transaction and folio take its
  // place, with coupon and item 0. The flow's real values are still stored in the columns of
  // Columnas_Flujo.
  const QHash<QString, QString> sin_operacion{{"TRANSACCION_OMD", "a.Transaccion"},
                                              {"FOLIO_INTERNO_OMD", "a.Folio_Interno"},
                                              {"NRO_CUPON", "0"},
                                              {"ITEM_OMD", "0"},
                                              {"NOMBRE_DEUDOR", kBlanco}};
  // Returns a copy of base in which the entries of mas win, so the origin that base came from
  // keeps its columns.
  auto con = [](QHash<QString, QString> base, const QHash<QString, QString>& mas) {
    for (auto it = mas.begin(); it != mas.end(); ++it) base[it.key()] = it.value();
    return base;
  };
  std::vector<TOrigen_Pago> o;

  // 1. Fixed-income maturities of serial instruments.
  TOrigen_Pago o1;
  o1.iNumero = 1;
  o1.bVencimientos = true;
  o1.sFuentes = "KX_TES_EGRING a" + sBraiz + sOperacion_Omd + sDetalle_Omd;
  // A repo's maturities are origin 6's, in the repo's currency, whatever its detail lines.
  o1.sFilas = " AND a.Transaccion       = 'VCTO' AND (" + Implica("a.Transaccion_Omd", "COMPRA") + " OR " +
              Implica("a.Transaccion_Omd", "DERIVADO") + ") AND NOT " + Implica("a.Transaccion_Omd", "PACTO") +
              "   AND b.tipo_instrum   = 'S' ";
  o1.bMonto_Distinto_Cero = true;
  o1.columnas = {{"FOLIO_INTERNO_OMD", sFolio_Omd},      {"NOMBRE_DEUDOR", "c.Nombre_Deudor"},
                 {"MONEDA_INSTRUM", "b.Moneda_instrum"}, {"EMISOR", "b.Emisor"},
                 {"INSTRUMENTO", "b.Instrumento"},       {"SERIE", "b.Serie"},
                 {"contraparte", "e.Contraparte"}};
  o1.sNemotecnico = "b.Nemotecnico";
  o1.sInstrumento = "b.Instrumento";
  o1.sMoneda = "b.Moneda_Instrum";
  o1.sDeudor = "c.Nombre_Deudor";
  o1.sContraparte = "e.Contraparte";
  o.push_back(o1);

  // 2. The other fixed-income maturities.
  TOrigen_Pago o2 = o1;
  o2.iNumero = 2;
  // Finds the condition by its exact text, inner blanks included. If the text in origin 1 is
  // changed alone, nothing is replaced and origin 2 selects the same rows as origin 1.
  o2.sFilas.replace(QStringLiteral("b.tipo_instrum   = 'S'"), QStringLiteral("b.tipo_instrum   <> 'S'"));
  // Changes only what the filter compares. Neither origin redefines the NEMOTECNICO column, so
  // both show the flow's own.
  o2.sNemotecnico = "a.Nemotecnico";
  o.push_back(o2);

  // 3. Fixed-income purchase flows.
  TOrigen_Pago o3 = o2;
  o3.iNumero = 3;
  // Gives the instrument code for the filter; a flow whose code is not in this table drops out.
  o3.sFuentes += QStringLiteral(" JOIN KX_FIN_NEM_RFIJA d ON a.Nemotecnico     = d.Codigo_Nemotecnico");
  o3.sFilas =
      " AND a.Transaccion       <> 'VCTO' AND " + Implica("a.Transaccion_Omd", "COMPRA") + sNo_Pacto_Divisa_Spot;
  // A zero in UM is accepted here because the row then falls back to MC: UM 0 and MC 1500 show
  // 1500 in the portfolio's currency, while UM 100 shows 100 in the detail line's currency.
  // bVencimientos stays true from origin 1, so these flows belong to the maturity group.
  o3.bMonto_Distinto_Cero = false;
  o3.bNegativos_Con_Banco = true;
  // A flow due only in MC is due in the portfolio's currency, as origin 7 gives it.
  o3.columnas =
      con(o1.columnas,
          {{"TRANSACCION_OMD", "a.Transaccion"},
           {"FOLIO_INTERNO_OMD", "a.Folio_Interno"},
           {"NRO_CUPON", "0"},
           {"ITEM_OMD", "0"},
           {"MONTO_UM_MOVIMIENTO",
            "CASE WHEN a.Monto_UM_Movimiento = 0 THEN a.Monto_MC_Movimiento ELSE "
            "a.Monto_UM_Movimiento END"},
           {"MONEDA_INSTRUM", "CASE WHEN a.Monto_UM_Movimiento = 0 THEN a.Moneda_Cartera ELSE b.Moneda_instrum END"}});
  o3.sInstrumento = "d.Codigo_Instrumento";
  // The same expression as the column, so the currency filter compares the unit the row shows.
  o3.sMoneda = o3.columnas.value("MONEDA_INSTRUM");
  o.push_back(o3);

  // 4. Forwards; 5. forward curves.
  TOrigen_Pago o4 = Origen(4, Origen_Forwards(d));
  o4.bVencimientos = true;
  o4.bMonto_Distinto_Cero = true;
  o4.bInstrumento_Igual = true;
  o.push_back(o4);
  TOrigen_Pago o5 = o4;
  o5.iNumero = 5;
  // Curves differ from forwards only in this table. The text must appear exactly so in the sources
  // of Origen_Forwards; otherwise origin 5 would repeat origin 4.
  o5.sFuentes.replace(QStringLiteral("KX_TRA_FWD b"), QStringLiteral("KX_TRA_FWD_CURVA b"));
  o.push_back(o5);

  // 6. Repo maturities.
  TOrigen_Pago o6 = Origen(6, Origen_Vencimientos_Pacto(d));
  o6.bVencimientos = true;
  o6.bMonto_Distinto_Cero = true;
  o.push_back(o6);

  // 7. Purchases and sales; the code of an operation of several lines is not one line's.
  TOrigen_Pago o7 = Origen(7, Origen_Compras_Ventas(d));
  o7.bNegativos_Con_Banco = true;
  // One detail line shows its own code; an operation with three lines shows OPERACIONES MULTIPLES.
  // The code filter is untouched and keeps comparing the expression set by Origen_Compras_Ventas.
  o7.columnas["NEMOTECNICO"] =
      "CASE WHEN (SELECT COUNT(*) FROM KX_TRA_OMD_DET_RF y WHERE y.Empresa = b.Empresa AND "
      "y.Transaccion = b.Transaccion AND y.Folio_Interno = b.Folio_Interno) = 1 THEN c.NEMOTECNICO "
      "ELSE 'OPERACIONES MULTIPLES' END";
  o.push_back(o7);

  // 8. Repo purchases and sales.
  TOrigen_Pago o8 = Origen(8, Origen_Compras_Ventas_Pacto(d));
  o.push_back(o8);

  // 9. Foreign exchange.
  o.push_back(Origen(9, Origen_Divisas(d)));

  // 10. Dividends; 13. fund distributions.
  TOrigen_Pago o10 = Origen(10, Origen_Dividendos());
  o10.bMonto_Distinto_Cero = true;
  o10.bNegativos_Con_Banco = true;
  o.push_back(o10);

  // 11. Commitments.
  TOrigen_Pago o11;
  // Built from nothing, so it has no expression for instrument, debtor or counterparty, and those
  // filters do not narrow the commitments. The code filter does, although the row shows a blank
  // code.
  o11.iNumero = 11;
  o11.sFuentes = QStringLiteral("KX_TES_EGRING a");
  o11.sFilas = QStringLiteral(" AND a.Transaccion       = 'COMP'");
  o11.bMonto_Distinto_Cero = true;
  o11.columnas = con(sin_operacion, {{"NEMOTECNICO", kBlanco},
                                     {"MONEDA_INSTRUM", "a.Moneda_Cartera"},
                                     {"EMISOR", kBlanco},
                                     {"INSTRUMENTO", kBlanco},
                                     {"SERIE", kBlanco},
                                     {"contraparte", kBlanco}});
  o11.sNemotecnico = "a.Nemotecnico";
  o11.sMoneda = "a.Moneda_Cartera";
  o.push_back(o11);

  // 12. Spot exchange.
  TOrigen_Pago o12 = o8;
  o12.iNumero = 12;
  // Takes the sources of the repo purchases and sales and replaces only the row condition and the
  // unit, which for a spot is the portfolio's currency.
  o12.sFilas = " AND a.Transaccion       <> 'VCTO' AND " + Implica_Alguna(QStringLiteral("a.Transaccion"), {"SPOT"});
  o12.columnas["MONEDA_INSTRUM"] = "a.Moneda_Cartera";
  o.push_back(o12);

  TOrigen_Pago o13 = o10;
  o13.iNumero = 13;
  // The columns and filters copied from origin 10 stay, so every alias they name must also exist
  // in these sources.
  o13.sFuentes = QStringLiteral(
      "KX_TES_EGRING a JOIN KX_RES_DISTRIBUCION_NAV b ON b.Empresa = a.Empresa AND b.Cartera = a.Cartera"
      " AND a.Transaccion       = b.Transaccion AND a.Folio_Interno     = b.Folio_Interno"
      " JOIN KX_FIN_NEM_RVARI c ON c.Codigo_Nemotecnico = b.Nemotecnico");
  o13.sFilas = QStringLiteral(" AND a.Transaccion       = 'MOVNAV'");
  o13.bNegativos_Con_Banco = false;
  o.push_back(o13);
  return o;
}

// The sources and the conditions of an origin's SELECT: " FROM ... WHERE ...".
QString Desde_Origen(const TOrigen_Pago& o, const TFiltros_Pagos& f, const TBanderas_Seleccion& b) {
  const TDialectoSQL& d = Dialecto();
  // Date range: the maturity group keeps the due date under "VCTTESFMOV".
  const bool bPor_Pago = f.bFechas_Pago && !(o.bVencimientos && b.bVcttesfmov);
  // The consolidated portfolios are read from a table by the run's pid, so they must be stored
  // there before the INSERT runs.
  const QString sCartera =
      f.bConsolida ? QStringLiteral(" in (SELECT z.cartera from KX_SYS_PARAM_EMPRESA z WHERE z.pid = :Pid_Consolida)")
                   : QStringLiteral(" = :Cartera");
  // A due-date range of the portfolio is read in the table's order; a folio's flows stay found by
  // the folio's index.
  QString sFuentes = o.sFuentes;
  // The call comes before the FROM is assembled because sFuentes is handed to it and used
  // afterwards. The transaction condition goes along only for origins that apply that filter.
  const QString sEn_Orden =
      bPor_Pago || f.bFolio
          ? QString()
          : Flujos_En_Orden_De_Tabla(
                d, sFuentes, o.sFilas, sCartera,
                f.bTransaccion && !o.bVencimientos ? QStringLiteral(" AND r.Transaccion = :Transaccion") : QString());
  QString s = " FROM " + sFuentes + " WHERE a.Empresa           = :Empresa" + o.sFilas;
  if (o.bMonto_Distinto_Cero) s += QStringLiteral(" AND a.Monto_UM_Movimiento <> 0");
  // With payment dates chosen and VCTTESFMOV in force, maturities are still picked by FECHA_MOV
  // while the other origins go by FECHA_PAGO.
  const QString sFecha = bPor_Pago ? QStringLiteral("a.FECHA_PAGO") : QStringLiteral("a.FECHA_MOV");
  s += " AND " + sFecha + " BETWEEN :Fecha_Inicial AND :Fecha_Final";
  // Annulled operations: the originating one for maturities, the row's own for the others.
  const QString sFolio_Omd = d.Folio_Texto(QStringLiteral("a.folio_interno_omd"));
  if (o.bVencimientos)
    s += " AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Folio = " + sFolio_Omd +
         " AND n.Transaccion = a.transaccion_omd AND n.Empresa = a.empresa)";
  else
    s += QStringLiteral(
        " AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Folio = a.folio_interno"
        " AND n.Transaccion = a.transaccion AND n.Empresa = a.empresa)");
  // The run's portfolios as a set, which the portfolio's indexes take as they take one.
  s += " AND a.Cartera" + sCartera + sEn_Orden;
  // A flow is pending with no payment date, with one after the range or with no MC paid. For a
  // range ending on the 10th, a flow paid on the 12th is pending; one paid on the 9th with MC 500
  // is not. When the company implies MOVTO_CAJA or CAJA, a missing bank or account makes that
  // second flow pending too.
  if (f.bPendientes) {
    const bool bBanco = b.bMovto_Caja || b.bCaja;
    s += QStringLiteral(
        " AND ( (a.Fecha_pago Is Null) OR (a.Fecha_pago = :Fecha_Nula) OR (a.Fecha_pago > :Fecha_Final)");
    if (bBanco)
      s += QStringLiteral(
          "  or (a.Codigo_Banco is null) or (a.Codigo_Banco = '')  or (a.Cuenta_Banco is null) or (a.Cuenta_Banco = "
          "'')");
    s += QStringLiteral("  or (a.Monto_mc_pagado is null) or (a.Monto_mc_pagado = 0 ) )");
    // Only positive amounts due, as the row shows them: a flow due only in MC is due.
    if (!(bBanco && o.bNegativos_Con_Banco))
      s += " AND " + o.columnas.value(QStringLiteral("MONTO_UM_MOVIMIENTO"), QStringLiteral("a.MONTO_UM_MOVIMIENTO")) +
           " > 0 ";
  }
  // The operation's folio is a number: compared as the text the user types.
  if (f.bFolio)
    s += o.bVencimientos ? " AND " + sFolio_Omd + " = :Folio  and a.Item_Omd          = :Item "
                         : QStringLiteral(" AND a.Folio_interno     = :Folio ");
  if (f.bTransaccion && !o.bVencimientos) s += QStringLiteral(" AND a.Transaccion = :Transaccion");
  // Writes the parameter only when the filter is active and the origin has an expression for it,
  // which is why Inserta looks parameters up before setting them. The comparison is LIKE, so a %
  // in the text works as a wildcard.
  auto filtro = [&s](bool bActivo, const QString& sExpresion, const char* sParametro) {
    if (bActivo && !sExpresion.isEmpty()) s += " AND " + sExpresion + " Like  :" + QLatin1String(sParametro);
  };
  filtro(f.bNemotecnico, o.sNemotecnico, "Nemotecnico");
  // Forwards compare the whole instrument; a % typed here is an ordinary character.
  if (o.bInstrumento_Igual) {
    if (f.bInstrumento) s += "  AND " + o.sInstrumento + " = :Instrumento";
  } else {
    filtro(f.bInstrumento, o.sInstrumento, "Instrumento");
  }
  filtro(f.bMoneda, o.sMoneda, "Moneda_Instrum");
  filtro(f.bDeudor, o.sDeudor, "Nombre_Deudor");
  filtro(f.bContraparte, o.sContraparte, "Contraparte");
  return s;
}

// The INSERT matches columns by position, not by alias, so the order here must be that of
// Sentencia's list: Columnas_Pagos, Columnas_Leidas, Columnas_Flujo and MONEDA_MC_PAGADO last.
QString Select_Origen(const TOrigen_Pago& o, const TFiltros_Pagos& f, const TBanderas_Seleccion& b) {
  QStringList columnas;
  for (const QString& c : Columnas_Pagos()) {
    // An origin's expression wins over the special columns and over the flow's column of the same
    // name. The lookup is case-sensitive: a key must be spelt as in Columnas_Pagos, "contraparte"
    // in lower case included, or it is ignored and the flow's column is taken.
    if (o.columnas.contains(c))
      columnas << o.columnas.value(c) + " AS " + c;
    else if (c == QLatin1String("MODIFICADO"))
      columnas << TSeleccion_Pagos::Marca_Origen(o.iNumero) + " as Modificado";
    else if (c == QLatin1String("PID"))
      columnas << QStringLiteral(":Pid AS PID");
    else if (c == QLatin1String("FECHA_CREACION"))
      columnas << QStringLiteral(":Fecha_Creacion AS FECHA_CREACION");
    else
      columnas << "a." + c;
  }
  // The payment columns as read, which the save requires unchanged, and whether a settlement
  // pays the flow.
  columnas << QStringLiteral("a.Fecha_Pago AS FECHA_PAGO_LEIDO")
           << QStringLiteral("a.Monto_UM_Pagado AS MONTO_UM_PAGADO_LEIDO")
           << QStringLiteral("a.Monto_MC_Pagado AS MONTO_MC_PAGADO_LEIDO")
           << QStringLiteral("a.Codigo_Banco AS CODIGO_BANCO_LEIDO")
           << QStringLiteral("a.Cuenta_Banco AS CUENTA_BANCO_LEIDO")
           << "CASE WHEN " + Condicion_Liga_Vigente(QStringLiteral("a")) + " THEN 'S' ELSE 'N' END AS LIQUIDADO";
  for (qsizetype i = 0; i < Columnas_Flujo().size(); ++i) columnas << Valores_Flujo()[i] + " AS " + Columnas_Flujo()[i];
  columnas << Valor_Moneda_Leida() + " AS MONEDA_MC_PAGADO";
  return "SELECT " + columnas.join(QStringLiteral(", ")) + Desde_Origen(o, f, b);
}

}  // namespace

// Read for the user's company at each selection and handed on by value, so all origins of a
// statement follow the same rules.
TBanderas_Seleccion TBanderas_Seleccion::Empresa() {
  TBanderas_Seleccion b;
  b.bMovto_Caja = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("MOVTO_CAJA"));
  b.bCaja = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("CAJA"));
  b.bVcttesfmov = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("VCTTESFMOV"));
  return b;
}

// SQL pieces giving a purchase flow's amount and the currency it is in. The aliases a, b and c
// must exist in the query that takes them; the first piece adds lp, the detail line of the flow's
// item.
const TUM_Flujo_Compra& UM_Flujo_Compra() {
  static const TUM_Flujo_Compra um = [] {
    // The currency of the flow's own line comes first. Without it, that of c is taken only if the
    // operation has no other line: a single line in USD gives USD, but with a second line the unit
    // stays null, since it would be a guess which one applies.
    const QString sUnidad = QStringLiteral(
        "COALESCE(NULLIF(lp.Moneda_Instrum, ''), CASE WHEN NOT EXISTS (SELECT 1 FROM KX_TRA_OMD_DET_RF u"
        " WHERE u.Empresa = b.Empresa AND u.Transaccion = b.Transaccion AND u.Folio_Interno = b.Folio_Interno"
        " AND u.Item_Omd <> c.Item_Omd) THEN NULLIF(c.Moneda_Instrum, '') END)");
    // Both CASEs share this condition, so amount and currency always change together. UM 100 with
    // unit USD gives 100 USD; UM 0, or no unit, with MC 95000 gives 95000 in the portfolio's
    // currency.
    const QString sSolo_MC = "a.Monto_UM_Movimiento = 0 OR " + sUnidad + " IS NULL";
    return TUM_Flujo_Compra{
        QStringLiteral(" LEFT JOIN KX_TRA_OMD_DET_RF lp ON lp.Empresa = b.Empresa AND lp.Transaccion = b.Transaccion"
                       " AND lp.Folio_Interno = b.Folio_Interno AND lp.Item_Omd = a.Item_Omd"),
        "CASE WHEN " + sSolo_MC + " THEN a.Monto_MC_Movimiento ELSE a.Monto_UM_Movimiento END",
        "CASE WHEN " + sSolo_MC + " THEN a.Moneda_Cartera ELSE " + sUnidad + " END"};
  }();
  return um;
}

// The order is part of the contract with the INSERT. A column added here must exist in the work
// table and either in the flow's table under the same name or as an expression in each origin.
const QStringList& Columnas_Pagos() {
  static const QStringList columnas{"EMPRESA",
                                    "CARTERA",
                                    "FOLIO_INTERNO",
                                    "TRANSACCION",
                                    "TIPO_MOVIMIENTO",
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
                                    "PID",
                                    "FECHA_CREACION"};
  return columnas;
}

// The payment as it stood at selection, kept beside the columns the user edits. Select_Origen
// writes the matching expressions by hand, in this order, so the two must change together.
const QStringList& Columnas_Leidas() {
  static const QStringList columnas{"FECHA_PAGO_LEIDO",   "MONTO_UM_PAGADO_LEIDO", "MONTO_MC_PAGADO_LEIDO",
                                    "CODIGO_BANCO_LEIDO", "CUENTA_BANCO_LEIDO",    "LIQUIDADO"};
  return columnas;
}

// The flow's stored keys, kept apart because some origins put other values in TRANSACCION_OMD,
// FOLIO_INTERNO_OMD, ITEM_OMD and NRO_CUPON. Each entry pairs with the one at the same index in
// Valores_Flujo.
const QStringList& Columnas_Flujo() {
  static const QStringList columnas{"MONEDA_CARTERA", "FLUJO_TRANSACCION_OMD", "FLUJO_FOLIO_INTERNO_OMD",
                                    "FLUJO_ITEM_OMD", "FLUJO_NRO_CUPON"};
  return columnas;
}

// The selection's INSERT fills only MONEDA_MC_PAGADO of these; the other columns are not in its
// list.
const QStringList& Columnas_Base() {
  static const QStringList columnas{"MONEDA_MC_PAGADO", "ORIGEN_MC_PAGADO", "FECHA_MC_PAGADO", "BANCO_MC_PAGADO",
                                    "CUENTA_MC_PAGADO"};
  return columnas;
}

QString Valor_Moneda_Leida() { return Moneda_Pagado_Flujo(QStringLiteral("a")); }

// Both totals are emptied first, so they never add to what the caller had. sCondicion is appended
// to each WHERE as it comes: it must be empty or begin with " AND", with a blank in front.
void Totales_Trabajo(const QString& sPid, const QString& sCondicion, TTotales_Moneda& vcto, TTotales_Moneda& pagado) {
  vcto = {};
  pagado = {};
  // A settlement's summary row (no due date) names no flow: its amounts are in its own currency.
  const QString sResumen = QStringLiteral("CASE WHEN FECHA_MOV IS NULL THEN MONEDA_INSTRUM END");
  TQuery q;
  // Grouped by company and portfolio as well as currency, because a group without a currency needs
  // both to look one up.
  q.SQL.Add("SELECT EMPRESA, CARTERA, MONEDA_CARTERA, " + sResumen +
            " AS MONEDA_RESUMEN, SUM(MONTO_MC_MOVIMIENTO) AS VALOR_VCTO FROM KX_TES_EGRING_PAGOS WHERE PID = :Pid" +
            sCondicion + " GROUP BY EMPRESA, CARTERA, MONEDA_CARTERA, " + sResumen);
  q.ParamByName(QStringLiteral("Pid")).AsString(sPid);
  q.Open();
  TMonedas_Pago monedas;
  for (q.First(); !q.Eof(); q.Next()) {
    // The currency is the one stored with the flow, then the summary row's own, and last the
    // portfolio's. Several groups can end in the same currency; Suma receives them one by one.
    QString sMoneda = q.FieldByName(QStringLiteral("MONEDA_CARTERA")).AsString().trimmed();
    if (sMoneda.isEmpty()) sMoneda = q.FieldByName(QStringLiteral("MONEDA_RESUMEN")).AsString().trimmed();
    if (sMoneda.isEmpty())
      sMoneda = monedas.Cartera(q.FieldByName(QStringLiteral("EMPRESA")).AsString(),
                                q.FieldByName(QStringLiteral("CARTERA")).AsString());
    vcto.Suma(sMoneda, q.FieldByName(QStringLiteral("VALOR_VCTO")).AsFloat());
  }
  q.Close();
  TQuery p;
  // Rows with nothing paid, whether zero or null, are left out, so an unpaid flow brings no
  // currency into this total. The paid currency is passed on as stored, even when empty.
  p.SQL.Add(
      "SELECT MONEDA_MC_PAGADO, SUM(MONTO_MC_PAGADO) AS PAGADO FROM KX_TES_EGRING_PAGOS WHERE PID = :Pid AND "
      "MONTO_MC_PAGADO <> 0" +
      sCondicion + " GROUP BY MONEDA_MC_PAGADO");
  p.ParamByName(QStringLiteral("Pid")).AsString(sPid);
  p.Open();
  for (p.First(); !p.Eof(); p.Next())
    pagado.Suma(p.FieldByName(QStringLiteral("MONEDA_MC_PAGADO")).AsString(),
                p.FieldByName(QStringLiteral("PAGADO")).AsFloat());
}

// Read by index together with Columnas_Flujo: the first value fills MONEDA_CARTERA and the last
// FLUJO_NRO_CUPON. Both lists must keep the same length and order.
const QStringList& Valores_Flujo() {
  static const QStringList valores{"a.Moneda_Cartera", "a.Transaccion_Omd", "a.Folio_Interno_Omd", "a.Item_Omd",
                                   "a.Nro_Cupon"};
  return valores;
}

// Dates count in days, so 3.0 / 86400000.0 is three milliseconds. The 10th at 14:20 becomes the
// 10th at 00:00, plus one day less 3 ms: the 10th at 23:59:59.997. BETWEEN then takes in flows
// with a time on the last day, but not those of the 11th at 00:00.
TFecha Fin_Del_Dia(TFecha d) { return d.Solo_Fecha().Suma_Dias(1.0 - 3.0 / 86400000.0); }

TSeleccion_Pagos::TSeleccion_Pagos(QString sPid) : sPid_(sPid.isEmpty() ? sClave_Ejecucion : std::move(sPid)) {}

// The filters must choose at least one group; with neither, the INSERT would have no SELECT behind
// it.
QString TSeleccion_Pagos::Sentencia(const TFiltros_Pagos& f, const TBanderas_Seleccion& banderas) const {
  const std::vector<TOrigen_Pago> origenes = Origenes(Dialecto());
  // Pointers into origenes, valid because that vector is neither changed nor destroyed before the
  // function ends.
  std::vector<const TOrigen_Pago*> elegidos;
  for (const TOrigen_Pago& o : origenes)
    if (o.bVencimientos ? f.Grupo_Vencimientos() : f.Grupo_Compras_Ventas()) elegidos.push_back(&o);
  QStringList selects;
  for (const TOrigen_Pago* o : elegidos) selects << Select_Origen(*o, f, banderas);
  // UNION merges only rows equal in every column. The same flow from two origins differs at least
  // in its MODIFICADO mark, so both rows get through and Deja_Una_Fila_Por_Flujo settles them.
  return "INSERT INTO KX_TES_EGRING_PAGOS (" +
         (Columnas_Pagos() + Columnas_Leidas() + Columnas_Flujo()).join(QStringLiteral(", ")) + ", MONEDA_MC_PAGADO) " +
         selects.join(QStringLiteral(" UNION "));
}

void TSeleccion_Pagos::Inserta(const TFiltros_Pagos& f, TFecha dApertura) {
  TQuery q;
  q.SQL.Add(Sentencia(f, TBanderas_Seleccion::Empresa()));
  // Null when the statement has no such parameter, which depends on the filters and origins
  // chosen. The dates, Pid and Fecha_Creacion are set without a test because every SELECT names
  // them.
  auto p = [&q](const char* s) -> TParametro* { return q.FindParam(QLatin1String(s)); };
  auto texto = [&p](const char* s, const QString& v) {
    if (TParametro* x = p(s)) x->AsString(v);
  };
  texto("Empresa", sempresa_usuario);
  p("Fecha_Inicial")->AsDateTime(f.dDesde);
  p("Fecha_Final")->AsDateTime(Fin_Del_Dia(f.dHasta));
  p("Pid")->AsString(sPid_);
  p("Fecha_Creacion")->AsDateTime(dApertura);
  if (TParametro* x = p("Fecha_Nula")) x->AsDateTime(Fecha_Nula);
  // The table of consolidated portfolios is matched by a number, so the run's key must be numeric:
  // toLongLong gives 0 for other text, which would not be the run's own pid.
  if (TParametro* x = p("Pid_Consolida")) x->AsInteger(sPid_.toLongLong());
  texto("Cartera", f.sCartera.trimmed());
  texto("Folio", f.sFolio.trimmed());
  if (TParametro* x = p("Item")) x->AsInteger(f.iItem);
  texto("Transaccion", f.sTransaccion.trimmed());
  // From here on the filter texts are bound as typed, blanks included, unlike the portfolio, folio
  // and transaction, which are trimmed.
  texto("Nemotecnico", f.sNemotecnico);
  texto("Instrumento", f.sInstrumento);
  texto("Moneda_Instrum", f.sMoneda);
  texto("Nombre_Deudor", f.sDeudor);
  texto("Contraparte", f.sContraparte);
  q.ExecSQL();
}

// Filters by who pays, not by the issuer written in the row, so it works on the rows already
// inserted. If B pays for issuer A, a filter on B keeps A's rows and a filter on A deletes them.
void TSeleccion_Pagos::Filtra_Emisor_Pagador(const QString& sEmisor) {
  TQuery pares;
  pares.SQL.Add(QStringLiteral("SELECT DISTINCT INSTRUMENTO,EMISOR FROM KX_TES_EGRING_PAGOS WHERE PID = :Pid "));
  pares.ParamByName(QStringLiteral("Pid")).AsString(sPid_);
  pares.Open();
  TQuery borra;
  borra.SQL.Add(QStringLiteral(
      "DELETE FROM KX_TES_EGRING_PAGOS WHERE INSTRUMENTO = :Instrumento AND  EMISOR = :Emisor AND PID = :Pid "));
  for (pares.First(); !pares.Eof(); pares.Next()) {
    const QString sInstrumento = pares.FieldByName(QStringLiteral("INSTRUMENTO")).AsString();
    const QString sPropio = pares.FieldByName(QStringLiteral("EMISOR")).AsString();
    QString sPagador;
    bool bEncontrado = false;
    Emisor_Pagador_Mem(sInstrumento, sPropio, sPagador, bEncontrado);
    // No payer for this instrument: a second lookup goes by the issuer without an instrument. If
    // that fails too, the issuer counts as its own payer.
    if (!bEncontrado) Emisor_Pagador_Mem(QString(), sPropio, sPagador, bEncontrado);
    const QString sResultado = bEncontrado ? sPagador : sPropio;
    if (sResultado.trimmed() == sEmisor.trimmed()) continue;
    borra.ParamByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
    // The rows hold the issuer, not the payer, so the deletion must go by the former.
    borra.ParamByName(QStringLiteral("Emisor")).AsString(sPropio);
    borra.ParamByName(QStringLiteral("Pid")).AsString(sPid_);
    borra.ExecSQL();
  }
}

// Database errors are shown here, so the caller only learns that the selection failed and must not
// load the list.
bool TSeleccion_Pagos::Selecciona(const TFiltros_Pagos& f, TFecha dApertura) {
  try {
    const TLectura_En_Memoria lectura;
    TTransaccion t;
    // The run's previous rows go first; they share the PID and would otherwise mix with the new
    // ones.
    Borra_Pagos_Temporales(dApertura);
    Inserta(f, dApertura);
    // Must come before duplicates are removed: if the issuer filter drops the earlier origin's
    // row, the later origin's row of the same flow can still stay.
    if (f.bEmisor) Filtra_Emisor_Pagador(f.sEmisor);
    Deja_Una_Fila_Por_Flujo();
    // Throwing here means true is returned only after a confirmed transaction.
    if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
    return true;
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return false;
  }
}

// Base 36 keeps the mark to one character: 9 gives '9', 10 gives 'A' and 13 gives 'D'. Compared as
// text they follow the origins' order, which decimal numbers would not, as '10' sorts before '2'.
QString TSeleccion_Pagos::Marca_Origen(int iOrigen) { return "'" + QString::number(iOrigen, 36).toUpper() + "'"; }

// If origins 3 and 7 both give a flow, the row marked '7' finds one marked '3' and is deleted,
// while the '3' finds none lower and stays. Rows with equal marks never delete each other.
QString TSeleccion_Pagos::Sentencia_Una_Fila_Por_Flujo() {
  // The same flow by its identity; the earlier origin's row stays. A settlement's summary row
  // (no due date) names no flow.
  return "DELETE FROM KX_TES_EGRING_PAGOS WHERE PID = :Pid AND FECHA_MOV IS NOT NULL AND EXISTS (SELECT 1 FROM "
         "KX_TES_EGRING_PAGOS g"
         " WHERE g.PID = KX_TES_EGRING_PAGOS.PID AND " +
         Mismo_Flujo(QStringLiteral("g"), TLugar_Clave::Trabajo, QStringLiteral("KX_TES_EGRING_PAGOS"),
                     TLugar_Clave::Trabajo) +
         " AND g.MODIFICADO < KX_TES_EGRING_PAGOS.MODIFICADO)";
}

// Runs once after each insert, and in this order: the UPDATE overwrites the origin marks with 'N',
// after which the DELETE could no longer tell the rows apart. From then on MODIFICADO is the edit
// flag.
void TSeleccion_Pagos::Deja_Una_Fila_Por_Flujo() {
  TQuery borra;
  borra.SQL.Add(Sentencia_Una_Fila_Por_Flujo());
  borra.ParamByName(QStringLiteral("Pid")).AsString(sPid_);
  borra.ExecSQL();
  TQuery marca;
  marca.SQL.Add(QStringLiteral("UPDATE KX_TES_EGRING_PAGOS SET MODIFICADO = 'N' WHERE PID = :Pid"));
  marca.ParamByName(QStringLiteral("Pid")).AsString(sPid_);
  marca.ExecSQL();
}

// Two independent purges: an error in the first does not stop the second, and neither reaches the
// caller, so leaving the screen does not depend on them.
void TSeleccion_Pagos::Borra_Pagos_Temporales(TFecha fecha) {
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING_PAGOS  WHERE PID = :Pid "));
    q.ParamByName(QStringLiteral("Pid")).AsString(sPid_);
    q.ExecSQL();
  } catch (const EErrorBaseDatos&) {
  }
  try {
    TQuery q;
    q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING_PAGOS  WHERE FECHA_CREACION < :fecha_aux "));
    // Reaches the rows of any run, not just this one. With a date of the 10th at 09:00, it removes
    // rows stamped before the 9th at 09:00.
    q.ParamByName(QStringLiteral("fecha_aux")).AsDateTime(fecha.Suma_Dias(-1));
    q.ExecSQL();
  } catch (const EErrorBaseDatos&) {
  }
}
