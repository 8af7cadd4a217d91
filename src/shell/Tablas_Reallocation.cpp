/*
 * Rebuilds in work tables which portfolio held each operation item at a date, and with what
 * nominal. Genera_Tablas_Reallocation clears the run's rows and collects holdings in
 * KX_TEMP_REALLOCATION1 from three sources: items no move produced, the origin side of the first
 * moves after the date, and the destination side of the last moves up to it. It then finds the
 * present item of holdings whose detail row is gone, and writes the pro-rated detail to
 * KX_TEMP_OMD_DET_RF, with repos on request. The steps hand data on only through these tables, by
 * run key, so their order matters.
 */
#include "Tablas_Reallocation.h"

#include <QSet>
#include <vector>

#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Transaccion.h"

// Borra_Tablas_Reallocation empties exactly these tables. A new work table must be added here,
// with the array size, and must have the PID and FECHA_CREACION columns that both deletes name;
// otherwise rows of an earlier build would mix into the next.
const char* const kTablas_Reallocation[10] = {
    "KX_TEMP_REALLOCATION1",      "KX_TEMP_REALLOCATION1A", "KX_TEMP_REALLOCATION1B",     "KX_TEMP_REALLOCATION1C",
    "KX_TEMP_REALLOCATION1D",     "KX_TEMP_REALLOCATION2",  "KX_TEMP_REALLO_CASO3_PASO1", "KX_TEMP_REALLO_CASO3_PASO2",
    "KX_TEMP_REALLO_CASO3_PASO3", "KX_TEMP_OMD_DET_RF"};

namespace {

// The transaction of column `col` has the implication (a fixed code).
QString Implica(const QString& col, const char* implicancia) {
  // Both arguments become part of the SQL text, not parameters, so they have to be fixed text of
  // the program. They are filled in by one arg call, so a percent mark inside the first is not
  // taken for the place of the second.
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC ti WHERE ti.Codigo_Transaccion = %1"
             " AND ti.Implicancia = '%2')")
      .arg(col, QLatin1String(implicancia));
}
QString No_Implica(const QString& col, const char* implicancia) {
  // The NOT covers the whole EXISTS: a transaction code with no implication row at all passes as
  // well.
  return QStringLiteral("NOT ") + Implica(col, implicancia);
}
// The operation of alias `a` stands in the cancellation register.
QString No_Anulada(const QString& a) {
  // The condition holds when the register has no matching row, so it lets through operations that
  // are not cancelled. The folio goes through the dialect's text conversion before it is compared
  // with the register's Folio. The alias must be one of an operation row with Empresa, Transaccion
  // and Folio_Interno.
  return QStringLiteral(
             "NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION an WHERE an.Empresa = %1.Empresa"
             " AND an.Transaccion = %1.Transaccion AND an.Folio = %2)")
      .arg(a, Dialecto().Folio_Texto(a + QStringLiteral(".Folio_Interno")));
}

// The columns of KX_TEMP_OMD_DET_RF before PID and FECHA_CREACION.
const QStringList kColumnas_Detalle = {"EMPRESA",
                                       "TRANSACCION",
                                       "FOLIO_INTERNO",
                                       "ITEM_OMD",
                                       "ITEM_ORDEN",
                                       "NEMOTECNICO",
                                       "EMISOR",
                                       "INSTRUMENTO",
                                       "SERIE",
                                       "FECHA_EMISION",
                                       "FECHA_VENCIMIENTO",
                                       "TASA_EMISION",
                                       "TASA_BASE_PAR",
                                       "TASA_BASE_TIR",
                                       "MONEDA_INSTRUM",
                                       "TIPO_NOMINALES",
                                       "TIPO_INSTRUM",
                                       "VALOR_NOMINAL",
                                       "TASA_MERCADO",
                                       "PORCEN_VALOR_PAR",
                                       "VALOR_PAR_UM",
                                       "VALOR_PAR_MC",
                                       "VALOR_INVERTIDO_UM",
                                       "VALOR_INVERTIDO_MC",
                                       "VALOR_PTE_CPA_UM",
                                       "VALOR_PTE_CPA_MC",
                                       "COMISION_MC",
                                       "IMPUESTO_MC",
                                       "TASA_PACTO",
                                       "TASA_BASE_PACTO",
                                       "MONEDA_PACTO",
                                       "FECHA_VCTO_PACTO",
                                       "VALOR_PACTADO_UM",
                                       "VALOR_PACTADO_MC",
                                       "TASA_ESTIMADA",
                                       "CARTERA",
                                       "CUSTODIA_DEST",
                                       "V_INVERTIDO_ORIG",
                                       "V_INVERTIDO_COMPR",
                                       "SALDO_INSOLUTO",
                                       "EMPRESA_REL",
                                       "TRANSACCION_REL",
                                       "FOLIO_INTERNO_REL",
                                       "ITEM_OMD_REL",
                                       "EMISOR_REL",
                                       "INSTRUMENTO_REL",
                                       "SERIE_REL",
                                       "FECHA_EMISION_REL",
                                       "FECHA_VCTO_REL",
                                       "TASA_EMISION_REL",
                                       "TASA_MERCADO_REL",
                                       "FIJA_AJUSTE",
                                       "FECHA_EMIMAT",
                                       "TASA_FINANCIERA",
                                       "CUPONES_CORTADOS",
                                       "TIPO_CAMBIO",
                                       "PRECIO_SUCIO",
                                       "PRECIO_LIMPIO"};
