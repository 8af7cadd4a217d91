/*
 * Builds the remittance reports out of the treasury tables: the summary of one load, the detail of
 * one remittance and the summary of a period. The SQL of each joins a dividend part, read from the
 * instalments' "VCTO" rows, with parts for the additional concepts, and the dividends are then
 * converted into the national currency row by row. The load summary goes straight into its memory
 * table; the detail and the period summary publish theirs as a local table and total it with a
 * second query. The Define_ function of a report has to run on its memory table before the
 * function that fills it, as fields are found by name.
 */
#include "Informes_Remesas.h"

#include <functional>

#include "DM_Base_Datos.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Formato.h"
#include "Instancia.h"
#include "Lectura_Pagado.h"
#include "Maestros_Comun.h"
#include "Mensajes.h"

namespace {

// %1 is the alias of the table being joined, filled in with arg(). This is an inner join, so a row
// whose item has no match here drops out of the report.
const QString kBraiz = QStringLiteral(
    " JOIN KX_TRA_OMD_DAT_BRAIZ b ON b.Empresa = %1.EMPRESA AND b.Transaccion = %1.TRANSACCION_OMD AND"
    " b.Folio_Interno = %1.FOLIO_INTERNO_OMD AND b.Item_Omd = %1.ITEM_OMD");
// The instalment's "VCTO" row of a remittance row %1 (its coupon column %2).
const QString kCuota = QStringLiteral(
    " c.EMPRESA = %1.EMPRESA AND c.TRANSACCION = 'VCTO' AND c.TRANSACCION_OMD = %1.TRANSACCION_OMD AND"
    " c.FOLIO_INTERNO_OMD = %1.FOLIO_INTERNO_OMD AND c.ITEM_OMD = %1.ITEM_OMD AND c.NRO_CUPON = %1.%2");

// The amount columns of a part: "valor AS columna" where the part fills it, 0 elsewhere.
QString Montos(const QStringList& columnas, const QHash<QString, QString>& llenas) {
  // Each part of a UNION must give the same columns in the same order, since SQL matches them by
  // position. With x.MONTO_MC given for Ints_Pesos the result reads "x.MONTO_MC AS Ints_Pesos, 0
  // AS Dividendo_Pesos, ...". A key of llenas that is not in columnas is dropped without notice,
  // so the names have to agree exactly.
  QStringList s;
  for (const QString& c : columnas) s << llenas.value(c, QStringLiteral("0")) + QStringLiteral(" AS ") + c;
  return s.join(QStringLiteral(", "));
}

// Makes the memory table readable by SQL under sTabla, the name the grouping queries put in their
// FROM. A refusal is thrown, so the grouping never runs against a table that was not registered.
void Publica(const QString& sTabla, const TTablaMemoria& t) {
  QString sError;
  if (!Instancia(dmBaseDatos).Registra_Tabla_Local(sTabla, &t, &sError)) throw EErrorBaseDatos(sError);
}

// Used twice: Define_Detalle_Remesa creates the fields from this list and Montos builds the SELECT
// from it, so a column added here reaches both.
const QStringList kMontos_Detalle = {
    QStringLiteral("Ints_UF"),         QStringLiteral("Ints_Pesos"),    QStringLiteral("Dividendo_UF"),
    QStringLiteral("Dividendo_Pesos"), QStringLiteral("Seguro_UF"),     QStringLiteral("Seguro_Pesos"),
    QStringLiteral("Com_Adm_UF"),      QStringLiteral("Com_Adm_Pesos"), QStringLiteral("Com_Adic_UF"),
    QStringLiteral("Com_Adic_Pesos"),  QStringLiteral("Imp_UF"),        QStringLiteral("Imp_Pesos"),
    QStringLiteral("Neto_UF"),         QStringLiteral("Neto_Pesos")};
// Pesos only, with insurance split by sign into two columns, because the period summary shows
// charges and refunds apart.
const QStringList kMontos_Periodo = {QStringLiteral("Ints_Pesos"),       QStringLiteral("Dividendo_Pesos"),
                                     QStringLiteral("Seguro_Pesos_Pos"), QStringLiteral("Seguro_Pesos_Neg"),
                                     QStringLiteral("Com_Adm_Pesos"),    QStringLiteral("Com_Adic_Pesos"),
                                     QStringLiteral("Imp_Pesos")};

// The currency of the instalment's paid MC (flow "c"); NULL in the parts of other amounts. A
// payment of the remittance's date written without its currency is the remittance load's, in the
// file's pesos (:Moneda_Remesa), unless the upgrade could not tell it ("?").
QString Moneda_Dividendo() {
  // The recorded currency wins; next comes :Moneda_Remesa for a non-zero amount; otherwise the
  // result is NULL. The IS NULL test is needed because NULL <> '?' is not true in SQL, and a
  // payment without an origin would lose its currency. A query that uses this text has to bind
  // :Moneda_Remesa.
  return "COALESCE(" + Moneda_Pagado_Flujo(QStringLiteral("c")) +
         ", CASE WHEN c.MONTO_MC_PAGADO <> 0 AND (c.ORIGEN_PAGO IS NULL OR c.ORIGEN_PAGO <> '?') THEN :Moneda_Remesa "
         "END) AS Moneda_Dividendo";
}
// Holds the currency's place in the concept parts. Their dividend column is 0 or absent, so this
// NULL never leads to a conversion.
const QString kSin_Moneda = QStringLiteral("NULL AS Moneda_Dividendo");

// Trimmed because it is compared with currency codes that are trimmed too.
QString Nacional() {
  QString s;
  moneda_nacional(s);
  return s.trimmed();
}

// The column sColumna of row i of t, read from row i of q in the currency Moneda_Dividendo names,
// in the national currency at its payment day's rate (Fecha_Pago). A row that cannot be converted
// is left empty, and sNombre(i) with the reason goes to sin_conversion.
void Convierte_Dividendos(const TQuery& q, TTablaMemoria& t, const QString& sColumna, const QString& sNacional,
                          const std::function<QString(int)>& sNombre, QStringList* sin_conversion) {
  // Row i of q and row i of t must be the same record, so this has to run right after Llena_Desde,
  // before q is closed and before anything reorders or adds rows in t.
  const int iMoneda = q.Indice_Campo(QStringLiteral("Moneda_Dividendo"));
  const int iMonto = q.Indice_Campo(sColumna);
  const int iCampo = t.Indice_Campo(sColumna), iFecha = t.Indice_Campo(QStringLiteral("Fecha_Pago"));
  for (int i = 0; i < q.RecordCount(); ++i) {
    const QVariant m = q.Valor(i, iMoneda);
    const double fMonto = q.Valor(i, iMonto).toDouble();
    // Concept rows carry a dividend of 0 and leave here, as do amounts already in the national
    // currency. A non-zero amount with a NULL currency goes on, so that it is converted or
    // reported and not taken for pesos.
    if (fMonto == 0 || (!m.isNull() && m.toString().trimmed() == sNacional)) continue;
    double fPesos = 0;
    QString sMotivo;
    const TFecha dPago = t.Celda(i, iFecha).AsDateTime();
    if (Convierte_Leido(m.toString(), sNacional, dPago, fMonto, fPesos, sMotivo)) {
      t.Asigna(i, iCampo, fPesos);
      continue;
    }
    // Llena_Desde left the foreign amount in this cell. Emptying it keeps that amount from being
    // added up as pesos, and the empty cell is what Suma_Completa later detects.
    t.Asigna(i, iCampo, QVariant());
    // The list is optional: with a null pointer the cell is still emptied, but the reason is not
    // kept.
    if (sin_conversion)
      *sin_conversion << sNombre(i) + ": " + Formatea_Numero(fMonto, QStringLiteral("%2.2n")) + " " +
                             (m.toString().trimmed().isEmpty() ? QStringLiteral("sin moneda")
                                                               : m.toString().trimmed()) +
                             " (" + sMotivo + ")";
  }
}

// The sum of an expression of the grouped rows, empty when any row's is (a dividend not converted).
QString Suma_Completa(const QString& sExpresion) {
  // COUNT(*) counts the rows and COUNT(expression) only those where it is not NULL. For 100, NULL
  // and 0 the counts are 3 and 2, so the CASE, which has no ELSE, gives NULL; a plain SUM would
  // skip the NULL and show 100 as if it were complete.
  return "CASE WHEN COUNT(*) = COUNT(" + sExpresion + ") THEN SUM(" + sExpresion + ") END";
}

TDefCampo Campo(const QString& sNombre, TTipoCampo tipo, int iTamano = 0) {
  TDefCampo d;
  d.Nombre = sNombre;
  d.Tipo = tipo;
  d.Tamano = iTamano;
  return d;
}

}  // namespace

