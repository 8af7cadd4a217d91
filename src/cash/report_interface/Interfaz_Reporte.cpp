/*
 * Collects one company's treasury cash flows for a closing date, and optionally for a number of
 * days after it, and replaces that company's rows in the report table INGRESOS_ZEV with their
 * totals. Ejecuta drives the run: flows are staged in KX_REPORTE_TESORERIA, checked by Valida,
 * converted by Convierte and summed by Graba_Destino, in that order. The staged rows are found
 * again by the run's timestamp and the first four characters of the company. Errors gather in
 * T_Paradox and bError, and outside development mode either one keeps the report table as it was.
 */
#include "Interfaz_Reporte.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "Consulta.h"
#include "DMLeer_valor_Cambio.h"
#include "DM_Comun.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Esquema.h"
#include "Formato.h"
#include "Lecturas_Tesoreria.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"
#include "Preparacion_Valorizacion.h"
#include "Tabla_Mem_Desarr.h"
#include "Tabla_Un_Flujo.h"
#include "Tablas_Reallocation.h"
#include "Transaccion.h"
#include "Valoriza_Instrumento.h"
#include "Vencimientos_Proyeccion.h"

const QString TInterfaz_Reporte_Tesoreria::kCaption = QStringLiteral("Interfaz Reporte Tesoreria");
// Module text of the errors raised by the run itself; errors of the instrument routines carry the
// title those routines return instead.
const QString TInterfaz_Reporte_Tesoreria::kModulo = QStringLiteral("Interfaz Reporte Tesoreria: ");
const QString TInterfaz_Reporte_Tesoreria::kTitulo_Errores =
    QStringLiteral("ERRORES EN GENERACION INTERFACE REPORTE TESORERIA");

namespace {

// Key of the saved parameters of this process. The equivalence conditions below repeat the same
// code as a literal inside their SQL, so the two must change together.
const QString kProceso = QStringLiteral("REPTES");

// Shows a message with a single Accept button, for the checks made before a run.
void Caja(const QString& sMensaje, const QString& sCaption, TTipoDialogo tipo) {
  Mensaje_Botones(sMensaje, sCaption, tipo, TBoton::Aceptar, {TBoton::Aceptar});
}

// The column is pasted in as SQL text, so it must be a column expression and not a value. EXISTS
// keeps a flow on one row even when its transaction has several matching implications; a join
// would multiply the amounts summed later.
QString Implica(const QString& col, const char* implicancia) {
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC ti WHERE ti.Codigo_Transaccion = %1"
             " AND ti.Implicancia = '%2')")
      .arg(col, QLatin1String(implicancia));
}
// An equivalence of process "REPTES" in force at the flow's payment date.
QString Equivalencia(const char* alias, const char* objeto, const QString& codigo) {
  // An end date of NULL means the equivalence is still in force. The condition reads a.Fecha_Pago,
  // so it fits only a selection whose flow table has the alias "a".
  return QStringLiteral(
             "%1.Codigo_Proceso = 'REPTES' AND %1.Codigo_Objeto = '%2' AND %1.Codigo_Sistema = %3"
             " AND %1.Fecha_Desde <= a.Fecha_Pago AND (%1.Fecha_Hasta IS NULL OR %1.Fecha_Hasta >= "
             "a.Fecha_Pago)")
      .arg(QLatin1String(alias), QLatin1String(objeto), codigo);
}
// The detail's FLOAT folio in the text form of the flow's VARCHAR folio.
QString Folio_Detalle() {
  // Needs the aliases "d" for the detail and "a" for the flow in the statement that receives it.
  return Dialecto().Folio_Texto(QStringLiteral("d.Folio_Interno")) + QStringLiteral(" = a.Folio_Interno");
}
// A detail item of the flow's operation in the "FCI" node of "CLAREPTES".
QString Item_FCI() {
  // The subquery is tied to the outer flow by company, transaction and folio, so one "FCI" item is
  // enough to make the whole operation match.
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM KX_TRA_OMD_DET_RF d JOIN KX_SYS_CLASIF_OBJ co ON co.OBJETO = 'INSTRUM'"
             " AND co.CODIGO_CLASIF = 'CLAREPTES' AND co.ELEMENTO = d.Instrumento"
             " JOIN KX_SYS_EST_CLA ec ON ec.CODIGO_OBJETO = co.CODIGO_CLASIF AND ec.NODO = co.NODO"
             " WHERE d.Empresa = a.Empresa AND d.Transaccion = a.Transaccion AND ") +
         Folio_Detalle() + QStringLiteral(" AND ec.DESCRIPCION_NODO = 'FCI')");
}
// True when the operation of the flow has at least one detail item, whatever its classification.
QString Tiene_Item() {
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM KX_TRA_OMD_DET_RF d WHERE d.Empresa = a.Empresa AND d.Transaccion = "
             "a.Transaccion AND ") +
         Folio_Detalle() + QLatin1Char(')');
}
// Both joins are LEFT joins, so a flow whose instrument has no node keeps its row with a null
// description. That null becomes the ID that Valida reports; an inner join would drop the flow
// without a word. The classification table takes the alias of the node table with a "c" before it,
// "cec" for the default "ec".
QString Nodo(const QString& elemento, const char* clasificacion, const char* alias = "ec") {
  return QStringLiteral(
             "LEFT JOIN KX_SYS_CLASIF_OBJ c%3 ON c%3.OBJETO = 'INSTRUM' AND c%3.CODIGO_CLASIF = '%2' AND "
             "c%3.ELEMENTO = %1 LEFT JOIN KX_SYS_EST_CLA %3 ON %3.CODIGO_OBJETO = c%3.CODIGO_CLASIF AND %3.NODO = "
             "c%3.NODO")
      .arg(elemento, QLatin1String(clasificacion), QLatin1String(alias));
}

// The parts of one staging selection: its select list, sources, conditions and groups.
struct TFuente {
  // SQL expressions, not values. The sources below fill this struct by position, so the order of
  // the members is part of its contract.
  QString transaccion, folio, item, instrumento, id, moneda, monto;
  // Join clauses placed after the flow table "a".
  QStringList desde;
  // Conditions added with AND to the company, date and amount filter.
  QStringList donde;
  // Extra grouping expressions, needed when the ID comes from a joined column.
  QStringList grupo;
};

