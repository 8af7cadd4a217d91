// Several running copies of the payments screen paying the same flows on one database: each
// selects, then all save together. One save writes; every other copy is told, in one box, that
// its flows changed since its selection, and nothing it read is overwritten. The copies are this
// test program itself, running the disabled test below on the shared file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "DM_Base_Datos.h"
#include "Liquidaciones.h"
#include "Pagos_Prueba.h"
#include "Pagos_Tesoreria.h"

namespace {

const char* const kVariable_Base = "TES_PAGOS_COMPARTIDA";
const char* const kVariable_Carpeta = "TES_PAGOS_CARPETA";
const char* const kVariable_Copia = "TES_PAGOS_COPIA";
// What a copy does: "banco" pays every row with its own bank (the default), "sin_banco" pays them
// without one, "liquida" settles them all in one settlement.
const char* const kVariable_Modo = "TES_PAGOS_MODO";
const int kFlujos = 200;
const int kCopias = 8;

// A copy tells it is ready by this line on its output, and waits for a line on its input before
// it saves: neither side waits on a clock.
const char kLista[] = "COPIA_LISTA";
// Only a safety net against a copy that hangs, below the program's test timeout
// (tests/payments/CMakeLists.txt) so that a hang is reported with the copies' output.
const int kLimite_Ms = 25 * 60 * 1000;

// In a copy: says it is ready and waits until the test lets every copy go (or ends).
void Lista_Y_Espera() {
  std::fputs((std::string(kLista) + "\n").c_str(), stdout);
  std::fflush(stdout);
  std::string linea;
  std::getline(std::cin, linea);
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
  const QString sModo = qEnvironmentVariable(kVariable_Modo);
  const QString sPid = QString::number(100 + copia);
  TFiltros_Pagos filtros;
  filtros.sCartera = "CUI";
  filtros.dDesde = TFecha::Desde(2025, 3, 1);
  filtros.dHasta = TFecha::Desde(2025, 3, 31);
  filtros.bCompras_Ventas = true;
  auto resultado = [&](int iGrabadas, int iCambiadas) {
    QFile f(carpeta.filePath("resultado" + QString::number(copia)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((QString::number(iGrabadas) + "|" + QString::number(iCambiadas) + "|" + Mensajes().join("/")).toUtf8());
  };
  if (sModo == QLatin1String("liquida")) {
    // One settlement of every row into the copy's account.
    TSeleccion_Liquidaciones s(sPid);
    ASSERT_TRUE(s.Selecciona(filtros, true, filtros.dHasta)) << Mensajes().join('\n').toStdString();
    const std::vector<TFila_Liquidacion> filas = s.Filas(true);
    ASSERT_EQ(static_cast<int>(filas.size()), kFlujos);
    QList<int> marcas;
    for (int i = 0; i < kFlujos; ++i) marcas << i;
    ASSERT_EQ(Abre_Liquidacion(filas, marcas, 0), TApertura_Liquidacion::Nueva);
    TLiquidacion_Det det(sPid, filtros.dHasta);
    det.Carga_Nueva(filas, marcas);
    det.sBanco = "BANCO1";
    det.sCuenta = "CTA-CLP";
    ASSERT_TRUE(det.Sale_Fecha(TFecha::Desde(2025, 3, 20))) << Mensajes().join('\n').toStdString();
    ASSERT_TRUE(det.Acepta()) << Mensajes().join('\n').toStdString();
    Lista_Y_Espera();
    const TResultado_Liquidaciones r = Graba_Liquidaciones(sPid, 100 + copia, "T");
    resultado(r.iGrabadas, r.iCambiadas);
    return;
  }
  const bool bBanco = sModo != QLatin1String("sin_banco");
  TPagos_Tesoreria pagos{sPid};
  pagos.Filtros = filtros;
  pagos.dApertura = filtros.dHasta;
  ASSERT_TRUE(pagos.Seleccion()) << Mensajes().join('\n').toStdString();
  ASSERT_EQ(pagos.Filas.Filas(), kFlujos);
  for (int i = 0; i < pagos.Filas.Filas(); ++i) {
    TFila_Pago f = pagos.Filas.Fila(i);
    f.dFecha_Pago = TFecha::Desde(2025, 3, 20);
    f.fMonto_UM_Pagado = 1000;
    f.fMonto_MC_Pagado = 1000 + copia;
    f.sCodigo_Banco = bBanco ? "B" + QString::number(copia) : QString();
    f.sCuenta_Banco = bBanco ? "C" + QString::number(copia) : QString();
    f.sModificado = "S";
    Sella_Tecleado(f);
    pagos.Filas.Asigna(i, f);
  }
  pagos.bGrabar = true;
  Lista_Y_Espera();
  const TResultado_Grabacion r = pagos.Graba();
  resultado(r.iGrabadas, r.iCambiadas);
}

// The copies in their modes, started together, told to save together once all are ready; false
// when a copy failed before it was ready.
void Corre_Copias(const QString& sBase, const QString& sCarpeta, const QStringList& modos) {
  QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
  entorno.insert(kVariable_Base, sBase);
  entorno.insert(kVariable_Carpeta, sCarpeta);
  std::vector<std::unique_ptr<QProcess>> copias;
  for (int i = 0; i < modos.size(); ++i) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment e = entorno;
    e.insert(kVariable_Copia, QString::number(i));
    e.insert(kVariable_Modo, modos[i]);
    p->setProcessEnvironment(e);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {"--gtest_also_run_disabled_tests", "--gtest_filter=PagosConcurrentes.DISABLED_Copia"});
    copias.push_back(std::move(p));
  }
  // Each copy's output, kept whole for the failure messages.
  std::vector<QByteArray> salidas(copias.size());
  const QDeadlineTimer limite(kLimite_Ms);
  bool bListas = true;
  for (size_t i = 0; i < copias.size() && bListas; ++i) {
    QProcess& p = *copias[i];
    while (!salidas[i].contains(kLista)) {
      salidas[i] += p.readAll();
      if (salidas[i].contains(kLista)) break;
      if (p.state() == QProcess::NotRunning || limite.hasExpired()) {
        bListas = false;
        break;
      }
      p.waitForReadyRead(static_cast<int>(limite.remainingTime()));
    }
    EXPECT_TRUE(bListas) << "copia " << i << " no quedó lista:\n" << salidas[i].toStdString();
  }
  // Every copy goes on at once; a copy that is not ready ends when its input closes.
  for (auto& p : copias) {
    if (bListas) p->write("adelante\n");
    p->closeWriteChannel();
  }
  for (size_t i = 0; i < copias.size(); ++i) {
    QProcess& p = *copias[i];
    const bool bTermino = p.waitForFinished(static_cast<int>(std::max<qint64>(limite.remainingTime(), 1)));
    salidas[i] += p.readAll();
    ASSERT_TRUE(bTermino) << "copia " << i << ":\n" << salidas[i].toStdString();
    EXPECT_EQ(p.exitCode(), 0) << salidas[i].toStdString();
  }
  ASSERT_TRUE(bListas);
}

// Copies that pay without a bank race copies that pay with one and copies that settle the same
// dividends: one copy writes every flow; each other copy writes none and is told, in one box, to
// select again. No flow holds two writers' payments, and only a winning settlement leaves links.
TEST_F(PagosConcurrentes, PagosSinBancoConBancoYLiquidacionesUnaGraba) {
  Planta_Cuenta("BANCO1", "CTA-CLP", "CLP");
  Ejecuta(
      {"INSERT INTO KX_FIN_NEM_RVARI (codigo_nemotecnico, fecha_desde, Codigo_Identidad, Codigo_Instrumento) "
       "VALUES ('ACC-A', '" +
           F(2000, 1, 1) + "', 'EMI3', 'ACC')",
       "INSERT INTO KX_SYS_FOLIOS_DET VALUES ('001', 'LIQTES', 'I', ' ', '" + F(2000, 1, 1) + "', NULL, 1, NULL)"});
  for (int i = 0; i < kFlujos; ++i) {
    const QString sFolio = QString::asprintf("D%03d", i);
    Planta_Flujo(
        {.sTransaccion = "DIVIDENDO", .sFolio = sFolio, .fMonto_UM = 1000, .fMonto_MC = 1000, .sNemotecnico = "ACC-A"});
    Ejecuta(
        "INSERT INTO KX_RES_DIVIDENDOS_RV (Empresa, Cartera, Nemotecnico, Nro_Dividendo, Moneda) VALUES ('001', "
        "'CUI', 'ACC-A', '" +
        sFolio + "', 'CLP')");
  }
  const QStringList modos{"sin_banco", "liquida", "banco", "sin_banco", "liquida", "sin_banco", "banco", "liquida"};
  Corre_Copias(Archivo_BD(), Carpeta(), modos);
  if (HasFatalFailure()) return;
  const QDir carpeta(Carpeta());
  const QString sPagos_Cambiados =
      "No se grabaron " + QString::number(kFlujos) + " de " + QString::number(kFlujos) +
      " registros modificados\nMovimientos cambiados desde la selección o liquidados: " + QString::number(kFlujos) +
      ". Seleccione nuevamente.";
  const QString sLiquidacion_Cambiada = QString::fromUtf8(
      "No se grabaron 1 de 1 liquidaciones\nMovimientos cambiados desde la selección o liquidados: 1. Seleccione "
      "nuevamente.");
  int ganadora = -1;
  for (int i = 0; i < modos.size(); ++i) {
    SCOPED_TRACE(modos[i].toStdString());
    QFile f(carpeta.filePath("resultado" + QString::number(i)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << i;
    const QString r = QString::fromUtf8(f.readAll());
    const bool bLiquida = modos[i] == QLatin1String("liquida");
    const QString sGana = bLiquida ? QStringLiteral("1|0|Grabación Finalizada")
                                   : QString::number(kFlujos) + QStringLiteral("|0|Grabación Finalizada");
    if (r == sGana) {
      EXPECT_EQ(ganadora, -1) << "dos copias grabaron";
      ganadora = i;
    } else {
      EXPECT_EQ(r, bLiquida ? "0|1|" + sLiquidacion_Cambiada : "0|" + QString::number(kFlujos) + "|" + sPagos_Cambiados)
          << i;
    }
  }
  ASSERT_GE(ganadora, 0);
  const bool bLiquido = modos[ganadora] == QLatin1String("liquida");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TES_EGRING_LIQUIDACION"), bLiquido ? QString::number(kFlujos) : "0");
  // Every flow holds the one writer's payment.
  const QString sBanco = bLiquido                                        ? QStringLiteral("BANCO1")
                         : modos[ganadora] == QLatin1String("sin_banco") ? QString()
                                                                         : "B" + QString::number(ganadora);
  const QString sMC = bLiquido ? QStringLiteral("1000") : QString::number(1000 + ganadora);
  // No bank reads as "-" (a comparison with '' holds for no row on Oracle, which the suite checks).
  EXPECT_EQ(
      Valor("SELECT COUNT(*) FROM KX_TES_EGRING WHERE TRANSACCION = 'DIVIDENDO' AND COALESCE(NULLIF(CODIGO_BANCO, "
            "''), '-') = '" +
            (sBanco.isEmpty() ? QStringLiteral("-") : sBanco) + "' AND MONTO_MC_PAGADO = " + sMC +
            " AND FECHA_PAGO IS NOT NULL"),
      QString::number(kFlujos));
}

TEST_F(PagosConcurrentes, OchoCopiasPaganLosMismosFlujosUnaGraba) {
  for (int i = 0; i < kFlujos; ++i)
    Planta_Flujo(
        {.sTransaccion = "COMP", .sFolio = QString::asprintf("C%03d", i), .fMonto_UM = 1000, .fMonto_MC = 1000});
  Corre_Copias(Archivo_BD(), Carpeta(), QStringList(kCopias, QStringLiteral("banco")));
  if (HasFatalFailure()) return;
  const QDir carpeta(Carpeta());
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
