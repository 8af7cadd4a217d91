/*
 * Builds, by SQL inside the database, one row per fixed-income item still held by a company, with
 * its sold nominals, and the list of codes to value. Items go from KX_TEMP_OMD_DET_RF to
 * KX_TEMP_VENCIMIENTOS_ACT, are joined with their sales into KX_TEMP_VENCIMIENTOS_RES, and are
 * summed into KX_TEMP_VENCIMIENTOS_RES2, whose codes end in KX_FIN_VALORIZ_NEMOS. Every statement
 * works on the rows of the global run key iClave_Ejecucion, so KX_TEMP_OMD_DET_RF must already
 * hold that key's rows. The steps depend on their order, since each reads what earlier ones
 * inserted. A separate function clears the tables for the key and drops old rows of other keys.
 */
#include "Vencimientos_Proyeccion.h"

#include <vector>

#include "Consulta.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Formulas_Valorizacion.h"
#include "Preparacion_Valorizacion.h"
#include "Tabla_Mem_Desarr_TFija.h"
#include "Tablas_Reallocation.h"
#include "Transaccion.h"

// Both the clearing at the start of a generation and Borra_Tablas_Vencimientos loop over this
// list, so a table named here needs the columns Pid and Fecha_Creacion. KX_FIN_TASA_MERCAD_NEM is
// cleared too, although nothing here fills it.
const char* const kTablas_Vencimientos[6] = {"KX_FIN_TASA_MERCAD_NEM",   "KX_TEMP_VENCIMIENTOS_ACT",
                                             "KX_TEMP_VENCIMIENTOS_RES", "KX_TEMP_VENCIMIENTOS_RES2",
                                             "KX_TRA_OMD_VENTAS",        "KX_FIN_VALORIZ_NEMOS"};

namespace {

// The first forty columns of the held-item tables.
const QStringList kColumnas = {"Operador",
                               "Empresa",
                               "Moneda_Operacion",
                               "Transaccion",
                               "Folio_Interno",
                               "Item_Omd",
                               "Emisor",
                               "Instrumento",
                               "Serie",
                               "Nemotecnico",
                               "Tipo_Instrum",
                               "Valor_Nominal",
                               "Tasa_Mercado",
                               "Moneda_Pacto",
                               "Tasa_pacto",
                               "Tasa_Base_Pacto",
                               "Fecha_Vcto_Pacto",
                               "Tasa_Emision",
                               "Fecha_Emision",
                               "Fecha_Vencimiento",
                               "Moneda_Instrum",
                               "Tipo_Nominales",
                               "Tasa_Base_Par",
                               "Tasa_Base_Pte",
                               "Cartera",
                               "Fecha_Operacion",
                               "Tipo_Instrumento",
                               "Formula_Par",
                               "Formula_Pte",
                               "Valor_Invertido_UM",
                               "Valor_Invertido_MC",
                               "Valor_Pactado_UM",
                               "Valor_Pactado_MC",
                               "Emision_Implicita",
                               "Owner",
                               "Cupones_Cortados",
                               "FECHA_DE_PAGO",
                               "Tasa_Financiera",
                               "Custodia_Dest",
                               "Tipo_Cambio"};
// The amounts: zero in the rows of the sales, summed per item.
const QStringList kMontos = {"Valor_Nominal",      "Tasa_Mercado",       "Tasa_pacto",       "Tasa_Emision",
                             "Valor_Invertido_UM", "Valor_Invertido_MC", "Valor_Pactado_UM", "Valor_Pactado_MC",
                             "Cupones_Cortados",   "Tasa_Financiera",    "Tipo_Cambio"};

// The transaction's properties come from a table, not from its code. Implica("a.Transaccion",
// "PACTO") gives a complete EXISTS condition with its own alias, so it can be negated with NOT and
// used several times in one WHERE.
QString Implica(const QString& col, const char* implicancia) {
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC ti WHERE ti.Codigo_Transaccion = %1"
             " AND ti.Implicancia = '%2')")
      .arg(col, QLatin1String(implicancia));
}

struct TContexto {
  QString sEmpresa;
  TFechas_Proyeccion fechas;
  // Server time taken once per generation. It is stored as Fecha_Creacion in each inserted row and
  // later compared by equality, so it must not be read again between steps.
  TFecha dReferencia;
};

