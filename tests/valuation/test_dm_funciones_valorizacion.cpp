// The accumulated valuation: day by day at a published rate, weekend and holiday modes,
// spread, tax, its working arrays and its trace file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_Funciones_Valorizacion.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"
#include "Fechas_Prueba.h"
#include "Impuestos.h"

namespace dm_funciones_valorizacion {

// "TAB" 3.6 % simple on 360 days: 0.01 % a day. 1 March 2024 is a Friday.
class Acumulado : public TPruebaBaseDatos {
 protected:
  // The base fixture comes first because the rows below are inserted into the database it
  // prepares. Each data module is then created and published through its global pointer before the
  // first valuation runs.
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    direcciones = std::make_unique<TdmIdentidad_Direccion>();
    dmIdentidad_Direccion = direcciones.get();
    funciones = std::make_unique<TdmFunciones_Valorizacion>();
    dmFunciones_Valorizacion = funciones.get();
    // The instrument's own base TPAR counts 365 days while TAB and TCOMP count 360. That
    // difference makes the conversion before adding a spread visible in the results. MISMO reads
    // the rate of the accrued day itself, MENOS5 the rate five days earlier.
    QStringList filas{
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TAB', 360, 'S', 0, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TPAR', 365, 'S', 0, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TCOMP', 360, 'C', 0, 0, 0, 'EXACTOS')",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES ('TAB', "
        "'N', 12, 'V', 100)",
        "INSERT INTO KX_FIN_TASA_CONVER (Cod_Tasa_Base, Tipo, Periodo_Pago, Anualidad, Base_Porcentual) VALUES "
        "('TCOMP', 'E', 12, 'V', 100)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TAB', 'T', 'Tasa', NULL, 'CL', NULL, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TCOMP', 'T', 'Tasa', NULL, 'CL', NULL, NULL)",
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TPAR', 'T', 'Tasa', NULL, 'CL', NULL, NULL)",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('TAB', " + L(2000, 1, 1) + ", 4, 'R')",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('TCOMP', " + L(2000, 1, 1) + ", 4, 'R')",
        "INSERT INTO KX_SYS_MON_REDON VALUES ('CLP', " + L(2000, 1, 1) + ", 4, 'R')",
        "INSERT INTO KX_SYS_ID_DIR VALUES ('EMI', 1, 'Casa matriz', 'STGO', " + L(2000, 1, 1) + ", NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('MISMO', 0, 'DIA', 'N', 'D', 'FECINIPER', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('MENOS5', 5, 'DIA', 'N', 'A', 'FECINIPER', 'CL', 0, 'N', NULL)",
    };
    // February rates exist although the issue date is 1 March. A rate date before the issue
    // therefore finds a published row, so the zero accrual expected with MENOS5 comes from the
    // issue date and not from a missing rate.
    for (int dia = 20; dia <= 29; ++dia)
      filas << "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 2, dia) + ", 'TAB', 'BC', 'TAB', 3.6, NULL)";
    for (int dia = 1; dia <= 12; ++dia) {
      filas << "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 3, dia) + ", 'TAB', 'BC', 'TAB', 3.6, NULL)";
      filas << "INSERT INTO KX_SYS_VAL_CAMBIO VALUES (" + L(2024, 3, dia) + ", 'TCOMP', 'BC', 'TCOMP', 3.6, NULL)";
    }
    Ejecuta(filas);
    des.CODIGO_EMISOR = "EMI";
    des.CODIGO_INSTRUMENTO = "BONO";
    des.SERIE = "A";
    des.UNIDAD_MON = "CLP";
    // The issue day itself earns nothing: accrual starts on Saturday 2 March, so a calculation on
    // 5 March covers four calendar days, two of them a weekend. Tests that move a date rely on the
    // other dates set here.
    fechas.Fecha_Emision = F(2024, 3, 1);
    fechas.Fecha_Compra = F(2024, 3, 1);
    fechas.Fecha_Calculo = F(2024, 3, 5);
    fechas.Fecha_Vencimiento = F(2030, 1, 1);
  }
  void TearDown() override {
    // Each global is cleared before its owner is reset, so it never points to a destroyed module.
    // The modules go in reverse order of creation, and before the base fixture is torn down.
    dmFunciones_Valorizacion = nullptr;
    funciones.reset();
    dmIdentidad_Direccion = nullptr;
    direcciones.reset();
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }
  // Runs the valuation on 1,000,000 with the TAB rate unless told otherwise.
  void Valoriza(const QString& habiles, const QString& codigo = "TAB", const QString& tratamiento = "MISMO",
                const QString& operacion = "%", double spread = 0, const QString& variable = "") {
    // The outputs are spoiled before each call, so a result left over from an earlier call in the
    // same test cannot satisfy a check. The tax total is left alone on purpose of accumulation:
    // the valuation adds to whatever it holds.
    valor = -1;
    ok = false;
    titulo.clear();
    mensaje.clear();
    Valoriza_Acumulado("TPAR", codigo, tratamiento, operacion, spread, variable, habiles, 1000000, fechas, des,
                       impuestos, valor, ok, mensaje, titulo);
  }

  // These own the modules; the dm globals are plain aliases of them and must not outlive them.
  std::unique_ptr<TdmComunInversiones> inversiones;
  std::unique_ptr<TdmIdentidad_Direccion> direcciones;
  std::unique_ptr<TdmFunciones_Valorizacion> funciones;
  TReg_descriptor des;
  TRegistro_Fechas fechas;
  double valor = 0, impuestos = 0;
  bool ok = false;
  QString titulo, mensaje;
};

