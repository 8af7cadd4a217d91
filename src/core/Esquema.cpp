/*
 * Creates and upgrades SQLite databases, writes the schema and upgrade scripts for SQL Server and
 * Oracle, and checks a server's recorded version. One ordered list of versions with their steps
 * feeds the upgrades: a function per engine turns a step into SQL, Actualiza_Esquema_Local runs
 * the SQLite form inside one transaction, and the script functions join the other forms into text.
 * The version in KX_SYS_VERSION_ESQUEMA decides which steps still run. SQLite text passes through
 * Forma_SQLite and is then cut by Divide_Sentencias, because a query runs one statement. Server
 * databases are read here, not changed.
 */
#include "Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <string>

#include "Dialecto_SQL.h"
#include "Reintentos.h"

// Adapts SQL written for SQL Server to SQLite. VARCHAR(10) NULL becomes VARCHAR(10) COLLATE RTRIM
// NULL, so that comparisons ignore trailing blanks as SQL Server's do. A type already followed by
// COLLATE is passed over, so a second pass adds nothing.
QString Forma_SQLite(const QString& script) {
  static const QRegularExpression tipo_texto(
      QStringLiteral(R"(\b(N?VARCHAR|N?CHAR)\s*\(\s*(\d+|MAX)\s*\)(?!\s+COLLATE))"),
      QRegularExpression::CaseInsensitiveOption);
  // A script writes date-times as ISO literals ('2025-02-10T00:00:00.000'), which SQL Server reads
  // alike under any date format; SQLite keeps them in its one stored form.
  static const QRegularExpression fecha_iso(QStringLiteral(R"('(\d{4}-\d{2}-\d{2})T(\d{2}:\d{2}:\d{2}\.\d{3})')"));
  QString salida = script;
  salida.replace(tipo_texto, QStringLiteral("\\1(\\2) COLLATE RTRIM"));
  salida.replace(fecha_iso, QStringLiteral("'\\1 \\2'"));
  return salida;
}

// Walks the script once and cuts it at the semicolons outside literals and line comments. Block
// comments and BEGIN ... END bodies are not recognised: a semicolon inside one cuts the statement
// there, so scripts must do without them.
QStringList Divide_Sentencias(const QString& script) {
  QStringList sentencias;
  QString actual;
  const qsizetype n = script.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = script[i];
    if (c == QLatin1Char('\'')) {
      qsizetype j = i + 1;
      while (j < n) {
        if (script[j] == QLatin1Char('\'')) {
          // A doubled quote is an escaped one and does not close the literal: in 'a''b;c' the scan
          // passes both middle quotes and stops at the last, so the semicolon stays inside the
          // statement.
          if (j + 1 < n && script[j + 1] == QLatin1Char('\'')) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      // The literal is copied whole, quotes included. When it has no closing quote, j ends at n,
      // the rest of the script is taken as literal and the loop finishes.
      actual += script.mid(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
      while (i < n && script[i] != QLatin1Char('\n')) ++i;
      // This newline stands for the one the loop is about to skip; without it the words before and
      // after the comment could run together.
      actual += QLatin1Char('\n');
      continue;
    }
    if (c == QLatin1Char(';')) {
      if (!actual.trimmed().isEmpty()) sentencias << actual.trimmed();
      actual.clear();
      continue;
    }
    actual += c;
  }
  if (!actual.trimmed().isEmpty()) sentencias << actual.trimmed();
  return sentencias;
}

// Runs the file's statements in order and stops at the first that fails. What ran before it is not
// undone here: a caller that wants all or nothing opens the transaction itself, as Crea_Base_Local
// does. error may be null.
bool Ejecuta_Script(QSqlDatabase db, const QString& archivo, bool forma_sqlite, QString* error) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("No se puede leer ") + archivo;
    return false;
  }
  QString texto = QString::fromUtf8(f.readAll());
  if (forma_sqlite) texto = Forma_SQLite(texto);
  QSqlQuery q(db);
  for (const QString& s : Divide_Sentencias(texto)) {
    if (!q.exec(s)) {
      if (error)
        *error = QFileInfo(archivo).fileName() + QStringLiteral(": ") + q.lastError().text() + QStringLiteral("\n") + s;
      return false;
    }
  }
  return true;
}

// Builds a new SQLite file from the scripts, run in the order given. A file already at that path
// is deleted before anything else, so the caller must be sure it is not wanted; on failure the new
// file is deleted too.
bool Crea_Base_Local(const QString& archivo, const QStringList& scripts, QString* error) {
  QFile::remove(archivo);
  // The side files belong to the old database; left in place, SQLite could take them for the new
  // file's.
  QFile::remove(archivo + QStringLiteral("-wal"));
  QFile::remove(archivo + QStringLiteral("-shm"));
  // A fresh connection name keeps addDatabase from replacing a connection that already exists
  // under the same name.
  const QString nombre = QStringLiteral("CREA_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setDatabaseName(archivo);
    if (!db.open()) {
      if (error) *error = db.lastError().text();
      ok = false;
    } else {
      // Born in WAL: the mode stays with the file, so copies that open a new file together
      // never race to switch it (the switch takes a write lock that the busy wait skips).
      QSqlQuery modo(db);
      if (!modo.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        if (error) *error = modo.lastError().text();
        ok = false;
      }
      // The query is released before the transaction starts. The mode has to be set first because
      // SQLite does not change to or from WAL inside a transaction.
      modo.finish();
      db.transaction();
      for (const QString& s : scripts) {
        if (!ok) break;
        if (!Ejecuta_Script(db, s, true, error)) {
          ok = false;
          break;
        }
      }
      if (ok)
        ok = db.commit();
      else
        db.rollback();
      db.close();
    }
  }
  // removeDatabase needs the connection's handles gone, which is why db and its query live in the
  // inner block above.
  QSqlDatabase::removeDatabase(nombre);
  if (!ok) QFile::remove(archivo);
  return ok;
}

QString Directorio_Scripts_BD() {
#ifdef TESORERIA_DIR_DB
  return QStringLiteral(TESORERIA_DIR_DB);
#else
  return QDir::current().filePath(QStringLiteral("db"));
#endif
}