// Runs one statement of the generation. The texts use different subsets of the same named
// parameters, so each name is looked up first and bound only when the text contains it. A new
// parameter name in a step needs a line here, otherwise it stays unbound.
void Ejecuta(const QStringList& lineas, const TContexto& c) {
  TQuery q;
  for (const QString& l : lineas) q.SQL.Add(l);
  const auto liga = [&](const char* nombre, auto&& asigna) {
    if (TParametro* p = q.FindParam(QLatin1String(nombre))) asigna(*p);
  };
  liga("Pid", [](TParametro& p) { p.AsInteger(iClave_Ejecucion); });
  liga("Fecha_Creacion", [&](TParametro& p) { p.AsDateTime(c.dReferencia); });
  liga("Empresa", [&](TParametro& p) { p.AsString(c.sEmpresa); });
  liga("Fecha", [&](TParametro& p) { p.AsDateTime(c.fechas.dFecha_Calculo); });
  liga("Fecha_Desde_edo", [&](TParametro& p) { p.AsDateTime(c.fechas.dFecha_Desde_edo); });
  // With a calculation date of 10 March, :Dia_Anterior is 9 March. It is one calendar day back,
  // with no regard to weekends or holidays.
  liga("Dia_Anterior", [&](TParametro& p) { p.AsDateTime(c.fechas.dFecha_Calculo.Suma_Dias(-1)); });
  q.ExecSQL();
}