// Sources 1 to 5 (paid on the day) and 7 to 9 (projected).
QString Seleccion_Flujo(const TFuente& f, bool bProyectada) {
  // Builds one SELECT whose fifteen columns follow the order of kColumnas_Etapa, because the
  // INSERT matches them by position. A projected flow has no bank or account yet, so those three
  // columns are empty literals and their joins are left out.
  QStringList s;
  const QString fecha = QStringLiteral("a.Fecha_Pago");
  const QString banco_orig = bProyectada ? QStringLiteral("''") : QStringLiteral("a.Codigo_Banco");
  const QString banco = bProyectada ? QStringLiteral("''") : QStringLiteral("eb.Codigo_Equiv");
  const QString cuenta = bProyectada ? QStringLiteral("''") : QStringLiteral("cta.Referencia");
  // QString::arg takes at most nine strings in one call and replaces the lowest place markers
  // first, so the first call fills %1 to %9 and the second %10 and %11. The final 0 is Monto_MC,
  // which Convierte later uses to find the currencies still to be converted.
  s << QStringLiteral("SELECT :Fecha_Hora_Traspaso, :Login, %1, %2, %3, %4, a.Empresa, %5, %6, %7, %8, %9, %10, %11, 0")
           .arg(f.transaccion, f.folio, f.item, f.instrumento, f.id, fecha, banco_orig, banco, cuenta)
           .arg(f.moneda, f.monto);
  s << QStringLiteral("FROM KX_TES_EGRING a");
  s << f.desde;
  if (!bProyectada) {
    // A LEFT join: a bank without an equivalence leaves Banco null for Valida to report, instead
    // of losing the flow.
    s << "LEFT JOIN KX_SYS_EQUIVALEN eb ON " + Equivalencia("eb", "IDENTIDAD", QStringLiteral("a.Codigo_Banco"));
    // The company's own account with that bank and number, in force at the payment date. When
    // there is none, Cuenta stays null and the flow is still staged.
    s << QStringLiteral(
        "LEFT JOIN KX_SYS_ID_CTA cta ON cta.Codigo_Identidad = a.Empresa AND cta.Tipo_Cuenta = 'BCO'"
        " AND cta.Identidad_cta = a.Codigo_Banco AND cta.Nro_Cuenta = a.Cuenta_Banco AND cta.Fecha_Desde <= "
        "a.Fecha_Pago AND (cta.Fecha_Hasta IS NULL OR cta.Fecha_Hasta >= a.Fecha_Pago)");
    s << QStringLiteral("WHERE a.Empresa = :Empresa AND a.Fecha_Pago = :Fecha AND a.Monto_UM_Pagado > 0");
  } else {
    // The projected window is closed at both ends; Etapa supplies its dates. The amount tested is
    // the movement's, since nothing has been paid yet.
    s << QStringLiteral(
        "WHERE a.Empresa = :Empresa AND a.Fecha_Pago >= :Fecha_Desde AND a.Fecha_Pago <= :Fecha_Hasta"
        " AND a.Monto_MC_Movimiento > 0");
  }
  for (const QString& d : f.donde) s << "  AND " + d;
  QStringList grupo = {f.transaccion, f.folio, f.item, f.instrumento, QStringLiteral("a.Empresa")};
  grupo << f.grupo << fecha << f.moneda;
  if (!bProyectada) grupo << QStringLiteral("a.Codigo_Banco") << banco << cuenta;
  // Constants are taken out of the GROUP BY, since databases reject them there or read a number as
  // a column position. For a projected purchase the item "0" and the instrument '' go, leaving
  // transaction, folio, company, equivalence code, payment date and currency.
  QStringList limpio;
  for (const QString& g : grupo)
    if (!g.startsWith(QLatin1Char('\'')) && g != QLatin1String("0")) limpio << g;
  s << "GROUP BY " + limpio.join(QStringLiteral(", "));
  return s.join(QLatin1Char('\n'));
}

// Sources 1 to 3 (7 to 9): purchases, sales outside "FCI", sales with an "FCI" item.
QStringList Compras_Ventas(bool bProyectada) {
  // Paid flows report the amount paid, projected ones the amount of the movement.
  const QString pagado = bProyectada ? QStringLiteral("a.Monto_MC_Movimiento") : QStringLiteral("a.Monto_UM_Pagado");
  // An inner join, unlike the bank's: a purchase or sale whose transaction has no equivalence in
  // force is not staged by these two sources.
  const QStringList transac = {"JOIN KX_SYS_EQUIVALEN et ON " +
                               Equivalencia("et", "TRANSAC", QStringLiteral("a.Transaccion"))};
  // Purchases are money going out, hence the minus sign: two payments of 100 and 50 under one
  // folio are staged as -150. Item and instrument are constants because the flow is reported per
  // folio, not per item.
  TFuente compra{QStringLiteral("a.Transaccion"),
                 QStringLiteral("a.Folio_Interno"),
                 QStringLiteral("0"),
                 QStringLiteral("''"),
                 QStringLiteral("et.Codigo_Equiv"),
                 QStringLiteral("a.Moneda_Cartera"),
                 "-SUM(" + pagado + ")",
                 transac,
                 {Implica(QStringLiteral("a.Transaccion"), "COMPRA")},
                 {QStringLiteral("et.Codigo_Equiv")}};
  // Starts as a copy of the purchase, so joins, ID and grouping stay the same and just the sign
  // and the conditions change.
  TFuente venta = compra;
  venta.monto = "SUM(" + pagado + ")";
  // A sale with an "FCI" item is reported once, as "FCI".
  venta.donde = {Implica(QStringLiteral("a.Transaccion"), "VENTA"), Tiene_Item(), "NOT " + Item_FCI()};
  // The ID is a fixed literal here, so no equivalence is needed. The join and the extra grouping
  // must be cleared together, since the grouping names a column of the joined table.
  TFuente fci = venta;
  fci.id = QStringLiteral("'FCI'");
  fci.desde.clear();
  fci.grupo.clear();
  fci.donde = {Implica(QStringLiteral("a.Transaccion"), "VENTA"), Item_FCI()};
  return {Seleccion_Flujo(compra, bProyectada), Seleccion_Flujo(venta, bProyectada), Seleccion_Flujo(fci, bProyectada)};
}

// Sources 4 and 5: maturities and dividends collected.
QStringList Vencimientos_Dividendos() {
  // The ID is the first six characters of the node's description, which leaves a name such as
  // "FCIT+1" whole.
  const QString id =
      Dialecto().Subcadena(QStringLiteral("ec.DESCRIPCION_NODO"), QStringLiteral("1"), QStringLiteral("6"));
  // A maturity is staged under the investment operation that it pays, with that operation's folio
  // and item, and not under its own 'VCTO' movement. It can therefore be traced to one detail row,
  // which also gives the instrument and the currency.
  TFuente vcto{QStringLiteral("a.Transaccion_OMD"),
               Dialecto().Folio_Texto(QStringLiteral("a.Folio_Interno_OMD")),
               QStringLiteral("a.Item_OMD"),
               QStringLiteral("d.Instrumento"),
               id,
               QStringLiteral("d.Moneda_Instrum"),
               QStringLiteral("SUM(a.Monto_UM_Pagado)"),
               {QStringLiteral("JOIN KX_TRA_OMD_DET_RF d ON d.Folio_Interno = a.Folio_Interno_OMD"
                               " AND d.Transaccion = a.Transaccion_OMD AND d.Empresa = a.Empresa AND d.Item_Omd = "
                               "a.Item_OMD"),
                Nodo(QStringLiteral("d.Instrumento"), "CLAREPTES")},
               {QStringLiteral("a.Transaccion = 'VCTO'")},
               {id}};
  // A dividend keeps its own transaction and folio; its instrument comes from the definition of
  // the code in the flow's Nemotecnico. That definition has dated versions, and joining more than
  // one of them would multiply the amount.
  TFuente dividendo{
      QStringLiteral("a.Transaccion"),
      QStringLiteral("a.Folio_Interno"),
      QStringLiteral("0"),
      QStringLiteral("r.Codigo_Instrumento"),
      id,
      QStringLiteral("a.Moneda_Cartera"),
      QStringLiteral("SUM(a.Monto_UM_Pagado)"),
      // One version of the code: the one in force at the payment date, or the first.
      {QStringLiteral("JOIN KX_FIN_NEM_RVARI r ON r.Codigo_Nemotecnico = a.Nemotecnico AND r.Fecha_Desde = "
                      "COALESCE((SELECT MAX(r2.Fecha_Desde) FROM KX_FIN_NEM_RVARI r2 WHERE r2.Codigo_Nemotecnico "
                      "= r.Codigo_Nemotecnico AND r2.Fecha_Desde <= a.Fecha_Pago), (SELECT MIN(r3.Fecha_Desde) "
                      "FROM KX_FIN_NEM_RVARI r3 WHERE r3.Codigo_Nemotecnico = r.Codigo_Nemotecnico))"),
       Nodo(QStringLiteral("r.Codigo_Instrumento"), "CLAREPTES")},
      {QStringLiteral("a.Transaccion = 'DIVIDENDO'")},
      {id}};
  // Both are built for flows paid on the day; maturities still to come are calculated item by item
  // in Proyecta_Vencimientos.
  return {Seleccion_Flujo(vcto, false), Seleccion_Flujo(dividendo, false)};
}