// Amounts pro-rated by the holding's nominal.
const QSet<QString> kMontos_Prorrateados = {
    "VALOR_PAR_UM",     "VALOR_PAR_MC",      "VALOR_INVERTIDO_UM", "VALOR_INVERTIDO_MC", "VALOR_PTE_CPA_UM",
    "VALOR_PTE_CPA_MC", "COMISION_MC",       "IMPUESTO_MC",        "VALOR_PACTADO_UM",   "VALOR_PACTADO_MC",
    "V_INVERTIDO_ORIG", "V_INVERTIDO_COMPR", "SALDO_INSOLUTO"};

// The select list of a holding r over its detail row b.
QString Columnas_Tenencia() {
  // Follows the order of kColumnas_Detalle, which also makes the INSERT's column list, so values
  // and columns stay lined up. Amounts are scaled by the nominal: a holding of 400 from a detail
  // of 1000 with VALOR_PAR_MC 900 takes 400 * 900 / 1000 = 360, while rates, dates and codes pass
  // unchanged. The division is why both selects of step 13 ask for Valor_Nominal <> 0.
  QStringList c;
  for (const QString& col : kColumnas_Detalle) {
    if (col == "ITEM_OMD" || col == "ITEM_ORDEN")
      c << QStringLiteral("r.ITEM_OMD");
    else if (col == "CARTERA" || col == "VALOR_NOMINAL")
      c << QStringLiteral("r.") + col;
    else if (kMontos_Prorrateados.contains(col))
      c << QStringLiteral("r.VALOR_NOMINAL * b.%1 / b.VALOR_NOMINAL").arg(col);
    else
      c << QStringLiteral("b.") + col;
  }
  return c.join(QStringLiteral(", "));
}
QString Columnas_Detalle(const QString& alias) {
  QStringList c;
  // Same order as the INSERT's column list, with the amounts as stored: repo items are not scaled.
  for (const QString& col : kColumnas_Detalle) c << alias + QLatin1Char('.') + col;
  return c.join(QStringLiteral(", "));
}

// Runs one statement given as lines. Each of the three parameters is bound only if the text names
// it, so steps that do not use :Fecha can share this helper. A parameter of any other name would
// stay unbound.
void Ejecuta(const QStringList& lineas, TFecha dFecha, TFecha dCreacion) {
  TQuery q;
  for (const QString& l : lineas) q.SQL.Add(l);
  if (TParametro* p = q.FindParam(QStringLiteral("Pid"))) p->AsInteger(iClave_Ejecucion);
  if (TParametro* p = q.FindParam(QStringLiteral("Fecha_Creacion"))) p->AsDateTime(dCreacion);
  if (TParametro* p = q.FindParam(QStringLiteral("Fecha"))) p->AsDateTime(dFecha);
  q.ExecSQL();
}

// The same operation item as trace row t: alias.cols given.
QString Misma_Operacion(const QString& t2, const QString& t) {
  // Compares company, transaction and folio but not the item: each caller adds its own item
  // condition, because an item may be matched as the source or as the result of a move. Both
  // aliases need the columns with the _OMD suffix, which the trace and the first-move and
  // last-move tables have.
  return QStringLiteral(
             "%1.EMPRESA = %2.EMPRESA AND %1.TRANSACCION_OMD = %2.TRANSACCION_OMD"
             " AND %1.FOLIO_INTERNO_OMD = %2.FOLIO_INTERNO_OMD")
      .arg(t2, t);
}

// A sale of operation a after the last move of holding r (KX_TEMP_REALLO_CASO3_PASO2) and up
// to the date: on the move's day after the move's latest trace time, or on a later day.
QStringList Ventas_Tras_Movimiento(const QString& r, const QString& a) {
  // The moment of the move is the latest time among the trace rows of its folio. If there are
  // none, MAX gives NULL and the comparison with it does not hold.
  const QString ultima_hora = QStringLiteral(
                                  "(SELECT MAX(tf.FECHA_HORA) FROM KX_TRA_OMD_TRAZA tf WHERE tf.EMPRESA = %1.EMPRESA "
                                  "AND tf.FOLIO_INTERNO = %1.FOLIO_TRAZA)")
                                  .arg(r);
  // The two conditions exclude each other, and callers pick them by position: 0 for the day of the
  // move, 1 for later days. For a move on day 10 at 11:00, a sale that day at 11:30 meets the
  // first, one at 10:45 meets neither, and one on day 11 meets the second if the date is not
  // earlier. The first needs no test against :Fecha because step 8 takes moves up to the date
  // only.
  return {QStringLiteral("%1.Fecha_Operacion = %2.FECHA_MOVIMIENTO AND %1.Fecha_Hora > ").arg(a, r) + ultima_hora,
          QStringLiteral("%1.Fecha_Operacion > %2.FECHA_MOVIMIENTO AND %1.Fecha_Operacion <= :Fecha").arg(a, r)};
}

}  // namespace