// ----- The schema versions -----
//
// Every change of db/schema.sql adds its version here (a nullable column, a table, an index
// made or dropped), raises the version that schema.sql records in KX_SYS_VERSION_ESQUEMA, and
// regenerates db/upgrade_mssql.sql (Script_Actualizacion_MSSQL), db/schema_oracle.sql and
// db/upgrade_oracle.sql (Script_Esquema_Oracle, Script_Actualizacion_Oracle; tests compare them). Old rows
// must keep their meaning with the new column NULL. Versions are never edited once released, but to
// stop a step losing rows.
//
// A database made before versions were recorded reads as 0: it runs every step, and each step
// is skipped where the database already has it. The oldest schema brought up this way is the
// one before version 1 (every table of today's schema but KX_TMP_SALDOS_CTACTE).
namespace {

// The flow of KX_TES_EGRING aliased e that an old settlement link (one without its flow's
// identity) paid, by the old key with its portfolio: paid, and paid into the bank, account and
// date of every other paid flow the settlement's links name. On Oracle (oracle) a blank text is
// NULL: the texts compare by the dialect's key form.
std::string Flujo_Pagado_Por_Liga_Antigua(const std::string& e, bool oracle) {
  // The links table goes by its full name because this text sits inside an UPDATE of that table:
  // the name reaches the row being updated, while o reads the same table again for the
  // settlement's links.
  const std::string l = "KX_TES_EGRING_LIQUIDACION";
  // Compares two key values. Outside Oracle a plain equals is enough; on Oracle the dialect's form
  // is needed because a blank stored as NULL equals nothing, not even another NULL.
  const auto igual = [oracle](const std::string& a, const std::string& b) {
    return oracle ? Dialecto(QStringLiteral("ORACLE"))
                        .Igual_Clave(QString::fromStdString(a), QString::fromStdString(b))
                        .toStdString()
                  : a + " = " + b;
  };
  // The old key between a flow f and a link o: company, portfolio, transaction, folio and movement
  // type. NEMOTECNICO counts just for DIVIDENDO flows; for the rest a differing one does not stop
  // the match.
  auto clave = [&igual, oracle](const std::string& f, const std::string& o) {
    const std::string no_dividendo =
        oracle ? "NOT " + igual(f + ".TRANSACCION", "'DIVIDENDO'") : f + ".TRANSACCION <> 'DIVIDENDO'";
    return igual(f + ".EMPRESA", o + ".EMPRESA") + " AND " + igual(f + ".CARTERA", o + ".CARTERA") + " AND " +
           igual(f + ".TRANSACCION", o + ".TRANSACCION_EGRING") + " AND " +
           igual(f + ".FOLIO_INTERNO", o + ".FOLIO_INTERNO_EGRING") + " AND " +
           igual(f + ".TIPO_MOVIMIENTO", o + ".TIPO_MOVIMIENTO") + " AND (" + no_dividendo + " OR " +
           igual(f + ".NEMOTECNICO", o + ".NEMOTECNICO_EGRING") + ")";
  };
  auto pagado = [](const std::string& f) {
    return "(COALESCE(" + f + ".MONTO_UM_PAGADO, 0) <> 0 OR COALESCE(" + f + ".MONTO_MC_PAGADO, 0) <> 0)";
  };
  // Outside Oracle, NULL, blank and trailing blanks are levelled before comparing: NULL against ''
  // is no difference, and 'A1 ' against 'A1' is none either.
  auto texto_distinto = [&igual, oracle](const std::string& a, const std::string& b) {
    return oracle ? "NOT " + igual(a, b) : "RTRIM(COALESCE(" + a + ", '')) <> RTRIM(COALESCE(" + b + ", ''))";
  };
  // The flow e must fit the link's old key, be paid and have a due date, since a filled
  // FECHA_MOV_EGRING is what later marks the link as done. The NOT EXISTS then rejects it when a
  // paid flow of the same settlement differs in bank, account or payment date. The CASE yields 1
  // for dates that differ, including one NULL against one date, which a plain <> would miss; two
  // NULLs give 0.
  return clave(e, l) + " AND " + e + ".FECHA_MOV IS NOT NULL AND " + pagado(e) +
         " AND NOT EXISTS (SELECT 1 FROM KX_TES_EGRING_LIQUIDACION o JOIN KX_TES_EGRING f ON " + clave("f", "o") +
         " WHERE o.EMPRESA = " + l + ".EMPRESA AND o.TRANSACCION = " + l + ".TRANSACCION AND o.FOLIO_INTERNO = " + l +
         ".FOLIO_INTERNO AND " + pagado("f") + " AND (" + texto_distinto("f.CODIGO_BANCO", e + ".CODIGO_BANCO") +
         " OR " + texto_distinto("f.CUENTA_BANCO", e + ".CUENTA_BANCO") + " OR CASE WHEN f.FECHA_PAGO = " + e +
         ".FECHA_PAGO OR (f.FECHA_PAGO IS NULL AND " + e + ".FECHA_PAGO IS NULL) THEN 0 ELSE 1 END = 1))";
}

// Every old settlement link whose flow is found alone gets that flow's identity; the others keep
// naming their flow by the old key.
const char* Completa_Identidad_Ligas(bool oracle = false) {
  static const auto texto = [](bool en_oracle) {
    const std::string sFlujo = Flujo_Pagado_Por_Liga_Antigua("e", en_oracle);
    // Each column is read by its own subquery with the same condition. Such a subquery must not
    // return two rows, and the COUNT test in the UPDATE's WHERE guarantees it.
    auto valor = [&sFlujo](const char* columna) {
      return std::string("(SELECT e.") + columna + " FROM KX_TES_EGRING e WHERE " + sFlujo + ")";
    };
    // A link with no matching flow (count 0) or with several (count 2 or more) is left with its
    // NULLs rather than given a guess. Completed links have FECHA_MOV_EGRING filled and fall out
    // of the WHERE, so a second run does not touch them.
    return "UPDATE KX_TES_EGRING_LIQUIDACION SET MONEDA_CARTERA_EGRING = " + valor("MONEDA_CARTERA") +
           ", TRANSACCION_OMD_EGRING = " + valor("TRANSACCION_OMD") +
           ", FOLIO_INTERNO_OMD_EGRING = " + valor("FOLIO_INTERNO_OMD") + ", ITEM_OMD_EGRING = " + valor("ITEM_OMD") +
           ", NRO_CUPON_EGRING = " + valor("NRO_CUPON") + ", FECHA_MOV_EGRING = " + valor("FECHA_MOV") +
           " WHERE FECHA_MOV_EGRING IS NULL AND TRANSACCION = 'LIQTES' AND (SELECT COUNT(*) FROM KX_TES_EGRING e"
           " WHERE " +
           sFlujo + ") = 1";
  };
  // Both texts are built once and kept in statics: the caller gets a bare pointer, and the steps
  // list holds it for the life of the program.
  static const std::string s = texto(false), s_oracle = texto(true);
  return oracle ? s_oracle.c_str() : s.c_str();
}

// The annulments a folio had more than once before its key, as they were (the earliest stays in
// KX_CTR_ANULACION).
const char kTabla_Anulaciones_Repetidas[] =
    "(Empresa VARCHAR(10) NOT NULL, Transaccion VARCHAR(15) NOT NULL, Folio VARCHAR(20) NOT NULL, Tipo_Folio "
    "VARCHAR(1) NOT NULL, Fecha_hora DATETIME NULL, Identidad_Usuario VARCHAR(10) NULL, Codigo_Entidad VARCHAR(10) "
    "NULL, Login_Sistema VARCHAR(30) NULL, Codigo_Motivo VARCHAR(10) NULL, Observacion VARCHAR(60) NULL)";

// The currency of the paid MC of every flow paid before flows recorded it, by the rule that wrote it:
// into an account where the account decides ("MOVTO_CAJA", or a settlement names the flow), the
// account's currency on the payment date; elsewhere the flow's own MC currency (its portfolio's when
// the row has none). A flow paid without an account under "MOVTO_CAJA" whose paid MC equals its paid
// UM while its amounts due differ was paid in its UM currency, which the row does not name: it is
// left without currency and marked "?" so that the readers name it.
const char* Completa_Moneda_Pagado(bool oracle = false) {
  static const auto texto = [](bool en_oracle) {
    const std::string e = "KX_TES_EGRING";
    const std::string blanco = en_oracle ? Dialecto(QStringLiteral("ORACLE"))
                                               .Blanco_O_Nulo(QString::fromStdString(e + ".CUENTA_BANCO"))
                                               .toStdString()
                                         : "RTRIM(COALESCE(" + e + ".CUENTA_BANCO, '')) = ''";
    const std::string caja = "EXISTS (SELECT 1 FROM KX_SYS_TRAN_IMPLIC i WHERE i.Codigo_Transaccion = " + e +
                             ".EMPRESA AND i.Implicancia = 'MOVTO_CAJA')";
    const std::string liga = "EXISTS (SELECT 1 FROM KX_TES_EGRING_LIQUIDACION l WHERE l.EMPRESA = " + e +
                             ".EMPRESA AND l.TRANSACCION = 'LIQTES' AND l.TRANSACCION_EGRING = " + e +
                             ".TRANSACCION AND l.FOLIO_INTERNO_EGRING = " + e + ".FOLIO_INTERNO)";
    // The day that picks the account's valid row: the payment date or, when the row has none, the
    // due date.
    const std::string fecha = "COALESCE(" + e + ".FECHA_PAGO, " + e + ".FECHA_MOV)";
    // MAX makes this a single value even if two validity periods overlap on that day, and gives
    // NULL when no account row fits, which ends as a \"?\" origin. An account without Fecha_Hasta
    // counts as still open.
    const std::string cuenta = "(SELECT MAX(c.Moneda) FROM KX_SYS_ID_CTA c WHERE c.Codigo_Identidad = " + e +
                               ".EMPRESA AND c.Tipo_Cuenta = 'BCO' AND c.Identidad_cta = " + e +
                               ".CODIGO_BANCO AND c.Nro_Cuenta = " + e + ".CUENTA_BANCO AND c.Fecha_Desde <= " + fecha +
                               " AND (c.Fecha_Hasta IS NULL OR c.Fecha_Hasta >= " + fecha + "))";
    // Oracle's RTRIM of a blank text is NULL already.
    const std::string propia = "COALESCE(" + std::string(en_oracle ? "RTRIM(" : "NULLIF(RTRIM(") + e +
                               (en_oracle ? ".MONEDA_CARTERA)" : ".MONEDA_CARTERA), '')") +
                               ", (SELECT MAX(f.Moneda_Cartera) FROM KX_FIN_CARTERAS f WHERE "
                               "f.Cod_Empresa = " +
                               e + ".EMPRESA AND f.Cod_Cartera = " + e + ".CARTERA))";
    // A flow due for 100 in UM and 95000 in MC but recorded as paid 100 in both shows that the MC
    // column holds the UM amount. When the two amounts due are equal nothing can be told, and the
    // flow takes its own currency below.
    const std::string en_um = blanco + " AND " + caja + " AND " + e + ".MONTO_MC_PAGADO = " + e +
                              ".MONTO_UM_PAGADO AND " + e + ".MONTO_MC_MOVIMIENTO <> " + e + ".MONTO_UM_MOVIMIENTO";
    // The branches are tried in order: first the account's currency, then the undecidable case,
    // then the flow's own. A flow with an account but neither MOVTO_CAJA nor a settlement falls to
    // the last.
    const std::string moneda = "CASE WHEN NOT " + blanco + " AND (" + caja + " OR " + liga + ") THEN " + cuenta +
                               " WHEN " + en_um + " THEN NULL ELSE " + propia + " END";
    // The CASE is written twice because a SET expression sees the row as it was before the UPDATE,
    // so ORIGEN_PAGO cannot read the new currency. Requiring both columns NULL keeps rows already
    // completed or marked from being worked out again; a NULL or zero MONTO_MC_PAGADO is passed
    // over.
    return "UPDATE " + e + " SET MONEDA_MC_PAGADO = " + moneda + ", ORIGEN_PAGO = CASE WHEN (" + moneda +
           ") IS NULL THEN '?' ELSE 'A' END WHERE MONEDA_MC_PAGADO IS NULL AND ORIGEN_PAGO IS NULL AND "
           "MONTO_MC_PAGADO <> 0";
  };
  static const std::string s = texto(false), s_oracle = texto(true);
  return oracle ? s_oracle.c_str() : s.c_str();
}

}  // namespace

