// Several running copies of the payments screen paying the same flows on one database: each
// selects, then all save together. One save writes; every other copy is told, in one box, that
// its flows changed since its selection, and nothing it read is overwritten. The copies are this
// test program itself, running the disabled test below on the shared file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <memory>
#include <vector>

#include "DM_Base_Datos.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

const char* const kVariable_Base = "TES_PAGOS_COMPARTIDA";
const char* const kVariable_Carpeta = "TES_PAGOS_CARPETA";
const char* const kVariable_Copia = "TES_PAGOS_COPIA";
const int kFlujos = 200;
const int kCopias = 8;

// Waits until the file exists; false when it never does (the caller's test then fails).
bool Espera_Archivo(const QString& archivo, const std::vector<std::unique_ptr<QProcess>>* copias = nullptr) {
  for (int i = 0; i < 60000; ++i) {
    if (QFile::exists(archivo)) return true;
    if (copias)
      for (const auto& p : *copias)
        if (p->state() == QProcess::NotRunning) return false;
    QThread::msleep(5);
  }
  return false;
}

class PagosConcurrentes : public TPruebaPagos {};

// One copy: selects the month's commitments, pays every row with its own bank and amount, says
// it is ready, and saves when told to. Its result: written|changed|boxes.
TEST_F(PagosConcurrentes, DISABLED_Copia) {
  const QString archivo = qEnvironmentVariable(kVariable_Base);
  const QDir carpeta(qEnvironmentVariable(kVariable_Carpeta));
  const int copia = qEnvironmentVariableIntValue(kVariable_Copia);
  ASSERT_FALSE(archivo.isEmpty()) << "la corre la prueba de las copias";
  QString error;
  ASSERT_TRUE(dmBaseDatos->Abre_Local(archivo, &error)) << error.toStdString();
  Descarga_Todas_Las_Tablas();
  TPagos_Tesoreria pagos{QString::number(100 + copia)};
  pagos.Filtros.sCartera = "CUI";
  pagos.Filtros.dDesde = TFecha::Desde(2025, 3, 1);
  pagos.Filtros.dHasta = TFecha::Desde(2025, 3, 31);
  pagos.Filtros.bCompras_Ventas = true;
  pagos.dApertura = TFecha::Desde(2025, 3, 31);
  ASSERT_TRUE(pagos.Seleccion()) << Mensajes().join('\n').toStdString();
  ASSERT_EQ(pagos.Filas.Filas(), kFlujos);
  for (int i = 0; i < pagos.Filas.Filas(); ++i) {
    TFila_Pago f = pagos.Filas.Fila(i);
    f.dFecha_Pago = TFecha::Desde(2025, 3, 20);
    f.fMonto_UM_Pagado = 1000;
    f.fMonto_MC_Pagado = 1000 + copia;
    f.sCodigo_Banco = "B" + QString::number(copia);
    f.sCuenta_Banco = "C" + QString::number(copia);
    f.sModificado = "S";
    pagos.Filas.Asigna(i, f);
  }
  pagos.bGrabar = true;
  QFile lista(carpeta.filePath("lista" + QString::number(copia)));
  ASSERT_TRUE(lista.open(QIODevice::WriteOnly));
  lista.close();
  ASSERT_TRUE(Espera_Archivo(carpeta.filePath("adelante")));
  const TResultado_Grabacion r = pagos.Graba();
  QFile resultado(carpeta.filePath("resultado" + QString::number(copia)));
  ASSERT_TRUE(resultado.open(QIODevice::WriteOnly));
  resultado.write(
      (QString::number(r.iGrabadas) + "|" + QString::number(r.iCambiadas) + "|" + Mensajes().join("/")).toUtf8());
}

TEST_F(PagosConcurrentes, OchoCopiasPaganLosMismosFlujosUnaGraba) {
  for (int i = 0; i < kFlujos; ++i)
    Planta_Flujo(
        {.sTransaccion = "COMP", .sFolio = QString::asprintf("C%03d", i), .fMonto_UM = 1000, .fMonto_MC = 1000});
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(kVariable_Base, Archivo_BD());
  entorno.insert(kVariable_Carpeta, Carpeta());
  std::vector<std::unique_ptr<QProcess>> copias;
  for (int i = 0; i < kCopias; ++i) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment e = entorno;
    e.insert(kVariable_Copia, QString::number(i));
    p->setProcessEnvironment(e);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_also_run_disabled_tests", "--gtest_filter=PagosConcurrentes.DISABLED_Copia"});
    copias.push_back(std::move(p));
  }
  const QDir carpeta(Carpeta());
  bool bListas = true;
  for (int i = 0; i < kCopias && bListas; ++i)
    bListas = Espera_Archivo(carpeta.filePath("lista" + QString::number(i)), &copias);
  QFile adelante(carpeta.filePath("adelante"));
  ASSERT_TRUE(adelante.open(QIODevice::WriteOnly));
  adelante.close();
  for (auto& p : copias) {
    ASSERT_TRUE(p->waitForFinished(240000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
  }
  ASSERT_TRUE(bListas);

  int ganadora = -1;
  const QString sCambiadas =
      "No se grabaron " + QString::number(kFlujos) + " de " + QString::number(kFlujos) +
      " registros modificados\nMovimientos cambiados desde la selección o liquidados: " + QString::number(kFlujos) +
      ". Seleccione nuevamente.";
  for (int i = 0; i < kCopias; ++i) {
    QFile f(carpeta.filePath("resultado" + QString::number(i)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
    const QString r = QString::fromUtf8(f.readAll());
    if (r == QString::number(kFlujos) + "|0|Grabación Finalizada") {
      EXPECT_EQ(ganadora, -1) << "dos copias grabaron";
      ganadora = i;
    } else {
      EXPECT_EQ(r, "0|" + QString::number(kFlujos) + "|" + sCambiadas) << i;
    }
  }
  ASSERT_GE(ganadora, 0);
  // Every flow holds the one writer's payment.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE TRANSACCION = 'COMP' AND CODIGO_BANCO = 'B" +
                  QString::number(ganadora) + "' AND CUENTA_BANCO = 'C" + QString::number(ganadora) +
                  "' AND MONTO_MC_PAGADO = " + QString::number(1000 + ganadora) + " AND FECHA_PAGO IS NOT NULL"),
            QString::number(kFlujos));
}

}  // namespace
