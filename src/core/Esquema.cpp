#include "Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

QString Forma_SQLite(const QString& script) {
  static const QRegularExpression tipo_texto(
      QStringLiteral(R"(\b(N?VARCHAR|N?CHAR)\s*\(\s*(\d+|MAX)\s*\)(?!\s+COLLATE))"),
      QRegularExpression::CaseInsensitiveOption);
  QString salida = script;
  salida.replace(tipo_texto, QStringLiteral("\\1(\\2) COLLATE RTRIM"));
  return salida;
}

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
          if (j + 1 < n && script[j + 1] == QLatin1Char('\'')) {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      actual += script.mid(i, j - i + 1);
      i = j;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
      while (i < n && script[i] != QLatin1Char('\n')) ++i;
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

bool Crea_Base_Local(const QString& archivo, const QStringList& scripts, QString* error) {
  QFile::remove(archivo);
  QFile::remove(archivo + QStringLiteral("-wal"));
  QFile::remove(archivo + QStringLiteral("-shm"));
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
// regenerates db/upgrade_mssql.sql (Script_Actualizacion_MSSQL; a test compares them). Old rows
// must keep their meaning with the new column NULL. Versions are never edited once released.
//
// A database made before versions were recorded reads as 0: it runs every step, and each step
// is skipped where the database already has it. The oldest schema brought up this way is the
// one before version 1 (every table of today's schema but KX_TMP_SALDOS_CTACTE).
const std::vector<TVersion_Esquema>& Versiones_Esquema() {
  using T = TTipo_Paso_Esquema;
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
       "The identity of the database, which names it in the files of a folder that other databases share "
       "(its row is written the first time it is needed).",
       {{T::Crea_Tabla, "KX_SYS_IDENTIDAD_BASE", "",
         "(CLAVE INT NOT NULL PRIMARY KEY, IDENTIFICADOR VARCHAR(32) NOT NULL)"}}},
  };
  return versiones;
}

int Version_Esquema_Actual() { return Versiones_Esquema().back().version; }

