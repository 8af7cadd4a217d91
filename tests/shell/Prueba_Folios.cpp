/*
 * Checks how folio numbers are handed out, from the KX_SYS_FOLIOS_DET table and from counter
 * files. The table tests insert definitions, take numbers and read the counter back with plain
 * SQL, so the returned number and the stored one are both verified. Other running copies are
 * imitated by a second SQLite connection that holds the write lock and is released by a timer,
 * which can fire only if the routine processes events while it waits. The file tests redirect
 * TMPDIR to a temporary folder and also run several processes at once.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <memory>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "DM_Comun.h"
#include "Folios.h"
#include "Transaccion.h"

namespace {

class PruebaFolios : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A short wait and few tries keep the cases that end in failure quick. Tests that must outlast
    // a lock raise the number of tries themselves.
    iEspera_Reintento_Folio = 100;
    iIntentos_Folio = 3;
  }
  // The wait and the tries are globals that outlive the fixture, so the defaults go back for
  // whatever test runs next in this program.
  void TearDown() override {
    iEspera_Reintento_Folio = iEspera_Folio_Por_Defecto;
    iIntentos_Folio = iIntentos_Folio_Por_Defecto;
    TPruebaBaseDatos::TearDown();
  }
  // Dates are stored at midnight, and an empty end date becomes NULL, a definition without end.
  // The counter and the limit are spliced in without quotes, so the text "NULL" gives a real SQL
  // null.
  void Definicion(const QString& desde, const QString& hasta, const QString& actual, const QString& limite,
                  const QString& transaccion = "MOVTES", const QString& tipo = "I") {
    Ejecuta("INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', '" + transaccion + "', '" + tipo + "', ' ', '" + desde +
            " 00:00:00.000', " + (hasta.isEmpty() ? "NULL" : "'" + hasta + " 00:00:00.000'") + ", " + actual + ", " +
            limite + ")");
  }
  QString Actual(const QString& desde = "2024-01-01") {
    return Valor("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET WHERE Codigo_Transaccion = 'MOVTES' AND Fecha_Desde = '" +
                 desde + " 00:00:00.000'");
  }
  static TFecha F(int a, int m, int d) { return TFecha::Desde(a, m, d); }
  // The folio starts at -1, which tells a value the routine never wrote from a 0 that it did
  // write.
  qint64 Toma(bool& ok, TFecha fecha = F(2024, 6, 1)) {
    qint64 folio = -1;
    Obtiene_Folio("001", " ", "MOVTES", "I", fecha, folio, ok);
    return folio;
  }
};

TEST_F(PruebaFolios, EntregaElValorAntesDelIncremento) {
  Definicion("2024-01-01", "", "100", "NULL");
  bool ok = false;
  qint64 folio = 0;
  // Verifying returns the next number without using it up: the counter is still 100 afterwards.
  // Taking it returns 100 as well, but leaves 101.
  Verifica_Definicion_Folio("001", " ", "MOVTES", "I", F(2024, 6, 1), folio, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(folio, 100);
  EXPECT_EQ(Actual(), "100");
  EXPECT_EQ(Toma(ok), 100);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Actual(), "101");
  EXPECT_EQ(Toma(ok), 101);
  EXPECT_EQ(Actual(), "102");
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaFolios, FueraDeRangoMuestraLaCajaYNoToma) {
  // The limit itself can still be handed out: at 50 of 50 the call returns 50 and leaves 51. The
  // next call finds 51 above 50, refuses and leaves the counter alone.
  Definicion("2024-01-01", "", "50", "50");
  bool ok = false;
  EXPECT_EQ(Toma(ok), 50);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Actual(), "51");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());

  Toma(ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Actual(), "51");
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Sistema");
  EXPECT_EQ(dialogos->Ultimo().texto,
            "No se encontró definición vigente para folio\nPara: 001 - MOVTES - I -  \n"
            "Folio supero rango definido\nAvise al administrador del sistema");
}

TEST_F(PruebaFolios, DefinicionVigentePorFecha) {
  // Two definitions with separate counters. The end date is stored as midnight but covers its
  // whole day, so noon on 31 December 2023 still takes 10 from the first. A date before both finds
  // nothing.
  Definicion("2023-01-01", "2023-12-31", "10", "NULL");
  Definicion("2024-01-01", "", "500", "NULL");
  bool ok = false;
  EXPECT_EQ(Toma(ok, F(2024, 1, 15)), 500);
  EXPECT_EQ(Toma(ok, F(2023, 12, 31).Suma_Dias(0.5)), 10);  // its last day, at noon
  EXPECT_EQ(Actual("2023-01-01"), "11");
  EXPECT_EQ(Actual("2024-01-01"), "501");
  Toma(ok, F(2022, 12, 31));
  EXPECT_FALSE(ok);
}

TEST_F(PruebaFolios, SinDefinicionOFolioNuloEsSilencioso) {
  bool ok = true;
  // With no row the routine itself sets the folio to 0, replacing the -1 from Toma.
  EXPECT_EQ(Toma(ok), 0);
  EXPECT_FALSE(ok);
  Definicion("2024-01-01", "", "NULL", "NULL");
  Toma(ok);
  EXPECT_FALSE(ok);
  qint64 folio = -1;
  Obtiene_Folio("001", " ", "MOVTES", "P", F(2024, 6, 1), folio, ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaFolios, DentroDeLaTransaccionDelLlamador) {
  Definicion("2024-01-01", "", "7", "NULL");
  // The routine must join the open transaction and leave it open. The number becomes final only
  // with the caller's own commit.
  TTransaccion llamador;
  bool ok = false;
  EXPECT_EQ(Toma(ok), 7);
  EXPECT_TRUE(dmBaseDatos->En_Transaccion());
  EXPECT_TRUE(llamador.Confirmar());
  EXPECT_EQ(Actual(), "8");
}

// Inside a caller's transaction a refusal shows no box: its text comes back for the caller,
// and only the same call outside a transaction shows it.
TEST_F(PruebaFolios, DentroDeUnaTransaccionElRechazoVuelveComoTexto) {
  Definicion("2024-01-01", "", "51", "50");
  const QString rango =
      "No se encontró definición vigente para folio\nPara: 001 - MOVTES - I -  \n"
      "Folio supero rango definido\nAvise al administrador del sistema";
  const struct {
    const char* nombre;
    QString tipo;  // "P" has no definition: a silent refusal
    QString motivo;
  } casos[] = {{"fuera de rango", "I", rango}, {"sin definición", "P", ""}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // ok and motivo start with values no refusal should leave, so the checks prove that the
    // routine wrote both, even when the text is empty.
    bool ok = true;
    qint64 folio = -1;
    QString motivo = "?";
    {
      TTransaccion llamador;
      Obtiene_Folio("001", " ", "MOVTES", c.tipo, F(2024, 6, 1), folio, ok, motivo);
      EXPECT_FALSE(ok);
      EXPECT_EQ(motivo, c.motivo);
      ok = true;
      motivo = "?";
      Verifica_Definicion_Folio("001", " ", "MOVTES", c.tipo, F(2024, 6, 1), folio, ok, motivo);
      EXPECT_FALSE(ok);
      EXPECT_EQ(motivo, c.motivo);
      EXPECT_TRUE(dmBaseDatos->En_Transaccion());
      EXPECT_TRUE(dialogos->mensajes.isEmpty());
    }
    // The caller's block has ended, so this call runs outside its transaction, and a refusal with
    // a text now shows the box too.
    Obtiene_Folio("001", " ", "MOVTES", c.tipo, F(2024, 6, 1), folio, ok, motivo);
    EXPECT_EQ(motivo, c.motivo);
    EXPECT_EQ(dialogos->Textos(), c.motivo.isEmpty() ? QStringList{} : QStringList{c.motivo});
    dialogos->mensajes.clear();
  }
  EXPECT_EQ(Actual(), "51");
  // A counter whose update keeps failing: the tries end with the text, and still no box.
  Ejecuta({"UPDATE KX_SYS_FOLIOS_DET SET Folio_Hasta = NULL",
           "CREATE TRIGGER ocupado BEFORE UPDATE ON KX_SYS_FOLIOS_DET BEGIN SELECT RAISE(ABORT, 'ocupado'); END"});
  // With the limit removed, 51 passes the range check, and the refusal comes from the trigger that
  // aborts each update. The 3 in the expected text is the iIntentos_Folio set in SetUp.
  TTransaccion llamador;
  bool ok = true;
  qint64 folio = -1;
  QString motivo;
  Obtiene_Folio("001", " ", "MOVTES", "I", F(2024, 6, 1), folio, ok, motivo);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(
      motivo.startsWith("No se pudo obtener folio\nPara: 001 - MOVTES - I -  \n"
                        "El contador de folios sigue bloqueado después de 3 intentos\n"))
      << motivo.toStdString();
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

// A second connection that holds the write lock of the database file, as another running
// copy in the middle of its save.
class Bloqueo {
 public:
  // Connection names are global to the process, so a random one avoids clashes. BEGIN IMMEDIATE
  // takes the write lock at once, while a plain BEGIN would wait for the first write.
  explicit Bloqueo(const QString& archivo) : nombre_(QUuid::createUuid().toString()) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", nombre_);
    db.setDatabaseName(archivo);
    db.open();
    QSqlQuery(db).exec("BEGIN IMMEDIATE");
  }
  // Qt wants no handle in use when a connection is removed; the one in Suelta is local and already
  // gone here.
  ~Bloqueo() {
    Suelta();
    QSqlDatabase::removeDatabase(nombre_);
  }
  // May run twice, from the test and again from the destructor: the second time the connection is
  // closed and nothing happens. The false argument keeps the look-up from reopening it.
  void Suelta() {
    QSqlDatabase db = QSqlDatabase::database(nombre_, false);
    if (db.isOpen()) {
      QSqlQuery(db).exec("ROLLBACK");
      db.close();
    }
  }

 private:
  QString nombre_;
};

TEST_F(PruebaFolios, ReintentaConLaVentanaVivaYTomaAlSoltarseElBloqueo) {
  Definicion("2024-01-01", "", "20", "NULL");
  // SQLite would otherwise block the thread while it waits for the lock. After 20 ms it gives up,
  // and the waiting passes to the routine's own pauses.
  Ejecuta("PRAGMA busy_timeout = 20");
  // Twenty tries with 100 ms between them last about two seconds, well beyond the release at 250
  // ms.
  iIntentos_Folio = 20;
  Bloqueo bloqueo(Archivo_BD());
  int latidos = 0;
  QTimer latido;
  QObject::connect(&latido, &QTimer::timeout, [&] { ++latidos; });
  // At one beat every 10 ms, about 25 fit in the 250 ms before the release. The test asks for 10,
  // which leaves room for a slow machine.
  latido.start(10);
  QTimer::singleShot(250, [&] { bloqueo.Suelta(); });
  bool ok = false;
  EXPECT_EQ(Toma(ok), 20);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Actual(), "21");
  // The window's timers ran while the routine waited between tries.
  EXPECT_GE(latidos, 10);
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaFolios, SeRindeTrasLosIntentosConMensajeClaro) {
  Definicion("2024-01-01", "", "20", "NULL");
  Ejecuta("PRAGMA busy_timeout = 20");
  iIntentos_Folio = 3;
  // Held for the whole call, so all three tries fail. No transaction may stay open afterwards, and
  // the counter must still be 20.
  Bloqueo bloqueo(Archivo_BD());
  bool ok = true;
  Toma(ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(dmBaseDatos->En_Transaccion());
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->Ultimo().titulo, "Sistema");
  EXPECT_TRUE(
      dialogos->Ultimo().texto.startsWith("No se pudo obtener folio\nPara: 001 - MOVTES - I -  \n"
                                          "El contador de folios sigue bloqueado después de 3 intentos\n"))
      << dialogos->Ultimo().texto.toStdString();
  EXPECT_TRUE(dialogos->Ultimo().texto.endsWith("\nIntente nuevamente o avise al administrador del sistema"));
  bloqueo.Suelta();
  EXPECT_EQ(Actual(), "20");
}

TEST_F(PruebaFolios, ElLimiteVaEnLaActualizacionMisma) {
  // The check passes at 50 of 50; while the update waits for the lock, another copy takes
  // the last folio. The update must then change nothing.
  Definicion("2024-01-01", "", "50", "50");
  Ejecuta("PRAGMA busy_timeout = 20");
  iIntentos_Folio = 20;
  const QString otra = QUuid::createUuid().toString();
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", otra);
    db.setDatabaseName(Archivo_BD());
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec("BEGIN IMMEDIATE");
    // The increment and the release of the lock arrive together with the COMMIT, so the waiting
    // update next sees 51. The lambda looks the connection up by name instead of keeping a handle
    // to it.
    QTimer::singleShot(150, [otra] {
      QSqlDatabase db = QSqlDatabase::database(otra, false);
      QSqlQuery(db).exec("UPDATE KX_SYS_FOLIOS_DET SET Folio_Actual = Folio_Actual + 1");
      QSqlQuery(db).exec("COMMIT");
    });
    bool ok = true;
    Toma(ok);
    EXPECT_FALSE(ok);
    // 51 and not 52: only the other connection's increment took effect.
    EXPECT_EQ(Actual(), "51");
    ASSERT_EQ(dialogos->mensajes.size(), 1);
    EXPECT_TRUE(dialogos->Ultimo().texto.contains("Folio supero rango definido"));
    db.close();
  }
  QSqlDatabase::removeDatabase(otra);
}

// Between tries the window keeps running, but never while a transaction is open: no other
// screen's work may run inside it.
TEST_F(PruebaFolios, LaEsperaNoAtiendeEventosDentroDeUnaTransaccion) {
  int atendidos = 0;
  {
    TTransaccion transaccion;
    ASSERT_TRUE(dmBaseDatos->En_Transaccion());
    // Due at once, so it runs the first time events are processed. Inside the transaction Espera
    // must last its full 60 ms without that happening; the call after the block then delivers it.
    QTimer::singleShot(0, [&] { ++atendidos; });
    QElapsedTimer reloj;
    reloj.start();
    Espera(60);
    EXPECT_GE(reloj.elapsed(), 60);
    EXPECT_EQ(atendidos, 0);
  }
  Espera(30);
  EXPECT_EQ(atendidos, 1);
}

// The counter files are looked for in the temporary folder, which Qt takes from TMPDIR on Unix.
// Child processes inherit the variable, so the copies started below share the same files.
class PruebaCorrelativoArchivo : public ::testing::Test {
 protected:
  void SetUp() override {
    anterior_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", dir_.path().toLocal8Bit());
  }
  void TearDown() override {
    // An empty earlier value is treated as unset, and the variable is removed.
    if (anterior_.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", anterior_);
  }
  QString Archivo(const QString& nombre) { return QDir(dir_.path()).filePath(nombre + ".dat"); }
  void Escribe(const QString& nombre, const QByteArray& contenido) {
    QFile f(Archivo(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
  }
  // A missing file gives a marker text, so that a failed comparison shows it plainly.
  QString Lee(const QString& nombre) {
    QFile f(Archivo(nombre));
    if (!f.open(QIODevice::ReadOnly)) return "<no existe>";
    return QString::fromLatin1(f.readAll()).trimmed();
  }
  QTemporaryDir dir_;
  QByteArray anterior_;
};

TEST_F(PruebaCorrelativoArchivo, SiguienteNumeroDelContador) {
  struct Caso {
    const char* nombre;
    QByteArray contenido;  // empty: no file
    QString texto;
    bool ok;
    QString resultado;
    QString archivo;
  };
  // The name is trimmed and the new number appended: 7 in the file gives frmMovimiento8 and stores
  // 8. No file counts as zero, so the first number is 1. Unreadable content fails with 0 appended
  // and the file untouched.
  const QList<Caso> casos{
      {"siete", "7\r\n", " frmMovimiento ", true, "frmMovimiento8", "8"},
      {"sin archivo", "", "frmMovimiento", true, "frmMovimiento1", "1"},
      {"ilegible", "xyz\n", "frmMovimiento", false, "frmMovimiento0", "xyz"},
  };
  for (const Caso& c : casos) {
    const QString contador = QString("contador_") + c.nombre;
    if (!c.contenido.isEmpty()) Escribe(contador, c.contenido);
    QString texto = c.texto;
    // Starts as the opposite of the expected result, so a match proves that the routine set it.
    bool ok = !c.ok;
    Siguiente_Correlativo_Archivo(texto, contador, ok);
    EXPECT_EQ(ok, c.ok) << c.nombre;
    EXPECT_EQ(texto, c.resultado) << c.nombre;
    EXPECT_EQ(Lee(contador), c.archivo) << c.nombre;
  }
  QString texto = "frmMovimiento";
  bool ok = false;
  Siguiente_Correlativo_Archivo(texto, "contador_siete", ok);
  EXPECT_EQ(texto, "frmMovimiento9");
}

// Copies of the program on one workstation share a counter file: every number goes to one call.
TEST_F(PruebaCorrelativoArchivo, CopiasALaVezNoRepitenNumeros) {
  constexpr int kCopias = 8, kLlamadas = 50;
  std::vector<std::unique_ptr<QProcess>> copias;
  for (int i = 0; i < kCopias; ++i) {
    copias.push_back(std::make_unique<QProcess>());
    copias.back()->start(TOMA_FOLIOS_EXE, {"--correlativo", "contador_ventanas", QString::number(kLlamadas)});
  }
  // Each copy reports "listo" and then waits for a line. Releasing them only when all are ready
  // makes their calls overlap, instead of running one after another as the processes start.
  for (auto& p : copias) {
    ASSERT_TRUE(p->waitForStarted(10000));
    while (!p->canReadLine()) ASSERT_TRUE(p->waitForReadyRead(10000));
    ASSERT_EQ(p->readLine().trimmed(), "listo");
  }
  for (auto& p : copias) p->write("ya\n");
  // No event loop runs here, so this wait is what pushes the line out to each copy.
  for (auto& p : copias) p->waitForBytesWritten(10000);
  QList<int> numeros;
  for (auto& p : copias) {
    ASSERT_TRUE(p->waitForFinished(120000));
    EXPECT_EQ(p->exitCode(), 0);
    for (const QByteArray& l : p->readAllStandardOutput().split('\n'))
      if (const QByteArray t = l.trimmed(); !t.isEmpty() && t != "fin") numeros << t.toInt();
  }
  std::sort(numeros.begin(), numeros.end());
  QList<int> esperados;
  // Eight copies with 50 calls must give exactly 1 to 400. After sorting, a repeated or a skipped
  // number breaks the equality.
  for (int n = 1; n <= kCopias * kLlamadas; ++n) esperados << n;
  EXPECT_EQ(numeros, esperados);
  EXPECT_EQ(Lee("contador_ventanas"), QString::number(kCopias * kLlamadas));
}

}  // namespace