// Steps 1 to 3: the held items of one kind, with what their select list takes per column.
QStringList Seleccion_Items(bool bSerie, bool bImplicita) {
  // Builds one select expression per entry of kColumnas. The INSERT has no column list, so the
  // values match the target by position: the order of kColumnas, then Pid and Fecha_Creacion, must
  // be the column order of the table.
  QStringList valores;
  for (const QString& col : kColumnas) {
    QString v;
    // The first branch that matches wins, and a column with no branch falls through to the detail
    // row b. So Emisor comes from the series record c for a series item, but from b.Emisor for the
    // others. The comparisons are case sensitive and must use the spelling of kColumnas.
    if (col == "Operador" || col == "Moneda_Operacion" || col == "Tasa_Base_Pacto" || col == "Fecha_Operacion" ||
        col == "Owner" || col == "FECHA_DE_PAGO")
      v = "a." + col;
    else if (col == "Tipo_Instrumento")
      v = "h.Tipo_Instrumento";
    else if (col == "Emision_Implicita")
      v = bImplicita ? "c.Emision_Implicita" : "'N'";
    else if (bSerie && col == "Emisor")
      v = "c.Codigo_Identidad";
    else if (bSerie && col == "Instrumento")
      v = "c.Codigo_Instrumento";
    else if (bSerie && (col == "Serie" || col == "Fecha_Emision" || col == "Fecha_Vencimiento"))
      v = "c." + col;
    else if (bSerie && col == "Tasa_Emision")
      v = "g.Tasa_Emision";
    else if (bSerie && col == "Moneda_Instrum")
      v = "g.UNIDAD_MON";
    else if (bSerie && col == "Tipo_Nominales")
      v = "g.Tipo_Nominales";
    else if (col == "Tasa_Base_Par")
      v = bSerie ? "g.Tasa_Valor_PAR" : "h.Tip_Tas_Valor_PAR";
    else if (col == "Tasa_Base_Pte")
      v = bSerie ? "g.Tasa_Valor_PTE" : "h.Tip_Tas_Valor_PTE";
    else if (col == "Formula_Par")
      v = bSerie ? "g.COD_CALC_PAR_D" : "h.COD_CALC_PAR_INS";
    else if (col == "Formula_Pte")
      v = bSerie ? "g.COD_CALC_TIR_D" : "h.COD_CALC_PTE_INS";
    else
      v = "b." + col;
    valores << v;
  }
  QStringList s = {"INSERT INTO KX_TEMP_VENCIMIENTOS_ACT", "SELECT " + valores.join(", ") + ", :Pid, :Fecha_Creacion",
                   "FROM KX_TEMP_OMD_DET_RF b",
                   "JOIN KX_TRA_OMD a ON a.Folio_Interno = b.Folio_Interno AND a.Transaccion = b.Transaccion",
                   "  AND a.Empresa = b.Empresa"};
  if (bSerie) {
    // The series data replaces what the detail row holds, so an item whose code, instrument or
    // descriptor is not found drops out through the inner joins. Example for the version choice:
    // with versions from 1 January and 1 June and a date of 1 March, the first subquery gives 1
    // January; if both started after the date, it gives null and COALESCE takes 1 June. Joining
    // all versions would repeat the item and its sales.
    s << "JOIN KX_FIN_NEM_RFIJA c ON c.Codigo_Nemotecnico = b.Nemotecnico"
      << "JOIN KX_FIN_INSTRUM h ON h.Cod_Instrumento = c.Codigo_Instrumento"
      // One descriptor version per item: the one in force at the transfer date, or the latest
      // of a series whose versions all start later.
      << "JOIN KX_FIN_DESCRIPTOR g ON g.CODIGO_EMISOR = c.Codigo_Identidad AND g.CODIGO_INSTRUMENTO = "
         "c.Codigo_Instrumento"
      << "  AND g.SERIE = c.Serie AND g.FECHA_VIG = COALESCE("
      << "    (SELECT MAX(v.FECHA_VIG) FROM KX_FIN_DESCRIPTOR v WHERE v.SERIE = g.SERIE"
      << "      AND v.CODIGO_INSTRUMENTO = g.CODIGO_INSTRUMENTO AND v.CODIGO_EMISOR = g.CODIGO_EMISOR"
      << "      AND v.FECHA_VIG <= :Fecha),"
      << "    (SELECT MAX(w.FECHA_VIG) FROM KX_FIN_DESCRIPTOR w WHERE w.SERIE = g.SERIE"
      << "      AND w.CODIGO_INSTRUMENTO = g.CODIGO_INSTRUMENTO AND w.CODIGO_EMISOR = g.CODIGO_EMISOR))";
  } else {
    s << "JOIN KX_FIN_INSTRUM h ON h.Cod_Instrumento = b.Instrumento";
  }
  // Restricts the items to operations of the company up to the calculation date that have a
  // preprinted folio; a null or blank one excludes the operation.
  s << "WHERE b.Pid = :Pid AND a.Fecha_Operacion <= :Fecha AND a.Empresa = :Empresa"
    << "  AND NOT " + Implica("a.Transaccion", "PACTO") + " AND NOT " + Implica("a.Transaccion", "DERIVADO")
    << "  AND a.Folio_Preimpreso IS NOT NULL AND a.Folio_Preimpreso <> ' '";
  // The three variants don't overlap: Tipo_Instrum separates series from non-series items, and
  // Emision_Implicita splits the series. Type 'R' enters by none of them. Implicit issues get no
  // maturity filter here, because their issue and maturity dates are only worked out in step 13.
  if (!bSerie)
    s << "  AND b.Tipo_Instrum <> 'S' AND b.Tipo_Instrum <> 'R' AND b.Fecha_Vencimiento >= :Fecha_Desde_edo";
  else if (bImplicita)
    s << "  AND b.Tipo_Instrum = 'S' AND c.Emision_Implicita = 'S'";
  else
    s << "  AND b.Tipo_Instrum = 'S' AND c.Fecha_Vencimiento >= :Fecha_Desde_edo"
      << "  AND (c.Emision_Implicita IS NULL OR c.Emision_Implicita <> 'S')";
  return s;
}

// Steps 5 to 9: rows of KX_TEMP_VENCIMIENTOS_RES from the items a and their sales b.
QStringList Filas_Resumen(bool bCeros, const QString& sVentas_Dia, const QString& sVendidos, const QString& sReales,
                          const char* sMarca, const QString& sCondicion) {
  // Returns a statement that gives one row per item, however many sale rows match. An item of 100
  // with sales of 30 and 20 gives a single row with 50 in the chosen column. The three expressions
  // fill, in this order, the day's sales, the sold and the really sold nominals.
  QStringList valores, grupo;
  for (const QString& col : kColumnas) {
    // A constant 0 needs no place in GROUP BY. The lookup is case sensitive, so a name must be
    // spelled alike in kMontos and kColumnas, as "Tasa_pacto" is; otherwise the amount would be
    // repeated in these rows instead of zeroed.
    if (bCeros && kMontos.contains(col)) {
      valores << "0";
      continue;
    }
    valores << "a." + col;
    grupo << "a." + col;
  }
  return {"INSERT INTO KX_TEMP_VENCIMIENTOS_RES",
          "SELECT " + valores.join(", ") + ", " + sVentas_Dia + ", " + sVendidos + ", " + sReales +
              ", :Pid, :Fecha_Creacion, '" + QLatin1String(sMarca) + "'",
          "FROM KX_TEMP_VENCIMIENTOS_ACT a",
          "JOIN KX_TRA_OMD_VENTAS b ON b.EMPRESA_rel = a.Empresa AND b.transaccion_rel = a.Transaccion",
          "  AND b.folio_interno_rel = a.Folio_Interno AND b.item_omd_rel = a.Item_Omd AND b.Pid = a.Pid",
          "WHERE a.Pid = :Pid AND " + sCondicion,
          "GROUP BY " + grupo.join(", ")};
}