namespace {

const char kTabla_Version[] = "KX_SYS_VERSION_ESQUEMA";

QString Texto(const char* s) { return QString::fromUtf8(s); }

QString Literal_MSSQL(const QString& s) {
  return QStringLiteral("N'") + QString(s).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
}

QString Exec_MSSQL(const QString& sentencia) {
  return QStringLiteral("  EXEC (") + Literal_MSSQL(sentencia) + QStringLiteral(");");
}

QString Existe_Indice_MSSQL(const TPaso_Esquema& p) {
  return QStringLiteral("EXISTS (SELECT 1 FROM sys.indexes WHERE name = ") + Literal_MSSQL(Texto(p.nombre)) +
         QStringLiteral(" AND object_id = OBJECT_ID(") + Literal_MSSQL(Texto(p.tabla)) + QStringLiteral("))");
}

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

QString Sentencia_Paso_SQLite(const TPaso_Esquema& p) {
  const QString tabla = Texto(p.tabla), nombre = Texto(p.nombre), definicion = Forma_SQLite(Texto(p.definicion));
  switch (p.tipo) {
    case TTipo_Paso_Esquema::Agrega_Columna:
      return QStringLiteral("ALTER TABLE ") + tabla + QStringLiteral(" ADD COLUMN ") + nombre + QLatin1Char(' ') +
             definicion;
    case TTipo_Paso_Esquema::Crea_Tabla:
      return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + tabla + QLatin1Char(' ') + definicion;
    case TTipo_Paso_Esquema::Crea_Indice:
      return QStringLiteral("CREATE INDEX IF NOT EXISTS ") + nombre + QStringLiteral(" ON ") + tabla +
             QLatin1Char(' ') + definicion;
    case TTipo_Paso_Esquema::Quita_Indice: return QStringLiteral("DROP INDEX IF EXISTS ") + nombre;
  }
  return {};
}

QString Sentencia_Paso_MSSQL(const TPaso_Esquema& p) {
  const QString tabla = Texto(p.tabla), nombre = Texto(p.nombre), definicion = Texto(p.definicion);
  switch (p.tipo) {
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
  }
  return {};
}

QString Script_Actualizacion_MSSQL() {
  const QString actual = QString::number(Version_Esquema_Actual());
  const QString version = QStringLiteral("(SELECT MAX(VERSION) FROM ") + Texto(kTabla_Version) + QLatin1Char(')');
  QStringList l;
  l << QStringLiteral("-- Brings a SQL Server database of the treasury module to schema version ") + actual +
           QLatin1Char(',')
    << QStringLiteral("-- from any earlier version or from a database made before versions were recorded.")
    << QStringLiteral("-- One transaction: a step that fails leaves the database as it was. Each step does")
    << QStringLiteral("-- nothing where the database already has it. Run it whole: sqlcmd -b -i upgrade_mssql.sql")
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
    l << QString() << QStringLiteral("-- Version ") + n + QStringLiteral(": ") + Texto(v.descripcion)
      << QStringLiteral("IF ") + version + QStringLiteral(" < ") + n << QStringLiteral("BEGIN");
    for (const TPaso_Esquema& p : v.pasos)
      for (const QString& linea : Sentencia_Paso_MSSQL(p).split(QLatin1Char('\n'))) l << QStringLiteral("  ") + linea;
    l << QStringLiteral("  UPDATE ") + Texto(kTabla_Version) + QStringLiteral(" SET VERSION = ") + n + QLatin1Char(';')
      << QStringLiteral("END;");
  }
  l << QString() << QStringLiteral("COMMIT TRANSACTION;");
  return l.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool Lee_Version_Esquema(QSqlDatabase db, int* version, QString* error) {
  *version = 0;
  QSqlQuery q(db);
  const bool sqlite = db.driver() && db.driver()->dbmsType() == QSqlDriver::SQLite;
  const QString existe =
      sqlite ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = '") +
                   Texto(kTabla_Version).toLower() + QLatin1Char('\'')
             : QStringLiteral("SELECT CASE WHEN OBJECT_ID(N'") + Texto(kTabla_Version) +
                   QStringLiteral("', N'U') IS NULL THEN 0 ELSE 1 END");
  if (!q.exec(existe) || !q.next()) {
    if (error) *error = q.lastError().text();
    return false;
  }
  const bool hay_tabla = q.value(0).toInt() > 0;
  q.finish();
  if (!hay_tabla) return true;
  if (!q.exec(QStringLiteral("SELECT MAX(VERSION) FROM ") + Texto(kTabla_Version)) || !q.next()) {
    if (error) *error = q.lastError().text();
    return false;
  }
  *version = q.value(0).toInt();
  return true;
}

// The file's version, or false with the reading's failure in error.
static bool Version_Del_Archivo(QSqlDatabase db, int* version, QString* error) {
  QString causa;
  if (Lee_Version_Esquema(db, version, &causa)) return true;
  if (error) *error = Texto_Lectura_Fallida(causa);
  return false;
}

bool Actualiza_Esquema_Local(QSqlDatabase db, QString* error) {
  const int actual = Version_Esquema_Actual();
  int version = 0;
  if (!Version_Del_Archivo(db, &version, error)) return false;
  if (version == actual) return true;
  QString causa;
  if (version > actual) {
    if (error) *error = Texto_Version_Posterior(version, actual);
    return false;
  }
  if (!Ejecuta(db, QStringLiteral("BEGIN IMMEDIATE"), &causa)) {
    if (error) *error = Texto_Falla_Actualizacion(version, actual, causa);
    return false;
  }
  const auto deshace = [&](const QString& texto) {
    QString ignorada;
    Ejecuta(db, QStringLiteral("ROLLBACK"), &ignorada);
    if (error) *error = texto;
    return false;
  };
  // Another copy may have brought it up meanwhile.
  if (!Lee_Version_Esquema(db, &version, &causa)) return deshace(Texto_Falla_Actualizacion(version, actual, causa));
  if (version > actual) return deshace(Texto_Version_Posterior(version, actual));
  const int desde = version;
  for (const TVersion_Esquema& v : Versiones_Esquema()) {
    if (v.version <= desde) continue;
    for (const TPaso_Esquema& p : v.pasos) {
      if (p.tipo == TTipo_Paso_Esquema::Agrega_Columna && Tiene_Columna(db, Texto(p.tabla), Texto(p.nombre))) continue;
      const QString s = Sentencia_Paso_SQLite(p);
      if (!Ejecuta(db, s, &causa))
        return deshace(Texto_Falla_Actualizacion(
            desde, actual, QStringLiteral("paso de la versión %1 (%2): %3").arg(v.version).arg(s, causa)));
    }
  }
  const QStringList registro{
      QStringLiteral("CREATE TABLE IF NOT EXISTS ") + Texto(kTabla_Version) + QStringLiteral(" (VERSION INT NOT NULL)"),
      QStringLiteral("DELETE FROM ") + Texto(kTabla_Version),
      QStringLiteral("INSERT INTO ") + Texto(kTabla_Version) + QStringLiteral(" (VERSION) VALUES (") +
          QString::number(actual) + QLatin1Char(')'),
      QStringLiteral("COMMIT")};
  for (const QString& s : registro)
    if (!Ejecuta(db, s, &causa)) return deshace(Texto_Falla_Actualizacion(desde, actual, causa));
  return true;
}

bool Verifica_Version_Servidor(QSqlDatabase db, QString* error) {
  const int actual = Version_Esquema_Actual();
  int version = 0;
  if (!Version_Del_Archivo(db, &version, error)) return false;
  if (version == actual) return true;
  if (error)
    *error = version > actual ? Texto_Version_Posterior(version, actual)
                              : QStringLiteral(
                                    "La base de datos tiene la versión %1 del esquema, anterior a la %2 de "
                                    "este programa: debe actualizarse con db/upgrade_mssql.sql.")
                                    .arg(version)
                                    .arg(actual);
  return false;
}
