// The schema versions: a database of an earlier release opens as one made from today's
// schema; a newer one, or a step that fails, is refused with one message and left as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "Esquema.h"
#include "Reintentos.h"

namespace {

// Tables with every column's declared type, collation, null rule and key; indexes with their
// definition; and the version row. Sorted, so that two files compare line by line.
QStringList Estructura(const QString& archivo) {
  QStringList l;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "ESTRUCTURA");
    db.setDatabaseName(archivo);
    if (!db.open()) return {"no abre"};
    sqlite3* h = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    QSqlQuery q(db);
    q.exec("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'");
    QStringList tablas;
    while (q.next()) {
      if (q.value(0).toString() == "table") {
        tablas << q.value(1).toString();
        l << "tabla " + q.value(1).toString().toUpper();
      } else if (q.value(0).toString() == "index" && !q.value(3).isNull()) {
        QString sql = q.value(3).toString().simplified().toUpper();
        sql.remove("IF NOT EXISTS ");
        l << "índice " + q.value(1).toString().toUpper() + " " + q.value(2).toString().toUpper() + " " + sql;
      }
    }
    for (const QString& t : tablas) {
      QSqlQuery c(db);
      c.exec("PRAGMA table_info(" + t + ")");
      while (c.next()) {
        const QByteArray tabla = t.toUtf8(), columna = c.value(1).toString().toUtf8();
        const char *tipo = nullptr, *intercalacion = nullptr;
        int no_nulo = 0, clave = 0, autoinc = 0;
        sqlite3_table_column_metadata(h, "main", tabla.constData(), columna.constData(), &tipo, &intercalacion,
                                      &no_nulo, &clave, &autoinc);
        l << QString("columna %1.%2 %3 %4%5%6 %7")
                 .arg(t.toUpper(), c.value(1).toString().toUpper(), QString::fromUtf8(tipo).toUpper(),
                      QString::fromUtf8(intercalacion), no_nulo ? " NOT NULL" : "", clave ? " KEY" : "",
                      c.value(4).toString());
      }
    }
    QSqlQuery v(db);
    if (v.exec("SELECT VERSION FROM KX_SYS_VERSION_ESQUEMA"))
      while (v.next()) l << "versión " + v.value(0).toString();
  }
  QSqlDatabase::removeDatabase("ESTRUCTURA");
  l.sort();
  return l;
}

QByteArray Bytes(const QString& archivo) {
  QFile f(archivo);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no se lee");
}

// The file in the rollback-journal mode: a switch to WAL writes its header.
void Sin_Wal(const QString& archivo) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "SIN_WAL");
    db.setDatabaseName(archivo);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("PRAGMA journal_mode=DELETE") && q.next());
    ASSERT_EQ(q.value(0).toString(), "delete");
  }
  QSqlDatabase::removeDatabase("SIN_WAL");
}

// The lines of a that b lacks, with a's name, and the other way round.
QString Diferencias(const QStringList& a, const QStringList& b) {
  QStringList d;
  for (const QString& x : a)
    if (!b.contains(x)) d << "- " + x;
  for (const QString& x : b)
    if (!a.contains(x)) d << "+ " + x;
  return d.join("\n");
}

class VersionEsquema : public ::testing::Test {
 protected:
  // Opens the file as the program does; false with the message.
  bool Abre(const QString& archivo, QString* error) {
    TdmBaseDatos base;
    const bool ok = base.Abre_Local(archivo, error);
    EXPECT_EQ(base.Conectado(), ok);
    return ok;
  }
  QString Archivo(const QString& nombre) { return dir.filePath(nombre); }
  QTemporaryDir dir;
};

TEST_F(VersionEsquema, LasVersionesSeSiguenYUnaBaseNuevaTieneLaActual) {
  int esperada = 1;
  for (const TVersion_Esquema& v : Versiones_Esquema()) {
    EXPECT_EQ(v.version, esperada++);
    EXPECT_FALSE(v.pasos.empty()) << v.version;
  }
  QString error;
  ASSERT_TRUE(Crea_Base_Prueba(Archivo("nueva.db"), {}, &error)) << error.toStdString();
  EXPECT_TRUE(Estructura(Archivo("nueva.db")).contains("versión " + QString::number(Version_Esquema_Actual())));
  ASSERT_TRUE(Crea_Base_Demo(Archivo("demo.db"), &error)) << error.toStdString();
  EXPECT_TRUE(Estructura(Archivo("demo.db")).contains("versión " + QString::number(Version_Esquema_Actual())));
}

