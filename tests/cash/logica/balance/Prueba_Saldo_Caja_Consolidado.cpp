// The consolidated cash-balance report's rows, checks, stored choice and workbook.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <functional>
#include <memory>

#include "Abre_Archivo.h"
#include "Consulta.h"
#include "DM_Base_Datos.h"
#include "DM_Identidad_Direccion.h"
#include "Descargas.h"
#include "Exporta_Datos.h"
#include "Fechas_Prueba.h"
#include "Saldo_Consolidado_Prueba.h"

namespace {

using SaldoCajaConsolidado = TPruebaSaldoConsolidado;

// CUD first (portfolio order); within CUI the accounts in bank order and each account's
// deposits by start date.
const QStringList kConsolidado = {
    "1|CUD|||||||",
    "2||||||||",
    "3|BCO1 CTA1|400.0000||||||",
    "4|    NEM20||10/01/2025|2000.0000|3.0000|21/04/2025|2002.0000|2402.0000",
    // The same currency as CUI's first one: CUD's totals close here all the same.
    "5|Totales CLP|||2000.0000|3.0000||2002.0000|2402.0000",
    "6||||||||",
    "7|CUI|||||||",
    "8||||||||",
    "9|BCO1 CTA1|1000.0000||||||",
    "10|    NEM10||01/02/2025|5000.0000|6.0000|11/04/2025|5050.0000|",
    "11|    NEM11||15/02/2025|3000.0000|4.0000|12/04/2025|3010.0000|9060.0000",
    // No deposits: the available balance is the balance, on the account row.
    "12|BCO3 CTA3|70.0000||||||70.0000",
    // Deposits but no stored balance: balance 0.
    "13|BCO4 CTA4|0.0000||||||",
    "14|    NEM12||20/02/2025|1000.0000|5.0000|13/04/2025|1001.0000|1001.0000",
    // (5000*6 + 3000*4 + 1000*5) / 9000
    "15|Totales CLP|||9000.0000|5.2222||9061.0000|10131.0000",
    "16||||||||",
    "17|BCO2 USD1|50.0000||||||50.0000",
    // No deposits in the currency: the weighted rate is 0.
    "18|Totales USD|||0.0000|0.0000||0.0000|50.0000",
    "19||||||||",
};

TEST_F(SaldoCajaConsolidado, FilasPorCarteraMonedaYCuenta) {
  TSaldo_Caja_Consolidado s;
  int bombeos = 0;
  s.Bombea = [&bombeos] { ++bombeos; };
  ASSERT_TRUE(s.Prepara(Campos()));
  EXPECT_TRUE(dialogos->mensajes.isEmpty()) << dialogos->Textos().join(" | ").toStdString();
  EXPECT_EQ(Filas(s.T_Saldo_Caja), kConsolidado);
  // Once per source row: six accounts and deposits of CUI, two of CUD.
  EXPECT_EQ(bombeos, 8);
  EXPECT_FALSE(s.En_Proceso());
}

// The day Santiago moves its clocks from 00:00 to 01:00 (local midnight does not exist): the
// balances and valuation of that day, and a deposit started on it, give the same rows.
TEST_F(SaldoCajaConsolidado, ElDiaDelCambioDeHoraDaLasMismasFilas) {
  const TZona_Prueba zona("America/Santiago");
  const QString dia = D(2024, 9, 8);
  Ejecuta({"UPDATE KX_RES_SALDO_CAJA SET FECHA_SALDO = '" + dia + "' WHERE FECHA_SALDO = '" + D(2025, 3, 3) + "'",
           "UPDATE KX_RES_MERCADO SET fecha_cierre = '" + dia + "'",
           "UPDATE KX_RES_MERCADO SET Fecha_Emision = '" + dia + "' WHERE folio_interno = 20"});
  TSaldo_Caja_Consolidado s;
  ASSERT_TRUE(s.Prepara(Campos("CARTERAS", "08/09/2024")));
  QStringList esperadas = kConsolidado;
  esperadas[3].replace("10/01/2025", "08/09/2024");
  EXPECT_EQ(Filas(s.T_Saldo_Caja), esperadas);
}

TEST_F(SaldoCajaConsolidado, UnaCarteraSinLaSeleccion) {
  TSaldo_Caja_Consolidado s;
  // The run's selection holds both portfolios; the portfolio field alone decides here.
  ASSERT_TRUE(s.Prepara(Campos("CUD")));
  EXPECT_EQ(Filas(s.T_Saldo_Caja), kConsolidado.mid(0, 6));
  // With the box ticked only the run's selected portfolios count.
  Ejecuta("DELETE FROM KX_SYS_PARAM_EMPRESA WHERE cartera = 'CUD'");
  ASSERT_TRUE(s.Prepara(Campos()));
  const QStringList filas = Filas(s.T_Saldo_Caja);
  ASSERT_EQ(filas.size(), 13);
  EXPECT_EQ(filas[0], "1|CUI|||||||");
  EXPECT_EQ(filas[8], "9|Totales CLP|||9000.0000|5.2222||9061.0000|10131.0000");
}

TEST_F(SaldoCajaConsolidado, FechaSinSaldosNiValorizacionDejaElInformeVacio) {
  TSaldo_Caja_Consolidado s;
  ASSERT_TRUE(s.Prepara(Campos()));
  ASSERT_FALSE(s.T_Saldo_Caja.IsEmpty());
  // The next build empties the table first.
  ASSERT_TRUE(s.Prepara(Campos("CARTERAS", "04/03/2025")));
  EXPECT_EQ(s.T_Saldo_Caja.RecordCount(), 0);
  // A classification without deposits leaves the accounts alone.
  ASSERT_TRUE(s.Prepara(Campos("CARTERAS", "03/03/2025", "SOLA")));
  const QStringList filas = Filas(s.T_Saldo_Caja);
  EXPECT_TRUE(filas.contains("3|BCO1 CTA1|400.0000||||||400.0000")) << filas.join("\n").toStdString();
  EXPECT_TRUE(filas.contains("4|Totales CLP|||0.0000|0.0000||0.0000|400.0000"));
}

TEST_F(SaldoCajaConsolidado, ComprobacionesEnOrdenYEleccionGuardada) {
  struct Caso {
    TCampos_Saldo_Consolidado campos;
    const char* texto;
    const char* titulo;
    TTipoDialogo tipo;
    TCampo_Saldo_Consolidado foco;
  };
  using C = TCampo_Saldo_Consolidado;
  const Caso casos[] = {
      // Stopping at the first failure: every field is wrong here.
      {Campos("  ", "", ""), "Debe Ingresar Cartera ", "Informe Saldo de Caja Consolidado", TTipoDialogo::Error,
       C::Cartera},
      {Campos("CUI", "", ""), "Fecha Inicial no valida", "Determinación de Vencimientos", TTipoDialogo::Advertencia,
       C::Fecha},
      {Campos("CUI", "31/02/2025", "DEP"), "Fecha Inicial no valida", "Determinación de Vencimientos",
       TTipoDialogo::Advertencia, C::Fecha},
      {Campos("CUI", "03/03/2025", " "), "Debe Ingresar Tipo Clasificacion Instrumento ",
       "Informe Saldo de Caja Consolidado", TTipoDialogo::Error, C::Clasificacion},
  };
  TSaldo_Caja_Consolidado s;
  for (const Caso& c : casos) {
    dialogos->mensajes.clear();
    EXPECT_FALSE(s.Prepara(c.campos));
    ASSERT_EQ(dialogos->Textos(), QStringList{c.texto});
    EXPECT_EQ(dialogos->Ultimo().titulo, c.titulo);
    EXPECT_EQ(dialogos->Ultimo().tipo, c.tipo) << c.texto;
    EXPECT_EQ(s.Foco(), c.foco) << c.texto;
  }
  // Nothing stored nor built after a refusal.
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_SYS_PARAM_PROCESO"), "0");
  EXPECT_TRUE(s.T_Saldo_Caja.IsEmpty());
  EXPECT_EQ(TSaldo_Caja_Consolidado::Clasificacion_Guardada(), "");
  dialogos->mensajes.clear();
  ASSERT_TRUE(s.Prepara(Campos("CUI", " 03/03/2025 ", "OTRA")));
  EXPECT_EQ(s.Foco(), C::Ninguno);
  EXPECT_EQ(s.Fecha(), TFecha::Desde(2025, 3, 3));
  EXPECT_EQ(TSaldo_Caja_Consolidado::Clasificacion_Guardada(), "OTRA");
  // The choice is replaced, never added to.
  ASSERT_TRUE(s.Prepara(Campos("CUI", "03/03/2025", "DEP")));
  EXPECT_EQ(Valor("SELECT COUNT(*) || Valor FROM KX_SYS_PARAM_PROCESO WHERE Proceso = 'SALDOCAJA' AND "
                  "Parametro = 'TIPCLA'"),
            "1DEP");
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(SaldoCajaConsolidado, SaldoDeCuentaSumaSusFilasOCero) {
  const TFecha hoy = TFecha::Desde(2025, 3, 3);
  Ejecuta(Saldo("001", "CUI", D(2025, 3, 3), "CLP", "BCO1", "CTA1", 25.5));
  EXPECT_DOUBLE_EQ(Saldo_Cuenta_Caja("001", "CUI", "CLP", "CTA1", "BCO1", hoy), 1025.5);
  EXPECT_DOUBLE_EQ(Saldo_Cuenta_Caja("001", "CUD", "CLP", "CTA1", "BCO1", hoy), 400);
  // Any part of the key that differs: no row, 0.
  EXPECT_DOUBLE_EQ(Saldo_Cuenta_Caja("001", "CUI", "USD", "CTA1", "BCO1", hoy), 0);
  EXPECT_DOUBLE_EQ(Saldo_Cuenta_Caja("001", "CUI", "CLP", "CTA1", "BCO1", hoy.Suma_Dias(1)), 0);
  EXPECT_DOUBLE_EQ(Saldo_Cuenta_Caja("002", "CUI", "CLP", "CTA1", "BCO1", hoy), 0);
}

TEST_F(SaldoCajaConsolidado, LaConsultaLocalDevuelveLasFilasPorItem) {
  TSaldo_Caja_Consolidado s;
  ASSERT_TRUE(s.Prepara(Campos()));
  TQuery q(TdmBaseDatos::Nombre_Conexion_Local());
  s.Abre_Consulta(q);
  ASSERT_EQ(q.RecordCount(), kConsolidado.size());
  q.First();
  for (int i = 1; i < 4; ++i) q.Next();
  EXPECT_EQ(q.FieldByName("item").AsInteger(), 4);
  EXPECT_EQ(q.FieldByName("descripcion").AsString(), "    NEM20");
  EXPECT_EQ(q.FieldByName("fecha_inicio").AsDateTime(), TFecha::Desde(2025, 1, 10));
  EXPECT_DOUBLE_EQ(q.FieldByName("saldo_disponible").AsFloat(), 2402);
  EXPECT_TRUE(q.FieldByName("saldo").IsNull());
  q.Close();
  // The same table read again after another build.
  ASSERT_TRUE(s.Prepara(Campos("CUD")));
  s.Abre_Consulta(q);
  EXPECT_EQ(q.RecordCount(), 6);
}

class SaldoCajaConsolidadoExcel : public TPruebaSaldoConsolidado {
 protected:
  void SetUp() override {
    TPruebaSaldoConsolidado::SetUp();
    if (HasFatalFailure()) return;
    Restablece_Descargas();
    direcciones_ = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones_.get();
    fItem_Dir_Usuario = 1;
    dir_ = Carpeta() + "/excel/";
    QDir().mkpath(dir_);
    QDir().mkpath(Carpeta() + "/tmp");
    tmpdir_previo_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(Carpeta() + "/tmp"));
    sDirExcel = dir_;
    sExtencion = "XLSX";
    sDesplegar = "SI";
    bUsa_LibXL = true;
    TConfiguracion_Exporta c;
    c.bConsulta = false;
    Graba_Configuracion_Exporta(c);
    Plataforma::Establece_Abre_Archivo([this](const QString& archivo, bool) {
      abiertos << archivo;
      return true;
    });
  }
  void TearDown() override {
    Plataforma::Establece_Abre_Archivo({});
    dmIdentidad_Direccion = nullptr;
    direcciones_.reset();
    if (tmpdir_previo_.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpdir_previo_);
    TPruebaSaldoConsolidado::TearDown();
  }
  QJsonObject Lee_Libro(const QString& archivo) {
    QProcess p;
    p.start("/usr/bin/python3", {TESORERIA_DIR_DB "/../tests/reporting/lee_libro.py", archivo});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  }
  std::unique_ptr<TdmIdentidad_Direccion> direcciones_;
  QString dir_;
  QByteArray tmpdir_previo_;
  QStringList abiertos;
};

TEST_F(SaldoCajaConsolidadoExcel, ElLibroLlevaElTituloConLaFechaTipeadaYLasFilas) {
  TSaldo_Caja_Consolidado s;
  ASSERT_TRUE(s.Genera_Excel(Campos()));
  ASSERT_EQ(abiertos.size(), 1) << dialogos->Textos().join(" | ").toStdString();
  const QJsonObject libro = Lee_Libro(abiertos[0]);
  const QJsonObject c = libro["celdas"].toObject();
  const auto v = [&c](const char* n) -> QJsonValue { return c[n].toObject().value("v"); };
  // Two blanks before "al", the date as typed.
  EXPECT_EQ(v("A7").toString(), "Informe Saldo de Caja Consolidado  al 03/03/2025");
  EXPECT_EQ(v("A8").toString(), "item");
  EXPECT_EQ(v("I8").toString(), "saldo_disponible");
  // Data from row 9 in item order: the last row is item 19.
  EXPECT_EQ(v("B9").toString(), "CUD");
  EXPECT_EQ(v("B13").toString(), "Totales CLP");
  EXPECT_DOUBLE_EQ(v("I13").toDouble(), 2402);
  EXPECT_EQ(v("A27").toInt(), 19);
  EXPECT_EQ(v("B23").toString(), "Totales CLP");
  EXPECT_NEAR(v("F23").toDouble(), 47000.0 / 9000.0, 1e-9);
  // A refused check exports nothing.
  EXPECT_FALSE(s.Genera_Excel(Campos("")));
  EXPECT_EQ(abiertos.size(), 1);
}

// The "saldo" column as the printed report shows it, in the workbook and in the HTML file that
// takes its place (65000 rows or more, or no workbook library): an account whose balance is 0
// holds 0 (the report prints "0,00"), a row without a balance (a portfolio header, a deposit, a
// total) is an empty cell.
TEST_F(SaldoCajaConsolidadoExcel, ElSaldoComoLoMuestraElInforme) {
  Ejecuta(Saldo("001", "CUI", D(2025, 3, 3), "CLP", "BCO4", "CTA4", 0));
  // The "saldo" cell of each data row, as text ("" for an empty cell).
  const auto del_libro = [this](const QString& archivo) {
    const QJsonObject c = Lee_Libro(archivo)["celdas"].toObject();
    QStringList saldos;
    for (int fila = 9; c.contains("A" + QString::number(fila)); ++fila) {
      const QJsonValue v = c["C" + QString::number(fila)].toObject().value("v");
      saldos << (v.isDouble() ? QString::number(v.toDouble(), 'f', 4) : v.toString().trimmed());
    }
    return saldos;
  };
  const auto del_html = [](const QString& archivo) {
    QFile f(archivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList saldos;
    int celda = -1;
    for (const QByteArray& linea : f.readAll().split('\n')) {
      const QString l = QString::fromLatin1(linea).trimmed();
      if (l == "<tr>") celda = 0;
      if (!l.startsWith("<TD") || celda < 0) continue;
      if (celda++ != 2) continue;
      const QString texto = l.mid(l.indexOf('>') + 1).remove(',');
      saldos << (texto.isEmpty() ? texto : QString::number(texto.toDouble(), 'f', 4));
    }
    return saldos;
  };
  const struct {
    const char* nombre;
    bool libxl;
    std::function<QStringList(const QString&)> saldos;
  } salidas[] = {{"libro", true, del_libro}, {"html", false, del_html}};
  for (const auto& salida : salidas) {
    SCOPED_TRACE(salida.nombre);
    abiertos.clear();
    bUsa_LibXL = salida.libxl;
    TSaldo_Caja_Consolidado s;
    ASSERT_TRUE(s.Genera_Excel(Campos()));
    ASSERT_EQ(abiertos.size(), 1) << dialogos->Textos().join(" | ").toStdString();
    const QStringList celdas = salida.saldos(abiertos[0]);
    TQuery q(TdmBaseDatos::Nombre_Conexion_Local());
    s.Abre_Consulta(q);
    ASSERT_EQ(celdas.size(), q.RecordCount());
    int ceros = 0, vacios = 0;
    for (int f = 0; f < q.RecordCount(); ++f) {
      SCOPED_TRACE(f);
      const QVariant saldo = q.Valor(f, 2);
      EXPECT_EQ(celdas[f], saldo.isNull() ? QString() : QString::number(saldo.toDouble(), 'f', 4));
      ceros += !saldo.isNull() && saldo.toDouble() == 0;
      vacios += saldo.isNull();
    }
    q.Close();
    EXPECT_GE(ceros, 1);
    EXPECT_GT(vacios, 0);
  }
}

}  // namespace
