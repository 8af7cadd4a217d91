// Small tool for the launcher and the demo: creates the demo database (with its sample files in
// the folder "archivos" beside it) and scrambles the credentials the way the program unscrambles
// them.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

#include "Credenciales.h"
#include "Esquema.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  QTextStream salida(stdout);
  QTextStream errores(stderr);
  if (args.size() == 3 && args[1] == QLatin1String("invierte")) {
    salida << Invierte_Caracteres(args[2]) << Qt::endl;
    return 0;
  }
  if (args.size() == 3 && args[1] == QLatin1String("crear-demo")) {
    const QDir db(Directorio_Scripts_BD());
    QStringList scripts{db.filePath(QStringLiteral("schema.sql")), db.filePath(QStringLiteral("commands.sql"))};
    QStringList demo =
        QDir(db.filePath(QStringLiteral("demo"))).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& f : demo) scripts << db.filePath(QStringLiteral("demo/") + f);
    QString error;
    if (!Crea_Base_Local(args[2], scripts, &error)) {
      errores << "No se pudo crear la base de demostración: " << error << Qt::endl;
      return 1;
    }
    // The planner's statistics of the new database, as SQLite advises once its rows are in.
    {
      QSqlDatabase bd = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ESTADISTICAS"));
      bd.setDatabaseName(args[2]);
      if (bd.open()) {
        {
          QSqlQuery q(bd);
          q.exec(QStringLiteral("ANALYZE"));
          q.exec(QStringLiteral("PRAGMA optimize"));
        }
        bd.close();
      }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ESTADISTICAS"));
    // The sample files go to the demo's own folder beside its database: what a load writes
    // beside its input (an error file) stays there, out of the source tree.
    const QDir origen(db.filePath(QStringLiteral("demo/archivos")));
    const QString carpeta = QFileInfo(args[2]).absoluteDir().filePath(QStringLiteral("archivos"));
    if (!QDir().mkpath(carpeta)) {
      errores << "No se pudo crear la carpeta " << carpeta << Qt::endl;
      return 1;
    }
    for (const QString& f : origen.entryList(QDir::Files, QDir::Name)) {
      const QString copia = QDir(carpeta).filePath(f);
      QFile::remove(copia);
      if (!QFile::copy(origen.filePath(f), copia) ||
          !QFile::setPermissions(copia, QFile::permissions(copia) | QFile::WriteOwner)) {
        errores << "No se pudo copiar " << origen.filePath(f) << " a " << carpeta << Qt::endl;
        return 1;
      }
    }
    return 0;
  }
  errores << "Uso: tesoreria-util invierte <texto> | crear-demo <archivo.db>" << Qt::endl;
  return 2;
}