// Gives the text of a condition that is true for a sale already deducted from a holding, so that a
// query can avoid counting it twice. v is the alias of the sale's detail row and a that of its
// operation. The query that takes it in must bind :Pid and :Fecha with the values used for
// Genera_Tablas_Reallocation, and run while KX_TEMP_REALLO_CASO3_PASO2 still holds the run's rows.
// Its sale conditions must change together with those of step 10.
QString Venta_Descontada_Reallocation(const QString& v, const QString& a) {
  const QStringList tras = Ventas_Tras_Movimiento(QStringLiteral("rv"), a);
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM KX_TEMP_REALLO_CASO3_PASO2 rv WHERE rv.PID = :Pid AND rv.EMPRESA = %1.Empresa"
             " AND rv.TRANSACCION = %1.Transaccion_Rel AND rv.FOLIO_INTERNO = %1.Folio_Interno_Rel"
             " AND rv.ITEM_OMD = %1.Item_Omd_Rel AND ")
             .arg(v) +
         Implica(a + QStringLiteral(".Transaccion"), "VENTA") + QStringLiteral(" AND ") +
         No_Implica(a + QStringLiteral(".Transaccion"), "PACTO") + QStringLiteral(" AND ") +
         No_Implica(a + QStringLiteral(".Transaccion"), "MARGEN") + QStringLiteral(" AND ") + No_Anulada(a) +
         QStringLiteral(" AND ((") + tras[0] + QStringLiteral(") OR (") + tras[1] + QStringLiteral(")))");
}

// Makes two deletes in each table: the rows of this run, so that a repeated build starts empty,
// and old rows of whatever run, which nothing else here removes.
void Borra_Tablas_Reallocation(TFecha) {
  TTransaccion transaccion;
  const TFecha dServidor = Obtiene_Fecha_Servidor();
  for (const char* tabla : kTablas_Reallocation) {
    TQuery q;
    q.SQL.Add(QStringLiteral("DELETE FROM %1 WHERE PID = :Pid").arg(QLatin1String(tabla)));
    q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
    q.ExecSQL();
    TQuery v;
    v.SQL.Add(QStringLiteral("DELETE FROM %1 WHERE FECHA_CREACION < :Fecha").arg(QLatin1String(tabla)));
    // The limit is the start of the server's previous day: on the 15th, rows created before the
    // 14th go and those of the 14th and 15th stay, so a run that crosses midnight keeps its rows.
    v.ParamByName(QStringLiteral("Fecha")).AsDateTime(dServidor.Solo_Fecha().Suma_Dias(-1));
    v.ExecSQL();
  }
  // Commits only a transaction opened here. Called from Genera_Tablas_Reallocation it joins that
  // one, and the clearing is committed together with the new rows.
  if (transaccion.Propia() && !transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
}

// Follows the trace forward from an item through the moves made after the date and leaves the last
// item reached in iUltimo_Item. With moves 3 to 7 and 7 to 9, item 3 gives 9. Where an item went
// to several, the lowest number is followed. With no move iUltimo_Item is not touched, so the
// caller sets it beforehand to a value it can recognise.
void Item_Origen_Traza(double fFolio, const QString& sTransaccion, const QString& sEmpresa, int iItem, TFecha dFecha,
                       int& iUltimo_Item) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT MIN(ITEM_MOVIMIENTO) AS ITEM FROM KX_TRA_OMD_TRAZA"));
  q.SQL.Add(QStringLiteral("WHERE FOLIO_INTERNO_OMD = :Folio AND ITEM_OMD = :Item AND TRANSACCION_OMD = :Transaccion"));
  q.SQL.Add(QStringLiteral("  AND EMPRESA = :Empresa AND ITEM_MOVIMIENTO <> ITEM_OMD AND FECHA_MOVIMIENTO > :Fecha"));
  // Holds every item already visited, the starting one included. With moves 3 to 7 and 7 back to 3
  // the walk ends at 7; without the set it would go round for ever.
  QSet<int> vistos{iItem};
  for (;;) {
    q.ParamByName(QStringLiteral("Folio")).AsFloat(fFolio);
    q.ParamByName(QStringLiteral("Item")).AsInteger(iItem);
    q.ParamByName(QStringLiteral("Transaccion")).AsString(sTransaccion);
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha);
    q.Open();
    // MIN answers a row even when no move matches, so the end of the trail shows as a NULL and not
    // as an empty result.
    const bool hay = !q.Eof() && !q.FieldByName(QStringLiteral("ITEM")).IsNull();
    const int siguiente = hay ? q.FieldByName(QStringLiteral("ITEM")).AsInteger() : 0;
    // Closed on each pass, because the same query is opened again with the next item.
    q.Close();
    if (!hay || vistos.contains(siguiente)) return;
    vistos.insert(siguiente);
    iUltimo_Item = siguiente;
    iItem = siguiente;
  }
}