// Source 6: the balances "MM" and "FCIT+1" valued on the day.
QString Saldos() {
  const QString id =
      Dialecto().Subcadena(QStringLiteral("ec.DESCRIPCION_NODO"), QStringLiteral("1"), QStringLiteral("6"));
  const QString folio = Dialecto().Folio_Texto(QStringLiteral("v.Folio_Interno"));
  // The balances come from the stored valuation of the closing date, not from cash movements. The
  // joins are inner ones and the node must be one of the two named, so other instruments are left
  // out here without an error. Folio and ID appear again in the GROUP BY because they are
  // expressions, not plain columns.
  return QStringLiteral(
             "SELECT :Fecha_Hora_Traspaso, :Login, v.Transaccion, %1, v.Item_Omd, v.Instrumento, v.Empresa, %2,"
             " v.Fecha_Cierre, '', '', '', v.Moneda_Precio_Mdo, SUM(v.Valor_Mercado), 0\n"
             "FROM KX_RES_VALORIZA_RV v\n"
             "JOIN KX_SYS_CLASIF_OBJ cec ON cec.OBJETO = 'INSTRUM' AND cec.CODIGO_CLASIF = 'CLREPTESAL'"
             " AND cec.ELEMENTO = v.Instrumento\n"
             "JOIN KX_SYS_EST_CLA ec ON ec.CODIGO_OBJETO = cec.CODIGO_CLASIF AND ec.NODO = cec.NODO\n"
             "WHERE v.Empresa = :Empresa AND v.Fecha_Cierre = :Fecha AND ec.DESCRIPCION_NODO IN ('MM', 'FCIT+1')\n"
             "GROUP BY v.Transaccion, %1, v.Item_Omd, v.Instrumento, v.Empresa, %2, v.Fecha_Cierre, "
             "v.Moneda_Precio_Mdo")
      .arg(folio, id);
}

// The column list shared by the staging selections. A change in its order or number has to be made
// in Seleccion_Flujo and Saldos as well.
const QString kColumnas_Etapa = QStringLiteral(
    "INSERT INTO KX_REPORTE_TESORERIA (Fecha_Hora_Traspaso, Login_Usuario, Transaccion, Folio_Interno, Item_OMD,"
    " Instrumento, Bukrs, ID, Fecha, Banco_Orig, Banco, Cuenta, Moneda, Monto_UM, Monto_MC)");

QString Texto_Item(const TCampo& c) { return QString::number(c.AsLargeInt()); }

}  // namespace

// Lays out the two in-memory tables once for the life of the object. Later steps empty and fill
// them but rely on these field names.
TInterfaz_Reporte_Tesoreria::TInterfaz_Reporte_Tesoreria() {
  T_Paradox.Agrega_Campo(QStringLiteral("Error"), TTipoCampo::Texto, 250);
  T_Paradox.Agrega_Campo(QStringLiteral("Nemotecnico"), TTipoCampo::Texto, 30);
  T_Paradox.Agrega_Campo(QStringLiteral("Emisor"), TTipoCampo::Texto, 10);
  T_Paradox.Agrega_Campo(QStringLiteral("Instrumento"), TTipoCampo::Texto, 10);
  T_Paradox.Agrega_Campo(QStringLiteral("Serie"), TTipoCampo::Texto, 30);
  T_Paradox.Agrega_Campo(QStringLiteral("Modulo"), TTipoCampo::Texto, 60);
  T_Paradox.Agrega_Campo(QStringLiteral("Modulo_Error"), TTipoCampo::Texto, 250);
  T_Monedas.Agrega_Campo(QStringLiteral("COD_MONEDA"), TTipoCampo::Texto, 15, QStringLiteral("Código"));
  T_Monedas.Agrega_Campo(QStringLiteral("DESCRIPCION_MONEDA"), TTipoCampo::Texto, 60,
                         QStringLiteral("Descripción Moneda"));
}

// The list is emptied after the query has opened, so a query that fails with an exception leaves
// the earlier currencies in place.
void TInterfaz_Reporte_Tesoreria::Abre_Monedas() {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COD_MONEDA, DESCRIPCION_MONEDA FROM KX_SYS_MONEDAS WHERE TIPO_MONEDA = 'M'"));
  q.SQL.Add(QStringLiteral("ORDER BY COD_MONEDA"));
  q.Open();
  T_Monedas.EmptyTable();
  for (; !q.Eof(); q.Next()) {
    T_Monedas.Append();
    T_Monedas.FieldByName(QStringLiteral("COD_MONEDA"))
        .AsString(q.FieldByName(QStringLiteral("COD_MONEDA")).AsString());
    T_Monedas.FieldByName(QStringLiteral("DESCRIPCION_MONEDA"))
        .AsString(q.FieldByName(QStringLiteral("DESCRIPCION_MONEDA")).AsString());
  }
}

// An empty code passes because Verifica deals with it before a run. Abre_Monedas must have filled
// the list first, or any code typed is refused.
bool TInterfaz_Reporte_Tesoreria::Verifica_Moneda(const QString& sMoneda) {
  if (sMoneda.isEmpty() || T_Monedas.Locate(QStringLiteral("COD_MONEDA"), sMoneda.trimmed())) return true;
  Caja(QStringLiteral("¡Código Moneda Presentacion Incorrecto!"), QStringLiteral("Moneda Presentacion"),
       TTipoDialogo::Error);
  return false;
}

// Returns the choices that the last run saved. bEncontrado is reused by the four reads and tested
// after the last, so the test concerns DIASPROY alone, and that read must stay next to it.
TInterfaz_Reporte_Tesoreria::TUltimos TInterfaz_Reporte_Tesoreria::Lee_Parametros() {
  TUltimos u;
  bool bEncontrado = false;
  QString sProyeccion;
  Leer_Parametro_Proceso(kProceso, QStringLiteral("FECCIERRE"), u.sFecha, bEncontrado);
  Leer_Parametro_Proceso(kProceso, QStringLiteral("MONEDA"), u.sMoneda, bEncontrado);
  Leer_Parametro_Proceso(kProceso, QStringLiteral("INCPROY"), sProyeccion, bEncontrado);
  // Anything other than "S", a missing parameter included, means no projection.
  u.bProyeccion = sProyeccion == QLatin1String("S");
  Leer_Parametro_Proceso(kProceso, QStringLiteral("DIASPROY"), u.sDias, bEncontrado);
  if (!bEncontrado) u.sDias = QStringLiteral("0");
  return u;
}

// Turns a text such as "BASE." or "BASE.DBO." into a quoted prefix for table names. The final dot
// is required: "BASE." splits into "BASE" and an empty part and passes, while "BASE" gives a
// single part and is refused. The names are returned on success only, and the reason is filled
// just for the Oracle case, so the caller needs its own message for the others.
bool TInterfaz_Reporte_Tesoreria::Califica_Base(const QString& sValor, const QString& sDriver, QString& sCalificador,
                                                QStringList* nombres, QString* sMotivo) {
  // Empty text matches on purpose, because a middle name may be left out.
  static const QRegularExpression nombre(QStringLiteral("^[A-Za-z0-9_]*$"));
  sCalificador.clear();
  if (sMotivo) sMotivo->clear();
  QStringList partes = sValor.split(QLatin1Char('.'));
  // One to three names plus the empty part after the final dot make two to four parts.
  if (partes.size() < 2 || partes.size() > 4 || !partes.last().isEmpty()) return false;
  partes.removeLast();
  // "BASE.." passes with its second name empty, and so does "SERVIDOR..DBO."; "SERVIDOR.BASE.." is
  // refused because the last of three names is missing.
  if (partes.first().isEmpty() || (partes.size() == 3 && partes.last().isEmpty())) return false;
  for (const QString& p : partes)
    if (!nombre.match(p).hasMatch()) return false;
  // The local driver uses the name both as file name and as attachment name, so exactly one is
  // allowed.
  if (sDriver == QLatin1String("LOCAL") && partes.size() != 1) return false;
  // Oracle names a table of another schema as "schema.table" only (a database or a server before it
  // is SQL Server's).
  if (Dialecto(sDriver).Tipo() == QLatin1String("ORACLE") && partes.size() != 1) {
    if (sMotivo)
      *sMotivo = QStringLiteral(
                     "La definición Base de datos Interfaz Tesoreria (\"INTERTESO\",\"BASE_TESO\") \"%1\" no sirve en "
                     "Oracle: debe ser el nombre de un esquema seguido de un punto (ESQUEMA.)\nSe aborta ejecución del "
                     "proceso")
                     .arg(sValor);
    return false;
  }
  const TDialectoSQL& d = Dialecto(sDriver);
  // Names are quoted one at a time, so that the dots stay separators and do not become part of a
  // name.
  for (const QString& p : partes) sCalificador += d.Cita_Nombre(p) + QLatin1Char('.');
  if (nombres) *nombres = partes;
  return true;
}

