// Several running copies of the calculation started together on one database: each waits for
// the others' transactions and all of them finish. The copies are this test program itself,
// running the disabled test below on the shared file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <memory>
#include <vector>

#include "DM_Base_Datos.h"
#include "Reintentos.h"
#include "Vencimientos_Prueba.h"

namespace {

const char* const kVariable_Base = "TES_VENCIMIENTOS_COMPARTIDA";

class VencimientosConcurrentes : public TPruebaCalculo {};

// One copy: the calculation on the shared file. The connection's own wait is short, so each
// copy meets the others' open transactions and the helper's tries do the waiting.
TEST_F(VencimientosConcurrentes, DISABLED_Copia) {
  const QString archivo = qEnvironmentVariable(kVariable_Base);
  ASSERT_FALSE(archivo.isEmpty()) << "la corre la prueba de las copias";
  QString error;
  ASSERT_TRUE(dmBaseDatos->Abre_Local(archivo, &error)) << error.toStdString();
  Ejecuta("PRAGMA busy_timeout = 20");
  iEspera_Reintento_Folio = 10;
  iIntentos_Folio = 2000;
  EXPECT_EQ(calculo.Ejecuta(Parametros()), TResultado_Vencimientos::Finalizado) << Mensajes().join('\n').toStdString();
  EXPECT_TRUE(calculo.Errores().empty()) << Errores().join('\n').toStdString();
}

TEST_F(VencimientosConcurrentes, CuatroCopiasALaVezTerminanTodas) {
  const int tenencias = 300;
  for (int i = 0; i < tenencias; ++i) Planta({QString::number(1000 + i)});
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(kVariable_Base, Archivo_BD());
  std::vector<std::unique_ptr<QProcess>> copias;
  for (int i = 0; i < 4; ++i) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(entorno);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_also_run_disabled_tests", "--gtest_filter=VencimientosConcurrentes.DISABLED_Copia"});
    copias.push_back(std::move(p));
  }
  for (auto& p : copias) {
    ASSERT_TRUE(p->waitForFinished(240000));
    EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
  }
  // Every coupon of the range of every holding, once.
  EXPECT_EQ(Filas("KX_TES_EGRING", "TRANSACCION = 'VCTO'"), 3 * tenencias);
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM (SELECT DISTINCT FOLIO_INTERNO_OMD, NRO_CUPON FROM KX_TES_EGRING WHERE "
                  "TRANSACCION = 'VCTO')"),
            QString::number(3 * tenencias));
}

}  // namespace