// Each earlier shape, opened twice, ends as a database made from today's schema.sql.
TEST_F(VersionEsquema, UnaBaseAnteriorQuedaComoUnaNueva) {
  QString error;
  ASSERT_TRUE(Crea_Base_Prueba(Archivo("nueva.db"), {}, &error)) << error.toStdString();
  const QStringList nueva = Estructura(Archivo("nueva.db"));
  struct TCaso {
    const char* nombre;
    bool anterior;
    QStringList extra;
  };
  const TCaso casos[] = {
      {"la versión 1, sin versión registrada", true, {}},
      {"antes de la versión 1",
       true,
       {"DROP TABLE KX_TMP_SALDOS_CTACTE", "ALTER TABLE KX_RES_MERCADO DROP COLUMN Valor_Par_UM"}},
      {"el esquema de hoy sin la tabla de versión", false, {"DROP TABLE KX_SYS_VERSION_ESQUEMA"}},
      {"la versión 3 registrada",
       false,
       {"DROP INDEX IX_TES_EGRING_CARTERA_MOV", "DROP INDEX IX_TES_EGRING_ORIGEN",
        "CREATE INDEX IX_TES_EGRING_CUENTA_MOV ON KX_TES_EGRING (Empresa, CARTERA, CODIGO_BANCO, CUENTA_BANCO, "
        "Fecha_Mov)",
        "UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = 3"}},
      {"la versión 10 registrada, con sus índices de flujos por cartera",
       false,
       {"DROP INDEX IX_TES_EGRING_CARTERA_MOV", "DROP INDEX IX_TES_EGRING_CARTERA_TRANSACCION",
        "CREATE INDEX IX_TES_EGRING_CARTERA_MOV ON KX_TES_EGRING (Empresa, CARTERA, Fecha_Mov)",
        "UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = 10"}},
      {"la versión 11 registrada, sin la moneda de los pagos",
       false,
       {"ALTER TABLE KX_TES_EGRING DROP COLUMN MONEDA_MC_PAGADO", "ALTER TABLE KX_TES_EGRING DROP COLUMN ORIGEN_PAGO",
        "ALTER TABLE KX_TES_EGRING_VORTAN DROP COLUMN MONEDA_MC_PAGADO",
        "ALTER TABLE KX_TES_EGRING_VORTAN DROP COLUMN ORIGEN_PAGO", "DROP TABLE KX_CTR_ANULACION_REPETIDA",
        "ALTER TABLE KX_SYS_IDENTIDAD_BASE DROP COLUMN LUGAR",
        "ALTER TABLE KX_TES_EGRING_REMESAS_DET DROP COLUMN MONTO_UM_PAGADO",
        "ALTER TABLE KX_TES_EGRING_REMESAS_DET DROP COLUMN MONTO_MC_PAGADO",
        "UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = 11"}},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString archivo = Archivo(QString(c.nombre).replace(' ', '_') + ".db");
    ASSERT_TRUE(c.anterior ? Crea_Base_Anterior(archivo, false, c.extra, &error)
                           : Crea_Base_Prueba(archivo, c.extra, &error))
        << error.toStdString();
    EXPECT_NE(Estructura(archivo), nueva);
    for (int vez = 0; vez < 2; ++vez) {
      EXPECT_TRUE(Abre(archivo, &error)) << error.toStdString();
      const QStringList abierta = Estructura(archivo);
      EXPECT_EQ(abierta, nueva) << vez << "\n" << Diferencias(nueva, abierta).toStdString();
    }
  }
}