const std::vector<TVersion_Esquema>& Versiones_Esquema() {
  using T = TTipo_Paso_Esquema;
  // The entries must stand in ascending order, since the upgrades walk the list from front to back
  // and the last entry gives the current version. Order inside a version matters as well: a table
  // or column comes before the index or data step that uses it, as the register of repeated
  // annulments before UX_CTR_ANULACION. To redefine an index a version drops it and creates it
  // again, as version 11 does with IX_TES_EGRING_CARTERA_MOV, because a create step skips a name
  // that exists.
  static const std::vector<TVersion_Esquema> versiones{
      {1,
       "The par value in unit of currency of the market valuation; the summary of bank movements by "
       "portfolio.",
       {{T::Agrega_Columna, "KX_RES_MERCADO", "Valor_Par_UM", "FLOAT NULL"},
        {T::Crea_Tabla, "KX_TMP_SALDOS_CTACTE", "",
         "(banco VARCHAR(120) NULL, cartera VARCHAR(10) NULL, movimiento VARCHAR(120) NULL, monto FLOAT NULL, "
         "pid INT NULL, fecha_creacion DATETIME NULL)"},
        {T::Crea_Indice, "KX_TMP_SALDOS_CTACTE", "IX_TMP_SALDOS_CTACTE_PID", "(pid)"},
        {T::Crea_Indice, "KX_TMP_SALDOS_CTACTE", "IX_TMP_SALDOS_CTACTE_CREACION", "(fecha_creacion)"}}},
      {2,
       "The payment columns of each flow as the payments selection read them, and its settlement mark "
       "(NULL only in work rows of earlier runs, which no later run reads: each selection writes its own).",
       {{T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "FECHA_PAGO_LEIDO", "DATETIME NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "MONTO_UM_PAGADO_LEIDO", "FLOAT NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "MONTO_MC_PAGADO_LEIDO", "FLOAT NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "CODIGO_BANCO_LEIDO", "VARCHAR(10) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "CUENTA_BANCO_LEIDO", "VARCHAR(30) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "LIQUIDADO", "VARCHAR(1) NULL"}}},
      {3,
       "Whether a remittance line paid its instalment (NULL in lines loaded before counts as paid).",
       {{T::Agrega_Columna, "KX_TES_EGRING_REMESAS_DET", "PAGA_DIVIDENDO", "CHAR(1) NULL"}}},
      {4,
       "The flows of a portfolio by due and by payment date, and by their operation item, in place of the "
       "indexes by bank account and without bank.",
       {{T::Quita_Indice, "KX_TES_EGRING", "IX_TES_EGRING_CUENTA_MOV", ""},
        {T::Quita_Indice, "KX_TES_EGRING", "IX_TES_EGRING_CUENTA_PAGO", ""},
        {T::Quita_Indice, "KX_TES_EGRING", "IX_TES_EGRING_SIN_BANCO_MOV", ""},
        {T::Quita_Indice, "KX_TES_EGRING", "IX_TES_EGRING_SIN_BANCO_PAGO", ""},
        {T::Crea_Indice, "KX_TES_EGRING", "IX_TES_EGRING_CARTERA_MOV", "(Empresa, CARTERA, Fecha_Mov)"},
        {T::Crea_Indice, "KX_TES_EGRING", "IX_TES_EGRING_CARTERA_PAGO",
         "(Empresa, CARTERA, Fecha_Pago) WHERE MONTO_MC_PAGADO > 0"},
        {T::Crea_Indice, "KX_TES_EGRING", "IX_TES_EGRING_ORIGEN",
         "(Empresa, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD)"}}},
      {5,
       "The whole identity of a flow in the payments work rows and in the settlement links (NULL in "
       "links written before, which keep naming their flow by its folio and movement type).",
       {{T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "MONEDA_CARTERA", "VARCHAR(15) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "FLUJO_TRANSACCION_OMD", "VARCHAR(15) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "FLUJO_FOLIO_INTERNO_OMD", "FLOAT NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "FLUJO_ITEM_OMD", "INT NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "FLUJO_NRO_CUPON", "INT NULL"},
        {T::Crea_Indice, "KX_TES_EGRING_PAGOS", "IX_TES_EGRING_PAGOS_FLUJO", "(PID, FOLIO_INTERNO, TRANSACCION)"},
        {T::Agrega_Columna, "KX_TES_EGRING_LIQUIDACION", "MONEDA_CARTERA_EGRING", "VARCHAR(15) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_LIQUIDACION", "TRANSACCION_OMD_EGRING", "VARCHAR(15) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_LIQUIDACION", "FOLIO_INTERNO_OMD_EGRING", "FLOAT NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_LIQUIDACION", "ITEM_OMD_EGRING", "INT NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_LIQUIDACION", "NRO_CUPON_EGRING", "INT NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_LIQUIDACION", "FECHA_MOV_EGRING", "DATETIME NULL"}}},
      {6,
       "The identity of the database, which names it in the files of a folder that other databases share "
       "(its row is written the first time it is needed).",
       {{T::Crea_Tabla, "KX_SYS_IDENTIDAD_BASE", "",
         "(CLAVE INT NOT NULL PRIMARY KEY, IDENTIFICADOR VARCHAR(32) NOT NULL)"}}},
      {7,
       "What the paid MC of a payments work row was made for: its currency, origin, payment date, bank and "
       "account (NULL in rows of earlier runs, which read as the flow's values as selected).",
       {{T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "MONEDA_MC_PAGADO", "VARCHAR(15) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "ORIGEN_MC_PAGADO", "CHAR(1) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "FECHA_MC_PAGADO", "DATETIME NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "BANCO_MC_PAGADO", "VARCHAR(10) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_PAGOS", "CUENTA_MC_PAGADO", "VARCHAR(30) NULL"}}},
      {8,
       "The identity of the flow each settlement link written before links named their flow paid, where "
       "its old key and its payment find that flow alone (the other old links keep their meaning).",
       {{T::Completa_Datos, "KX_TES_EGRING_LIQUIDACION", "", Completa_Identidad_Ligas(),
         Completa_Identidad_Ligas(true)}}},
      {9,
       "The origin of the database the identity was drawn on, so that a copy of the database draws its own "
       "(NULL in an identity drawn before: drawn again on its first use).",
       {{T::Agrega_Columna, "KX_SYS_IDENTIDAD_BASE", "ORIGEN", "VARCHAR(250) NULL"}}},
      {10,
       "One annulment per folio in the cancellation register (the process rows of the XRT annulment, "
       "named by date and minute, are not keyed); a folio registered more than once keeps its earliest row, and "
       "the others move to KX_CTR_ANULACION_REPETIDA.",
       {{T::Crea_Tabla, "KX_CTR_ANULACION_REPETIDA", "", kTabla_Anulaciones_Repetidas},
        {T::Crea_Indice_Unico, "KX_CTR_ANULACION", "UX_CTR_ANULACION",
         "(Empresa, Transaccion, Folio, Tipo_Folio) WHERE Transaccion <> 'MOVXRT'"}}},
      {11,
       "A portfolio's flows of one transaction by due date, with their operation and amount due, and the "
       "transaction in the portfolio's index by due date: a selection reads only the portfolio's flows.",
       {{T::Quita_Indice, "KX_TES_EGRING", "IX_TES_EGRING_CARTERA_MOV", ""},
        {T::Crea_Indice, "KX_TES_EGRING", "IX_TES_EGRING_CARTERA_MOV", "(Empresa, CARTERA, Fecha_Mov, Transaccion)"},
        {T::Crea_Indice, "KX_TES_EGRING", "IX_TES_EGRING_CARTERA_TRANSACCION",
         "(Empresa, Transaccion, CARTERA, Fecha_Mov, TRANSACCION_OMD, FOLIO_INTERNO_OMD, MONTO_UM_MOVIMIENTO)"}}},
      {12,
       "The currency of each flow's paid MC and who wrote its payment (\"A\" in flows paid before, whose currency "
       "follows the rule that wrote them; \"?\" where that rule cannot tell, left without currency), and the same "
       "columns in the renumbering's work copy; the register of repeated annulments for a database keyed before it "
       "existed; where the database's identity was drawn (NULL in one drawn before: recorded on its next use); the "
       "amounts each remittance line paid its instalment with (NULL in lines loaded before, whose amounts are not "
       "known).",
       {{T::Agrega_Columna, "KX_TES_EGRING", "MONEDA_MC_PAGADO", "VARCHAR(15) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING", "ORIGEN_PAGO", "CHAR(1) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_VORTAN", "MONEDA_MC_PAGADO", "VARCHAR(15) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_VORTAN", "ORIGEN_PAGO", "CHAR(1) NULL"},
        {T::Completa_Datos, "KX_TES_EGRING", "", Completa_Moneda_Pagado(), Completa_Moneda_Pagado(true)},
        {T::Crea_Tabla, "KX_CTR_ANULACION_REPETIDA", "", kTabla_Anulaciones_Repetidas},
        {T::Agrega_Columna, "KX_SYS_IDENTIDAD_BASE", "LUGAR", "VARCHAR(250) NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_REMESAS_DET", "MONTO_UM_PAGADO", "FLOAT NULL"},
        {T::Agrega_Columna, "KX_TES_EGRING_REMESAS_DET", "MONTO_MC_PAGADO", "FLOAT NULL"}}},
  };
  return versiones;
}

// Taken from the last entry, so the list must not be empty.
int Version_Esquema_Actual() { return Versiones_Esquema().back().version; }

namespace {

const char kTabla_Version[] = "KX_SYS_VERSION_ESQUEMA";

QString Texto(const char* s) { return QString::fromUtf8(s); }

// The N prefix makes the literal Unicode, so accents survive whatever the server's code page is;
// inner quotes are doubled. The copy is needed because replace works in place.
QString Literal_MSSQL(const QString& s) {
  return QStringLiteral("N'") + QString(s).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
}

// SQL Server compiles a batch before running it, so a statement naming a column that an earlier
// step adds would fail at once. Inside EXEC it is a literal until it runs, which also means its
// own quotes are doubled: 'A' becomes ''A''.
QString Exec_MSSQL(const QString& sentencia) {
  return QStringLiteral("  EXEC (") + Literal_MSSQL(sentencia) + QStringLiteral(");");
}

// Index names are unique within a table on SQL Server, not across the database, so the table is
// part of the test.
QString Existe_Indice_MSSQL(const TPaso_Esquema& p) {
  return QStringLiteral("EXISTS (SELECT 1 FROM sys.indexes WHERE name = ") + Literal_MSSQL(Texto(p.nombre)) +
         QStringLiteral(" AND object_id = OBJECT_ID(") + Literal_MSSQL(Texto(p.tabla)) + QStringLiteral("))");
}

// SQLite has no ADD COLUMN IF NOT EXISTS, so Actualiza_Esquema_Local asks here first. Field 1 of
// table_info is the column's name. A table that is missing yields no rows and thus false, and the
// ALTER that follows reports the failure.
bool Tiene_Columna(QSqlDatabase db, const QString& tabla, const QString& columna) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("PRAGMA table_info(") + tabla + QLatin1Char(')'))) return false;
  while (q.next())
    if (q.value(1).toString().compare(columna, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString Texto_Version_Posterior(int version, int actual) {
  return QStringLiteral(
             "La base de datos tiene la versión %1 del esquema, posterior a la %2 de este programa: "
             "debe abrirse con un programa más reciente.")
      .arg(version)
      .arg(actual);
}

QString Texto_Lectura_Fallida(const QString& causa) {
  return QStringLiteral("No se pudo leer la versión del esquema de la base de datos: ") + causa;
}

QString Texto_Falla_Actualizacion(int version, int actual, const QString& causa) {
  // The cause goes in last: a later arg would take a %1 inside the engine's text for a place to
  // fill.
  return QStringLiteral("No se pudo actualizar la base de datos de la versión %1 a la %2 del esquema: %3")
      .arg(version)
      .arg(actual)
      .arg(causa);
}

// Runs one statement; false with the engine's text.
bool Ejecuta(QSqlDatabase db, const QString& sentencia, QString* causa) {
  QSqlQuery q(db);
  if (q.exec(sentencia)) return true;
  *causa = q.lastError().text();
  return false;
}

}  // namespace

QString Texto_Actualizacion_En_Otra_Estacion() {
  return QStringLiteral(
      "La base de datos se está actualizando en otra estación… Vuelva a abrir el programa cuando termine.");
}

bool Es_Base_Retenida(const QSqlError& error) {
  // SQLite's result codes 5 (SQLITE_BUSY) and 6 (SQLITE_LOCKED): a failure that may pass by
  // waiting, unlike the others.
  const QString codigo = error.nativeErrorCode();
  return codigo == QLatin1String("5") || codigo == QLatin1String("6");
}

namespace {
// The key columns and the WHERE of an index definition ("(a, b) WHERE c").
// A unique index's rows that repeat its key: the earliest by this column stays in the table.
const char kOrden_Repetidas[] = "Fecha_hora";
QString Tabla_Repetidas(const QString& tabla) { return tabla + QStringLiteral("_REPETIDA"); }
// The register's columns, those of the cancellation register (the one table keyed so).
QString Columnas_Repetidas() {
  // These must be the columns of kTabla_Anulaciones_Repetidas. SQL Server's form needs them named
  // because its source carries an extra row number that must not be inserted.
  return QStringLiteral(
      "Empresa, Transaccion, Folio, Tipo_Folio, Fecha_hora, Identidad_Usuario, Codigo_Entidad, Login_Sistema, "
      "Codigo_Motivo, Observacion");
}

// Splits \"(Empresa, Folio) WHERE Folio <> 'X'\" into \"Empresa, Folio\" and \"Folio <> 'X'\".
// Without a WHERE the filter is \"1 = 1\", so callers can put it after WHERE in either case. The
// first closing parenthesis ends the key, so a key column cannot be an expression with parentheses
// of its own.
void Partes_Indice(const QString& definicion, QString* columnas, QString* filtro) {
  const qsizetype cierre = definicion.indexOf(QLatin1Char(')'));
  *columnas = definicion.mid(1, cierre - 1).trimmed();
  const QString resto = definicion.mid(cierre + 1).trimmed();
  *filtro =
      resto.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive) ? resto.mid(6).trimmed() : QStringLiteral("1 = 1");
}
}  // namespace

// Gives a step as SQLite statements. The unique index yields three, joined by semicolons, so the
// result has to go through Divide_Sentencias before it is run. Apart from the added column, a step
// run again finds nothing left to do.
QString Sentencia_Paso_SQLite(const TPaso_Esquema& p) {
  const QString tabla = Texto(p.tabla), nombre = Texto(p.nombre), definicion = Forma_SQLite(Texto(p.definicion));
  switch (p.tipo) {
    // There is no guard in this statement: a column that exists makes it fail, so the caller has
    // to test with Tiene_Columna.
    case TTipo_Paso_Esquema::Agrega_Columna:
      return QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD COLUMN ") + nombre + QLatin1Char(' ') +
             definicion;
    case TTipo_Paso_Esquema::Crea_Tabla:
      return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + tabla + QLatin1Char(' ') + definicion;
    case TTipo_Paso_Esquema::Crea_Indice:
      return QStringLiteral("CREATE INDEX IF NOT EXISTS ") + nombre + QStringLiteral(" ON ") + tabla +
             QLatin1Char(' ') + definicion;
    case TTipo_Paso_Esquema::Quita_Indice: return QStringLiteral("DROP INDEX IF EXISTS ") + nombre;
    case TTipo_Paso_Esquema::Completa_Datos: return definicion;
    // A unique index cannot be created over repeated keys, so they are cleared first. Of three
    // rows with one key the numbering gives 1, 2 and 3: row 1 stays, 2 and 3 move. IS NULL sorts 0
    // before 1, which puts rows without a time after the dated ones, and rowid settles ties.
    case TTipo_Paso_Esquema::Crea_Indice_Unico: {
      QString columnas, filtro;
      Partes_Indice(definicion, &columnas, &filtro);
      // The rows after the earliest of each key (by its time, then as written) move to the table's
      // register of repeated rows, where an audit reads them.
      const QString repetidas = QStringLiteral("SELECT rowid FROM (SELECT rowid, ROW_NUMBER() OVER (PARTITION BY ") +
                                columnas + QStringLiteral(" ORDER BY ") + Texto(kOrden_Repetidas) +
                                QStringLiteral(" IS NULL, ") + Texto(kOrden_Repetidas) +
                                QStringLiteral(", rowid) AS n FROM ") + tabla + QStringLiteral(" WHERE ") + filtro +
                                QStringLiteral(") WHERE n > 1");
      // The copy runs before the delete, and both pick the same rows because the table has not
      // changed between them. SELECT * matches columns by position, so the register must keep the
      // table's column order.
      return QStringLiteral("INSERT INTO ") + Tabla_Repetidas(tabla) + QStringLiteral(" SELECT * FROM ") + tabla +
             QStringLiteral(" WHERE rowid IN (") + repetidas + QStringLiteral(");\nDELETE FROM ") + tabla +
             QStringLiteral(" WHERE rowid IN (") + repetidas +
             QStringLiteral(");\nCREATE UNIQUE INDEX IF NOT EXISTS ") + nombre + QStringLiteral(" ON ") + tabla +
             QLatin1Char(' ') + definicion;
    }
  }
  return {};
}

// Each form is a guard followed by one EXEC on the next line. For the data step the guard just
// asks for the table, since the statement's own WHERE passes over rows already completed; for the
// others it asks whether the step's result is there.
QString Sentencia_Paso_MSSQL(const TPaso_Esquema& p) {
  const QString tabla = Texto(p.tabla), nombre = Texto(p.nombre), definicion = Texto(p.definicion);
  switch (p.tipo) {
    // COL_LENGTH is NULL when the column is missing and also when the table is; in the second case
    // the ALTER fails and stops the script.
    case TTipo_Paso_Esquema::Agrega_Columna:
      return QStringLiteral("IF COL_LENGTH(") + Literal_MSSQL(tabla) + QStringLiteral(", ") + Literal_MSSQL(nombre) +
             QStringLiteral(") IS NULL\n") +
             Exec_MSSQL(QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD ") + nombre + QLatin1Char(' ') +
                        definicion);
    case TTipo_Paso_Esquema::Crea_Tabla:
      return QStringLiteral("IF OBJECT_ID(") + Literal_MSSQL(tabla) + QStringLiteral(", N'U') IS NULL\n") +
             Exec_MSSQL(QStringLiteral("CREATE TABLE ") + tabla + QLatin1Char(' ') + definicion);
    case TTipo_Paso_Esquema::Crea_Indice:
      return QStringLiteral("IF NOT ") + Existe_Indice_MSSQL(p) + QLatin1Char('\n') +
             Exec_MSSQL(QStringLiteral("CREATE INDEX ") + nombre + QStringLiteral(" ON ") + tabla + QLatin1Char(' ') +
                        definicion);
    case TTipo_Paso_Esquema::Quita_Indice:
      return QStringLiteral("IF ") + Existe_Indice_MSSQL(p) + QLatin1Char('\n') +
             Exec_MSSQL(QStringLiteral("DROP INDEX ") + nombre + QStringLiteral(" ON ") + tabla);
    // Run when the batch reaches it: the columns it fills may be added by the same script.
    case TTipo_Paso_Esquema::Completa_Datos:
      return QStringLiteral("IF OBJECT_ID(") + Literal_MSSQL(tabla) + QStringLiteral(", N'U') IS NOT NULL\n") +
             Exec_MSSQL(definicion);
    case TTipo_Paso_Esquema::Crea_Indice_Unico: {
      // The earliest row of each key stays (the rows of one key name the same annulment); the others
      // move to the table's register of repeated rows.
      QString columnas, filtro;
      Partes_Indice(definicion, &columnas, &filtro);
      const QString orden = Texto(kOrden_Repetidas);
      // A common table expression serves the one statement after it, so this prefix is put before
      // both the INSERT and the DELETE. Deleting from r removes the rows of the table beneath. The
      // CASE orders rows without a time last, as SQL Server would otherwise sort NULL first.
      const QString r = QStringLiteral("WITH r AS (SELECT *, ROW_NUMBER() OVER (PARTITION BY ") + columnas +
                        QStringLiteral(" ORDER BY CASE WHEN ") + orden +
                        QStringLiteral(" IS NULL THEN 1 ELSE 0 END, ") + orden + QStringLiteral(") AS n FROM ") +
                        tabla + QStringLiteral(" WHERE ") + filtro + QStringLiteral(") ");
      // The move and the index share one guard and one EXEC: where the index exists, no row is
      // touched. The selected columns are named to leave out n.
      return QStringLiteral("IF NOT ") + Existe_Indice_MSSQL(p) + QLatin1Char('\n') +
             Exec_MSSQL(r + QStringLiteral("INSERT INTO ") + Tabla_Repetidas(tabla) + QStringLiteral(" SELECT ") +
                        Columnas_Repetidas() + QStringLiteral(" FROM r WHERE n > 1; ") + r +
                        QStringLiteral("DELETE FROM r WHERE n > 1; CREATE UNIQUE INDEX ") + nombre +
                        QStringLiteral(" ON ") + tabla + QLatin1Char(' ') + definicion);
    }
  }
  return {};
}

QString Script_Actualizacion_MSSQL() {
  const QString actual = QString::number(Version_Esquema_Actual());
  const QString version = QStringLiteral("(SELECT MAX(VERSION) FROM ") + Texto(kTabla_Version) + QLatin1Char(')');
  QStringList l;
  // An unversioned database gets the version table with a row of 0, which makes the blocks below
  // start at version 1. XACT_ABORT rolls the whole transaction back on an error, and THROW refuses
  // a database newer than the script before a step runs.
  l << QStringLiteral("-- Brings a SQL Server database of the treasury module to schema version ") + actual +
           QLatin1Char(',')
    << QStringLiteral(
           "-- from any recorded version, or from a database made before versions were recorded whose schema")
    << QStringLiteral(
           "-- is that of version 1 or the one just before it: an older shape lacks tables and columns that no")
    << QStringLiteral("-- step adds.")
    << QStringLiteral("-- One transaction: a step that fails leaves the database as it was. Each step does")
    << QStringLiteral("-- nothing where the database already has it. Run it whole, read as UTF-8 (its messages are")
    << QStringLiteral("-- accented): sqlcmd -b -f 65001 -i upgrade_mssql.sql")
    << QStringLiteral("-- Made from the version list of src/core/Esquema.cpp (Script_Actualizacion_MSSQL);")
    << QStringLiteral("-- a test keeps this file the same as that list.") << QString()
    << QStringLiteral("-- The options a filtered index needs (sqlcmd starts with QUOTED_IDENTIFIER off).")
    << QStringLiteral(
           "SET ANSI_NULLS, ANSI_PADDING, ANSI_WARNINGS, ARITHABORT, CONCAT_NULL_YIELDS_NULL, "
           "QUOTED_IDENTIFIER ON;")
    << QStringLiteral("SET NUMERIC_ROUNDABORT OFF;") << QStringLiteral("SET XACT_ABORT ON;")
    << QStringLiteral("BEGIN TRANSACTION;") << QString()
    << QStringLiteral("IF OBJECT_ID(N'") + Texto(kTabla_Version) + QStringLiteral("', N'U') IS NULL")
    << Exec_MSSQL(QStringLiteral("CREATE TABLE ") + Texto(kTabla_Version) + QStringLiteral(" (VERSION INT NOT NULL)"))
    << QStringLiteral("IF NOT EXISTS (SELECT 1 FROM ") + Texto(kTabla_Version) + QLatin1Char(')')
    << QStringLiteral("  INSERT INTO ") + Texto(kTabla_Version) + QStringLiteral(" (VERSION) VALUES (0);")
    << QStringLiteral("IF ") + version + QStringLiteral(" > ") + actual
    << QStringLiteral("  THROW 50000, N'La base de datos tiene una versión del esquema posterior a la ") + actual +
           QStringLiteral(" de este script.', 1;");
  for (const TVersion_Esquema& v : Versiones_Esquema()) {
    const QString n = QString::number(v.version);
    // A database at version 9 fails the test of blocks 1 to 9 (9 < 9 is false) and enters the
    // block of 10 and those after it.
    l << QString() << QStringLiteral("-- Version ") + n + QStringLiteral(": ") + Texto(v.descripcion)
      << QStringLiteral("IF ") + version + QStringLiteral(" < ") + n << QStringLiteral("BEGIN");
    for (const TPaso_Esquema& p : v.pasos)
      for (const QString& linea : Sentencia_Paso_MSSQL(p).split(QLatin1Char('\n'))) l << QStringLiteral("  ") + linea;
    // The version is recorded inside the block, in the same transaction as its steps, so the two
    // cannot part.
    l << QStringLiteral("  UPDATE ") + Texto(kTabla_Version) + QStringLiteral(" SET VERSION = ") + n + QLatin1Char(';')
      << QStringLiteral("END;");
  }
  l << QString() << QStringLiteral("COMMIT TRANSACTION;");
  return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// ----- Oracle -----
//
// db/schema_oracle.sql is db/schema.sql in Oracle's types, and db/upgrade_oracle.sql the version
// list's steps in Oracle's form. Oracle commits every DDL statement on its own: the upgrade cannot
// be one transaction. Each step does nothing where the schema already has it (asked to the
// catalogue of the session's schema), and a version is recorded once all its steps are done, so a
// run that stops halfway is run again whole.
namespace {

// The index names over 30 characters (what Oracle takes before 12.2) and the name each takes there.
const std::pair<const char*, const char*> kNombres_Oracle[] = {
    {"IX_TEMP_APERTURA_SALDO_CAJA_CREACION", "IX_TEMP_APERT_SALDO_CAJA_CREA"},
    {"IX_TEMP_APERTURA_SALDO_CAJA_PID", "IX_TEMP_APERT_SALDO_CAJA_PID"},
    {"IX_TES_EGRING_ADICIONALES_CUPON", "IX_TES_EGRING_ADIC_CUPON"},
    {"IX_TES_EGRING_ADICIONALES_REMESA", "IX_TES_EGRING_ADIC_REMESA"},
    {"IX_TES_EGRING_CARTERA_TRANSACCION", "IX_TES_EGRING_CARTERA_TRANS"},
    {"IX_TES_EGRING_LIQUIDACION_FLUJO", "IX_TES_EGRING_LIQ_FLUJO"},
    {"IX_TES_EGRING_LIQUIDACION_FOLIO", "IX_TES_EGRING_LIQ_FOLIO"},
    {"IX_TES_EGRING_REMESAS_DET_CUPON", "IX_TES_EGRING_REM_DET_CUPON"},
    {"IX_TES_EGRING_REMESAS_DET_FOLIO", "IX_TES_EGRING_REM_DET_FOLIO"},
    {"IX_TES_TRAN_INTERBANC_MOVIMIENTO", "IX_TES_TRAN_INTERBANC_MOV"},
    {"IX_TRA_OMD_DATADI_UNI_OPERACION", "IX_TRA_OMD_DATADI_UNI_OPER"},
    {"IX_TRA_OMD_DAT_BRAIZ_CODIGO_EXTERNO", "IX_TRA_OMD_DAT_BRAIZ_COD_EXT"},
};

QString Literal_Oracle(const QString& s) {
  return QLatin1Char('\'') + QString(s).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
}

// A statement as a PL/SQL literal, its lines cut at blanks outside the statement's own literals
// (a line of SQL*Plus holds at most 2499 characters); each further line opens with the margin.
QString Literal_Oracle_En_Lineas(const QString& sentencia, const QString& margen) {
  constexpr qsizetype kAncho = 100;
  QStringList lineas;
  QString actual;
  bool en_literal = false;
  for (const QChar c : sentencia) {
    // A doubled quote flips the flag twice and leaves it as it was, so 'a''b' is still read as one
    // literal.
    if (c == QLatin1Char('\'')) en_literal = !en_literal;
    if (c == QLatin1Char(' ') && !en_literal && actual.size() >= kAncho) {
      lineas << actual;
      actual.clear();
      continue;
    }
    actual += c;
  }
  lineas << actual;
  QString texto = Literal_Oracle(lineas.join(QLatin1Char('\n')));
  // The margin becomes part of the statement text, which does not alter its meaning because the
  // cuts fall between words and not inside its literals.
  return texto.replace(QLatin1Char('\n'), QLatin1Char('\n') + margen);
}

// The session's schema, where the script's unqualified names are made.
const char kEsquema_Oracle[] = "OWNER = SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA')";

// Counts into n, which the enclosing PL/SQL block must declare. The view has to have an OWNER
// column, as ALL_TABLES, ALL_INDEXES and ALL_TAB_COLUMNS do.
QString Cuenta_Catalogo(const QString& vista, const QString& condicion) {
  return QStringLiteral("SELECT COUNT(*) INTO n FROM ") + vista + QStringLiteral(" WHERE ") + Texto(kEsquema_Oracle) +
         QStringLiteral(" AND ") + condicion + QLatin1Char(';');
}

// Oracle stores unquoted names in upper case, so a name in mixed case would not be found in the
// catalogue.
QString Existe_Tabla_Oracle(const QString& tabla) {
  return Cuenta_Catalogo(QStringLiteral("ALL_TABLES"),
                         QStringLiteral("TABLE_NAME = ") + Literal_Oracle(tabla.toUpper()));
}

// The name is shortened before the search, as Sentencia_Indice_Oracle does when it creates the
// index; searching for the long one would find nothing and the create would be tried again.
QString Existe_Indice_Oracle(const QString& nombre) {
  return Cuenta_Catalogo(QStringLiteral("ALL_INDEXES"),
                         QStringLiteral("INDEX_NAME = ") + Literal_Oracle(Nombre_Oracle(nombre).toUpper()));
}

// Statements run when the guard holds, each as a dynamic statement (the tables they name may be
// made by the same script).
QString Si_Oracle(const QString& guarda, const QString& condicion, const QStringList& sentencias) {
  // The text is the counting SELECT, then IF, the statements and END IF. The statements must come
  // without a final semicolon, since EXECUTE IMMEDIATE takes an SQL statement without one; the
  // semicolon added here closes the PL/SQL line.
  QString s = guarda + QStringLiteral("\nIF ") + condicion + QStringLiteral(" THEN");
  for (const QString& sentencia : sentencias)
    s += QStringLiteral("\n  EXECUTE IMMEDIATE ") + Literal_Oracle_En_Lineas(sentencia, QStringLiteral("    ")) +
         QLatin1Char(';');
  return s + QStringLiteral("\nEND IF;");
}

// A column of an index key as the index takes it: the filter of a unique index leaves out of the
// key (NULL in every column) the rows that its WHERE does not hold for.
QString Columnas_Indice_Oracle(const QString& definicion, bool unico) {
  QString columnas, filtro;
  Partes_Indice(definicion, &columnas, &filtro);
  // A plain index drops its WHERE and covers the whole table, which alters its size but not what
  // queries return. A unique one cannot drop it, or rows outside the filter would be held to the
  // key.
  if (!unico || !definicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive)) return columnas;
  QStringList l;
  // For UX_CTR_ANULACION the first column becomes CASE WHEN Transaccion <> 'MOVXRT' THEN Empresa
  // END. Oracle does not index a row whose key is NULL throughout, so MOVXRT rows may repeat.
  // Splitting at commas needs plain column names in the key.
  for (const QString& c : columnas.split(QLatin1Char(',')))
    l << QStringLiteral("CASE WHEN ") + filtro + QStringLiteral(" THEN ") + c.trimmed() + QStringLiteral(" END");
  return l.join(QStringLiteral(", "));
}

}  // namespace

// IX_TES_EGRING_CARTERA_TRANSACCION (33 characters) gives IX_TES_EGRING_CARTERA_TRANS; a name not
// in the table comes back as it is. A new index with a name over 30 characters needs an entry in
// kNombres_Oracle.
QString Nombre_Oracle(const QString& nombre) {
  for (const auto& [largo, corto] : kNombres_Oracle)
    if (nombre.compare(QLatin1String(largo), Qt::CaseInsensitive) == 0) return QString::fromLatin1(corto);
  return nombre;
}

// Rewrites the types in a column definition or in a line of schema.sql: VARCHAR(10) NULL becomes
// VARCHAR2(10 CHAR) NULL and INT becomes NUMBER(10). The match is by upper-case names, and CHAR(1)
// is left as it is.
QString Tipos_Oracle(const QString& definicion) {
  // A type keeps the column of what follows it where the blanks after it allow.
  static const QRegularExpression tipo(QStringLiteral(R"(\b(?:VARCHAR\s*\(\s*(\d+)\s*\)|(FLOAT|INT|DATETIME)\b)( *))"));
  QString salida;
  qsizetype desde = 0;
  for (auto m = tipo.globalMatch(definicion); m.hasNext();) {
    const QRegularExpressionMatch r = m.next();
    const QString nombre = r.captured(2);
    const QString oracle = nombre.isEmpty()                   ? QStringLiteral("VARCHAR2(%1 CHAR)").arg(r.captured(1))
                           : nombre == QLatin1String("FLOAT") ? QStringLiteral("BINARY_DOUBLE")
                           : nombre == QLatin1String("INT")   ? QStringLiteral("NUMBER(10)")
                                                              : QStringLiteral("TIMESTAMP(3)");
    salida += definicion.mid(desde, r.capturedStart() - desde) + oracle;
    const qsizetype blancos = r.capturedLength(3);
    // The padding shrinks by what the Oracle name adds: FLOAT with ten blanks takes 15 columns and
    // BINARY_DOUBLE takes 13, so two blanks remain. With a single blank the difference is negative
    // and one blank is kept to separate the words.
    if (blancos > 0) salida += QString(std::max<qsizetype>(1, r.capturedLength() - oracle.size()), QLatin1Char(' '));
    desde = r.capturedEnd();
  }
  return salida + definicion.mid(desde);
}

// Used by the schema script and the upgrade steps alike, so an index gets the same name and key
// either way. No semicolon is added, because the schema script needs one and EXECUTE IMMEDIATE
// must not have it.
QString Sentencia_Indice_Oracle(const QString& nombre, const QString& tabla, const QString& definicion, bool unico) {
  return (unico ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) + Nombre_Oracle(nombre) +
         QStringLiteral(" ON ") + tabla + QStringLiteral(" (") + Columnas_Indice_Oracle(definicion, unico) +
         QLatin1Char(')');
}

QString Sentencia_Paso_Oracle(const TPaso_Esquema& p) {
  const QString tabla = Texto(p.tabla), nombre = Texto(p.nombre), definicion = Texto(p.definicion);
  switch (p.tipo) {
    case TTipo_Paso_Esquema::Agrega_Columna:
      return Si_Oracle(Cuenta_Catalogo(QStringLiteral("ALL_TAB_COLUMNS"),
                                       QStringLiteral("TABLE_NAME = ") + Literal_Oracle(tabla.toUpper()) +
                                           QStringLiteral(" AND COLUMN_NAME = ") + Literal_Oracle(nombre.toUpper())),
                       QStringLiteral("n = 0"),
                       {QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD (") + nombre + QLatin1Char(' ') +
                        Tipos_Oracle(definicion) + QLatin1Char(')')});
    case TTipo_Paso_Esquema::Crea_Tabla:
      return Si_Oracle(Existe_Tabla_Oracle(tabla), QStringLiteral("n = 0"),
                       {QStringLiteral("CREATE TABLE ") + tabla + QLatin1Char(' ') + Tipos_Oracle(definicion)});
    case TTipo_Paso_Esquema::Crea_Indice:
      return Si_Oracle(Existe_Indice_Oracle(nombre), QStringLiteral("n = 0"),
                       {Sentencia_Indice_Oracle(nombre, tabla, definicion, false)});
    case TTipo_Paso_Esquema::Quita_Indice:
      return Si_Oracle(Existe_Indice_Oracle(nombre), QStringLiteral("n > 0"),
                       {QStringLiteral("DROP INDEX ") + Nombre_Oracle(nombre)});
    case TTipo_Paso_Esquema::Completa_Datos:
      return Si_Oracle(Existe_Tabla_Oracle(tabla), QStringLiteral("n > 0"),
                       {p.definicion_oracle ? Texto(p.definicion_oracle) : definicion});
    case TTipo_Paso_Esquema::Crea_Indice_Unico: {
      // The earliest row of each key stays (by its time, then by where the row lies); the others
      // move to the table's register of repeated rows.
      QString columnas, filtro;
      Partes_Indice(definicion, &columnas, &filtro);
      const QString orden = Texto(kOrden_Repetidas);
      const QString repetidas = QStringLiteral("SELECT r FROM (SELECT ROWID AS r, ROW_NUMBER() OVER (PARTITION BY ") +
                                columnas + QStringLiteral(" ORDER BY CASE WHEN ") + orden +
                                QStringLiteral(" IS NULL THEN 1 ELSE 0 END, ") + orden +
                                QStringLiteral(", ROWID) AS n FROM ") + tabla + QStringLiteral(" WHERE ") + filtro +
                                QStringLiteral(") WHERE n > 1");
      // The INSERT and DELETE are not yet committed when CREATE UNIQUE INDEX starts, and that DDL
      // commits them before it runs. If the index then fails, a new run finds n = 0 again but no
      // repeated rows left to move. Naming the columns frees the INSERT from the tables' column
      // order.
      return Si_Oracle(
          Existe_Indice_Oracle(nombre), QStringLiteral("n = 0"),
          {QStringLiteral("INSERT INTO ") + Tabla_Repetidas(tabla) + QStringLiteral(" (") + Columnas_Repetidas() +
               QStringLiteral(") SELECT ") + Columnas_Repetidas() + QStringLiteral(" FROM ") + tabla +
               QStringLiteral(" WHERE ROWID IN (") + repetidas + QLatin1Char(')'),
           QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE ROWID IN (") + repetidas + QLatin1Char(')'),
           Sentencia_Indice_Oracle(nombre, tabla, definicion, true)});
    }
  }
  return {};
}

namespace {

// The SQL*Plus settings a script opens with: it stops at the first error (undoing what is not
// committed), takes "&" as text and keeps the blank lines of a statement.
QStringList Opciones_SQLPlus() {
  return {QStringLiteral("WHENEVER SQLERROR EXIT FAILURE ROLLBACK;"), QStringLiteral("SET DEFINE OFF;"),
          QStringLiteral("SET SQLBLANKLINES ON;")};
}

}  // namespace

// Translates schema.sql line by line: comments are copied, index lines rebuilt and the rest passed
// through Tipos_Oracle. It depends on that file's layout, with an index statement whole on its own
// line.
QString Script_Esquema_Oracle() {
  // The captures are UNIQUE when present, the index name, the table, and the key with its WHERE. A
  // line that does not fit is treated as ordinary text, so an index broken over two lines would
  // not be rebuilt for Oracle.
  static const QRegularExpression indice(
      QStringLiteral(R"(^CREATE (UNIQUE )?INDEX (\w+) ON (\w+) (\(.*\)(?: WHERE .*)?);\s*$)"));
  QStringList l{
      QStringLiteral("-- Tables of the treasury module in the form Oracle accepts, made from db/schema.sql"),
      QStringLiteral("-- (Script_Esquema_Oracle of src/core/Esquema.cpp; a test keeps this file the same as it)."),
      QStringLiteral("-- Text is VARCHAR2 in characters, numbers with decimals BINARY_DOUBLE (the program's doubles,"),
      QStringLiteral(
          "-- kept exactly), whole numbers NUMBER(10), dates TIMESTAMP(3) (the program binds milliseconds)."),
      QStringLiteral("-- Names keep within 30 characters. A unique index with a WHERE keys only the rows its WHERE"),
      QStringLiteral("-- holds for (the others have no key: NULL in every column); an index with a WHERE is a plain"),
      QStringLiteral("-- index. Run it whole, on an empty schema, with the client reading UTF-8"),
      QStringLiteral("-- (NLS_LANG=.AL32UTF8): sqlplus usuario/clave@base @schema_oracle.sql"),
      QString()};
  l << Opciones_SQLPlus();
  const QStringList lineas = Texto_Esquema_Actual().split(QLatin1Char('\n'));
  qsizetype i = 0;
  // schema.sql's own opening comment says how SQL Server and SQLite take it.
  while (i < lineas.size() && lineas[i].startsWith(QLatin1String("--"))) ++i;
  for (; i < lineas.size(); ++i) {
    const QString& linea = lineas[i];
    if (linea.trimmed().startsWith(QLatin1String("--"))) {
      // SQL*Plus may end a statement at a line's last ";", a comment's too.
      l << (linea.endsWith(QLatin1Char(';')) ? linea.chopped(1) + QLatin1Char(':') : linea);
      continue;
    }
    if (const QRegularExpressionMatch m = indice.match(linea); m.hasMatch()) {
      l << Sentencia_Indice_Oracle(m.captured(2), m.captured(3), m.captured(4), !m.captured(1).isEmpty()) +
               QLatin1Char(';');
      continue;
    }
    l << Tipos_Oracle(linea);
  }
  while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  // Oracle's DDL commits itself, but rows that schema.sql inserts, such as its version, need this
  // COMMIT.
  l << QString() << QStringLiteral("COMMIT;");
  return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Writes one PL/SQL block that prepares and checks the version table, then one block for each
// version. The separation matters: a block is compiled whole, and the later ones name the version
// table directly, which works because the first has already made it.
QString Script_Actualizacion_Oracle() {
  const QString actual = QString::number(Version_Esquema_Actual());
  const QString tabla = Texto(kTabla_Version);
  QStringList l;
  l << QStringLiteral("-- Brings an Oracle database of the treasury module to schema version ") + actual +
           QLatin1Char(',')
    << QStringLiteral(
           "-- from any recorded version, or from a database made before versions were recorded whose schema")
    << QStringLiteral(
           "-- is that of version 1 or the one just before it: an older shape lacks tables and columns that no")
    << QStringLiteral("-- step adds.")
    << QStringLiteral("-- Oracle commits each DDL statement: a version is recorded once all its steps are done, and")
    << QStringLiteral("-- each step does nothing where the schema already has it, so a run that stopped is run again")
    << QStringLiteral("-- whole. Index names keep within 30 characters (those of db/schema_oracle.sql).")
    << QStringLiteral("-- Run it whole, with the client reading UTF-8 (its messages are accented):")
    << QStringLiteral("-- NLS_LANG=.AL32UTF8 sqlplus usuario/clave@base @upgrade_oracle.sql")
    << QStringLiteral("-- Made from the version list of src/core/Esquema.cpp (Script_Actualizacion_Oracle);")
    << QStringLiteral("-- a test keeps this file the same as that list.") << QString();
  l << Opciones_SQLPlus() << QString();
  l << QStringLiteral("DECLARE") << QStringLiteral("  n NUMBER;") << QStringLiteral("  v NUMBER;")
    << QStringLiteral("BEGIN");
  for (const QString& linea :
       Si_Oracle(Existe_Tabla_Oracle(tabla), QStringLiteral("n = 0"),
                 {QStringLiteral("CREATE TABLE ") + tabla + QStringLiteral(" (VERSION NUMBER(10) NOT NULL)")})
           .split(QLatin1Char('\n')))
    l << QStringLiteral("  ") + linea;
  // These statements are dynamic because the version table may not exist when this block is
  // compiled. The INSERT adds a row of 0 just when the table is empty, so a second run keeps the
  // version reached.
  l << QStringLiteral("  EXECUTE IMMEDIATE ") +
           Literal_Oracle(QStringLiteral("INSERT INTO ") + tabla +
                          QStringLiteral(" (VERSION) SELECT 0 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM ") + tabla +
                          QLatin1Char(')')) +
           QLatin1Char(';')
    << QStringLiteral("  COMMIT;")
    << QStringLiteral("  EXECUTE IMMEDIATE ") + Literal_Oracle(QStringLiteral("SELECT MAX(VERSION) FROM ") + tabla) +
           QStringLiteral(" INTO v;")
    << QStringLiteral("  IF v > ") + actual + QStringLiteral(" THEN")
    << QStringLiteral(
           "    RAISE_APPLICATION_ERROR(-20000, 'La base de datos tiene una versión del esquema posterior a la ") +
           actual + QStringLiteral(" de este script.');")
    << QStringLiteral("  END IF;") << QStringLiteral("END;") << QStringLiteral("/");
  for (const TVersion_Esquema& v : Versiones_Esquema()) {
    const QString n = QString::number(v.version);
    l << QString() << QStringLiteral("-- Version ") + n + QStringLiteral(": ") + Texto(v.descripcion)
      << QStringLiteral("DECLARE") << QStringLiteral("  n NUMBER;") << QStringLiteral("  v NUMBER;")
      << QStringLiteral("BEGIN") << QStringLiteral("  SELECT MAX(VERSION) INTO v FROM ") + tabla + QLatin1Char(';')
      << QStringLiteral("  IF v < ") + n + QStringLiteral(" THEN");
    for (const TPaso_Esquema& p : v.pasos)
      for (const QString& linea : Sentencia_Paso_Oracle(p).split(QLatin1Char('\n')))
        l << QStringLiteral("    ") + linea;
    // The version goes up after its last step and is committed at once. A run that stops in the
    // middle of version 10 leaves 9 recorded, and the next run enters that block again, passing
    // over the steps already there.
    l << QStringLiteral("    UPDATE ") + tabla + QStringLiteral(" SET VERSION = ") + n + QLatin1Char(';')
      << QStringLiteral("    COMMIT;") << QStringLiteral("  END IF;") << QStringLiteral("END;") << QStringLiteral("/");
  }
  return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

namespace {

QSqlDriver::DbmsType Motor(const QSqlDatabase& db) {
  return db.driver() ? db.driver()->dbmsType() : QSqlDriver::UnknownDbms;
}

// oracle: a server reached as Oracle (the ODBC driver may not say so). retenida: the read failed
// because another connection held the file through the busy timeout.
bool Lee_Version(QSqlDatabase db, bool oracle, int* version, QString* error, bool* retenida = nullptr) {
  if (retenida) *retenida = false;
  const auto falla = [&](const QSqlQuery& q) {
    if (error) *error = q.lastError().text();
    if (retenida) *retenida = Es_Base_Retenida(q.lastError());
    return false;
  };
  *version = 0;
  QSqlQuery q(db);
  const QSqlDriver::DbmsType motor = Motor(db);
  // Oracle: the table of the schema the session works in, or a public synonym of it.
  const QString existe =
      motor == QSqlDriver::SQLite
          ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = '") +
                Texto(kTabla_Version).toLower() + QLatin1Char('\'')
      : oracle || motor == QSqlDriver::Oracle
          ? QStringLiteral("SELECT COUNT(*) FROM ALL_OBJECTS WHERE OBJECT_NAME = '") + Texto(kTabla_Version) +
                QStringLiteral(
                    "' AND (OWNER = SYS_CONTEXT('USERENV', 'CURRENT_SCHEMA') OR OWNER = 'PUBLIC' AND "
                    "OBJECT_TYPE = 'SYNONYM')")
          : QStringLiteral("SELECT CASE WHEN OBJECT_ID(N'") + Texto(kTabla_Version) +
                QStringLiteral("', N'U') IS NULL THEN 0 ELSE 1 END");
  // The catalogue is asked before the table is read, so that a database without the table gives
  // version 0 and not an error.
  if (!q.exec(existe) || !q.next()) return falla(q);
  // Oracle's numbers may come as text or as a double.
  const bool hay_tabla = q.value(0).toDouble() > 0;
  // finish ends the SELECT, which could otherwise keep a SQLite file's read lock while the next
  // statement runs.
  q.finish();
  if (!hay_tabla) return true;
  // MAX returns one row for an empty table too; its NULL converts to 0.
  if (!q.exec(QStringLiteral("SELECT MAX(VERSION) FROM ") + Texto(kTabla_Version)) || !q.next()) return falla(q);
  *version = static_cast<int>(q.value(0).toDouble());
  return true;
}

}  // namespace

bool Lee_Version_Esquema(QSqlDatabase db, int* version, QString* error) {
  return Lee_Version(db, false, version, error);
}

// The file's version, or false with the reading's failure in error.
static bool Version_Del_Archivo(QSqlDatabase db, bool oracle, int* version, QString* error) {
  QString causa;
  if (Lee_Version(db, oracle, version, &causa)) return true;
  if (error) *error = Texto_Lectura_Fallida(causa);
  return false;
}

namespace {

// Runs one statement; false with the engine's text, and ocupada when another connection held
// the database through the busy timeout (SQLITE_BUSY, SQLITE_LOCKED).
bool Ejecuta_Control(QSqlDatabase db, const QString& sentencia, QString* causa, bool* ocupada) {
  QSqlQuery q(db);
  *ocupada = false;
  if (q.exec(sentencia)) return true;
  *causa = q.lastError().text();
  // Unlike Ejecuta, this tells a held database apart from other failures, which decides whether
  // the caller waits or gives up.
  const QString codigo = q.lastError().nativeErrorCode();
  *ocupada = codigo == QLatin1String("5") || codigo == QLatin1String("6");
  return false;
}

// Tables and columns by upper-case name: a table's columns, in order.
using TEstructura = QMap<QString, QStringList>;

// The tables and columns of a SQLite database, or false with the engine's text.
bool Lee_Estructura(QSqlDatabase db, TEstructura* estructura, QString* causa) {
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
    *causa = q.lastError().text();
    return false;
  }
  QStringList tablas;
  while (q.next()) tablas << q.value(0).toString();
  q.finish();
  for (const QString& t : tablas) {
    QStringList& columnas = (*estructura)[t.toUpper()];
    if (!q.exec(QStringLiteral("PRAGMA table_info(\"") + t + QStringLiteral("\")"))) {
      *causa = q.lastError().text();
      return false;
    }
    while (q.next()) columnas << q.value(1).toString().toUpper();
    q.finish();
  }
  return true;
}

// What schema.sql creates, built once in memory from the text built into the program.
const TEstructura* Estructura_Esquema(QString* causa) {
  // The result stays in the statics for later calls. leida turns true after a success, so a failed
  // build returns null with its cause and is tried again on the next call.
  static TEstructura estructura;
  static bool leida = false;
  if (leida) return &estructura;
  const QString nombre = QStringLiteral("ESQUEMA_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  bool ok = true;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
    db.setDatabaseName(QStringLiteral(":memory:"));
    ok = db.open();
    if (!ok) *causa = db.lastError().text();
    QSqlQuery q(db);
    for (const QString& s : Divide_Sentencias(Forma_SQLite(Texto_Esquema_Actual()))) {
      if (!ok) break;
      if (!q.exec(s)) {
        *causa = q.lastError().text();
        ok = false;
      }
    }
    q.finish();
    // Read into a local first, so a reading that stops halfway does not leave partial names in the
    // static.
    TEstructura leido;
    if (ok) ok = Lee_Estructura(db, &leido, causa);
    if (ok) estructura = leido;
    db.close();
  }
  QSqlDatabase::removeDatabase(nombre);
  if (!ok) return nullptr;
  leida = true;
  return &estructura;
}

// The tables ("KX_A") and columns ("KX_B.COLUMNA") of schema.sql that the database lacks.
bool Faltantes(QSqlDatabase db, QStringList* faltan, QString* causa) {
  // Compares names, not types or indexes, and looks one way: tables or columns that the database
  // has beyond schema.sql are not reported. A missing table is named once, without listing its
  // columns.
  const TEstructura* esquema = Estructura_Esquema(causa);
  TEstructura base;
  if (!esquema || !Lee_Estructura(db, &base, causa)) return false;
  for (auto t = esquema->cbegin(); t != esquema->cend(); ++t) {
    const auto b = base.constFind(t.key());
    if (b == base.cend()) {
      *faltan << t.key();
      continue;
    }
    for (const QString& c : t.value())
      if (!b->contains(c)) *faltan << t.key() + QLatin1Char('.') + c;
  }
  return true;
}

// Names up to 12 of the missing items and counts the rest: with 15 missing, the list ends in \" y
// 3 más\".
QString Texto_Forma_Desconocida(const QStringList& faltan) {
  constexpr int kNombrados = 12;
  QString lista = faltan.mid(0, kNombrados).join(QStringLiteral(", "));
  if (faltan.size() > kNombrados) lista += QStringLiteral(" y %1 más").arg(faltan.size() - kNombrados);
  return QStringLiteral(
             "La base de datos no registra la versión de su esquema y no tiene la forma de ninguna versión de este "
             "programa: le faltan %1. No se modificó; debe completarse según db/schema.sql antes de abrirla.")
      .arg(lista);
}

}  // namespace

// Brings the open SQLite file to the current version or leaves it as it was. It reads the version
// without a write lock and returns when that is current; otherwise it takes the lock, reads the
// version again, runs the missing steps, records the new version and commits. Failures after the
// lock is taken leave through deshace. error may be null.
bool Actualiza_Esquema_Local(QSqlDatabase db, QString* error) {
  const int actual = Version_Esquema_Actual();
  int version = 0;
  QString causa, ignorada;
  // A rollback-journal file that another copy upgrades is held whole, reads included: waited
  // for as the write below waits.
  bool leida = false, retenida = false;
  Reintenta(
      [&] {
        leida = Lee_Version(db, false, &version, &causa, &retenida);
        // True ends the waiting: either the version was read or the failure is not a lock, and
        // trying again would not help.
        return leida || !retenida;
      },
      ignorada);
  if (!leida) {
    if (error) *error = retenida ? Texto_Actualizacion_En_Otra_Estacion() : Texto_Lectura_Fallida(causa);
    return false;
  }
  if (version == actual) return true;
  if (version > actual) {
    if (error) *error = Texto_Version_Posterior(version, actual);
    return false;
  }
  // Another copy upgrading the file holds it for as long as its steps take: waited for as the
  // transaction helper waits.
  bool empezada = false, ocupada = false;
  Reintenta(
      [&] {
        // IMMEDIATE takes the write lock at the start. A plain BEGIN would put it off until the
        // first write, and another copy could change the version between the reading below and
        // that write.
        empezada = Ejecuta_Control(db, QStringLiteral("BEGIN IMMEDIATE"), &causa, &ocupada);
        return empezada || !ocupada;
      },
      ignorada);
  if (!empezada) {
    if (error)
      *error = ocupada ? Texto_Actualizacion_En_Otra_Estacion() : Texto_Falla_Actualizacion(version, actual, causa);
    return false;
  }
  // The message is built before the rollback, and the rollback's own outcome goes to perdida, so
  // the cause reported is that of the original failure. It returns false to be used in a return
  // statement.
  const auto deshace = [&](const QString& texto) {
    QString perdida;
    Ejecuta(db, QStringLiteral("ROLLBACK"), &perdida);
    if (error) *error = texto;
    return false;
  };
  // Another copy may have brought it up meanwhile.
  if (!Lee_Version_Esquema(db, &version, &causa)) return deshace(Texto_Falla_Actualizacion(version, actual, causa));
  if (version > actual) return deshace(Texto_Version_Posterior(version, actual));
  if (version == actual) {
    Ejecuta(db, QStringLiteral("ROLLBACK"), &ignorada);
    return true;
  }
  // The version found under the lock is kept apart: it picks the steps, goes into the messages and
  // tells below whether the file was unversioned.
  const int desde = version;
  for (const TVersion_Esquema& v : Versiones_Esquema()) {
    // Versions already applied are passed over: from 9, the work starts at 10.
    if (v.version <= desde) continue;
    for (const TPaso_Esquema& p : v.pasos) {
      // A column can be there already, for instance in an unversioned file made from a later
      // schema; the step then counts as done.
      if (p.tipo == TTipo_Paso_Esquema::Agrega_Columna && Tiene_Columna(db, Texto(p.tabla), Texto(p.nombre))) continue;
      const QString s = Sentencia_Paso_SQLite(p);
      // A unique index step holds three statements, and a query runs one at a time. The failure
      // message carries the whole step; arg with two texts fills both places at once, so a % sign
      // in the SQL is not taken for a place.
      for (const QString& parte : Divide_Sentencias(s))
        if (!Ejecuta(db, parte, &causa))
          return deshace(Texto_Falla_Actualizacion(
              desde, actual, QStringLiteral("paso de la versión %1 (%2): %3").arg(v.version).arg(s, causa)));
    }
  }
  // Emptying the table before the INSERT leaves exactly one row, whatever it held before.
  const QStringList registro{
      QStringLiteral("CREATE TABLE IF NOT EXISTS ") + Texto(kTabla_Version) + QStringLiteral(" (VERSION INT NOT NULL)"),
      QStringLiteral("DELETE FROM ") + Texto(kTabla_Version),
      QStringLiteral("INSERT INTO ") + Texto(kTabla_Version) + QStringLiteral(" (VERSION) VALUES (") +
          QString::number(actual) + QLatin1Char(')')};
  for (const QString& s : registro)
    if (!Ejecuta(db, s, &causa)) return deshace(Texto_Falla_Actualizacion(desde, actual, causa));
  // A file without a version is today's schema only once the steps are done: a shape older than
  // the first version lacks what no step adds.
  if (desde == 0) {
    // The check comes after the steps, since before them the columns they add would be reported as
    // missing, and before the COMMIT, so that a refusal undoes the steps.
    QStringList faltan;
    if (!Faltantes(db, &faltan, &causa)) return deshace(Texto_Falla_Actualizacion(desde, actual, causa));
    if (!faltan.isEmpty()) return deshace(Texto_Forma_Desconocida(faltan));
  }
  // A COMMIT that fails can leave the transaction open, and deshace closes it.
  if (!Ejecuta(db, QStringLiteral("COMMIT"), &causa)) return deshace(Texto_Falla_Actualizacion(desde, actual, causa));
  return true;
}

// Accepts a server whose version equals the program's and refuses the rest with a message that
// names the remedy: a newer program, or the upgrade script of its engine. A server without the
// version table reads as 0 and is told to upgrade.
bool Verifica_Version_Servidor(QSqlDatabase db, bool bOracle, QString* error) {
  const int actual = Version_Esquema_Actual();
  int version = 0;
  if (!Version_Del_Archivo(db, bOracle, &version, error)) return false;
  if (version == actual) return true;
  if (!error) return false;
  if (version > actual)
    *error = Texto_Version_Posterior(version, actual);
  else
    *error = QStringLiteral(
                 "La base de datos tiene la versión %1 del esquema, anterior a la %2 de este programa: debe "
                 "actualizarse con db/%3.")
                 .arg(version)
                 .arg(actual)
                 .arg(bOracle ? QStringLiteral("upgrade_oracle.sql") : QStringLiteral("upgrade_mssql.sql"));
  return false;
}