// Step 13: the current coupon code of each implicit issue.
void Resuelve_Emisiones_Implicitas(const TContexto& c) {
  // Works row by row because the coupon in force comes from the valuation routines and not from
  // SQL. For each row it loads the descriptor, derives the issue dates, takes the formula and its
  // method, builds the development table and asks for the current code. Each call needs the
  // results of the ones before it.
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT Tipo_Instrum, Nemotecnico, Emisor, Tasa_Emision, Moneda_Instrum, Serie, Instrumento,"));
  q.SQL.Add(QStringLiteral("  Fecha_Operacion, Folio_Interno, Item_Omd, Transaccion, Empresa"));
  q.SQL.Add(QStringLiteral("FROM KX_TEMP_VENCIMIENTOS_RES2 WHERE Pid = :Pid AND Fecha_Creacion = :Fecha_Creacion"));
  q.SQL.Add(QStringLiteral("  AND Emision_Implicita = 'S'"));
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.ParamByName(QStringLiteral("Fecha_Creacion")).AsDateTime(c.dReferencia);
  q.Open();
  // Prepared once and executed again with all its parameters set for each changed item. Setting
  // Emision_Implicita to 'N' marks the row as carrying a resolved code with its own dates.
  TQuery actualiza;
  actualiza.SQL.Add(QStringLiteral("UPDATE KX_TEMP_VENCIMIENTOS_RES2 SET Nemotecnico = :Nemotecnico,"));
  actualiza.SQL.Add(QStringLiteral("  Fecha_Emision = :Fecha_Emision, Fecha_Vencimiento = :Fecha_Vencimiento,"));
  actualiza.SQL.Add(QStringLiteral("  Emision_Implicita = 'N'"));
  actualiza.SQL.Add(QStringLiteral("WHERE Pid = :Pid AND Fecha_Creacion = :Fecha_Creacion AND Folio_interno = :Folio"));
  actualiza.SQL.Add(QStringLiteral("  AND Item_Omd = :Item AND Transaccion = :Transaccion AND Empresa = :Empresa"));
  // Next() stands in the loop header so that each continue below still moves to the next row. A
  // row whose calls don't succeed keeps its code, its dates and its 'S', and the loop goes on
  // without reporting the message.
  for (; !q.Eof(); q.Next()) {
    const auto s = [&](const char* n) { return q.FieldByName(QLatin1String(n)).AsString(); };
    bool bOk = false;
    QString sMensaje, sTitulo;
    // Declared inside the loop so that no descriptor data of the previous item remains when a load
    // fails or fills only part of it.
    TReg_descriptor RegDes;
    Carga_Descriptor_Instrumento(s("Tipo_Instrum"), s("Nemotecnico"), s("Emisor"), bOk, sMensaje, sTitulo, RegDes,
                                 q.FieldByName(QStringLiteral("Tasa_Emision")).AsFloat(), s("Moneda_Instrum"),
                                 s("Serie"), s("Instrumento"));
    if (!bOk) continue;
    TRegistro_Fechas Reg_Fechas;
    Reg_Fechas.Fecha_Compra = q.FieldByName(QStringLiteral("Fecha_Operacion")).AsDateTime();
    // The coupon is sought at the initial date of the run, not at its calculation date; the method
    // and the current code below use the same date.
    Reg_Fechas.Fecha_Calculo = c.fechas.dFecha_Inicial;
    TFecha dEmision, dVencimiento;
    Fecha_Emision_Implicita(s("Nemotecnico"), s("Emisor"), s("Instrumento"), s("Serie"), Reg_Fechas,
                            QStringLiteral("SI"), dEmision, dVencimiento, RegDes, sTitulo, sMensaje, bOk);
    if (!bOk) continue;
    TRegFormulaPAR RegFormulaPAR;
    TRegFormulaTIR RegFormulaTIR;
    Parametros_Formula_Mem(RegDes.COD_CALC_PAR_D, RegDes.COD_CALC_TIR_D, RegFormulaPAR, RegFormulaTIR, sTitulo,
                           sMensaje, bOk);
    if (!bOk) continue;
    QString sMetodo;
    Metodo_Sin_Tasa_Referencia_Mem(RegFormulaPAR.Codigo_Formula, sMetodo, c.fechas.dFecha_Inicial);
    TArray_Mem_Desarr tabla;
    // The issue date is known only after Fecha_Emision_Implicita, and the development table takes
    // its dates from this record, so it has to be set before the load.
    Reg_Fechas.Fecha_Emision = dEmision;
    Carga_Tabla_Desarrollo(tabla, s("Nemotecnico"), RegDes, Reg_Fechas, sMetodo, true, true, bOk, sMensaje, sTitulo);
    if (!bOk) continue;
    // Starts as the stored code and is replaced by the call when another coupon applies. Comparing
    // it afterwards with the row's own code shows whether there is anything to update; if they are
    // equal, the row is left as it is, dates included.
    QString sNemotecnico = s("Nemotecnico");
    Nemotecnico_Cupon_Vigente(tabla, true, RegDes, c.fechas.dFecha_Inicial, dEmision, sNemotecnico, sTitulo, sMensaje,
                              bOk);
    if (!bOk || sNemotecnico == s("Nemotecnico")) continue;
    actualiza.ParamByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
    actualiza.ParamByName(QStringLiteral("Fecha_Emision")).AsDateTime(dEmision);
    actualiza.ParamByName(QStringLiteral("Fecha_Vencimiento")).AsDateTime(dVencimiento);
    actualiza.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
    actualiza.ParamByName(QStringLiteral("Fecha_Creacion")).AsDateTime(c.dReferencia);
    actualiza.ParamByName(QStringLiteral("Folio")).AsFloat(q.FieldByName(QStringLiteral("Folio_Interno")).AsFloat());
    actualiza.ParamByName(QStringLiteral("Item")).AsInteger(q.FieldByName(QStringLiteral("Item_Omd")).AsInteger());
    actualiza.ParamByName(QStringLiteral("Transaccion")).AsString(s("Transaccion"));
    actualiza.ParamByName(QStringLiteral("Empresa")).AsString(s("Empresa"));
    actualiza.ExecSQL();
  }
}