// Stops at the first failure, shows its message and returns the field concerned. Cerrar means that
// the destination cannot be resolved, which no field of the screen can correct.
TCampo_Interfaz TInterfaz_Reporte_Tesoreria::Verifica(const TParametros_Interfaz& p) {
  if (p.dFecha.Es_Nula()) {
    Caja(QStringLiteral("Seleccione Fecha Traspaso"), kCaption, TTipoDialogo::Error);
    return TCampo_Interfaz::Fecha;
  }
  if (p.sMoneda.trimmed().isEmpty()) {
    Caja(QStringLiteral("Seleccione Moneda Presentación "), kCaption, TTipoDialogo::Error);
    return TCampo_Interfaz::Moneda;
  }
  // With zero days the projected window would start after its end: from the closing date plus 1 to
  // the closing date plus 0.
  if (p.bProyeccion && p.iDias == 0) {
    Caja(QStringLiteral("Debe ingresar Dias Proyeccion."), kCaption, TTipoDialogo::Error);
    return TCampo_Interfaz::Dias;
  }
  return Lee_Calificador() ? TCampo_Interfaz::Ninguno : TCampo_Interfaz::Cerrar;
}

// Leaves the result in sCalificador_ and nombres_base_, which Graba_Destino and Adjunta_Base_Local
// use. It shows its own message on failure, so callers just stop.
bool TInterfaz_Reporte_Tesoreria::Lee_Calificador() {
  QString sValor;
  bool bEncontrado = false;
  Leer_Parametro_Proceso(QStringLiteral("INTERTESO"), QStringLiteral("BASE_TESO"), sValor, bEncontrado);
  // The qualifier reaches the statements only in its checked, quoted form.
  QString sMotivo;
  if (bEncontrado && Califica_Base(sValor.trimmed(), sDriver, sCalificador_, &nombres_base_, &sMotivo)) return true;
  // An earlier qualifier must not survive a failed read.
  sCalificador_.clear();
  if (!sMotivo.isEmpty()) {
    Caja(sMotivo, kCaption, TTipoDialogo::Advertencia);
    return false;
  }
  Caja(QStringLiteral("No se encontró definicion Base de datos Interfaz Tesoreria, Verifique en Parámetros de "
                      "Procesos\n(\"INTERTESO\",\"BASE_TESO\")\nSe aborta ejecución del proceso"),
       kCaption, TTipoDialogo::Advertencia);
  return false;
}

// The new row stays the current one after the call; the longer overload depends on that.
void TInterfaz_Reporte_Tesoreria::Registra_Error(const QString& sModulo, const QString& sMensaje) {
  T_Paradox.Append();
  T_Paradox.FieldByName(QStringLiteral("Error")).AsString(sMensaje);
  T_Paradox.FieldByName(QStringLiteral("Modulo")).AsString(sModulo);
  T_Paradox.FieldByName(QStringLiteral("Modulo_Error")).AsString(sModulo + QStringLiteral(" : ") + sMensaje);
}

void TInterfaz_Reporte_Tesoreria::Registra_Error(const QString& sModulo, const QString& sMensaje,
                                                 const QString& sNemotecnico, const QString& sEmisor,
                                                 const QString& sInstrumento, const QString& sSerie) {
  // Adds the row through the short form and then completes it with the data that identify the
  // instrument.
  Registra_Error(sModulo, sMensaje);
  T_Paradox.FieldByName(QStringLiteral("Nemotecnico")).AsString(sNemotecnico);
  T_Paradox.FieldByName(QStringLiteral("Emisor")).AsString(sEmisor);
  T_Paradox.FieldByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
  T_Paradox.FieldByName(QStringLiteral("Serie")).AsString(sSerie);
}

// Reads the rows by index, which leaves the table's current row where it is, and returns them in
// the order they were registered.
QStringList TInterfaz_Reporte_Tesoreria::Errores() const {
  QStringList e;
  const int iError = T_Paradox.Indice_Campo(QStringLiteral("Error"));
  const int iModulo = T_Paradox.Indice_Campo(QStringLiteral("Modulo"));
  for (int i = 0; i < T_Paradox.RecordCount(); ++i)
    e << T_Paradox.Valor(i, iModulo).toString() + QStringLiteral(" : ") + T_Paradox.Valor(i, iError).toString();
  return e;
}

void TInterfaz_Reporte_Tesoreria::Estado(const QString& s, bool bSin_Transaccion) const {
  // The callback is optional. The flag is false for the messages sent while Graba_Destino holds
  // its transaction, so the receiver can tell those moments apart.
  if (estado_) estado_(s, bSin_Transaccion);
}

// The company code is cut to four characters. Staging keeps the full code, which is why the
// queries on it cut the column too: "ABCD01" is found as "ABCD".
QString TInterfaz_Reporte_Tesoreria::Bukrs() const { return sempresa_usuario.left(4); }

// Runs the selections as one INSERT. The flag must match the one the selections were built with,
// because projected ones name Fecha_Desde and Fecha_Hasta and the others name Fecha. A parameter
// is set once although it appears in several parts.
void TInterfaz_Reporte_Tesoreria::Etapa(const QStringList& partes, bool bProyectada) const {
  TQuery q;
  q.SQL.Add(kColumnas_Etapa);
  // UNION also removes duplicates, so rows equal in all their columns would be staged once;
  // transaction and folio in the select list keep different operations apart.
  q.SQL.Add(partes.join(QStringLiteral("\nUNION\n")));
  q.ParamByName(QStringLiteral("Fecha_Hora_Traspaso")).AsDateTime(dFecha_Hora_Traspaso);
  q.ParamByName(QStringLiteral("Login")).AsString(sLogin_sistema);
  q.ParamByName(QStringLiteral("Empresa")).AsString(sempresa_usuario);
  if (bProyectada) {
    // Starts the day after the closing date, since the closing day is covered by the paid flows.
    // For a closing on day 10 with 5 days, the window is 11 to 15.
    q.ParamByName(QStringLiteral("Fecha_Desde")).AsDateTime(dFecha_Inicial.Suma_Dias(1));
    q.ParamByName(QStringLiteral("Fecha_Hasta")).AsDateTime(dFecha_Proyeccion);
  } else {
    q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha_Calculo);
  }
  q.ExecSQL();
}

// Looks for staged rows that cannot be reported and registers one error for each. It must run
// after the last source has been staged.
void TInterfaz_Reporte_Tesoreria::Valida() {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Transaccion, Folio_Interno, Item_OMD, Instrumento, ID, Banco, Cuenta, Banco_Orig"));
  q.SQL.Add(QStringLiteral("FROM KX_REPORTE_TESORERIA WHERE Fecha_Hora_Traspaso = :Fecha_Hora_Traspaso"));
  q.SQL.Add(QStringLiteral("  AND ") +
            Dialecto().Subcadena(QStringLiteral("Bukrs"), QStringLiteral("1"), QStringLiteral("4")) +
            QStringLiteral(" = :Bukrs"));
  // Bank and account are demanded just for the IDs 'CT' and 'VT' on the closing date; projected
  // rows have them empty by design and carry later dates. A null ID is an error on any date.
  q.SQL.Add(QStringLiteral("  AND ((Fecha = :Fecha AND ID IN ('CT', 'VT') AND (Banco IS NULL OR Banco = ''"));
  q.SQL.Add(QStringLiteral("    OR Cuenta IS NULL OR Cuenta = '')) OR ID IS NULL)"));
  q.ParamByName(QStringLiteral("Fecha_Hora_Traspaso")).AsDateTime(dFecha_Hora_Traspaso);
  q.ParamByName(QStringLiteral("Bukrs")).AsString(Bukrs());
  q.ParamByName(QStringLiteral("Fecha")).AsDateTime(dFecha_Calculo);
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const auto s = [&](const char* n) { return q.FieldByName(QLatin1String(n)).AsString(); };
    const QString sMovimiento = QStringLiteral("Transacción : ") + s("Transaccion") + QLatin1Char(' ') +
                                s("Folio_Interno") + QLatin1Char('-') +
                                Texto_Item(q.FieldByName(QStringLiteral("Item_OMD")));
    // One message per row, in this order: a missing ID hides the rest, and a missing account hides
    // a missing bank. The last branch is therefore reached with ID and account present and the
    // bank equivalence absent.
    if (s("ID").trimmed().isEmpty())
      Registra_Error(kModulo, sMovimiento +
                                  QStringLiteral(", No se encontro Clasificacion 'CLAREPTES' para Instrumento ") +
                                  s("Instrumento") + QLatin1Char('.'));
    else if (s("Cuenta").trimmed().isEmpty())
      Registra_Error(kModulo, sMovimiento + QStringLiteral(", sin cuenta banco."));
    else
      Registra_Error(kModulo, QStringLiteral("No existe equivalencia para codigo banco ") + s("Banco_Orig"));
    bError = true;
  }
}