// The cancellation register of a database from before its key may list a folio twice (two
// copies annulled it together): the upgrade keeps the earliest row of each folio and kind (by its
// time, then as written), moves the others to the register of repeated annulments with their
// users, reasons and remarks, and the key then refuses another; the XRT annulment's process rows
// are not keyed.
TEST_F(VersionEsquema, LasAnulacionesRepetidasQuedanEnUnaPorFolio) {
  int version_clave = 0;
  for (const TVersion_Esquema& v : Versiones_Esquema())
    for (const TPaso_Esquema& p : v.pasos)
      if (QString::fromUtf8(p.nombre) == "UX_CTR_ANULACION") version_clave = v.version;
  ASSERT_GT(version_clave, 0);
  const QString fila =
      "INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio, Fecha_hora, Login_Sistema, "
      "Observacion) VALUES ('%1', '%2', '%3', '%4', %5, 'USR', '%6')";
  const QString archivo = Archivo("repetidas.db");
  QString error;
  ASSERT_TRUE(Crea_Base_Prueba(
      archivo,
      {"DROP INDEX UX_CTR_ANULACION", "DROP TABLE KX_CTR_ANULACION_REPETIDA",
       "UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = " + QString::number(version_clave - 1),
       fila.arg("001", "MOVTES", "5", "I", "'2025-03-06 10:00:00.000'", "primera"),
       fila.arg("001", "MOVTES", "5 ", "I", "'2025-03-06 09:00:00.000'", "segunda, la más temprana"),
       fila.arg("001", "MOVTES", "5", "I", "NULL", "tercera, sin hora"),
       fila.arg("001", "MOVTES", "6", "I", "NULL", "sin hora"), fila.arg("001", "MOVTES", "6", "I", "NULL", "otra"),
       fila.arg("001", "MOVTES", "5", "P", "NULL", "otro tipo"),
       fila.arg("002", "MOVTES", "5", "I", "NULL", "otra empresa"),
       fila.arg("001", "MOVXRT", "10/03/202514:05", "I", "NULL", "proceso"),
       fila.arg("001", "MOVXRT", "10/03/202514:05", "I", "NULL", "proceso otra vez")},
      &error))
      << error.toStdString();
  ASSERT_TRUE(Abre(archivo, &error)) << error.toStdString();
  QStringList filas, repetidas;
  bool repetida = false;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "REPETIDAS");
    db.setDatabaseName(archivo);
    ASSERT_TRUE(db.open());
    const QString texto =
        "SELECT Empresa || '|' || Transaccion || '|' || Folio || '|' || Tipo_Folio || '|' || Login_Sistema || '|' || "
        "Observacion FROM ";
    QSqlQuery q(db);
    q.exec(texto + "KX_CTR_ANULACION");
    while (q.next()) filas << q.value(0).toString();
    q.exec(texto + "KX_CTR_ANULACION_REPETIDA");
    while (q.next()) repetidas << q.value(0).toString();
    QSqlQuery otra(db);
    repetida = otra.exec(fila.arg("001", "MOVTES", "5  ", "I", "NULL", "cuarta"));
    EXPECT_TRUE(otra.exec(fila.arg("001", "MOVXRT", "10/03/202514:05", "I", "NULL", "y otra")));
  }
  QSqlDatabase::removeDatabase("REPETIDAS");
  filas.sort();
  repetidas.sort();
  EXPECT_EQ(filas,
            (QStringList{"001|MOVTES|5 |I|USR|segunda, la más temprana", "001|MOVTES|5|P|USR|otro tipo",
                         "001|MOVTES|6|I|USR|sin hora", "001|MOVXRT|10/03/202514:05|I|USR|proceso",
                         "001|MOVXRT|10/03/202514:05|I|USR|proceso otra vez", "002|MOVTES|5|I|USR|otra empresa"}));
  EXPECT_EQ(repetidas, (QStringList{"001|MOVTES|5|I|USR|primera", "001|MOVTES|5|I|USR|tercera, sin hora",
                                    "001|MOVTES|6|I|USR|otra"}));
  EXPECT_FALSE(repetida);
}