// A table name can't be a bound parameter, so it is put into the text; callers pass only names
// from kTablas_Vencimientos.
void Borra_Clave(const char* tabla) {
  TQuery q;
  q.SQL.Add(QStringLiteral("DELETE FROM %1 WHERE Pid = :Pid").arg(QLatin1String(tabla)));
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.ExecSQL();
}

}  // namespace

// For each table it deletes this run's rows whatever their age, and the rows of any key created
// more than two days before the reference. With a reference of 10 March, rows from before 8 March
// go, which removes what runs that never cleaned up left behind, while recent rows of other runs
// stay.
void Borra_Tablas_Vencimientos(TFecha dReferencia) {
  TTransaccion transaccion;
  for (const char* tabla : kTablas_Vencimientos) {
    Borra_Clave(tabla);
    TQuery q;
    q.SQL.Add(QStringLiteral("DELETE FROM %1 WHERE Fecha_Creacion < :Fecha").arg(QLatin1String(tabla)));
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dReferencia.Suma_Dias(-2.0));
    q.ExecSQL();
  }
  // Commits only a transaction that was opened here; within a caller's transaction the deletes
  // wait for the caller's own commit.
  if (transaccion.Propia() && !transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
}

// Runs all steps in one transaction and returns the reference time, which the caller needs to find
// the rows by Fecha_Creacion.
TFecha Genera_Vencimientos_Proyeccion(const QString& sEmpresa, const TFechas_Proyeccion& fechas) {
  TTransaccion transaccion;
  const TContexto c{sEmpresa, fechas, Obtiene_Fecha_Servidor()};
  // Without this, a second generation under the same key would add its items to those of the
  // first, and the sums of step 11 would double.
  for (const char* tabla : kTablas_Vencimientos) Borra_Clave(tabla);

  // The series items first, then the non-series ones and the implicit issues. All three must be in
  // place before step 5 joins them with the sales.
  Ejecuta(Seleccion_Items(true, false), c);
  Ejecuta(Seleccion_Items(false, false), c);
  Ejecuta(Seleccion_Items(true, true), c);

  // 4. The company's sales by the purchase item they draw on. A sale that the holdings already
  // took off (one after the move that brought the item to its portfolio) counts 0: it keeps its
  // unpaid mark but is not sold twice.
  Ejecuta({"INSERT INTO KX_TRA_OMD_VENTAS",
           "SELECT x.Empresa_Rel, x.Transaccion_Rel, x.Folio_Interno_Rel, x.Item_Omd_Rel, x.Fecha_Operacion,",
           "  x.Fecha_De_Pago, SUM(x.Valor_Nominal), :Pid, :Fecha_Creacion",
           "FROM (SELECT b.Empresa_Rel, b.Transaccion_Rel, b.Folio_Interno_Rel, b.Item_Omd_Rel, c.Fecha_Operacion,",
           "  c.Fecha_De_Pago, CASE WHEN " + Venta_Descontada_Reallocation(QStringLiteral("b"), QStringLiteral("c")) +
               " THEN 0 ELSE b.Valor_Nominal END AS Valor_Nominal",
           "FROM KX_TRA_OMD_DET_RF b",
           "JOIN KX_TRA_OMD c ON c.Empresa = b.Empresa AND c.Transaccion = b.Transaccion AND c.Folio_Interno = "
           "b.Folio_Interno",
           "WHERE b.Empresa = :Empresa",
           "  AND (" + Implica("c.Transaccion", "VENTA") + " OR " + Implica("c.Transaccion", "DERIVADO") + ")",
           "  AND NOT " + Implica("c.Transaccion", "PACTO") + " AND NOT " + Implica("c.Transaccion", "RV") +
               " AND NOT " + Implica("c.Transaccion", "MARGEN"),
           "  AND NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION an WHERE an.Empresa = c.Empresa",
           "    AND an.Transaccion = c.Transaccion AND an.Folio = " +
               Dialecto().Folio_Texto(QStringLiteral("c.Folio_Interno")) + ")) x",
           "GROUP BY x.Empresa_Rel, x.Transaccion_Rel, x.Folio_Interno_Rel, x.Item_Omd_Rel, x.Fecha_Operacion,",
           "  x.Fecha_De_Pago"},
          c);

  // 5 to 9. The items with their sold nominals.
  Ejecuta(Filas_Resumen(false, "0", "0", "SUM(b.VALOR_NOMINAL)", " ", "b.FECHA_OPERACION <= :Fecha_Creacion"), c);
  // Only step 5 carries the item's amounts; this and the next two calls put 0 for them, so the
  // sums of step 11 don't multiply them. This one takes sales already paid: with a calculation
  // date of 10 March, one traded and paid on 8 March counts as sold.
  Ejecuta(Filas_Resumen(true, "0", "SUM(b.VALOR_NOMINAL)", "0", " ",
                        "b.FECHA_OPERACION <= :Dia_Anterior AND b.fecha_de_pago < :Dia_Anterior"),
          c);
  // Sales traded by the previous day but paid on that day or later, such as one traded on 8 March
  // and paid on 10 March. They count as sold too, but the 'N' keeps the item from being deleted in
  // step 12.
  Ejecuta(Filas_Resumen(true, "0", "SUM(b.VALOR_NOMINAL)", "0", "N",
                        "b.FECHA_OPERACION <= :Dia_Anterior AND b.fecha_de_pago >= :Dia_Anterior"),
          c);
  // The same sales as the call before, now in the day's sales column. They need a row of their own
  // because the mark and the column differ, and step 11 joins the rows again.
  Ejecuta(Filas_Resumen(true, "SUM(b.VALOR_NOMINAL)", "0", "0", " ",
                        "b.FECHA_OPERACION <= :Dia_Anterior AND b.fecha_de_pago >= :Dia_Anterior"),
          c);
  {
    // Items that no sale above matched would be missing from the summary, so they enter with their
    // amounts and zero sales. This must follow the four calls before it, since NOT EXISTS looks
    // for the rows they inserted.
    QStringList valores;
    for (const QString& col : kColumnas) valores << "a." + col;
    Ejecuta(
        {"INSERT INTO KX_TEMP_VENCIMIENTOS_RES",
         "SELECT " + valores.join(", ") + ", 0, 0, 0, :Pid, :Fecha_Creacion, ' '", "FROM KX_TEMP_VENCIMIENTOS_ACT a",
         "WHERE a.Pid = :Pid AND NOT EXISTS (SELECT 1 FROM KX_TEMP_VENCIMIENTOS_RES r",
         "  WHERE r.Folio_Interno = a.Folio_Interno AND r.Item_Omd = a.Item_Omd",
         "    AND r.Transaccion = a.Transaccion AND r.Empresa = a.Empresa AND r.Pid = a.Pid)"},
        c);
  }
  // 10. An item with an unpaid sale is marked on all its rows.
  Ejecuta({"UPDATE KX_TEMP_VENCIMIENTOS_RES SET Marca_Fpago = 'N'",
           "WHERE Pid = :Pid AND EXISTS (SELECT 1 FROM KX_TEMP_VENCIMIENTOS_RES r",
           "  WHERE r.Pid = :Pid AND r.Marca_Fpago = 'N' AND r.Empresa = KX_TEMP_VENCIMIENTOS_RES.Empresa",
           "    AND r.Transaccion = KX_TEMP_VENCIMIENTOS_RES.Transaccion",
           "    AND r.Folio_Interno = KX_TEMP_VENCIMIENTOS_RES.Folio_Interno",
           "    AND r.Item_Omd = KX_TEMP_VENCIMIENTOS_RES.Item_Omd)"},
          c);
  // 11. One row per held item.
  {
    // Rates can be summed along with the nominals because an item's other rows hold 0: a
    // Tasa_Mercado of 5.2 in the row of step 5 plus three zeros stays 5.2.
    QStringList valores, grupo;
    for (const QString& col : kColumnas) {
      if (kMontos.contains(col)) {
        valores << "SUM(" + col + ")";
      } else {
        valores << col;
        grupo << col;
      }
    }
    // Marca_Fpago is part of the grouping, so step 10 has to come first. With ' ' on some rows and
    // 'N' on others, the item would split in two, its amounts in one row and its unpaid sales in
    // the other.
    Ejecuta({"INSERT INTO KX_TEMP_VENCIMIENTOS_RES2",
             "SELECT " + valores.join(", ") +
                 ", SUM(Nominales_Ventas_Dia), SUM(Nominales_Vendidos), SUM(Nominales_Vendidos_Reales), :Pid, "
                 ":Fecha_Creacion, Marca_Fpago",
             "FROM KX_TEMP_VENCIMIENTOS_RES WHERE Pid = :Pid", "GROUP BY " + grupo.join(", ") + ", Marca_Fpago"},
            c);
  }
  // 12. Items sold out, unless a sale of them is still unpaid.
  Ejecuta({"DELETE FROM KX_TEMP_VENCIMIENTOS_RES2 WHERE Pid = :Pid AND Fecha_Creacion = :Fecha_Creacion",
           "  AND Valor_Nominal - Nominales_Vendidos <= 0.00001", "  AND (Marca_Fpago IS NULL OR Marca_Fpago <> 'N')"},
          c);
  // Placed after the deletion, so that sold-out items cost no descriptor or table loads, and
  // before the next insert, so that the list of codes to value takes the current coupon codes and
  // not the ones they replace.
  Resuelve_Emisiones_Implicitas(c);
  Ejecuta({"INSERT INTO KX_FIN_VALORIZ_NEMOS (NEMOTECNICO, Pid, Fecha_Creacion)",
           "SELECT DISTINCT NEMOTECNICO, :Pid, :Fecha_Creacion FROM KX_TEMP_VENCIMIENTOS_RES2",
           "WHERE Pid = :Pid AND Fecha_Creacion = :Fecha_Creacion"},
          c);
  // A failed commit throws, so the caller never gets a reference time for rows that were not
  // stored.
  if (transaccion.Propia() && !transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
  return c.dReferencia;
}