// ---- Load summary ----

void Define_Resumen_Remesa(TTablaMemoria& t) {
  t.Limpia_Definicion();
  t.Agrega_Campo(QStringLiteral("Empresa"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Fecha_Pago"), TTipoCampo::Fecha);
  // Wide because the line of a dividend that cannot be converted also holds its amount, its
  // currency and the reason.
  t.Agrega_Campo(QStringLiteral("Concepto_Movimiento"), TTipoCampo::Texto, 250);
  t.Agrega_Campo(QStringLiteral("Monto"), TTipoCampo::Flotante);
}

// The query returns dividends summed per company, date and currency, and concepts summed per
// company, date and sign. The loop then converts each dividend row and folds neighbouring
// converted ones into a single line.
void Llena_Resumen_Remesa(const QString& sEmpresa, const QString& sFolio, TTablaMemoria& t) {
  t.EmptyTable();
  const QString sNacional = Nacional();
  TQuery q;
  // Each instalment's payment counts once, however many lines of the remittance name it; the paid
  // amounts of each currency apart, each converted into pesos on its payment date.
  q.SQL.Add(QStringLiteral(
                "SELECT Empresa, Fecha_Pago, 'DIVIDENDO' AS Concepto_Movimiento, SUM(Pagado) AS Monto, "
                "Moneda_Dividendo, 'D' AS Parte FROM "
                "(SELECT DISTINCT a.EMPRESA AS Empresa, c.FECHA_PAGO AS Fecha_Pago, c.FOLIO_INTERNO AS Folio_Vcto, "
                "c.MONTO_MC_PAGADO AS Pagado, ") +
            Moneda_Dividendo() + QStringLiteral(" FROM KX_TES_EGRING_REMESAS_DET a JOIN KX_TES_EGRING c ON") +
            kCuota.arg(QStringLiteral("a"), QStringLiteral("NUMERO_CUPON")) +
            QStringLiteral(" AND c.FECHA_PAGO = a.FECHA_PAGO"));
  // Folio_Vcto is in the DISTINCT row so that two instalments paid on the same day with the same
  // amount stay two: 500 and 500 give 1,000. Without it they would collapse into one 500, while
  // repeated lines for one instalment still collapse as intended.
  q.SQL.Add(
      QStringLiteral("WHERE a.EMPRESA = :Empresa AND a.TRANSACCION = 'REMESA' AND a.FOLIO_INTERNO = :Folio"
                     " AND c.MONTO_MC_PAGADO > 0) d GROUP BY Empresa, Fecha_Pago, Moneda_Dividendo"));
  // Positive and negative amounts of a concept are summed apart: 300 and -50 give two lines, not
  // one of 250. The 'A' in Parte marks these rows as not being dividends, so the loop takes their
  // amounts as stored.
  for (const char* signo : {">= 0", "< 0"}) {
    q.SQL.Add(
        QStringLiteral("UNION SELECT EMPRESA, FECHA_PAGO, CONCEPTO_MOVIMIENTO, SUM(MONTO_MC), ") + kSin_Moneda +
        QStringLiteral(", 'A' FROM KX_TES_EGRING_ADICIONALES WHERE EMPRESA = :Empresa AND FOLIO_REMESA = :Folio AND"
                       " MONTO_MC ") +
        QLatin1String(signo) + QStringLiteral(" GROUP BY EMPRESA, FECHA_PAGO, CONCEPTO_MOVIMIENTO"));
  }
  // The positions are company, date, concept and amount. This brings the dividend rows of one
  // company and date together, which the merging below needs because it compares only with the
  // last line written.
  q.SQL.Add(QStringLiteral("ORDER BY 1, 2, 3, 4"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa.trimmed());
  q.ParamByName(QStringLiteral("Folio")).AsString(sFolio.trimmed());
  q.ParamByName(QStringLiteral("Moneda_Remesa")).AsString(sNacional);
  q.Open();
  const int iEmpresa = t.Indice_Campo(QStringLiteral("Empresa")), iFecha = t.Indice_Campo(QStringLiteral("Fecha_Pago"));
  const int iConcepto = t.Indice_Campo(QStringLiteral("Concepto_Movimiento")),
            iMonto = t.Indice_Campo(QStringLiteral("Monto"));
  bool bDividendo_Anterior = false;  // the last line is a converted "DIVIDENDO" line
  for (q.First(); !q.Eof(); q.Next()) {
    const TCampo moneda = q.FieldByName(QStringLiteral("Moneda_Dividendo"));
    const bool bDividendo = q.FieldByName(QStringLiteral("Parte")).AsString() == QLatin1String("D");
    const QString sEmpresa_Fila = q.FieldByName(QStringLiteral("Empresa")).AsString();
    const TFecha dPago = q.FieldByName(QStringLiteral("Fecha_Pago")).AsDateTime();
    double fMonto = q.FieldByName(QStringLiteral("Monto")).AsFloat();
    QString sConcepto = q.FieldByName(QStringLiteral("Concepto_Movimiento")).AsString();
    // Stays true for concept rows, so their amount is written unchanged.
    bool bConvertido = true;
    if (bDividendo) {
      double fPesos = 0;
      QString sMotivo;
      bConvertido = Convierte_Leido(moneda.AsString(), sNacional, dPago, fMonto, fPesos, sMotivo);
      if (bConvertido) {
        fMonto = fPesos;
      } else {
        // The original amount, currency and reason go into the concept text, since the Monto cell
        // of this line will be empty.
        sConcepto +=
            " (" + Formatea_Numero(fMonto, QStringLiteral("%2.2n")) + " " +
            (moneda.AsString().trimmed().isEmpty() ? QStringLiteral("sin moneda") : moneda.AsString().trimmed()) +
            ", sin conversión a " + sNacional + ": " + sMotivo + ")";
      }
    }
    // The converted amounts of one company and date are one line.
    const int n = t.RecordCount();
    // bDividendo_Anterior is tested before row n - 1 is read: it is true only once a line has been
    // appended, so n is at least 1 there. If one currency's dividends convert to 90,000 and the
    // peso row of the same date is 50,000, the line shows 140,000.
    if (bDividendo && bConvertido && bDividendo_Anterior && t.Valor(n - 1, iEmpresa).toString() == sEmpresa_Fila &&
        t.Celda(n - 1, iFecha).AsDateTime() == dPago) {
      t.Asigna(n - 1, iMonto, t.Valor(n - 1, iMonto).toDouble() + fMonto);
      // Skipping the rest leaves bDividendo_Anterior true, so a third currency can still join the
      // same line.
      continue;
    }
    t.Append();
    t.Asigna(n, iEmpresa, sEmpresa_Fila);
    t.Celda(n, iFecha).AsDateTime(dPago);
    t.Asigna(n, iConcepto, sConcepto);
    // An empty cell, not 0, tells a dividend that could not be converted from one that is worth
    // nothing.
    t.Asigna(n, iMonto, bConvertido ? QVariant(fMonto) : QVariant());
    bDividendo_Anterior = bDividendo && bConvertido;
  }
  q.Close();
  t.First();
}

// ---- Detailed report ----

void Define_Detalle_Remesa(TTablaMemoria& t) {
  // Names and order follow the columns of the query in Informe_Detalle_Remesa; change both
  // together. The query's last column, Moneda_Dividendo, has no field here because it serves only
  // the conversion.
  t.Limpia_Definicion();
  t.Agrega_Campo(QStringLiteral("Rut"), TTipoCampo::Texto, 12);
  t.Agrega_Campo(QStringLiteral("Nro_Mutuo"), TTipoCampo::Texto, 20);
  t.Agrega_Campo(QStringLiteral("Nombre_Deudor"), TTipoCampo::Texto, 60);
  t.Agrega_Campo(QStringLiteral("Numero_Cupon"), TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("Fecha_Corte"), TTipoCampo::Fecha);
  t.Agrega_Campo(QStringLiteral("Fecha_Pago"), TTipoCampo::Fecha);
  for (const QString& m : kMontos_Detalle) t.Agrega_Campo(m, TTipoCampo::Flotante);
}

// Works in two steps: T_Detalle receives one row per dividend or concept payment, then Qry_Grupo
// folds those into one row per loan, coupon, cut-off date and payment date. Qry_Grupo is left open
// for the caller.
void Informe_Detalle_Remesa(const TRemesa& r, TTablaMemoria& T_Detalle, const QString& sTabla, TQuery& Qry_Grupo,
                            QStringList* sin_conversion) {
  T_Detalle.EmptyTable();
  const QString sNacional = Nacional();
  const QString sDeudor =
      QStringLiteral("SELECT b.CREDENCIAL AS Rut, b.CODIGO_EXTERNO AS Nro_Mutuo, b.NOMBRE_DEUDOR AS Nombre_Deudor, ");
  TQuery q;
  // The dividend part: one row per instalment the remittance still holds the payment of.
  q.SQL.Add(QStringLiteral("SELECT DISTINCT * FROM (") + sDeudor +
            QStringLiteral("a.NUMERO_CUPON AS Numero_Cupon, c.FECHA_MOV AS Fecha_Corte, c.FECHA_PAGO AS Fecha_Pago, ") +
            Montos(kMontos_Detalle, {{QStringLiteral("Dividendo_UF"), QStringLiteral("c.MONTO_UM_PAGADO")},
                                     {QStringLiteral("Dividendo_Pesos"), QStringLiteral("c.MONTO_MC_PAGADO")}}) +
            QStringLiteral(", ") + Moneda_Dividendo());
  // Matching the payment date too means that an instalment whose "VCTO" row now carries another
  // payment date gives no dividend row for this remittance.
  q.SQL.Add(QStringLiteral("FROM KX_TES_EGRING_REMESAS_DET a") + kBraiz.arg(QStringLiteral("a")) +
            QStringLiteral(" JOIN KX_TES_EGRING c ON") +
            kCuota.arg(QStringLiteral("a"), QStringLiteral("NUMERO_CUPON")) +
            QStringLiteral(" AND c.FECHA_PAGO = a.FECHA_PAGO"));
  // The DISTINCT ends with this subquery. The concept parts are added after it with UNION ALL, so
  // it does not touch their repeated rows.
  q.SQL.Add(
      QStringLiteral("WHERE a.EMPRESA = :Empresa AND a.TRANSACCION = :Transaccion AND a.FOLIO_INTERNO = :Folio) d"));
  // One entry per concept: the text stored in CONCEPTO_MOVIMIENTO and the two columns its amounts
  // go to. A concept not listed here does not appear in the detail.
  const struct {
    const char* concepto;
    const char* um;
    const char* mc;
  } partes[] = {{"INTERESES", "Ints_UF", "Ints_Pesos"},
                {"SEGURO", "Seguro_UF", "Seguro_Pesos"},
                {"COMISION ADM", "Com_Adm_UF", "Com_Adm_Pesos"},
                {"COMISION ADIC", "Com_Adic_UF", "Com_Adic_Pesos"},
                {"IMPUESTO", "Imp_UF", "Imp_Pesos"}};
  // Concept rows of equal amounts are distinct payments: every row counts.
  for (const auto& p : partes) {
    q.SQL.Add(QStringLiteral("UNION ALL ") + sDeudor + QStringLiteral("x.NRO_CUPON, c.FECHA_MOV, x.FECHA_PAGO, ") +
              Montos(kMontos_Detalle, {{QLatin1String(p.um), QStringLiteral("x.MONTO_UM")},
                                       {QLatin1String(p.mc), QStringLiteral("x.MONTO_MC")}}) +
              QStringLiteral(", ") + kSin_Moneda);
    // A LEFT JOIN, because the instalment's row supplies only the cut-off date: a concept without
    // that row is still reported, with Fecha_Corte empty. The payment date comes from the concept
    // itself.
    q.SQL.Add(QStringLiteral("FROM KX_TES_EGRING_ADICIONALES x") + kBraiz.arg(QStringLiteral("x")) +
              QStringLiteral(" LEFT JOIN KX_TES_EGRING c ON") +
              kCuota.arg(QStringLiteral("x"), QStringLiteral("NRO_CUPON")));
    q.SQL.Add(QStringLiteral("WHERE x.EMPRESA = :Empresa AND x.FOLIO_REMESA = :Folio AND x.CONCEPTO_MOVIMIENTO = '") +
              QLatin1String(p.concepto) + QLatin1Char('\''));
  }
  q.SQL.Add(QStringLiteral("ORDER BY 2"));
  q.ParamByName(QStringLiteral("Empresa")).AsString(r.sEmpresa.trimmed());
  q.ParamByName(QStringLiteral("Transaccion")).AsString(r.sTransaccion.trimmed());
  q.ParamByName(QStringLiteral("Folio")).AsString(r.sFolio.trimmed());
  q.ParamByName(QStringLiteral("Moneda_Remesa")).AsString(sNacional);
  q.Open();
  // The order matters: fill, convert, publish, group. Grouping before the conversion would add
  // foreign amounts to pesos.
  T_Detalle.Llena_Desde(q);
  Convierte_Dividendos(
      q, T_Detalle, QStringLiteral("Dividendo_Pesos"), sNacional,
      [&T_Detalle](int i) {
        return "Mutuo " + T_Detalle.Valor(i, T_Detalle.Indice_Campo(QStringLiteral("Nro_Mutuo"))).toString().trimmed() +
               " dividendo " +
               QString::number(T_Detalle.Valor(i, T_Detalle.Indice_Campo(QStringLiteral("Numero_Cupon"))).toDouble());
      },
      sin_conversion);
  q.Close();

  Publica(sTabla, T_Detalle);
  Qry_Grupo.Close();
  Qry_Grupo.SQL.Clear();
  QStringList sumas;
  for (const char* m : {"Ints_Pesos", "Ints_UF", "Dividendo_Pesos", "Dividendo_UF", "Seguro_Pesos", "Seguro_UF",
                        "Com_Adm_Pesos", "Com_Adm_UF", "Com_Adic_Pesos", "Com_Adic_UF", "Imp_Pesos", "Imp_UF"})
    sumas << QStringLiteral("SUM(%1) AS %1").arg(QLatin1String(m));
  // A dividend that could not be converted leaves its instalment's pesos empty, not 0.
  sumas[2] = Suma_Completa(QStringLiteral("Dividendo_Pesos")) + QStringLiteral(" AS Dividendo_Pesos");
  Qry_Grupo.SQL.Add(QStringLiteral("SELECT Rut, Nro_Mutuo, Nombre_Deudor, Numero_Cupon, Fecha_Corte, Fecha_Pago, ") +
                    sumas.join(QStringLiteral(", ")));
  Qry_Grupo.SQL.Add(QStringLiteral("FROM ") + sTabla);
  // Concept rows hold 0 in the dividend columns, so they join the dividend's row without making
  // its total incomplete. A concept paid on another day than the dividend forms a row of its own.
  Qry_Grupo.SQL.Add(QStringLiteral("GROUP BY Rut, Nro_Mutuo, Nombre_Deudor, Numero_Cupon, Fecha_Corte, Fecha_Pago"));
  Qry_Grupo.SQL.Add(QStringLiteral("ORDER BY Nro_Mutuo, Numero_Cupon, Fecha_Pago"));
  Qry_Grupo.Open();
}

// Follows the SELECT order of Qry_Grupo, with pesos before UF, and not that of kMontos_Detalle,
// where UF comes first.
std::vector<TDefCampo> Columnas_Detalle_Remesa() {
  std::vector<TDefCampo> c = {Campo(QStringLiteral("Rut"), TTipoCampo::Texto, 12),
                              Campo(QStringLiteral("Nro_Mutuo"), TTipoCampo::Texto, 20),
                              Campo(QStringLiteral("Nombre_Deudor"), TTipoCampo::Texto, 60),
                              Campo(QStringLiteral("Numero_Cupon"), TTipoCampo::Flotante),
                              Campo(QStringLiteral("Fecha_Corte"), TTipoCampo::Fecha),
                              Campo(QStringLiteral("Fecha_Pago"), TTipoCampo::Fecha)};
  for (const char* m : {"Ints_Pesos", "Ints_UF", "Dividendo_Pesos", "Dividendo_UF", "Seguro_Pesos", "Seguro_UF",
                        "Com_Adm_Pesos", "Com_Adm_UF", "Com_Adic_Pesos", "Com_Adic_UF", "Imp_Pesos", "Imp_UF"})
    c.push_back(Campo(QLatin1String(m), TTipoCampo::Flotante));
  return c;
}

QString Titulo_Detalle_Remesa(const TRemesa& r) {
  return QStringLiteral("Informe Detalle Carga de Remesas Nro. ") + r.sFolio.trimmed() + QLatin1Char(' ') + r.sEstado;
}

// ---- Period summary ----

void Define_Resumen_Periodo(TTablaMemoria& t) {
  t.Limpia_Definicion();
  t.Agrega_Campo(QStringLiteral("Folio_Remesa"), TTipoCampo::Texto, 15);
  t.Agrega_Campo(QStringLiteral("Codigo_Emisor"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Fecha_Pago"), TTipoCampo::Fecha);
  for (const QString& m : kMontos_Periodo) t.Agrega_Campo(m, TTipoCampo::Flotante);
  t.Agrega_Campo(QStringLiteral("Estado"), TTipoCampo::Texto, 10);
}

bool Verifica_Fechas_Periodo(const QString& sDesde, const QString& sHasta, const QString& sCaption, TFecha& dDesde,
                             TFecha& dHasta) {
  // An untouched date mask such as "  /  /    " counts as empty. The text is taken by value
  // because remove() changes it.
  auto vacia = [](QString s) { return s.remove(QLatin1Char('/')).trimmed().isEmpty(); };
  auto caja = [&](const QString& m) {
    Mensaje_Opciones(m, sCaption, TTipoDialogo::Informacion, {TBoton::Aceptar});
    return false;
  };
  if (vacia(sDesde) || vacia(sHasta)) return caja(QStringLiteral("Debe ingresar fecha desde y fecha hasta"));
  bool ok = false;
  // The output dates are written while the checks are still running, so the caller may use them
  // only when the result is true.
  dDesde = TFecha::Desde_Texto(sDesde.trimmed(), &ok);
  if (!ok) return caja(QStringLiteral("No ha ingresado fecha desde valida"));
  dHasta = TFecha::Desde_Texto(sHasta.trimmed(), &ok);
  if (!ok) return caja(QStringLiteral("No ha ingresado fecha hasta valida"));
  // Equal dates pass and mean a period of one day.
  if (dHasta < dDesde) return caja(QStringLiteral("Fecha desde no puede ser mayor que fecha hasta"));
  return true;
}

// Same two steps as the detail report, over the folios with payments in the period. The grouped
// result has one row per folio and payment date, so a folio paid on two days takes two rows.
void Informe_Resumen_Periodo(TFecha dDesde, TFecha dHasta, TTablaMemoria& T_Resumen, const QString& sTabla,
                             TQuery& Qry_Grupo, QStringList* sin_conversion) {
  T_Resumen.EmptyTable();
  const QString sNacional = Nacional();
  // %1 is the table alias and %2 its folio column. EXISTS is used instead of a join so that
  // several annulment rows for one folio cannot multiply its amounts.
  const QString sEstado = QStringLiteral(
      "CASE WHEN EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = %1.EMPRESA AND n.Transaccion = 'REMESA'"
      " AND n.Folio = %2 AND n.Tipo_Folio = 'I') THEN 'ANULADO' ELSE NULL END AS Estado");
  // A LEFT JOIN: an item without a row here keeps its amounts and has an empty issuer.
  const QString sEmisor = QStringLiteral(
      " LEFT JOIN KX_TRA_OMD_DET_RF r ON r.Empresa = %1.EMPRESA AND r.Transaccion = %1.TRANSACCION_OMD AND"
      " r.Folio_Interno = %1.FOLIO_INTERNO_OMD AND r.Item_Omd = %1.ITEM_OMD");
  TQuery q;
  // Each instalment's payment counts once, however many lines of the folio name it.
  q.SQL.Add(
      QStringLiteral("SELECT Folio_Remesa, Codigo_Emisor, Fecha_Pago, ") + kMontos_Periodo.join(QStringLiteral(", ")) +
      QStringLiteral(", Estado, Moneda_Dividendo FROM (SELECT DISTINCT a.FOLIO_INTERNO AS Folio_Remesa, r.Emisor AS "
                     "Codigo_Emisor,"
                     " c.FECHA_PAGO AS Fecha_Pago, c.FOLIO_INTERNO AS Folio_Vcto, ") +
      Montos(kMontos_Periodo, {{QStringLiteral("Dividendo_Pesos"), QStringLiteral("c.MONTO_MC_PAGADO")}}) +
      QStringLiteral(", ") + sEstado.arg(QStringLiteral("a"), QStringLiteral("a.FOLIO_INTERNO")) +
      QStringLiteral(", ") + Moneda_Dividendo());
  q.SQL.Add(QStringLiteral("FROM KX_TES_EGRING_REMESAS_DET a") + kBraiz.arg(QStringLiteral("a")) +
            sEmisor.arg(QStringLiteral("a")) + QStringLiteral(" JOIN KX_TES_EGRING c ON") +
            kCuota.arg(QStringLiteral("a"), QStringLiteral("NUMERO_CUPON")) +
            QStringLiteral(" AND c.FECHA_PAGO = a.FECHA_PAGO"));
  // The outer SELECT leaves Folio_Vcto out: it is needed inside, to keep equal payments of
  // different instalments apart, but the concept parts have no such column and the UNION would not
  // line up.
  q.SQL.Add(
      QStringLiteral("WHERE a.EMPRESA = :Empresa AND a.TRANSACCION = 'REMESA' AND c.FECHA_PAGO >= :Desde AND"
                     " c.FECHA_PAGO < :Hasta) d"));
  // Insurance has two entries. The negative one turns its sign, so a stored -50 arrives as 50 in
  // Seguro_Pesos_Neg; a zero amount matches neither entry and changes no total.
  const struct {
    const char* concepto;
    const char* condicion;
    const char* columna;
    const char* valor;
  } partes[] = {{"INTERESES", "", "Ints_Pesos", "x.MONTO_MC"},
                {"SEGURO", " AND x.MONTO_MC > 0", "Seguro_Pesos_Pos", "x.MONTO_MC"},
                {"SEGURO", " AND x.MONTO_MC < 0", "Seguro_Pesos_Neg", "x.MONTO_MC * -1"},
                {"COMISION ADM", "", "Com_Adm_Pesos", "x.MONTO_MC"},
                {"COMISION ADIC", "", "Com_Adic_Pesos", "x.MONTO_MC"},
                {"IMPUESTO", "", "Imp_Pesos", "x.MONTO_MC"}};
  for (const auto& p : partes) {
    q.SQL.Add(QStringLiteral("UNION ALL SELECT x.FOLIO_REMESA, r.Emisor, x.FECHA_PAGO, ") +
              Montos(kMontos_Periodo, {{QLatin1String(p.columna), QLatin1String(p.valor)}}) + QStringLiteral(", ") +
              sEstado.arg(QStringLiteral("x"), QStringLiteral("x.FOLIO_REMESA")) + QStringLiteral(", ") + kSin_Moneda);
    q.SQL.Add(QStringLiteral("FROM KX_TES_EGRING_ADICIONALES x") + kBraiz.arg(QStringLiteral("x")) +
              sEmisor.arg(QStringLiteral("x")));
    // p.condicion comes last because it is either empty or starts with " AND", extending the WHERE
    // clause.
    q.SQL.Add(QStringLiteral("WHERE x.EMPRESA = :Empresa AND x.CONCEPTO_MOVIMIENTO = '") + QLatin1String(p.concepto) +
              QStringLiteral("' AND x.FECHA_PAGO >= :Desde AND x.FECHA_PAGO < :Hasta") + QLatin1String(p.condicion));
  }
  q.SQL.Add(QStringLiteral("ORDER BY 1"));
  // The company is the one of the user's session, not an argument as in the other two reports.
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  q.ParamByName(QStringLiteral("Desde")).AsDateTime(dDesde.Solo_Fecha());
  // The upper limit is the day after, compared with "<", so payments that carry a time on the last
  // day are included: up to 31/03 becomes before 01/04.
  q.ParamByName(QStringLiteral("Hasta")).AsDateTime(dHasta.Solo_Fecha().Suma_Dias(1));
  q.ParamByName(QStringLiteral("Moneda_Remesa")).AsString(sNacional);
  q.Open();
  T_Resumen.Llena_Desde(q);
  Convierte_Dividendos(
      q, T_Resumen, QStringLiteral("Dividendo_Pesos"), sNacional,
      [&T_Resumen](int i) {
        return "Remesa " +
               T_Resumen.Valor(i, T_Resumen.Indice_Campo(QStringLiteral("Folio_Remesa"))).toString().trimmed() +
               " del " + T_Resumen.Celda(i, T_Resumen.Indice_Campo(QStringLiteral("Fecha_Pago"))).AsDateTime().Texto();
      },
      sin_conversion);
  q.Close();

  Publica(sTabla, T_Resumen);
  Qry_Grupo.Close();
  Qry_Grupo.SQL.Clear();
  // One dividend that could not be converted empties both neto and monto_vencimiento for its folio
  // and date, because a sum with a NULL term is NULL; the other totals are still shown.
  // MAX(Estado) skips NULL, so it gives 'ANULADO' for an annulled folio and nothing for the rest.
  Qry_Grupo.SQL.Add(
      QStringLiteral("SELECT Folio_Remesa AS numero_recaudacion, SUM(Seguro_Pesos_Neg) AS seguro_descontados,"
                     " ") +
      Suma_Completa(
          QStringLiteral("Dividendo_Pesos + Ints_Pesos + Seguro_Pesos_Pos + Com_Adm_Pesos + Com_Adic_Pesos")) +
      QStringLiteral(" AS neto,"
                     " SUM(Ints_Pesos) AS interes, SUM(Seguro_Pesos_Pos) AS devolucion_seguros,"
                     " SUM(Com_Adm_Pesos + Com_Adic_Pesos) AS comision, Fecha_Pago AS fecha_pago,"
                     " ") +
      Suma_Completa(QStringLiteral("Dividendo_Pesos")) +
      QStringLiteral(" AS monto_vencimiento, MAX(Estado) AS Estado"));
  Qry_Grupo.SQL.Add(QStringLiteral("FROM ") + sTabla);
  // Folio_Remesa is text, and the CAST puts 9 before 10. It requires each folio to be a whole
  // number.
  Qry_Grupo.SQL.Add(QStringLiteral("GROUP BY Folio_Remesa, Fecha_Pago ORDER BY CAST(Folio_Remesa AS INT), Fecha_Pago"));
  Qry_Grupo.Open();
}

// Names and order must match the aliases in the SELECT of Informe_Resumen_Periodo.
std::vector<TDefCampo> Columnas_Resumen_Periodo() {
  std::vector<TDefCampo> c = {Campo(QStringLiteral("numero_recaudacion"), TTipoCampo::Texto, 15)};
  for (const char* m : {"seguro_descontados", "neto", "interes", "devolucion_seguros", "comision"})
    c.push_back(Campo(QLatin1String(m), TTipoCampo::Flotante));
  c.push_back(Campo(QStringLiteral("fecha_pago"), TTipoCampo::Fecha));
  c.push_back(Campo(QStringLiteral("monto_vencimiento"), TTipoCampo::Flotante));
  c.push_back(Campo(QStringLiteral("Estado"), TTipoCampo::Texto, 10));
  return c;
}

QString Titulo_Resumen_Periodo(TFecha dDesde, TFecha dHasta) {
  return QStringLiteral("Informe Resumen de Carga de Remesas desde ") + dDesde.Texto() + QStringLiteral(" hasta ") +
         dHasta.Texto();
}