// Each day: value + round(value x 0.0001 x days applied, 4).
TEST_F(Acumulado, ModosDeDiasHabiles) {
  struct {
    const char* habiles;
    TFecha calculo, vencimiento;
    double esperado;
  } casos[] = {
      {"N", F(2024, 3, 5), F(2030, 1, 1), 1000400.06},  // Saturday to Tuesday, every day
      {"S", F(2024, 3, 5), F(2030, 1, 1), 1000200.01},  // the weekend earns nothing
      {"A", F(2024, 3, 5), F(2030, 1, 1), 1000400.03},  // Monday carries Saturday and Sunday: 300
      {"A", F(2024, 3, 2), F(2030, 1, 1), 1000000},     // a Saturday alone earns nothing yet
      {"N", F(2024, 3, 5), F(2024, 3, 3), 1000200.01},  // stops at the maturity
      {"N", F(2024, 3, 1), F(2030, 1, 1), 1000000},     // calculation on the issue date
      {"N", F(2024, 2, 20), F(2030, 1, 1), 1000000},    // and before it
  };
  // SetUp runs once for the whole table, so each case sets both of its dates. In mode N the daily
  // interests are 100, 100.01, 100.02 and 100.03, together 400.06; in mode A Monday earns 300 and
  // Tuesday 1000300 x 0.0001 = 100.03.
  for (const auto& c : casos) {
    fechas.Fecha_Calculo = c.calculo;
    fechas.Fecha_Vencimiento = c.vencimiento;
    Valoriza(c.habiles);
    ASSERT_TRUE(ok) << c.habiles << " " << mensaje.toStdString();
    EXPECT_NEAR(valor, c.esperado, 1e-9) << c.habiles << " " << c.calculo.Texto().toStdString();
  }
}

TEST_F(Acumulado, FeriadoDeTodosLosAnosSeSalta) {
  // Year 0 marks a holiday that repeats every year. With Monday 4 skipped as well as the weekend,
  // Tuesday earns 100 on the untouched 1,000,000.
  Ejecuta("INSERT INTO KX_SYS_FERIADOS VALUES ('STGO', 0, 3, 4, 'Feriado fijo')");
  Valoriza("S");
  ASSERT_TRUE(ok);
  EXPECT_NEAR(valor, 1000100, 1e-9);  // Tuesday alone
  // The holiday of another year does not count; one of this year does.
  EXPECT_TRUE(Es_Feriado_Cargado("CL", F(2031, 3, 4)));
  EXPECT_FALSE(Es_Feriado_Cargado("", F(2024, 3, 4)));
  Ejecuta("DELETE FROM KX_SYS_FERIADOS");
  Ejecuta("INSERT INTO KX_SYS_FERIADOS VALUES ('STGO', 2025, 3, 4, 'Solo 2025')");
  // The table was changed directly by SQL, so the division's holidays are loaded again before the
  // lookups that follow.
  Carga_Feriados_Division("STGO");
  EXPECT_FALSE(Es_Feriado_Cargado("CL", F(2024, 3, 4)));
  EXPECT_TRUE(Es_Feriado_Cargado("CL", F(2025, 3, 4)));
  EXPECT_FALSE(Es_Feriado_Cargado("CL", F(2025, 3, 5)));
}