// Converts with one UPDATE per currency instead of row by row.
void TInterfaz_Reporte_Tesoreria::Convierte() {
  const QString bukrs = Dialecto().Subcadena(QStringLiteral("Bukrs"), QStringLiteral("1"), QStringLiteral("4")) +
                        QStringLiteral(" = :Bukrs");
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT DISTINCT Moneda FROM KX_REPORTE_TESORERIA"));
  q.SQL.Add(QStringLiteral("WHERE Fecha_Hora_Traspaso = :Fecha_Hora_Traspaso AND ") + bukrs +
            QStringLiteral(" AND Monto_MC = 0"));
  q.ParamByName(QStringLiteral("Fecha_Hora_Traspaso")).AsDateTime(dFecha_Hora_Traspaso);
  q.ParamByName(QStringLiteral("Bukrs")).AsString(Bukrs());
  q.Open();
  TTransaccion transaccion;
  TQuery actualiza;
  actualiza.SQL.Add(QStringLiteral("UPDATE KX_REPORTE_TESORERIA SET Monto_MC = Monto_UM * :Factor"));
  actualiza.SQL.Add(QStringLiteral("WHERE Fecha_Hora_Traspaso = :Fecha_Hora_Traspaso AND ") + bukrs +
                    QStringLiteral(" AND Moneda = :Moneda"));
  for (; !q.Eof(); q.Next()) {
    const QString sMoneda = q.FieldByName(QStringLiteral("Moneda")).AsString();
    double fFactor = 0;
    QString sTitulo, sMensaje;
    // Converting an amount of 1 gives the factor itself. With a factor of 0.5, a staged 200
    // becomes 100 in the presentation currency.
    if (!conversion_unidad_mon(sMoneda, sMoneda_Presentacion, QStringLiteral("BC"), dFecha_Calculo, 1, fFactor, sTitulo,
                               sMensaje)) {
      Registra_Error(kModulo, sMensaje);
      bError = true;
      // Goes on with the other currencies, so one run lists all the currencies that cannot be
      // converted.
      continue;
    }
    actualiza.ParamByName(QStringLiteral("Factor")).AsFloat(fFactor);
    actualiza.ParamByName(QStringLiteral("Fecha_Hora_Traspaso")).AsDateTime(dFecha_Hora_Traspaso);
    actualiza.ParamByName(QStringLiteral("Bukrs")).AsString(Bukrs());
    actualiza.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda);
    actualiza.ExecSQL();
  }
  // A refused confirmation is thrown, so Ejecuta cannot go on to Graba_Destino with amounts that
  // were not saved.
  if (transaccion.Propia() && !transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
}

void TInterfaz_Reporte_Tesoreria::Adjunta_Base_Local(const QStringList& nombres) const {
  // "LOCAL": the report database is the SQLite file <name>.db beside the main database, attached
  // under its name, with its table created when missing.
  const QString sNombre = nombres.value(0);
  TQuery lista;
  lista.SQL.Add(QStringLiteral("PRAGMA database_list"));
  lista.Open();
  QString sPrincipal;
  for (; !lista.Eof(); lista.Next()) {
    const QString n = lista.FieldByName(QStringLiteral("name")).AsString();
    // A second run in the same session finds the database attached and has nothing to do. The
    // comparison ignores case because SQLite does so for database names.
    if (n.compare(sNombre, Qt::CaseInsensitive) == 0) return;
    if (n == QLatin1String("main")) sPrincipal = lista.FieldByName(QStringLiteral("file")).AsString();
  }
  TQuery adjunta;
  // SQL does not accept a parameter for an attachment name, so the name is quoted into the text,
  // while the file path is bound as a value.
  adjunta.SQL.Add(QStringLiteral("ATTACH DATABASE :Archivo AS ") + Dialecto().Cita_Nombre(sNombre));
  adjunta.ParamByName(QStringLiteral("Archivo"))
      .AsString(QFileInfo(sPrincipal).absoluteDir().filePath(sNombre + QStringLiteral(".db")));
  adjunta.ExecSQL();
  TQuery crea;
  // Its text columns compare as the main database's do (trailing blanks never count).
  crea.SQL.Add(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + sCalificador_ +
               Forma_SQLite(QStringLiteral("INGRESOS_ZEV (Bukrs VARCHAR(4), ID VARCHAR(60), Fecha VARCHAR(8), "
                                           "Banco VARCHAR(30), Cuenta VARCHAR(60), Monto VARCHAR(20))")));
  crea.ExecSQL();
}

