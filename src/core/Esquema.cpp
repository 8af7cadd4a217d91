#include "Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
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

namespace {

// Indexes that earlier schemas had and this one replaced.
const char* const kIndices_Retirados[] = {"IX_TES_EGRING_CUENTA_MOV", "IX_TES_EGRING_CUENTA_PAGO",
                                          "IX_TES_EGRING_SIN_BANCO_MOV", "IX_TES_EGRING_SIN_BANCO_PAGO"};

struct TIndice_Esquema {
  QString nombre, tabla, sql;
};

// The CREATE INDEX statements of schema.sql in their SQLite form, read once.
const QList<TIndice_Esquema>& Indices_Esquema() {
  static const QList<TIndice_Esquema> indices = [] {
    QList<TIndice_Esquema> v;
    QFile f(QDir(Directorio_Scripts_BD()).filePath(QStringLiteral("schema.sql")));
    if (!f.open(QIODevice::ReadOnly)) return v;
    static const QRegularExpression crea(QStringLiteral(R"(^CREATE\s+(?:UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString& s : Divide_Sentencias(Forma_SQLite(QString::fromUtf8(f.readAll()))))
      if (const QRegularExpressionMatch m = crea.match(s); m.hasMatch())
        v.push_back({m.captured(1).toLower(), m.captured(2).toLower(), s});
    return v;
  }();
  return indices;
}

}  // namespace

void Actualiza_Indices_Locales(QSqlDatabase db) {
  QSet<QString> indices, tablas;
  {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT type, lower(name) FROM sqlite_master WHERE type IN ('index', 'table')"))) return;
    while (q.next()) (q.value(0).toString() == QLatin1String("index") ? indices : tablas).insert(q.value(1).toString());
  }
  QStringList sentencias;
  for (const char* r : kIndices_Retirados)
    if (indices.contains(QString::fromLatin1(r).toLower())) sentencias << QStringLiteral("DROP INDEX ") + r;
  for (const TIndice_Esquema& i : Indices_Esquema())
    if (tablas.contains(i.tabla) && !indices.contains(i.nombre)) sentencias << i.sql;
  if (sentencias.isEmpty()) return;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return;
  for (const QString& s : sentencias)
    if (!q.exec(s)) {
      q.exec(QStringLiteral("ROLLBACK"));
      return;
    }
  if (!q.exec(QStringLiteral("COMMIT"))) q.exec(QStringLiteral("ROLLBACK"));
}