TEST_F(Acumulado, TasaCompuestaDiaria) {
  fechas.Fecha_Calculo = F(2024, 3, 2);
  Valoriza("N", "TCOMP");
  ASSERT_TRUE(ok) << mensaje.toStdString();
  // The compound rate is spread over the 360 days as a root, not a division: about 0.009825 % a
  // day, or 98.25 on 1,000,000, against the 100 of the simple rate. One day of accrual keeps the
  // daily rate directly visible.
  const double diaria = (std::pow(1.036, 1.0 / 360) - 1) * 100;
  EXPECT_NEAR(valor, 1000000 + std::round(1000000 * diaria / 100 * 10000) / 10000, 1e-9);
}

TEST_F(Acumulado, SpreadSobreLaTasa) {
  fechas.Fecha_Calculo = F(2024, 3, 2);
  // TAB (360) is converted to the instrument's 365 days: 3.65 + 0.365 = 4.015, 4.015 / 365 = 0.011 %.
  Valoriza("N", "TAB", "MISMO", "+", 0.365);
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_NEAR(valor, 1000110, 1e-9);
  // "%" means no spread.
  Valoriza("N", "TAB", "MISMO", "%", 0.365);
  // Without the spread there is no 365-day conversion to see either: 3.6 / 360 gives 0.01 %, 100
  // for the day, although 0.365 is still passed.
  EXPECT_NEAR(valor, 1000100, 1e-9);
}

TEST_F(Acumulado, SoloSpreadSinTasaNiFeriados) {
  Ejecuta("INSERT INTO KX_SYS_FERIADOS VALUES ('STGO', 0, 3, 4, 'Feriado fijo')");
  // With TAS_SPREAD the rate comes from this field. The 1 passed as spread would by itself give
  // about 27.40 a day on 365 days, far from the 100 expected here.
  des.TASA_EMISION = 3.65;  // 0.01 % a day on TPAR's 365 days
  fechas.Fecha_Compra = F(2024, 3, 4);
  // Without a rate code no holiday is tested: Monday 4 earns though it is the division's holiday.
  Valoriza("S", "", "", "+", 1, "TAS_SPREAD");
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_NEAR(valor, 1000200.01, 1e-9);
  // With "N" the days before the purchase date accrue nothing.
  Valoriza("N", "", "", "+", 1, "TAS_SPREAD");
  EXPECT_NEAR(valor, 1000200.01, 1e-9);
  // A fixed spread accrues from the issue.
  Valoriza("N", "", "", "+", 3.65);
  EXPECT_NEAR(valor, 1000400.06, 1e-9);
}

TEST_F(Acumulado, FechaDeTasaAntesDeLaEmisionValeCero) {
  // The days from 2 to 5 March read rates dated 26 to 29 February, before the issue, and earn
  // nothing. The valuation still succeeds, since such a day counts as zero and not as an error.
  fechas.Fecha_Calculo = F(2024, 3, 6);
  Valoriza("N", "TAB", "MENOS5");  // only 6 March reads a date (1 March) on or after the issue
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_NEAR(valor, 1000100, 1e-9);
}

TEST_F(Acumulado, ImpuestoRetenido) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_INSTRUM_IMP VALUES ('BONO', " + L(2020, 1, 1) + ", NULL, 'ISR')",
      "INSERT INTO KX_SYS_IMPUESTOS VALUES ('ISR', 'STGO', " + L(2020, 1, 1) + ", NULL, 'PP', '3', 10, 0)",
  });
  // A starting total other than zero shows that the tax withheld is added to the caller's amount:
  // 5 + 30 + 10.0027 = 45.0027. The tax also leaves the accumulated value, so Tuesday's interest
  // is computed on 1000270 and not on 1000300.
  impuestos = 5;
  Valoriza("A");
  ASSERT_TRUE(ok) << mensaje.toStdString();
  // Monday 300 less 30, Tuesday round(1000270 x 0.0001, 4) = 100.027 less 10.0027.
  EXPECT_NEAR(valor, 1000270 + 100.027 - 10.0027, 1e-9);
  EXPECT_NEAR(impuestos, 5 + 30 + 10.0027, 1e-9);
  EXPECT_EQ(sCod_Impuesto, "ISR");
}