// A database of version 11 knows no currency of its paid MC: the upgrade gives each paid flow the
// one the rule that wrote it used, and marks "?" the flows it cannot tell.
TEST_F(VersionEsquema, LosPagosDeUnaBaseAnteriorTomanSuMoneda) {
  const QString flujo =
      "INSERT INTO KX_TES_EGRING (Empresa, Transaccion, FOLIO_INTERNO, TIPO_MOVIMIENTO, CARTERA, MONEDA_CARTERA, "
      "Fecha_Mov, Fecha_Pago, MONTO_UM_MOVIMIENTO, MONTO_MC_MOVIMIENTO, MONTO_UM_PAGADO, MONTO_MC_PAGADO, "
      "CODIGO_BANCO, CUENTA_BANCO) VALUES ('%1', 'VCTO', '%2', 'I', 'CUI', %3, '2025-03-06 00:00:00.000', %4, 100, "
      "3800000, %5, %6, %7, %8)";
  const QString cuenta =
      "INSERT INTO KX_SYS_ID_CTA (Codigo_Identidad, Tipo_Cuenta, Identidad_cta, Nro_Cuenta, Fecha_Desde, Moneda) "
      "VALUES ('%1', 'BCO', 'BANCO2', '%2', '2020-01-01 00:00:00.000', '%3')";
  const QString pago = "'2025-03-06 15:30:00.000'";
  struct TCaso {
    const char* folio;
    QString fila;
    const char* esperado;  // MONEDA_MC_PAGADO|ORIGEN_PAGO
  };
  // Company 001 pays by account ("MOVTO_CAJA"); 002 does not.
  const TCaso casos[] = {
      {"1", flujo.arg("001", "1", "'CLP'", pago, "100", "3989.53", "'BANCO2'", "'CTA-USD'"), "USD|A"},
      {"2", flujo.arg("002", "2", "'CLP'", pago, "100", "3810000", "'BANCO2'", "'CTA-USD'"), "CLP|A"},
      {"3", flujo.arg("002", "3", "'CLP'", pago, "100", "3989.53", "'BANCO2'", "'CTA-USD'"), "USD|A"},
      {"4", flujo.arg("001", "4", "'CLP'", pago, "100", "100", "NULL", "''"), "|?"},
      {"5", flujo.arg("001", "5", "'CLP'", pago, "100", "3810000", "NULL", "NULL"), "CLP|A"},
      {"6", flujo.arg("002", "6", "NULL", pago, "100", "3810000", "NULL", "NULL"), "UF|A"},
      {"7", flujo.arg("001", "7", "'CLP'", "NULL", "0", "0", "NULL", "NULL"), "|"},
      {"8", flujo.arg("001", "8", "'CLP'", pago, "100", "3810000", "'BANCO2'", "'CTA-XXX'"), "|?"},
  };
  QStringList extra{
      "ALTER TABLE KX_TES_EGRING DROP COLUMN MONEDA_MC_PAGADO", "ALTER TABLE KX_TES_EGRING DROP COLUMN ORIGEN_PAGO",
      "ALTER TABLE KX_TES_EGRING_VORTAN DROP COLUMN MONEDA_MC_PAGADO",
      "ALTER TABLE KX_TES_EGRING_VORTAN DROP COLUMN ORIGEN_PAGO", "UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = 11",
      "INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('001', 'MOVTO_CAJA')",
      "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera, Moneda_Cartera) VALUES ('002', 'CUI', 'UF')",
      cuenta.arg("001", "CTA-USD", "USD"), cuenta.arg("002", "CTA-USD", "USD"),
      // Company 002's flow 3 is paid by a settlement, into its account.
      "INSERT INTO KX_TES_EGRING_LIQUIDACION (EMPRESA, CARTERA, TRANSACCION, FOLIO_INTERNO, "
      "TRANSACCION_EGRING, FOLIO_INTERNO_EGRING, TIPO_MOVIMIENTO) VALUES ('002', 'CUI', 'LIQTES', "
      "'9', 'VCTO', '3', 'I')"};
  for (const TCaso& c : casos) extra << c.fila;
  const QString archivo = Archivo("version_11.db");
  QString error;
  ASSERT_TRUE(Crea_Base_Prueba(archivo, extra, &error)) << error.toStdString();
  ASSERT_TRUE(Abre(archivo, &error)) << error.toStdString();
  QMap<QString, QString> leidas;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "VERSION_11");
    db.setDatabaseName(archivo);
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    ASSERT_TRUE(
        q.exec("SELECT FOLIO_INTERNO, COALESCE(MONEDA_MC_PAGADO, '') || '|' || COALESCE(ORIGEN_PAGO, '') "
               "FROM KX_TES_EGRING"));
    while (q.next()) leidas[q.value(0).toString()] = q.value(1).toString();
  }
  QSqlDatabase::removeDatabase("VERSION_11");
  for (const TCaso& c : casos) EXPECT_EQ(leidas.value(c.folio), c.esperado) << "flujo " << c.folio;
}