void TInterfaz_Reporte_Tesoreria::Graba_Destino() {
  TTransaccion transaccion;
  // The company's earlier rows go only together with the new ones.
  Estado(QStringLiteral("Borrando datos proceso anterior ..."), false);
  TQuery borra;
  borra.SQL.Add(QStringLiteral("DELETE FROM ") + sCalificador_ + QStringLiteral("INGRESOS_ZEV WHERE BUKRS = :Bukrs"));
  borra.ParamByName(QStringLiteral("Bukrs")).AsString(Bukrs());
  borra.ExecSQL();
  Estado(QStringLiteral("Grabando en Tabla Fisica ..."), false);
  TQuery q;
  // The destination has neither operation nor currency, so rows of the same ID, date, bank and
  // account add up: 100, 50 and -30 become one row of 120. The sum is valid because Convierte has
  // already brought the amounts to one currency.
  q.SQL.Add(QStringLiteral("SELECT Bukrs, ID, Fecha, Banco, Cuenta, SUM(Monto_MC) AS Monto FROM KX_REPORTE_TESORERIA"));
  q.SQL.Add(QStringLiteral("WHERE Fecha_Hora_Traspaso = :Fecha_Hora_Traspaso AND ") +
            Dialecto().Subcadena(QStringLiteral("Bukrs"), QStringLiteral("1"), QStringLiteral("4")) +
            QStringLiteral(" = :Bukrs"));
  q.SQL.Add(QStringLiteral("GROUP BY Bukrs, ID, Fecha, Banco, Cuenta"));
  q.ParamByName(QStringLiteral("Fecha_Hora_Traspaso")).AsDateTime(dFecha_Hora_Traspaso);
  q.ParamByName(QStringLiteral("Bukrs")).AsString(Bukrs());
  q.Open();
  TQuery inserta;
  inserta.SQL.Add(QStringLiteral("INSERT INTO ") + sCalificador_ +
                  QStringLiteral("INGRESOS_ZEV (Bukrs, ID, Fecha, Banco, Cuenta, Monto)"));
  inserta.SQL.Add(QStringLiteral("VALUES (:Bukrs, :ID, :Fecha, :Banco, :Cuenta, :Monto)"));
  for (; !q.Eof(); q.Next()) {
    const auto s = [&](const char* n) { return q.FieldByName(QLatin1String(n)).AsString(); };
    inserta.ParamByName(QStringLiteral("Bukrs")).AsString(s("Bukrs"));
    inserta.ParamByName(QStringLiteral("ID")).AsString(s("ID"));
    // The destination holds the date as eight characters of text, not as a date value.
    inserta.ParamByName(QStringLiteral("Fecha"))
        .AsString(Formatea_Fecha(q.FieldByName(QStringLiteral("Fecha")).AsDateTime(), QStringLiteral("yyyymmdd")));
    inserta.ParamByName(QStringLiteral("Banco")).AsString(s("Banco"));
    inserta.ParamByName(QStringLiteral("Cuenta")).AsString(s("Cuenta"));
    inserta.ParamByName(QStringLiteral("Monto"))
        .AsString(Formatea_Numero(q.FieldByName(QStringLiteral("Monto")).AsFloat(), QStringLiteral("############.##"),
                                  TSeparadores{}));  // the interface's layout
    inserta.ExecSQL();
  }
  if (!transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
}

// Removes the staged rows of this run and company, and no others, in a transaction of its own.
// Ejecuta calls it when the run ends with errors; after a successful run the rows stay.
void TInterfaz_Reporte_Tesoreria::Borra_Etapa() const {
  TTransaccion transaccion;
  TQuery q;
  q.SQL.Add(QStringLiteral("DELETE FROM KX_REPORTE_TESORERIA WHERE Fecha_Hora_Traspaso = :Fecha_Hora_Traspaso AND ") +
            Dialecto().Subcadena(QStringLiteral("Bukrs"), QStringLiteral("1"), QStringLiteral("4")) +
            QStringLiteral(" = :Bukrs"));
  q.ParamByName(QStringLiteral("Fecha_Hora_Traspaso")).AsDateTime(dFecha_Hora_Traspaso);
  q.ParamByName(QStringLiteral("Bukrs")).AsString(Bukrs());
  q.ExecSQL();
  transaccion.Confirmar();
}

void TInterfaz_Reporte_Tesoreria::Limpia_Tras_Error() {
  try {
    Borra_Etapa();
    // The projection's work tables are cleared only if that step had begun.
    if (proyeccion_iniciada_) {
      Borra_Tablas_Reallocation(dFecha_Calculo);
      // The reference is still null when the failure came before Genera_Vencimientos_Proyeccion
      // returned it; the run's timestamp then takes its place.
      Borra_Tablas_Vencimientos(dReferencia_Proyeccion_.Es_Nula() ? dFecha_Hora_Traspaso : dReferencia_Proyeccion_);
    }
  } catch (const EErrorBaseDatos&) {
    // The first error is the one shown; rows left here age out with the purges.
  }
  // Outside the try block, so memory is released even when the deletions fail.
  Libera_Memoria();
}

TResultado_Interfaz TInterfaz_Reporte_Tesoreria::Ejecuta(const TParametros_Interfaz& p,
                                                         const TEstado_Interfaz& estado) {
  en_proceso_ = true;
  // Clears the busy flag on every way out: the early returns, the normal end and an exception that
  // is not caught here.
  struct TFin {
    bool& b;
    ~TFin() { b = false; }
  } fin{en_proceso_};
  estado_ = estado;
  // The qualifier is read again: the parameter may have changed since the checks.
  try {
    if (!Lee_Calificador()) return TResultado_Interfaz::Con_Errores;
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return TResultado_Interfaz::Error_Base_Datos;
  }
  // For a closing on day 10 and 5 days of projection: calculation and initial date are day 10,
  // coupons count from day 11 and the horizon is day 15. The horizon is set only with a projection
  // and is read only by its steps.
  dFecha_Calculo = dFecha_Inicial = p.dFecha;
  dFecha_Desde_edo = p.dFecha.Suma_Dias(1);
  if (p.bProyeccion) dFecha_Proyeccion = p.dFecha.Suma_Dias(p.iDias);
  sMoneda_Presentacion = p.sMoneda.trimmed();
  // The object can run more than once, so the marks that Limpia_Tras_Error reads must not come
  // from an earlier run.
  proyeccion_iniciada_ = false;
  dReferencia_Proyeccion_ = TFecha();
  // The pessimistic value is the default; it changes after the report table has been written or on
  // a database error.
  TResultado_Interfaz resultado = TResultado_Interfaz::Con_Errores;
  try {
    // The choices are saved before the work starts, so Lee_Parametros offers them next time even
    // if this run fails later.
    Graba_Parametro_Proceso(kProceso, QStringLiteral("FECCIERRE"), p.dFecha.Texto());
    Graba_Parametro_Proceso(kProceso, QStringLiteral("MONEDA"), p.sMoneda);
    Graba_Parametro_Proceso(kProceso, QStringLiteral("INCPROY"),
                            p.bProyeccion ? QStringLiteral("S") : QStringLiteral("N"));
    Graba_Parametro_Proceso(kProceso, QStringLiteral("DIASPROY"), QString::number(p.iDias));
    // One server time for the whole run. It is the key of the staged rows, so it has to be set
    // before the first Etapa and stay unchanged until the end.
    dFecha_Hora_Traspaso = Obtiene_Fecha_Servidor();
    bError = false;
    T_Paradox.EmptyTable();
    // The destination must exist under its qualifier before Graba_Destino writes to it.
    if (sDriver == QLatin1String("LOCAL")) Adjunta_Base_Local(nombres_base_);

    Estado(QStringLiteral("Obteniendo informacion de Compras y Ventas ..."), true);
    Etapa(Compras_Ventas(false), false);
    Estado(QStringLiteral("Obteniendo informacion de Vencimientos ..."), true);
    Etapa(Vencimientos_Dividendos(), false);
    Estado(QStringLiteral("Obteniendo informacion de Saldos MM, FCIT+1 ..."), true);
    Etapa({Saldos()}, false);
    if (p.bProyeccion) {
      Estado(QStringLiteral("Obteniendo informacion de Proyeccion de Vctos. ..."), true);
      Proyecta_Vencimientos();
      Estado(QStringLiteral("Obteniendo informacion de Proyeccion de Compras y Ventas ..."), true);
      Etapa(Compras_Ventas(true), true);
    }
    Estado(QStringLiteral("Validando informacion ..."), true);
    Valida();
    Estado(QStringLiteral("Convirtiendo valores a Moneda de Presentacion ..."), true);
    Convierte();
    // Both tests are needed: some failures in Proyecta_Vencimientos add a row to T_Paradox without
    // setting bError. In development mode the report table is written in spite of errors.
    if ((!bError && T_Paradox.IsEmpty()) || bDesarrollo) {
      Graba_Destino();
      Mensaje_Informacion(QStringLiteral("Generación de Archivo"),
                          QStringLiteral("El Proceso ha Terminado Exitósamente"));
      resultado = TResultado_Interfaz::Exitoso;
    } else {
      Estado(QStringLiteral("El Proceso ha Terminado con Errores ..."), true);
      Mensaje_Informacion(QStringLiteral("Generación de Archivo"),
                          QStringLiteral("El Proceso ha Terminado con Errores"));
      // The staged rows go, but T_Paradox keeps its rows, so Errores can still list what went
      // wrong.
      Borra_Etapa();
    }
  } catch (const EErrorBaseDatos& e) {
    // Cleaning comes before the message, so the tables do not wait for the user to close it.
    Limpia_Tras_Error();
    Muestra_Error_SQL(e);
    resultado = TResultado_Interfaz::Error_Base_Datos;
  }
  Estado(QStringLiteral("..."), true);
  return resultado;
}

// Stages the future maturities of the portfolio. The open positions are generated into work
// tables; then, for each item, its development table is loaded, the first coupon after the closing
// date is found and the flows up to the horizon are inserted with both amounts. An item that fails
// is registered and skipped, so a run reports as many errors as it can.
void TInterfaz_Reporte_Tesoreria::Proyecta_Vencimientos() {
  // Set before the first table is generated, so that a failure halfway still leads to their
  // removal.
  proyeccion_iniciada_ = true;
  Tiempos = {};
  QElapsedTimer total, parcial;
  total.start();
  Genera_Tablas_Reallocation(QStringLiteral("1=1"), true, QString(), dFecha_Calculo, false, true, true);
  // The returned date, together with the process key, identifies this run's work rows; the query
  // and the deletion below both depend on it.
  dReferencia_Proyeccion_ =
      Genera_Vencimientos_Proyeccion(sempresa_usuario, {dFecha_Calculo, dFecha_Desde_edo, dFecha_Inicial});
  Tiempos.iPosiciones = total.nsecsElapsed();

  // The payment date of the valuations: a date in ("FECHAPAGO", "FECHAPAGO"), "0" for none.
  QString sFecha_Pago;
  bool bEncontrado = false;
  Leer_Parametro_Proceso(QStringLiteral("FECHAPAGO"), QStringLiteral("FECHAPAGO"), sFecha_Pago, bEncontrado);
  if (!bEncontrado) sFecha_Pago = QStringLiteral("0");
  TFecha dFecha_Pago_Param;
  if (sFecha_Pago.trimmed() != QLatin1String("0")) {
    bool bFecha = false;
    dFecha_Pago_Param = TFecha::Desde_Texto(sFecha_Pago.trimmed(), &bFecha);
    // A bad date is an error of the run, but the loop goes on without a payment date so that the
    // items are checked as well.
    if (!bFecha || dFecha_Pago_Param.Es_Nula()) {
      dFecha_Pago_Param = TFecha();
      Registra_Error(kModulo,
                     QStringLiteral("Parámetro (\"FECHAPAGO\",\"FECHAPAGO\") no es una fecha: ") + sFecha_Pago);
      bError = true;
    }
  }

  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT * FROM KX_TEMP_VENCIMIENTOS_RES2"));
  q.SQL.Add(QStringLiteral("WHERE Pid = :Pid AND Fecha_Creacion = :Fecha_Creacion"));
  q.SQL.Add(QStringLiteral("ORDER BY Emisor, Instrumento, Serie, Nemotecnico"));
  q.ParamByName(QStringLiteral("Pid")).AsInteger(iClave_Ejecucion);
  q.ParamByName(QStringLiteral("Fecha_Creacion")).AsDateTime(dReferencia_Proyeccion_);
  q.Open();

  TTransaccion transaccion;
  // Instrument to report line. A stored nullopt means the lookup was made and found nothing, so it
  // is not repeated, while the error is still registered for each flow concerned.
  QHash<QString, std::optional<QString>> lineas;
  TQuery inserta;
  inserta.SQL.Add(QStringLiteral("INSERT INTO KX_REPORTE_TESORERIA (Fecha_Hora_Traspaso, Login_Usuario, Transaccion,"));
  inserta.SQL.Add(
      QStringLiteral("  Folio_Interno, Item_OMD, Instrumento, Bukrs, ID, Fecha, Banco_Orig, Banco, Cuenta,"));
  inserta.SQL.Add(QStringLiteral("  Moneda, Monto_UM, Monto_MC)"));
  inserta.SQL.Add(QStringLiteral("VALUES (:Fecha_Hora_Traspaso, :Login, :Transaccion, :Folio, :Item, :Instrumento,"));
  inserta.SQL.Add(QStringLiteral("  :Bukrs, :ID, :Fecha, '', '', '', :Moneda, :Monto_UM, :Monto_MC)"));
  for (; !q.Eof(); q.Next()) {
    ++Tiempos.iItems;
    const auto s = [&](const char* n) { return q.FieldByName(QLatin1String(n)).AsString(); };
    const auto f = [&](const char* n) { return q.FieldByName(QLatin1String(n)).AsFloat(); };
    const auto d = [&](const char* n) { return q.FieldByName(QLatin1String(n)).AsDateTime(); };
    const QString sTipo = s("Tipo_Instrum"), sNemotecnico = s("Nemotecnico"), sEmisor = s("Emisor");
    const QString sInstrumento = s("Instrumento"), sSerie = s("Serie"), sMoneda = s("Moneda_Instrum");
    // The nominal still held: 1000 bought with 400 sold leaves 600.
    const double N = std::fabs(f("Valor_Nominal") - f("Nominales_Vendidos"));
    TFecha E = d("Fecha_Emision"), M = d("Fecha_Vencimiento");
    bool bOk = false;
    QString sTitulo, sMensaje;
    TReg_descriptor RegDes;
    TRegistro_Fechas Reg_Fechas;
    Reg_Fechas.Fecha_Compra = d("Fecha_Operacion");
    Reg_Fechas.Fecha_Calculo = dFecha_Calculo;
    // For these items the routine supplies the emission and maturity dates, replacing the stored E
    // and M in everything that follows.
    if (s("Emision_Implicita") == QLatin1String("S")) {
      Fecha_Emision_Implicita(sNemotecnico, sEmisor, sInstrumento, sSerie, Reg_Fechas, QStringLiteral("NO"), E, M,
                              RegDes, sTitulo, sMensaje, bOk);
      if (!bOk) {
        Registra_Error(sTitulo, sMensaje, sNemotecnico, sEmisor, sInstrumento, sSerie);
        bError = true;
        continue;
      }
      // Already matured before the closing date: nothing left to project, and no error.
      if (M < dFecha_Inicial) continue;
    }
    Carga_Descriptor_Instrumento(sTipo, sNemotecnico, sEmisor, bOk, sMensaje, sTitulo, RegDes, f("Tasa_Emision"),
                                 sMoneda, sSerie, sInstrumento);
    if (!bOk) {
      Registra_Error(sTitulo, sMensaje, sNemotecnico, sEmisor, sInstrumento, sSerie);
      bError = true;
      continue;
    }
    // The table is never asked for a date past maturity: with maturity on day 8 and calculation on
    // day 10, K is day 8.
    const TFecha K = M < dFecha_Calculo ? M : dFecha_Calculo;
    TRegFormulaPAR RegFormulaPAR;
    QString sMetodo;
    TArray_Mem_Desarr tabla;
    // Assigned here and not with the other dates, because E may have been replaced above.
    Reg_Fechas.Fecha_Emision = E;
    parcial.start();
    Carga_Tabla_Desarrollo_Valoriza(sTipo, sEmisor, sInstrumento, bOk, sMensaje, sTitulo, RegFormulaPAR, sMetodo,
                                    Reg_Fechas, RegDes, tabla, true, s("Tasa_Base_Par"), K, M, E, f("Tasa_Emision"), N,
                                    s("Tipo_Nominales"), sNemotecnico, sSerie);
    Tiempos.iTablas += parcial.nsecsElapsed();
    if (!bOk) {
      Registra_Error(sTitulo, sMensaje, sNemotecnico, sEmisor, sInstrumento, sSerie);
      bError = true;
      continue;
    }
    // The valuation below reloads tables: the loop keeps the count of this one.
    const int iUltimo = iUltimo_Cupon;
    qint32 i = 1;
    // Moves i from 1 to the coupon in force on the day after the closing date, where the loop
    // below starts.
    Cupon_Vigente_Tabla_Desarrollo(tabla, RegDes, true, bOk, sMensaje, sTitulo, i, dFecha_Desde_edo);
    if (!bOk) {
      Registra_Error(sTitulo, sMensaje, sNemotecnico, sEmisor, sInstrumento, sSerie);
      bError = true;
      continue;
    }
    const QString sItem = QString::number(q.FieldByName(QStringLiteral("Item_Omd")).AsLargeInt());
    const QString sFolio = QString::number(q.FieldByName(QStringLiteral("Folio_Interno")).AsLargeInt());
    // Bounded by the coupon count and by the size of the table, so a count larger than the table
    // cannot read past its end.
    for (int j = i; j <= iUltimo && j < static_cast<int>(tabla.size()); ++j) {
      // The coupons are taken in date order, so the first one outside the window ends the item.
      if (tabla[j].Fecha_Vcto < dFecha_Desde_edo || tabla[j].Fecha_Vcto > dFecha_Proyeccion) break;
      double A = 0;
      TFecha F;
      // Type "S" takes each flow straight from its coupon; other types are valued at their
      // maturity.
      if (sTipo == QLatin1String("S")) {
        const double base = RegDes.BASE_CONVERSION;
        // The amounts are divided by this base, so zero cannot be calculated for this item at all.
        if (base == 0) {
          Registra_Error(kModulo,
                         QStringLiteral("Transacción : ") + s("Transaccion") + QLatin1Char(' ') + sFolio +
                             QLatin1Char('-') + sItem + QStringLiteral(", Base de conversión en 0 para ") +
                             sNemotecnico + QLatin1Char('.'),
                         sNemotecnico, sEmisor, sInstrumento, sSerie);
          bError = true;
          break;
        }
        // Table amounts are per conversion base. With base 100, a nominal of 600, interest 2,
        // amortization 10 and no adjustment, the flow is 12 + 60 = 72.
        A = tabla[j].Interes * N / base + tabla[j].Amortizacion * N / base +
            tabla[j].Reajuste_Capital_Pagado * N / base;
        F = tabla[j].Fecha_Vcto;
      } else {
        TArray_Mem_Desarr un_flujo;
        Genera_Tabla_Desarrollo_Un_Flujo(s("Tipo_Nominales"), s("Tasa_Base_Par"), un_flujo, bOk, sMensaje, sTitulo,
                                         RegFormulaPAR, RegDes, M, M, E, f("Tasa_Emision"));
        if (!bOk) {
          Registra_Error(sTitulo, sMensaje, sNemotecnico, sEmisor, sInstrumento, sSerie);
          break;
        }
        // Each item is valued from a fresh request and result.
        TRegistro_Valoriza_In in;
        TRegistro_Valoriza_Out out;
        in.Tipo_Instrumento = sTipo;
        in.sEmisor = sEmisor;
        in.sInstrumento = sInstrumento;
        in.sSerie = sSerie;
        in.Nemotecnico = sNemotecnico;
        in.dTasaEmision = f("Tasa_Emision");
        in.sUnidadMonetaria = sMoneda;
        in.sTipoNominales = s("Tipo_Nominales");
        in.dFechaEmision = E;
        in.dFechaVencimiento = M;
        // Valued as of maturity and not of the closing date, because the amount wanted is the one
        // due on that day.
        in.dFechaCalculo = in.dFechaCalculoOriginal = M;
        in.dFechaCompra = d("Fecha_Operacion");
        in.dFechaPago = in.dFechaCompra;
        // The item's own payment date replaces the purchase date only when the parameter holds a
        // date not later than the purchase. With the parameter on day 5, a purchase on day 10 uses
        // FECHA_DE_PAGO and one on day 3 keeps its purchase date.
        if (!dFecha_Pago_Param.Es_Nula() && dFecha_Pago_Param <= in.dFechaCompra) in.dFechaPago = d("FECHA_DE_PAGO");
        in.sMoneda_Conversion = sMoneda;
        in.Con_Cupon = true;
        in.Valoriza_Par_Pte = QStringLiteral("AMBOS");
        in.Tabla_Desarr_Cargada = QStringLiteral("NO");
        in.Cartera = s("Cartera");
        in.fCupones_Cortados = f("Cupones_Cortados");
        in.bIncluye_CC = in.fCupones_Cortados > 0;
        // The result record also carries input: nominal and rate have to be in it before the
        // valuation is called.
        out.Nominales = N;
        out.TasaCalculo = f("Tasa_Mercado");
        QString sTipo_Valuac, sFormula_Pte, sMon_Ind, sOrigen;
        double fBase_Precio = 0;
        bool bMetodo = false;
        Obtener_Metodo_Valuacion_Mem(in, sTipo_Valuac, sFormula_Pte, fBase_Precio, sMon_Ind, sOrigen, bMetodo);
        if (!bMetodo) {
          // Without a method and with nothing left the invested value cannot be scaled: no flow.
          if (N == 0) break;
          // Scales the invested value from the nominal still held to the full one: 300 invested,
          // 600 held and 1000 nominal give 500.
          out.ValorInvertidoUM = f("Valor_Invertido_UM") / N * f("Valor_Nominal");
        }
        parcial.start();
        Valoriza_Instrumento(in, out, sTitulo, bOk, sMensaje);
        Tiempos.iValorizacion += parcial.nsecsElapsed();
        if (!bOk) {
          // An instrument reported as expired is not an error; it just gives no flow.
          if (!out.Result_Inst_Vencido) Registra_Error(sTitulo, sMensaje, sNemotecnico, sEmisor, sInstrumento, sSerie);
          break;
        }
        A = out.Valor_Par_UM;
        F = M;
      }
      // The report line of an instrument is read once per run.
      auto linea = lineas.constFind(sInstrumento);
      // An iterator from insert replaces the one that found nothing, so the code below reads the
      // entry the same way in both cases.
      if (linea == lineas.constEnd()) {
        QString sDescripcion;
        const bool bHay = Determina_Descripcion_nodo(QStringLiteral("INSTRUM"), sInstrumento,
                                                     QStringLiteral("CLAREPTES"), sDescripcion);
        linea = lineas.insert(sInstrumento, bHay ? std::optional<QString>(sDescripcion) : std::nullopt);
      }
      const QString sID = linea->value_or(QString());
      if (!linea->has_value()) {
        Registra_Error(kModulo,
                       QStringLiteral("Transacción : ") + s("Transaccion") + QLatin1Char(' ') + sFolio +
                           QLatin1Char('-') + sItem +
                           QStringLiteral(", No se encontro Clasificacion 'CLAREPTES' para Instrumento ") +
                           sInstrumento + QLatin1Char('.'),
                       sNemotecnico, sEmisor, sInstrumento, sSerie);
        bError = true;
        continue;
      }
      // The exchange rate is taken at the earliest of the flow date, the closing date and the time
      // of the run, since a future day has no rate yet. A flow on day 15, closing on day 10 and
      // run on day 12 use day 10.
      TFecha D = F;
      if (dFecha_Calculo < D) D = dFecha_Calculo;
      if (dFecha_Hora_Traspaso < D) D = dFecha_Hora_Traspaso;
      double A_MC = 0;
      // Here the flow's amount itself is converted, not a factor as in Convierte, because the rate
      // date is chosen for each flow.
      if (!conversion_unidad_mon(sMoneda, sMoneda_Presentacion, QStringLiteral("BC"), D, A, A_MC, sTitulo, sMensaje)) {
        Registra_Error(kModulo, sMensaje, sNemotecnico, sEmisor, sInstrumento, sSerie);
        bError = true;
        continue;
      }
      inserta.ParamByName(QStringLiteral("Fecha_Hora_Traspaso")).AsDateTime(dFecha_Hora_Traspaso);
      inserta.ParamByName(QStringLiteral("Login")).AsString(sLogin_sistema);
      inserta.ParamByName(QStringLiteral("Transaccion")).AsString(s("Transaccion"));
      inserta.ParamByName(QStringLiteral("Folio")).AsString(sFolio);
      inserta.ParamByName(QStringLiteral("Item")).AsInteger(q.FieldByName(QStringLiteral("Item_Omd")).AsLargeInt());
      inserta.ParamByName(QStringLiteral("Instrumento")).AsString(sInstrumento);
      // Stores the full company code, as the other sources do; readers of the staging table cut it
      // to four characters.
      inserta.ParamByName(QStringLiteral("Bukrs")).AsString(s("Empresa"));
      inserta.ParamByName(QStringLiteral("ID")).AsString(sID);
      inserta.ParamByName(QStringLiteral("Fecha")).AsDateTime(F);
      inserta.ParamByName(QStringLiteral("Moneda")).AsString(sMoneda);
      inserta.ParamByName(QStringLiteral("Monto_UM")).AsFloat(A);
      inserta.ParamByName(QStringLiteral("Monto_MC")).AsFloat(A_MC);
      inserta.ExecSQL();
      ++Tiempos.iFilas;
    }
  }
  if (transaccion.Propia() && !transaccion.Confirmar()) throw Error_Confirmacion_Fallida();
  // The work tables are removed after the staged rows are confirmed. If anything above throws,
  // Limpia_Tras_Error removes them instead.
  Borra_Tablas_Reallocation(dFecha_Calculo);
  Borra_Tablas_Vencimientos(dReferencia_Proyeccion_);
  Libera_Memoria();
  Tiempos.iTotal = total.nsecsElapsed();
}