TEST_F(Acumulado, Mensajes) {
  Valoriza("N", "TAB", "NOEXISTE");
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Tratamiento Fechas");
  EXPECT_EQ(mensaje, "No se encontró definición para código NOEXISTE");

  // Saturday and Sunday still have their rates, so the accrual reaches Monday before it fails. The
  // message must name that day, not the calculation date.
  Ejecuta("DELETE FROM KX_SYS_VAL_CAMBIO WHERE Cod_Moneda = 'TAB' AND Fecha_Paridad = " + L(2024, 3, 4));
  Valoriza("N");
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Valorización Acumulada");
  EXPECT_EQ(mensaje, "No se encontró valor para: TAB\nCon fecha : 04/03/2024");
}

// An empty treatment after a call with one does not reuse the earlier call's treatment or tax code.
TEST_F(Acumulado, CadaLlamadaLimpiaSusDatos) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_INSTRUM_IMP VALUES ('BONO', " + L(2020, 1, 1) + ", NULL, 'ISR')",
      "INSERT INTO KX_SYS_IMPUESTOS VALUES ('ISR', 'STGO', " + L(2020, 1, 1) + ", NULL, 'PP', '3', 0, 0)",
  });
  Valoriza("N");
  ASSERT_TRUE(ok);
  EXPECT_EQ(Reg_Tratam.Codigo_Tratam, "MISMO");
  EXPECT_FALSE(Valores_Tasa_Periodo.Fechas.empty());
  // This instrument has no tax row, so a tax code still present after the second call could only
  // come from the first one. The tax rate of 0 keeps the tax out of the first valuation's amounts.
  des.CODIGO_INSTRUMENTO = "OTRO";
  Valoriza("N", "TAB", "");
  EXPECT_FALSE(ok);
  EXPECT_TRUE(Reg_Tratam.Codigo_Tratam.isEmpty());
  EXPECT_TRUE(sCod_Impuesto.isEmpty());
  EXPECT_EQ(mensaje, "No existe fecha para: ");
}

TEST_F(Acumulado, ModoMemoriaIgualABaseDeDatos) {
  Valoriza("A");
  const double en_base = valor;
  sValoriza_Memoria = "SI";
  Valoriza("A");
  ASSERT_TRUE(ok) << mensaje.toStdString();
  // Compared exactly, without a tolerance: both modes must use the same rates and round in the
  // same order.
  EXPECT_EQ(valor, en_base);
}

// The dates must be ascending and parallel to the values. The cases cover both ends, an inner
// date, a gap and a date outside each end; there is no nearest match, and a miss gives 0.
TEST(Valores_Tasa, BusquedaBinaria) {
  const std::vector<TFecha> fechas{F(2024, 1, 1), F(2024, 1, 3), F(2024, 1, 4), F(2024, 2, 1)};
  const std::vector<double> valores{1, 3, 4, 32};
  struct {
    TFecha fecha;
    bool hallado;
    double valor;
  } casos[] = {{F(2024, 1, 1), true, 1},    {F(2024, 2, 1), true, 32}, {F(2024, 1, 3), true, 3},
               {F(2023, 12, 31), false, 0}, {F(2024, 1, 2), false, 0}, {F(2024, 2, 2), false, 0}};
  for (const auto& c : casos) {
    // Both outputs start with wrong contents, so the search has to write them on a hit and on a
    // miss alike.
    double v = -1;
    bool h = !c.hallado;
    Busca_Valor_Fecha(fechas, valores, c.fecha, v, h);
    EXPECT_EQ(h, c.hallado) << c.fecha.Texto().toStdString();
    EXPECT_EQ(v, c.valor);
  }
  double v = -1;
  bool h = true;
  Busca_Valor_Fecha({}, {}, F(2024, 1, 1), v, h);
  EXPECT_FALSE(h);
}

