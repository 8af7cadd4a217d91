// Several running copies take folios of one transaction from one SQLite file at once.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <memory>
#include <vector>

#include "Base_Datos_Prueba.h"
#include "DM_Base_Datos.h"
#include "Folios.h"
#include "Transaccion.h"

namespace {

struct Resultado {
  QList<qint64> folios;  // taken by every copy
  int sin_folio = 0;     // calls that took none
  bool terminaron = true;
};

class PruebaFoliosConcurrentes : public TPruebaBaseDatos {
 protected:
  // The folio counter at 20, and another copy that takes a folio inside its open save
  // transaction and holds it for ms milliseconds; returns once it says so, with what it printed.
  void Arranca_Copia_Que_Retiene(QProcess& otra, int ms, QByteArray& leido) {
    Ejecuta(
        "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'MOVTES', 'I', ' ', '2000-01-01 00:00:00.000', NULL, 20, "
        "NULL)");
    otra.start(TOMA_FOLIOS_EXE, {"--retiene", Archivo_BD(), "001", "MOVTES", "I", QString::number(ms)});
    ASSERT_TRUE(otra.waitForStarted(10000));
    while (!leido.contains("listo\n") && otra.waitForReadyRead(10000)) leido += otra.readAllStandardOutput();
    ASSERT_TRUE(leido.contains("listo\n")) << otra.readAllStandardError().toStdString();
  }

  // This copy took the folio after the other copy's, without a message; the other copy ended
  // well and the counter stands after both.
  void Comprueba_Folio_Siguiente(QProcess& otra, bool ok, qint64 folio) {
    EXPECT_TRUE(ok);
    EXPECT_EQ(folio, 21);
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    ASSERT_TRUE(otra.waitForFinished(10000));
    EXPECT_EQ(otra.exitCode(), 0) << otra.readAllStandardError().toStdString();
    EXPECT_EQ(Valor("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET"), "22");
  }

  Resultado Ejecuta_Copias(int copias, int llamadas) {
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < copias; ++i) {
      auto p = std::make_unique<QProcess>();
      p->start(TOMA_FOLIOS_EXE, {Archivo_BD(), "001", "MOVTES", "I", QString::number(llamadas)});
      procesos.push_back(std::move(p));
    }
    Resultado r;
    // All open their connection first; then all start together.
    for (auto& p : procesos) {
      if (!p->waitForStarted(10000)) r.terminaron = false;
      while (r.terminaron && !p->canReadLine()) {
        if (!p->waitForReadyRead(10000)) r.terminaron = false;
      }
      if (r.terminaron) {
        EXPECT_EQ(p->readLine().trimmed(), "listo");
      }
    }
    // QProcess buffers what it writes: push it out to every copy before waiting for any.
    for (auto& p : procesos) p->write("ya\n");
    for (auto& p : procesos) p->waitForBytesWritten(10000);
    for (auto& p : procesos) {
      if (!p->waitForFinished(120000) || p->exitCode() != 0) r.terminaron = false;
      const QList<QByteArray> lineas = p->readAllStandardOutput().split('\n');
      int leidas = 0;
      for (const QByteArray& l : lineas) {
        const QByteArray t = l.trimmed();
        if (t.isEmpty() || t == "fin") continue;
        ++leidas;
        if (t == "-")
          ++r.sin_folio;
        else
          r.folios << t.toLongLong();
      }
      EXPECT_EQ(leidas, llamadas) << p->readAllStandardError().toStdString();
    }
    return r;
  }
};

TEST_F(PruebaFoliosConcurrentes, CadaFolioSeEntregaUnaVez) {
  struct Caso {
    const char* nombre;
    const char* limite;
    int copias;
    int llamadas;
    qint64 tomados;  // folios expected: 1..tomados
  };
  const QList<Caso> casos{
      {"sin limite", "NULL", 4, 400, 1600},
      {"con limite", "1000", 4, 400, 1000},
  };
  for (const Caso& c : casos) {
    Ejecuta({"DELETE FROM KX_SYS_FOLIOS_DET",
             QString("INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'MOVTES', 'I', ' ', '2000-01-01 00:00:00.000', "
                     "NULL, 1, %1)")
                 .arg(c.limite)});
    const Resultado r = Ejecuta_Copias(c.copias, c.llamadas);
    ASSERT_TRUE(r.terminaron) << c.nombre;
    const QSet<qint64> distintos(r.folios.begin(), r.folios.end());
    EXPECT_EQ(distintos.size(), r.folios.size()) << c.nombre << ": a folio was handed out twice";
    EXPECT_EQ(r.folios.size(), c.tomados) << c.nombre;
    EXPECT_EQ(r.sin_folio, c.copias * c.llamadas - c.tomados) << c.nombre;
    qint64 faltan = 0;
    for (qint64 f = 1; f <= c.tomados; ++f) faltan += distintos.contains(f) ? 0 : 1;
    EXPECT_EQ(faltan, 0) << c.nombre << ": folios of the range never handed out";
    EXPECT_EQ(Valor("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET"), QString::number(c.tomados + 1)) << c.nombre;
  }
}

// Another copy holds the counter (a folio taken inside its open save transaction) while this
// one opens its own transaction, reads, and then takes a folio: it gets the next one.
TEST_F(PruebaFoliosConcurrentes, FolioEnTransaccionQueYaLeyoMientrasOtraCopiaRetieneElContador) {
  QProcess otra;
  QByteArray leido;
  ASSERT_NO_FATAL_FAILURE(Arranca_Copia_Que_Retiene(otra, 600, leido));
  EXPECT_EQ(leido.split('\n').value(0), "20");

  bool ok = false;
  qint64 folio = 0;
  {
    TTransaccion llamador;
    ASSERT_TRUE(dmBaseDatos->En_Transaccion());
    // A write transaction of "LOCAL" takes the write lock when it begins, so it began only
    // after the other copy committed: its read already sees the other copy's folio.
    EXPECT_EQ(Valor("SELECT Folio_Actual FROM KX_SYS_FOLIOS_DET"), "21");
    iEspera_Reintento_Folio = 100;
    iIntentos_Folio = 5;
    Obtiene_Folio("001", " ", "MOVTES", "I", TFecha::Hoy(), folio, ok);
    EXPECT_TRUE(llamador.Confirmar());
  }
  iEspera_Reintento_Folio = iEspera_Folio_Por_Defecto;
  iIntentos_Folio = iIntentos_Folio_Por_Defecto;
  Comprueba_Folio_Siguiente(otra, ok, folio);
}

// The caller's transaction has not read yet: the folio's increment is its first statement, so
// the connection waits for the other copy's commit and then takes the next folio.
TEST_F(PruebaFoliosConcurrentes, FolioEnTransaccionDelLlamadorMientrasOtraCopiaRetieneElContador) {
  QProcess otra;
  QByteArray leido;
  ASSERT_NO_FATAL_FAILURE(Arranca_Copia_Que_Retiene(otra, 400, leido));
  iEspera_Reintento_Folio = 100;
  iIntentos_Folio = 5;
  bool ok = false;
  qint64 folio = 0;
  {
    TTransaccion llamador;
    Obtiene_Folio("001", " ", "MOVTES", "I", TFecha::Hoy(), folio, ok);
    EXPECT_TRUE(llamador.Confirmar());
  }
  iEspera_Reintento_Folio = iEspera_Folio_Por_Defecto;
  iIntentos_Folio = iIntentos_Folio_Por_Defecto;
  Comprueba_Folio_Siguiente(otra, ok, folio);
}

}  // namespace