TEST_F(VersionEsquema, UnaBasePosteriorSeRechazaSinTocarla) {
  const QString archivo = Archivo("posterior.db");
  const QString posterior = QString::number(Version_Esquema_Actual() + 1);
  ASSERT_TRUE(Crea_Base_Prueba(
      archivo, {"UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = " + posterior, "DROP INDEX IX_TES_EGRING_ORIGEN"}));
  // Not in WAL mode: the program switches a file it opens, but not one it refuses.
  Sin_Wal(archivo);
  const QStringList antes = Estructura(archivo);
  const QByteArray bytes = Bytes(archivo);
  QString error;
  EXPECT_FALSE(Abre(archivo, &error));
  EXPECT_EQ(error, "La base de datos tiene la versión " + posterior + " del esquema, posterior a la " +
                       QString::number(Version_Esquema_Actual()) +
                       " de este programa: debe abrirse con un programa más reciente.");
  EXPECT_EQ(Estructura(archivo), antes);
  EXPECT_TRUE(Bytes(archivo) == bytes);
}

// A file of a development shape older than the first version, without a version: the steps
// leave it short of tables and columns, so it is refused, named, and left byte for byte.
TEST_F(VersionEsquema, UnaBaseDeFormaDesconocidaSeRechazaSinTocarla) {
  const QString archivo = Archivo("desarrollo.db");
  QString error;
  ASSERT_TRUE(Crea_Base_Anterior(archivo, false,
                                 {"DROP TABLE KX_XRT_COD_FLUJOS", "ALTER TABLE KX_TES_CTACTE DROP COLUMN COMPONENTE",
                                  "ALTER TABLE KX_TES_CTACTE DROP COLUMN Version", "DROP TABLE KX_TMP_SALDOS_CTACTE"},
                                 &error))
      << error.toStdString();
  Sin_Wal(archivo);
  const QByteArray bytes = Bytes(archivo);
  const QString mensaje =
      "La base de datos no registra la versión de su esquema y no tiene la forma de ninguna versión de este "
      "programa: le faltan KX_TES_CTACTE.COMPONENTE, KX_TES_CTACTE.VERSION, KX_XRT_COD_FLUJOS. No se modificó; debe "
      "completarse según db/schema.sql antes de abrirla.";
  for (int vez = 0; vez < 2; ++vez) {
    EXPECT_FALSE(Abre(archivo, &error)) << vez;
    EXPECT_EQ(error, mensaje) << vez;
    EXPECT_TRUE(Bytes(archivo) == bytes) << vez;
  }
  EXPECT_FALSE(QFile::exists(archivo + "-wal"));
  EXPECT_FALSE(QFile::exists(archivo + "-journal"));
}