TEST_F(Acumulado, CargaDelPeriodoConSusExtremos) {
  // The later date is passed first. Rates are stored on both sides of this range, from 20 February
  // to 12 March, so the count of five proves that both limits cut and that both are included.
  Carga_Valores_Tasa_Periodo("TAB", F(2024, 3, 3), F(2024, 2, 28));
  ASSERT_EQ(Valores_Tasa_Periodo.Fechas.size(), 5u);  // 28, 29 February and 1 to 3 March
  EXPECT_EQ(Valores_Tasa_Periodo.Fechas.front(), F(2024, 2, 28));
  EXPECT_EQ(Valores_Tasa_Periodo.Fechas.back(), F(2024, 3, 3));
}

// Sends the trace file into the test's own folder by redirecting XDG_DATA_HOME, and restores the
// earlier value afterwards so later tests see the environment as it was.
class Traza : public Acumulado {
 protected:
  void SetUp() override {
    Acumulado::SetUp();
    datos_anterior = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", Carpeta().toUtf8());
    ruta = Archivo_Traza_Valoriza_Acumulado();
    // A fatal failure in SetUp keeps the test body from running, so no trace is written outside
    // the test folder if the redirection has no effect.
    ASSERT_TRUE(ruta.startsWith(Carpeta()));
    // The folder must exist beforehand because one test places a link at the trace path before any
    // valuation runs.
    QDir().mkpath(QFileInfo(ruta).path());
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", datos_anterior);
    Acumulado::TearDown();
  }
  // A missing file gives an empty list. Skipping empty parts drops the piece after the last line
  // break, so the size equals the number of lines written.
  QStringList Lineas() {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
  }
  QByteArray datos_anterior;
  QString ruta;
};

TEST_F(Traza, SoloConElSelectorYSeAgrega) {
  Valoriza("S");
  // The valuation runs the same way without the selector but must leave no file behind.
  EXPECT_FALSE(QFile::exists(ruta));
  sDebug = "VALACUM";
  Valoriza("S");
  ASSERT_TRUE(ok);
  QStringList l = Lineas();
  ASSERT_EQ(l.size(), 7);  // five heading lines, Monday and Tuesday
  EXPECT_EQ(l[0], "Detalle Valoriza Acumulado");
  EXPECT_EQ(l[1], QString(69, '='));
  EXPECT_EQ(l[2], "EMI-BONO-A");
  EXPECT_EQ(l[3], l[1]);
  EXPECT_EQ(l[4].split(',').size(), 19);
  EXPECT_TRUE(l[4].startsWith("Fecha,Tasa,Fecha de Tasa,Valor,Tipo Interes,Dias Base,Spread,"));
  const QStringList dia = l[5].split(',');
  ASSERT_EQ(dia.size(), 19);
  EXPECT_EQ(dia[0], "04/03/2024");
  EXPECT_EQ(dia[1], "TAB");
  EXPECT_EQ(dia[2], "04/03/2024");
  EXPECT_EQ(dia[3], "3.6");
  EXPECT_EQ(dia[5], "360");
  EXPECT_EQ(dia[11], "100");      // interest
  EXPECT_EQ(dia[13], "1000100");  // accumulated
  EXPECT_EQ(l[6].split(',')[13], "1000200.01");
  // The trace holds position amounts, so neither the group nor other users may read it.
  EXPECT_EQ(QFile(ruta).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
  Valoriza("S");
  // The second run writes its five heading lines again along with its two days: 7 + 7 = 14.
  EXPECT_EQ(Lineas().size(), 14);  // appended
}

TEST_F(Traza, NoSigueEnlaces) {
  const QString otro = Carpeta() + "/otro.txt";
  {
    QFile f(otro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The trace path is now a link to an existing empty file. The valuation must refuse to write
  // through it, leaving the target at size 0, and still return its normal result, because a trace
  // that cannot be written is not a valuation error.
  ASSERT_TRUE(QFile::link(otro, ruta));
  sDebug = "VALACUM";
  Valoriza("S");
  EXPECT_TRUE(ok);
  EXPECT_NEAR(valor, 1000200.01, 1e-9);
  EXPECT_EQ(QFileInfo(otro).size(), 0);
}

}  // namespace dm_funciones_valorizacion
