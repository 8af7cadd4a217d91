/*
 * Builds throwaway SQLite databases from script lists and runs each test on one of them. The
 * Crea_Base functions differ only in the scripts they pick, and all end in Crea_Base_Local. SetUp
 * clears the globals, builds and opens the file, then creates the modules and points the program's
 * global pointers at them. TearDown undoes this in reverse, so that no pointer or setting reaches
 * the next test.
 */
#include "Base_Datos_Prueba.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "Credenciales.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Esquema.h"
#include "Formulas_Valorizacion.h"
#include "Paridades.h"
#include "Plataforma.h"
#include "Registro_Caches.h"
#include "Registro_Log.h"
#include "Tasas_Mercado.h"

namespace {

// Creates the file from the scripts and extra statements (in a script of their own beside it).
bool Crea_Con_Extra(const QString& archivo, QStringList scripts, const QStringList& sentencias_extra, QString* error) {
  QString extra;
  if (!sentencias_extra.isEmpty()) {
    extra = archivo + QStringLiteral(".extra.sql");
    QFile f(extra);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // The separator goes between statements only: A and B are written as "A;", a line break and
    // "B", with no semicolon after B.
    f.write(sentencias_extra.join(QStringLiteral(";\n")).toUtf8());
    f.close();
    scripts << extra;
  }
  const bool ok = Crea_Base_Local(archivo, scripts, error);
  // The result is already held in ok, so the temporary script goes away whether the build worked
  // or failed.
  if (!extra.isEmpty()) QFile::remove(extra);
  return ok;
}

QStringList Scripts_Demo() {
  const QDir db(Directorio_Scripts_BD());
  QStringList scripts;
  // Sorting by name fixes the order whatever the file system returns; a missing or empty folder
  // gives an empty list.
  for (const QString& f :
       QDir(db.filePath(QStringLiteral("demo"))).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
    scripts << db.filePath(QStringLiteral("demo/") + f);
  return scripts;
}

}  // namespace

bool Crea_Base_Prueba(const QString& archivo, const QStringList& sentencias_extra, QString* error) {
  const QDir db(Directorio_Scripts_BD());
  return Crea_Con_Extra(archivo,
                        {db.filePath(QStringLiteral("schema.sql")), db.filePath(QStringLiteral("commands.sql"))},
                        sentencias_extra, error);
}

bool Crea_Base_Demo(const QString& archivo, QString* error) {
  const QDir db(Directorio_Scripts_BD());
  return Crea_Base_Local(
      archivo,
      QStringList{db.filePath(QStringLiteral("schema.sql")), db.filePath(QStringLiteral("commands.sql"))} +
          Scripts_Demo(),
      error);
}

bool Crea_Base_Anterior(const QString& archivo, bool bDemo, const QStringList& sentencias_extra, QString* error) {
  QStringList scripts{QStringLiteral(TESORERIA_ESQUEMA_VERSION_1),
                      QDir(Directorio_Scripts_BD()).filePath(QStringLiteral("commands.sql"))};
  if (bDemo) scripts << Scripts_Demo();
  return Crea_Con_Extra(archivo, scripts, sentencias_extra, error);
}

QStringList Argumentos_Demo(const QString& base, const QString& ini) {
  // The arguments are positional, so the empty strings hold their places: with the program name at
  // index 0, base is at 3 and ini at 18.
  return {"tesoreria",
          Invierte_Caracteres("demo"),
          Invierte_Caracteres("demo"),
          base,
          "",
          "",
          "",
          "SUP",
          "001",
          "001",
          "Usuario Demo",
          "SUP",
          "LOCAL",
          "DEMO",
          "",
          "DEMO",
          "1",
          "CL",
          ini,
          "DEMO"};
}

void Descarga_Todas_Las_Tablas() {
  Libera_Todas_Las_Caches();
  bBusca_Inversa = false;
  dFecha_Ref_Paridad = Fecha_Nula;
}

void TPruebaBaseDatos::SetUp() {
  Restablece_Variables_Globales();
  Limpia_RegArrayLog();
  // A failed ASSERT leaves SetUp at once; GoogleTest then skips the test body but still calls
  // TearDown, where resetting an empty unique_ptr does nothing.
  ASSERT_TRUE(dir_.isValid());
  archivo_ = dir_.filePath(QStringLiteral("prueba.db"));
  QString error;
  ASSERT_TRUE(Crea_Base_Prueba(archivo_, {}, &error)) << error.toStdString();
  dialogos = std::make_unique<TDialogosPrueba>();
  salida = std::make_unique<TSalidaPrueba>();
  Descarga_Todas_Las_Tablas();
  base_ = std::make_unique<TdmBaseDatos>();
  // The global only borrows the object; base_ owns it. The modules below follow the same pattern.
  dmBaseDatos = base_.get();
  ASSERT_TRUE(base_->Abre_Local(archivo_, &error)) << error.toStdString();
  paises_ = std::make_unique<TdmPaises>();
  dmPaises = paises_.get();
  memoria_ = std::make_unique<TDMFuncionesMemory>();
  DMFuncionesMemory = memoria_.get();
  valor_cambio_ = std::make_unique<TDM_Leer_Valor_Cambio>();
  DM_Leer_Valor_Cambio = valor_cambio_.get();
  comun_ = std::make_unique<TDataModule_Comun>();
  DataModule_Comun = comun_.get();
  sDriver = QStringLiteral("LOCAL");
  sempresa_usuario = QStringLiteral("001");
  sLogin_sistema = QStringLiteral("PRUEBA");
  sperfil_usuario = QStringLiteral("SUP");
  sArchivo_Ini = dir_.filePath(QStringLiteral("SysZev.ini"));
  sArchivo_Desarrollo = dir_.filePath(QStringLiteral("no-existe-desarrollo.ini"));
  Plataforma::Establece_Directorio_Windows(dir_.filePath(QStringLiteral("windows")));
  Genera_Clave_Ejecucion();
}

void TPruebaBaseDatos::Abre_Base_Demo() {
  QString error;
  const QString demo = Carpeta() + QStringLiteral("/demo.db");
  // On failure this returns from the helper alone; the calling test goes on unless it checks
  // HasFatalFailure.
  ASSERT_TRUE(Crea_Base_Demo(demo, &error)) << error.toStdString();
  // The same connection object is reopened on demo.db, while archivo_ and so Archivo_BD() still
  // name prueba.db.
  ASSERT_TRUE(dmBaseDatos->Abre_Local(demo, &error)) << error.toStdString();
}

void TPruebaBaseDatos::TearDown() {
  Descarga_Todas_Las_Tablas();
  // Each object is destroyed before its global is cleared, so the pointer is still set while the
  // destructor runs.
  comun_.reset();
  DataModule_Comun = nullptr;
  valor_cambio_.reset();
  DM_Leer_Valor_Cambio = nullptr;
  memoria_.reset();
  DMFuncionesMemory = nullptr;
  paises_.reset();
  dmPaises = nullptr;
  base_.reset();
  dmBaseDatos = nullptr;
  salida.reset();
  dialogos.reset();
  Restablece_Variables_Globales();
}

void TPruebaBaseDatos::Ejecuta(const QStringList& sentencias) {
  QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
  // The first failing statement ends the loop; those before it have already run.
  for (const QString& s : sentencias)
    ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString() << "\n" << s.toStdString();
}

QString TPruebaBaseDatos::Valor(const QString& consulta) {
  QSqlQuery q(dmBaseDatos->Conexion_BaseDatos());
  // A failed query and an empty result give the same marker, while a NULL column gives an empty
  // string.
  if (!q.exec(consulta) || !q.next()) return QStringLiteral("<sin fila>");
  return q.value(0).toString();
}