// The copy that holds the file while it upgrades (here, any holder of its write lock): another
// copy opening it waits with the transaction helper's tries, then finds it done or says so, in
// the box of its own (not the connection's error). A rollback-journal file is held whole, reads
// included, so the first read and the version's wait too; a WAL file only for writing.
TEST_F(VersionEsquema, UnaActualizacionEnOtraCopiaSeEspera) {
  struct TEsperas {
    TEsperas() {
      iEspera_Ocupada = 20;
      iEspera_Reintento_Folio = 20;
    }
    ~TEsperas() {
      iEspera_Ocupada = iEspera_Ocupada_Por_Defecto;
      iEspera_Reintento_Folio = iEspera_Folio_Por_Defecto;
      iIntentos_Folio = iIntentos_Folio_Por_Defecto;
    }
  } esperas;
  // Holds the file from another connection with its begin until soltar, then commits.
  struct TOtra_Copia {
    TOtra_Copia(const QString& archivo, const char* inicio) {
      hilo = std::thread([this, nombre = archivo.toUtf8(), inicio] {
        sqlite3* h = nullptr;
        if (sqlite3_open(nombre.constData(), &h) == SQLITE_OK &&
            sqlite3_exec(h, inicio, nullptr, nullptr, nullptr) == SQLITE_OK)
          tomada = true;
        lista = true;
        while (!soltar) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
      });
      while (!lista) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~TOtra_Copia() {
      soltar = true;
      hilo.join();
    }
    std::atomic<bool> lista{false}, tomada{false}, soltar{false};
    std::thread hilo;
  };
  const QString anterior =
      "UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = " + QString::number(Version_Esquema_Actual() - 1);
  const QString actual = "versión " + QString::number(Version_Esquema_Actual());
  struct TCaso {
    const char* nombre;
    bool wal;
    const char* inicio;
    bool sube;  // the file is of the version before
  };
  const TCaso casos[] = {
      {"WAL, escritura retenida", true, "BEGIN IMMEDIATE", true},
      {"diario de reversión, archivo retenido, versión anterior", false, "BEGIN EXCLUSIVE", true},
      {"diario de reversión, archivo retenido, versión actual", false, "BEGIN EXCLUSIVE", false},
  };
  int n = 0;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QString error;
    const QString espera = Archivo(QString("espera%1.db").arg(++n));
    ASSERT_TRUE(Crea_Base_Prueba(espera, c.sube ? QStringList{anterior} : QStringList{}, &error))
        << error.toStdString();
    if (!c.wal) Sin_Wal(espera);
    {
      TOtra_Copia otra(espera, c.inicio);
      ASSERT_TRUE(otra.tomada);
      iIntentos_Folio = 1000;
      std::thread suelta([&otra] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        otra.soltar = true;
      });
      EXPECT_TRUE(Abre(espera, &error)) << error.toStdString();
      suelta.join();
    }
    EXPECT_TRUE(Estructura(espera).contains(actual));

    const QString retenida = Archivo(QString("retenida%1.db").arg(n));
    ASSERT_TRUE(Crea_Base_Prueba(retenida, c.sube ? QStringList{anterior} : QStringList{}, &error))
        << error.toStdString();
    if (!c.wal) Sin_Wal(retenida);
    const QStringList antes = Estructura(retenida);
    bool rechazo = false;
    {
      TOtra_Copia otra(retenida, c.inicio);
      ASSERT_TRUE(otra.tomada);
      iIntentos_Folio = 3;
      TdmBaseDatos base;
      EXPECT_FALSE(base.Abre_Local(retenida, &error));
      EXPECT_FALSE(base.Conectado());
      rechazo = base.Rechazo_Esquema();
    }
    EXPECT_EQ(error,
              "La base de datos se está actualizando en otra estación… Vuelva a abrir el programa cuando termine.");
    EXPECT_TRUE(rechazo);
    EXPECT_EQ(Estructura(retenida), antes);
  }
}

// A server is only read: one of another version is refused with the way out.
TEST_F(VersionEsquema, UnServidorDeOtraVersionSeRechaza) {
  const QString archivo = Archivo("servidor.db");
  ASSERT_TRUE(Crea_Base_Prueba(archivo, {}));
  const QString actual = QString::number(Version_Esquema_Actual());
  const QString anterior = QString::number(Version_Esquema_Actual() - 1);
  const QString posterior = QString::number(Version_Esquema_Actual() + 1);
  const std::pair<QString, QString> casos[] = {
      {"SELECT 1", ""},
      {"UPDATE KX_SYS_VERSION_ESQUEMA SET VERSION = " + anterior,
       "La base de datos tiene la versión " + anterior + " del esquema, anterior a la " + actual +
           " de este programa: debe actualizarse con db/upgrade_mssql.sql."},
      {"DROP TABLE KX_SYS_VERSION_ESQUEMA", "La base de datos tiene la versión 0 del esquema, anterior a la " + actual +
                                                " de este programa: debe actualizarse con db/upgrade_mssql.sql."},
      {"CREATE TABLE KX_SYS_VERSION_ESQUEMA (VERSION INT NOT NULL)",
       "La base de datos tiene la versión 0 del esquema, anterior a la " + actual +
           " de este programa: debe actualizarse con db/upgrade_mssql.sql."},
      {"INSERT INTO KX_SYS_VERSION_ESQUEMA VALUES (" + posterior + ")",
       "La base de datos tiene la versión " + posterior + " del esquema, posterior a la " + actual +
           " de este programa: debe abrirse con un programa más reciente."},
  };
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "SERVIDOR");
    db.setDatabaseName(archivo);
    ASSERT_TRUE(db.open());
    for (const auto& [sentencia, mensaje] : casos) {
      SCOPED_TRACE(sentencia.toStdString());
      QSqlQuery q(db);
      ASSERT_TRUE(q.exec(sentencia));
      q.finish();
      QString error;
      EXPECT_EQ(Verifica_Version_Servidor(db, false, &error), mensaje.isEmpty());
      EXPECT_EQ(error, mensaje);
      // Oracle is upgraded by its own script.
      QString oracle;
      EXPECT_EQ(Verifica_Version_Servidor(db, true, &oracle), mensaje.isEmpty());
      const QString esperado = QString(mensaje).replace("upgrade_mssql.sql", "upgrade_oracle.sql");
      EXPECT_EQ(oracle, esperado);
    }
  }
  QSqlDatabase::removeDatabase("SERVIDOR");
}