// Does the whole build in one transaction, so an error in a late step does not leave half a set
// committed by it. sSolo_Compras acts as a flag: any text that is not empty turns it on.
// bIncluye_Pactos_RV has effect only when bIncluye_Compras and bIncluye_Pactos_Venta are both
// true.
void Genera_Tablas_Reallocation(const QString& sFiltro, bool bIncluye_Compras, const QString& sSolo_Compras,
                                TFecha dFecha, bool bIncluye_Pactos_RV, bool bIncluye_Pactos_Venta,
                                bool bIncluye_Vencidos) {
  // The two parts of the filter: detail rows, then trace rows (the first again when empty).
  QString sFiltro_Detalle = QStringLiteral("1=1"), sFiltro_Traza = QStringLiteral("1=1");
  {
    // Each '@' is dropped and '|' divides the parts, so "b.Empresa = 'A'|t.EMPRESA = 'A'" gives
    // one condition for detail rows and one for trace rows. Both become SQL text: the first may
    // use the aliases b and a, the second t and a. When only one part is given it serves both, so
    // it must name nothing that exists in one query alone.
    const QStringList partes = QString(sFiltro).remove(QLatin1Char('@')).split(QLatin1Char('|'));
    if (!partes.value(0).trimmed().isEmpty()) sFiltro_Detalle = partes.value(0);
    sFiltro_Traza = partes.value(1).trimmed().isEmpty() ? sFiltro_Detalle : partes.value(1);
  }
  const bool bSolo_Compras = !sSolo_Compras.isEmpty();
  // One server time for all rows of the build, of the same clock that Borra_Tablas_Reallocation
  // later measures their age with.
  const TFecha dCreacion = Obtiene_Fecha_Servidor();
  TTransaccion transaccion;
  // Must come before any insert, as it deletes the run's rows from every work table.
  Borra_Tablas_Reallocation(dFecha);
  const QString anulada_a = No_Anulada(QStringLiteral("a"));

  // 3. Items that no move produced.
  {
    // The holding takes the item's own portfolio and stored nominal, and with no move behind it
    // the operation date fills both FECHA_COMPRA and FECHA_MOVIMIENTO. This statement has no
    // condition on :Fecha, so a limit by date has to come in through the filter.
    QStringList s = {
        "INSERT INTO KX_TEMP_REALLOCATION1 (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, ITEM_OMD, FECHA_COMPRA,",
        "  FECHA_MOVIMIENTO, VALOR_NOMINAL, PID, FECHA_CREACION)",
        "SELECT b.Empresa, b.Cartera, b.Transaccion, b.Folio_Interno, b.Item_Omd, a.Fecha_Operacion,",
        "  a.Fecha_Operacion, b.Valor_Nominal, :Pid, :Fecha_Creacion",
        "FROM KX_TRA_OMD_DET_RF b",
        "JOIN KX_TRA_OMD a ON a.Empresa = b.Empresa AND a.Transaccion = b.Transaccion AND a.Folio_Interno = "
        "b.Folio_Interno",
        "WHERE NOT EXISTS (SELECT 1 FROM KX_TRA_OMD_TRAZA t WHERE t.EMPRESA = b.Empresa",
        "  AND t.TRANSACCION_OMD = b.Transaccion AND t.FOLIO_INTERNO_OMD = b.Folio_Interno",
        "  AND t.ITEM_MOVIMIENTO = b.Item_Omd)",
        "  AND (" + sFiltro_Detalle + ")"};
    if (bIncluye_Compras) {
      // Purchases only keeps RV codes; otherwise derivatives are added and RV codes are left out.
      // Without bIncluye_Compras neither the kind nor the cancellation is tested in this step.
      if (bSolo_Compras)
        s << "  AND " + Implica("b.Transaccion", "COMPRA");
      else
        s << "  AND (" + Implica("b.Transaccion", "COMPRA") + " OR " + Implica("b.Transaccion", "DERIVADO") + ")"
          << "  AND " + No_Implica("b.Transaccion", "RV");
      s << "  AND " + anulada_a;
    }
    Ejecuta(s, dFecha, dCreacion);
  }

  // The purchase filter of the moved items (steps 4 and 8).
  QStringList compra_movida;
  // Stays empty without bIncluye_Compras, and steps 4 and 8 then add no line. It names the alias
  // a, so those queries need the join of join_operacion_t.
  if (bIncluye_Compras) {
    compra_movida << "  AND " + Implica("t.TRANSACCION_OMD", "COMPRA");
    if (!bSolo_Compras) compra_movida << "  AND " + No_Implica("t.TRANSACCION_OMD", "RV");
    compra_movida << "  AND " + anulada_a;
  }
  const QString join_operacion_t =
      "JOIN KX_TRA_OMD a ON a.Empresa = t.EMPRESA AND a.Transaccion = t.TRANSACCION_OMD"
      " AND a.Folio_Interno = t.FOLIO_INTERNO_OMD";

  // 4. First moves after the date of items with no move on or before it.
  {
    // The lowest folio of each item stands for its first move after the date. For the date day 10,
    // an item moved on days 12 and 20 enters with the folio of day 12; for day 15 it is left out,
    // having moved already. The second NOT EXISTS drops an item that an earlier folio had brought
    // in from another portfolio. FECHA_MOVIMIENTO is left NULL because step 5 reads it from the
    // trace.
    QStringList s = {"INSERT INTO KX_TEMP_REALLOCATION1A (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD,",
                     "  FOLIO_INTERNO, FECHA_MOVIMIENTO, PID, FECHA_CREACION)",
                     "SELECT t.EMPRESA, t.TRANSACCION_OMD, t.FOLIO_INTERNO_OMD, t.ITEM_OMD, MIN(t.FOLIO_INTERNO), "
                     "NULL, :Pid, :Fecha_Creacion",
                     "FROM KX_TRA_OMD_TRAZA t",
                     join_operacion_t,
                     "WHERE t.FECHA_MOVIMIENTO > :Fecha",
                     "  AND NOT EXISTS (SELECT 1 FROM KX_TRA_OMD_TRAZA t2 WHERE " + Misma_Operacion("t2", "t") +
                         " AND t2.ITEM_OMD = t.ITEM_OMD AND t2.FECHA_MOVIMIENTO <= :Fecha)",
                     "  AND NOT EXISTS (SELECT 1 FROM KX_TRA_OMD_TRAZA t3 WHERE " + Misma_Operacion("t3", "t") +
                         " AND t3.ITEM_MOVIMIENTO = t.ITEM_OMD AND t3.CARTERA_ORIGEN_MOV <> t3.CARTERA_MOVIMIENTO"
                         " AND t3.FECHA_MOVIMIENTO <= t.FECHA_MOVIMIENTO AND t3.FOLIO_INTERNO < t.FOLIO_INTERNO)",
                     "  AND (" + sFiltro_Traza + ")"};
    s << compra_movida;
    s << "GROUP BY t.EMPRESA, t.TRANSACCION_OMD, t.FOLIO_INTERNO_OMD, t.ITEM_OMD";
    Ejecuta(s, dFecha, dCreacion);
  }

  // 5 and 9. The moves of each first (last) move with their purchase.
  const auto movimientos = [&](const char* destino, const char* origen, const char* item_traza, const char* cartera) {
    // Goes back from each chosen folio to its trace rows. item_traza and cartera choose the side:
    // ITEM_OMD with the origin portfolio, or ITEM_MOVIMIENTO with the destination one. Nominals
    // are summed because a folio can have several rows for an item: 300 and 200 sent to two items
    // leave the origin as one 500. The purchase must be dated up to :Fecha and be neither RV nor
    // repo, whatever the flags say.
    QStringList s = {
        QStringLiteral("INSERT INTO %1 (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, ITEM_OMD, FECHA_COMPRA,")
            .arg(QLatin1String(destino)),
        "  FOLIO_TRAZA, FECHA_MOVIMIENTO, VALOR_NOMINAL, PID, FECHA_CREACION)",
        QStringLiteral("SELECT r.EMPRESA, t.%1, r.TRANSACCION_OMD, r.FOLIO_INTERNO_OMD, r.ITEM_OMD, a.Fecha_Operacion,")
            .arg(QLatin1String(cartera)),
        "  r.FOLIO_INTERNO, t.FECHA_MOVIMIENTO, SUM(t.VALOR_NOMINAL), :Pid, :Fecha_Creacion",
        QStringLiteral("FROM %1 r").arg(QLatin1String(origen)),
        "JOIN KX_TRA_OMD_TRAZA t ON " + Misma_Operacion("t", "r") +
            QStringLiteral(" AND t.%1 = r.ITEM_OMD AND t.FOLIO_INTERNO = r.FOLIO_INTERNO")
                .arg(QLatin1String(item_traza)),
        join_operacion_t,
        "WHERE r.PID = :Pid AND a.Fecha_Operacion <= :Fecha",
        "  AND " + Implica("a.Transaccion", "COMPRA") + " AND " + No_Implica("a.Transaccion", "RV"),
        "  AND " + No_Implica("a.Transaccion", "PACTO") + " AND " + anulada_a,
        QStringLiteral("GROUP BY r.EMPRESA, t.%1, r.TRANSACCION_OMD, r.FOLIO_INTERNO_OMD, r.ITEM_OMD, "
                       "a.Fecha_Operacion, r.FOLIO_INTERNO, t.FECHA_MOVIMIENTO")
            .arg(QLatin1String(cartera))};
    Ejecuta(s, dFecha, dCreacion);
  };
  // 6 and 10. The rows copied, then the sales around the move.
  const auto copia = [&](const char* destino, const char* origen) {
    // The sales are inserted into this copy while the source table keeps one plain row per move.
    // FOLIO_TRAZA is not copied, so the sales have to be looked up from the source table, which
    // has it.
    Ejecuta(
        {QStringLiteral("INSERT INTO %1 (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, ITEM_OMD, FECHA_COMPRA,")
             .arg(QLatin1String(destino)),
         "  FECHA_MOVIMIENTO, VALOR_NOMINAL, PID, FECHA_CREACION)",
         "SELECT EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, ITEM_OMD, FECHA_COMPRA, FECHA_MOVIMIENTO,",
         QStringLiteral("  VALOR_NOMINAL, PID, FECHA_CREACION FROM %1 WHERE PID = :Pid").arg(QLatin1String(origen))},
        dFecha, dCreacion);
  };
  // Same moment as in Ventas_Tras_Movimiento, written for the alias r that the selects of ventas
  // use.
  const QString ultima_hora =
      "(SELECT MAX(tf.FECHA_HORA) FROM KX_TRA_OMD_TRAZA tf WHERE tf.EMPRESA = r.EMPRESA AND tf.FOLIO_INTERNO = "
      "r.FOLIO_TRAZA)";
  // Finds the sales of each holding through their _Rel columns, which point to the purchase item.
  // The sign is "" to add the sold nominal and "-" to take it away. The rows repeat the holding's
  // key, movement date included, so that suma can net them against it. The origin table is left as
  // a mark for reemplaza to fill in.
  const auto ventas = [&](const QString& signo, const QStringList& condiciones) {
    return QStringList{
        "SELECT r.EMPRESA, r.CARTERA, r.TRANSACCION, r.FOLIO_INTERNO, r.ITEM_OMD, r.FECHA_COMPRA, r.FECHA_MOVIMIENTO,",
        "  " + signo + "SUM(v.Valor_Nominal), :Pid, :Fecha_Creacion",
        "FROM %ORIGEN% r",
        "JOIN KX_TRA_OMD_DET_RF v ON v.Empresa = r.EMPRESA AND v.Transaccion_Rel = r.TRANSACCION",
        "  AND v.Folio_Interno_Rel = r.FOLIO_INTERNO AND v.Item_Omd_Rel = r.ITEM_OMD",
        "JOIN KX_TRA_OMD a ON a.Empresa = v.Empresa AND a.Transaccion = v.Transaccion AND a.Folio_Interno = "
        "v.Folio_Interno",
        "WHERE r.PID = :Pid AND " + Implica("v.Transaccion", "VENTA") + " AND " + anulada_a,
        "  AND " + condiciones.join(QStringLiteral(" AND ")),
        "GROUP BY r.EMPRESA, r.CARTERA, r.TRANSACCION, r.FOLIO_INTERNO, r.ITEM_OMD, r.FECHA_COMPRA, "
        "r.FECHA_MOVIMIENTO"};
  };
  const QString insercion_ventas =
      "INSERT INTO %DESTINO% (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, ITEM_OMD, FECHA_COMPRA, "
      "FECHA_MOVIMIENTO, VALOR_NOMINAL, PID, FECHA_CREACION)";
  // The argument is the table that is read; the totals go to KX_TEMP_REALLOCATION1. Rows with an
  // equal key become one: a move of 500 and a sales row of -200 give a holding of 300.
  const auto suma = [&](const char* destino) {
    Ejecuta({"INSERT INTO KX_TEMP_REALLOCATION1 (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, ITEM_OMD, FECHA_COMPRA,",
             "  FECHA_MOVIMIENTO, VALOR_NOMINAL, PID, FECHA_CREACION)",
             "SELECT EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, ITEM_OMD, FECHA_COMPRA, FECHA_MOVIMIENTO,",
             QStringLiteral("  SUM(VALOR_NOMINAL), :Pid, :Fecha_Creacion FROM %1 WHERE PID = :Pid")
                 .arg(QLatin1String(destino)),
             "GROUP BY EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, ITEM_OMD, FECHA_COMPRA, FECHA_MOVIMIENTO"},
            dFecha, dCreacion);
  };
  // Works on its own copy of the lines and must run before Ejecuta, which sends them as they are
  // and would pass the marks on to the database.
  const auto reemplaza = [](QStringList s, const char* destino, const char* origen) {
    for (QString& l : s)
      l.replace(QStringLiteral("%DESTINO%"), QLatin1String(destino))
          .replace(QStringLiteral("%ORIGEN%"), QLatin1String(origen));
    return s;
  };

  // Origin side, in the order 1A, 1B, 1C, as each call reads what the one before wrote. For the
  // date day 10, a move of 500 on day 20 and a sale of 200 on day 15 give the origin portfolio 500
  // + 200 = 700.
  movimientos("KX_TEMP_REALLOCATION1B", "KX_TEMP_REALLOCATION1A", "ITEM_OMD", "CARTERA_ORIGEN_MOV");
  copia("KX_TEMP_REALLOCATION1C", "KX_TEMP_REALLOCATION1B");
  // Sales made after the date and up to the move still belonged to the origin.
  Ejecuta(reemplaza(QStringList{insercion_ventas} +
                        ventas(QString(), {"a.Fecha_Hora < " + ultima_hora, "a.Fecha_Operacion > :Fecha",
                                           "a.Fecha_Operacion <= r.FECHA_MOVIMIENTO"}),
                    "KX_TEMP_REALLOCATION1C", "KX_TEMP_REALLOCATION1B"),
          dFecha, dCreacion);
  suma("KX_TEMP_REALLOCATION1C");

  // 8. Last moves on or before the date, per destination item.
  {
    // Here ITEM_OMD receives ITEM_MOVIMIENTO, the item a move arrived at, and movimientos relies
    // on that when it joins by ITEM_MOVIMIENTO. The highest folio stands for the last move: if
    // folios 5 and 9 both reached item 3 by the date, 9 is kept. Trace rows are passed over when
    // their source item was itself reached from another item on a later day.
    QStringList s = {
        "INSERT INTO KX_TEMP_REALLO_CASO3_PASO1 (EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD,",
        "  FOLIO_INTERNO, FECHA_MOVIMIENTO, PID, FECHA_CREACION)",
        "SELECT t.EMPRESA, t.TRANSACCION_OMD, t.FOLIO_INTERNO_OMD, t.ITEM_MOVIMIENTO, MAX(t.FOLIO_INTERNO), NULL,",
        "  :Pid, :Fecha_Creacion",
        "FROM KX_TRA_OMD_TRAZA t",
        join_operacion_t,
        "WHERE t.FECHA_MOVIMIENTO <= :Fecha",
        "  AND NOT EXISTS (SELECT 1 FROM KX_TRA_OMD_TRAZA t2 WHERE " + Misma_Operacion("t2", "t") +
            " AND t2.ITEM_MOVIMIENTO = t.ITEM_OMD AND t2.ITEM_OMD <> t.ITEM_OMD"
            " AND t2.FECHA_MOVIMIENTO > t.FECHA_MOVIMIENTO)",
        "  AND (" + sFiltro_Traza + ")"};
    s << compra_movida;
    s << "GROUP BY t.EMPRESA, t.TRANSACCION_OMD, t.FOLIO_INTERNO_OMD, t.ITEM_MOVIMIENTO";
    Ejecuta(s, dFecha, dCreacion);
  }
  // Destination side, run like the origin side but with the arrival item and portfolio.
  // KX_TEMP_REALLO_CASO3_PASO2 must keep its rows after the build, since
  // Venta_Descontada_Reallocation reads them.
  movimientos("KX_TEMP_REALLO_CASO3_PASO2", "KX_TEMP_REALLO_CASO3_PASO1", "ITEM_MOVIMIENTO", "CARTERA_MOVIMIENTO");
  copia("KX_TEMP_REALLO_CASO3_PASO3", "KX_TEMP_REALLO_CASO3_PASO2");
  // Sales after the move and up to the date lower the destination (Venta_Descontada_Reallocation
  // names the same sales).
  {
    const QStringList tras = Ventas_Tras_Movimiento(QStringLiteral("r"), QStringLiteral("a"));
    // Repo and margin sales are excluded in both halves, just as in Venta_Descontada_Reallocation.
    // If the two places differed, a sale could be deducted twice or not at all.
    const QStringList despues_mismo_dia = ventas(
        QStringLiteral("-"), {No_Implica("v.Transaccion", "PACTO"), No_Implica("v.Transaccion", "MARGEN"), tras[0]});
    const QStringList dias_siguientes = ventas(
        QStringLiteral("-"), {No_Implica("v.Transaccion", "PACTO"), No_Implica("v.Transaccion", "MARGEN"), tras[1]});
    // UNION ALL is needed: if a holding sold 100 later on the day of the move and 100 on the
    // following days, both halves give the same row of -100, and a plain UNION would keep one. A
    // move of 500 then ends at 300, not 400.
    Ejecuta(reemplaza(QStringList{insercion_ventas} + despues_mismo_dia + QStringList{"UNION ALL"} + dias_siguientes,
                      "KX_TEMP_REALLO_CASO3_PASO3", "KX_TEMP_REALLO_CASO3_PASO2"),
            dFecha, dCreacion);
  }
  suma("KX_TEMP_REALLO_CASO3_PASO3");

  // 12. Holdings whose detail moved: the item that holds it now. The rows are read whole first.
  {
    TQuery q;
    q.SQL.Add(
        QStringLiteral("SELECT r.EMPRESA, r.TRANSACCION, r.FOLIO_INTERNO, r.ITEM_OMD FROM KX_TEMP_REALLOCATION1 r"));
    q.SQL.Add(QStringLiteral("WHERE r.PID = :Pid AND NOT EXISTS (SELECT 1 FROM KX_TRA_OMD_DET_RF b"));
    q.SQL.Add(QStringLiteral("  WHERE b.Empresa = r.EMPRESA AND b.Transaccion = r.TRANSACCION"));
    q.SQL.Add(QStringLiteral("    AND b.Folio_Interno = r.FOLIO_INTERNO AND b.Item_Omd = r.ITEM_OMD)"));
    q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
    q.Open();
    struct TPendiente {
      QString sEmpresa, sTransaccion;
      double fFolio;
      int iItem;
    };
    // Filled and the query closed before the loop, as Item_Origen_Traza opens a query of its own
    // for each row and inserts follow it.
    std::vector<TPendiente> pendientes;
    for (; !q.Eof(); q.Next())
      pendientes.push_back({q.FieldByName(QStringLiteral("EMPRESA")).AsString(),
                            q.FieldByName(QStringLiteral("TRANSACCION")).AsString(),
                            q.FieldByName(QStringLiteral("FOLIO_INTERNO")).AsFloat(),
                            q.FieldByName(QStringLiteral("ITEM_OMD")).AsInteger()});
    q.Close();
    TQuery inserta;
    inserta.SQL.Add(
        QStringLiteral("INSERT INTO KX_TEMP_REALLOCATION2 (EMPRESA, TRANSACCION, FOLIO_INTERNO, ITEM_OMD,"));
    inserta.SQL.Add(QStringLiteral("  ITEM_OMD_REA, PID, FECHA_CREACION)"));
    inserta.SQL.Add(QStringLiteral("VALUES (:Empresa, :Transaccion, :Folio, :Item, :Item_Rea, :Pid, :Fecha_Creacion)"));
    for (const TPendiente& p : pendientes) {
      int iUltimo = 0;
      Item_Origen_Traza(p.fFolio, p.sTransaccion, p.sEmpresa, p.iItem, dFecha, iUltimo);
      // Zero means that the trace led nowhere after the date. Such a holding gets no row in
      // KX_TEMP_REALLOCATION2 and, lacking its own detail row, does not appear in step 13.
      if (iUltimo <= 0) continue;
      inserta.ParamByName(QStringLiteral("Empresa")).AsString(p.sEmpresa);
      inserta.ParamByName(QStringLiteral("Transaccion")).AsString(p.sTransaccion);
      inserta.ParamByName(QStringLiteral("Folio")).AsFloat(p.fFolio);
      inserta.ParamByName(QStringLiteral("Item")).AsInteger(p.iItem);
      inserta.ParamByName(QStringLiteral("Item_Rea")).AsInteger(iUltimo);
      inserta.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
      inserta.ParamByName(QStringLiteral("Fecha_Creacion")).AsDateTime(dCreacion);
      inserta.ExecSQL();
    }
  }

  // 13. The detail of the holdings, under their own item or the item that holds it now.
  const QString insercion_detalle =
      "INSERT INTO KX_TEMP_OMD_DET_RF (" + kColumnas_Detalle.join(QStringLiteral(", ")) + ", PID, FECHA_CREACION)";
  // The first half takes holdings whose own item still has a detail row, the second those that
  // step 12 linked to another item; amounts are then scaled on that item's row, but the holding's
  // item number is written. UNION matters here: step 12 notes an item once per holding, so an item
  // held in two portfolios has two equal links, each holding joins twice, and the repeated rows
  // must fall out.
  Ejecuta(
      {insercion_detalle, "SELECT " + Columnas_Tenencia() + ", :Pid, :Fecha_Creacion", "FROM KX_TEMP_REALLOCATION1 r",
       "JOIN KX_TRA_OMD_DET_RF b ON b.Empresa = r.EMPRESA AND b.Transaccion = r.TRANSACCION",
       "  AND b.Folio_Interno = r.FOLIO_INTERNO AND b.Item_Omd = r.ITEM_OMD",
       "JOIN KX_TRA_OMD a ON a.Empresa = b.Empresa AND a.Transaccion = b.Transaccion AND a.Folio_Interno = "
       "b.Folio_Interno",
       "WHERE r.PID = :Pid AND b.Valor_Nominal <> 0 AND " + anulada_a, "UNION",
       "SELECT " + Columnas_Tenencia() + ", :Pid, :Fecha_Creacion", "FROM KX_TEMP_REALLOCATION1 r",
       "JOIN KX_TEMP_REALLOCATION2 x ON x.EMPRESA = r.EMPRESA AND x.TRANSACCION = r.TRANSACCION",
       "  AND x.FOLIO_INTERNO = r.FOLIO_INTERNO AND x.ITEM_OMD = r.ITEM_OMD AND x.PID = r.PID",
       "JOIN KX_TRA_OMD_DET_RF b ON b.Empresa = r.EMPRESA AND b.Transaccion = r.TRANSACCION",
       "  AND b.Folio_Interno = r.FOLIO_INTERNO AND b.Item_Omd = x.ITEM_OMD_REA",
       "JOIN KX_TRA_OMD a ON a.Empresa = b.Empresa AND a.Transaccion = b.Transaccion AND a.Folio_Interno = "
       "b.Folio_Interno",
       "WHERE r.PID = :Pid AND b.Valor_Nominal <> 0 AND " + anulada_a},
      dFecha, dCreacion);

  // 14 and 15. Repo items as they are.
  const auto pactos = [&](const QStringList& condiciones) {
    // Copies the detail rows unscaled, straight from the stored operations and not from the
    // collected holdings. Items already moved on or before the date are left out. The filter of
    // the detail rows applies, with the aliases b and a.
    QStringList s = {insercion_detalle,
                     "SELECT " + Columnas_Detalle(QStringLiteral("b")) + ", :Pid, :Fecha_Creacion",
                     "FROM KX_TRA_OMD_DET_RF b",
                     "JOIN KX_TRA_OMD a ON a.Empresa = b.Empresa AND a.Transaccion = b.Transaccion AND "
                     "a.Folio_Interno = b.Folio_Interno",
                     "WHERE " + Implica("a.Transaccion", "PACTO") + " AND " + anulada_a,
                     "  AND NOT EXISTS (SELECT 1 FROM KX_TRA_OMD_TRAZA t WHERE t.EMPRESA = b.Empresa",
                     "    AND t.TRANSACCION_OMD = b.Transaccion AND t.FOLIO_INTERNO_OMD = b.Folio_Interno",
                     "    AND t.ITEM_OMD = b.Item_Omd AND t.FECHA_MOVIMIENTO <= :Fecha)",
                     "  AND (" + sFiltro_Detalle + ")"};
    // Each condition becomes an AND line of its own, so one that contains an OR needs parentheses
    // around it.
    for (const QString& c : condiciones) s << "  AND " + c;
    Ejecuta(s, dFecha, dCreacion);
  };
  if (bIncluye_Compras && bIncluye_Pactos_Venta) {
    const QStringList venta = {Implica("a.Transaccion", "VENTA"), No_Implica("a.Transaccion", "RV")};
    // Split by instrument type because type 'S' is taken without looking at its maturity. The
    // groups do not overlap, so no item is written twice; a row whose type is NULL meets neither
    // comparison and is left out.
    pactos(venta + QStringList{"b.Tipo_Instrum = 'S'"});
    QStringList otras = venta + QStringList{"b.Tipo_Instrum <> 'S'"};
    // An item that matures on the date itself still counts as current.
    if (!bIncluye_Vencidos) otras << "b.Fecha_Vencimiento >= :Fecha";
    pactos(otras);
    if (bIncluye_Pactos_RV) {
      // For RV repos the end of the repo decides, not the maturity of the instrument, and no sale
      // code is asked for.
      QStringList rv = {Implica("a.Transaccion", "RV"), "b.Tipo_Instrum = 'R'"};
      if (!bIncluye_Vencidos) rv << "b.Fecha_Vcto_Pacto >= :Fecha";
      pactos(rv);
    }
  }
  // Inside a caller's transaction nothing is committed here: the tables become final when the
  // caller commits.
  if (transaccion.Propia() && !transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
}