// The remittance detail is missing: the step of its column fails, and the steps of the versions
// before it (the payment columns) are undone with it.
TEST_F(VersionEsquema, UnPasoQueFallaNoDejaNada) {
  const QString archivo = Archivo("sin_detalle.db");
  QString error;
  ASSERT_TRUE(Crea_Base_Anterior(archivo, false, {"DROP TABLE KX_TES_EGRING_REMESAS_DET"}, &error))
      << error.toStdString();
  const QStringList antes = Estructura(archivo);
  EXPECT_FALSE(Abre(archivo, &error));
  EXPECT_TRUE(error.startsWith("No se pudo actualizar la base de datos de la versión 0 a la " +
                               QString::number(Version_Esquema_Actual()) +
                               " del esquema: paso de la versión 3 (ALTER TABLE KX_TES_EGRING_REMESAS_DET ADD COLUMN "
                               "PAGA_DIVIDENDO CHAR(1) COLLATE RTRIM NULL): no such table: KX_TES_EGRING_REMESAS_DET"))
      << error.toStdString();
  EXPECT_EQ(Estructura(archivo), antes) << Diferencias(antes, Estructura(archivo)).toStdString();
  EXPECT_FALSE(antes.join("\n").contains("FECHA_PAGO_LEIDO"));
}

// The SQL Server script is the list's: each step, guarded, in its version's block.
TEST(ScriptMSSQL, EsElDeLaListaDeVersiones) {
  QFile f(QDir(Directorio_Scripts_BD()).filePath("upgrade_mssql.sql"));
  // TESORERIA_REGENERA_MSSQL=1 writes the script from the list (after a new version).
  if (qEnvironmentVariableIsSet("TESORERIA_REGENERA_MSSQL")) {
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Script_Actualizacion_MSSQL().toUtf8());
    f.close();
  }
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString script = QString::fromUtf8(f.readAll());
  EXPECT_EQ(script, Script_Actualizacion_MSSQL())
      << "db/upgrade_mssql.sql must be the text of Script_Actualizacion_MSSQL():\n"
      << Script_Actualizacion_MSSQL().toStdString();
  // Its messages are accented: sqlcmd must read it as UTF-8.
  EXPECT_TRUE(script.contains("sqlcmd -b -f 65001 -i upgrade_mssql.sql"));
  for (const TVersion_Esquema& v : Versiones_Esquema()) {
    const qsizetype bloque = script.indexOf("< " + QString::number(v.version) + "\nBEGIN\n");
    ASSERT_GE(bloque, 0) << v.version;
    for (const TPaso_Esquema& p : v.pasos) {
      QString paso = Sentencia_Paso_MSSQL(p);
      paso.replace("\n", "\n  ");
      const qsizetype donde = script.indexOf("  " + paso + "\n", bloque);
      EXPECT_GT(donde, bloque) << v.version << " " << p.tabla << " " << p.nombre;
      EXPECT_LT(donde, script.indexOf("\nEND;", bloque)) << v.version << " " << p.tabla << " " << p.nombre;
    }
  }
  // Its statements split where T-SQL ends them: each opens with a T-SQL keyword, every
  // BEGIN has its END, and each dynamic statement's quotes close.
  const QStringList sentencias = Divide_Sentencias(script);
  static const QRegularExpression inicio("^(SET|BEGIN|IF|UPDATE|END|COMMIT)\\b");
  int bloques = 0;
  for (const QString& s : sentencias) {
    EXPECT_TRUE(inicio.match(s).hasMatch()) << s.toStdString();
    bloques +=
        s.count(QRegularExpression("^BEGIN$", QRegularExpression::MultilineOption)) - (s.startsWith("END") ? 1 : 0);
  }
  EXPECT_EQ(bloques, 0);
}

}  // namespace
