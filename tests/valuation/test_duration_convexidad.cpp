// Duration, modified duration and convexity: the sums over a loaded table, and the routine that
// prefers a registered fixed duration and loads the instrument otherwise.
#include <QDir>
#include <QFile>
#include <cmath>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Variables_Valorizacion.h"
#include "Duration_Convexidad.h"
#include "Esquema.h"
#include "Formato_Numero.h"
#include "Maneja_Excepcion.h"
#include "Tabla_Mem_Desarr_TFija.h"

namespace duration_convexidad {

TFecha F(int a, int m, int d) { return TFecha::Desde(a, m, d); }
// The quotes are part of the result, so the text can be joined straight into an INSERT statement.
QString L(int a, int m, int d) { return QStringLiteral("'") + F(a, m, d).Texto_Almacen() + "'"; }

// Engine I's bullet: 5 %, 4 semiannual coupons from 2024-01-15, per 100.
TArray_Mem_Desarr Bala() {
  const TFecha vctos[] = {F(2024, 7, 15), F(2025, 1, 15), F(2025, 7, 15), F(2026, 1, 15)};
  // Row 0 stays unused so that the index equals the coupon number: four coupons need five rows,
  // and the tests below also read from index 1.
  TArray_Mem_Desarr t(5);
  TFecha anterior = F(2024, 1, 15);
  for (int k = 1; k <= 4; ++k) {
    TRegArrayMemDesarr& r = t[static_cast<size_t>(k)];
    r.Nro_Cupon = k;
    r.Fecha_Vcto_Anterior = anterior;
    // The chained assignment moves anterior on only after the line above has used its old value,
    // so row 2 starts on 15/07/2024, where row 1 ends. With the two lines swapped, each row would
    // start on its own maturity.
    r.Fecha_Vcto = anterior = vctos[k - 1];
    r.Interes = 2.5;
    r.Amortizacion = k == 4 ? 100 : 0;
    r.Valor_Cupon = r.Interes + r.Amortizacion;
    r.Saldo_Insoluto = k == 4 ? 0 : 100;
  }
  return t;
}

// Matches the four semiannual coupons of Bala. Equal original and conversion bases leave the flows
// unscaled, and the failure cases start from this descriptor and set one field to zero.
TReg_descriptor Descriptor() {
  TReg_descriptor d;
  d.NRO_CUPONES = 4;
  d.BASE_ORIGINAL = d.BASE_CONVERSION = 100;
  d.PERIODO_PAGO = 6;
  return d;
}

// The figures start at -1 and ok at false, values that no test here expects on success. A 0 found
// later was therefore written by the routine and is not a leftover.
struct TResultado {
  double d = -1, dm = -1, c = -1;
  bool ok = false;
  QString mensaje, titulo;
};

// Runs the table routine on rows supplied by the test, with no database involved. The defaults
// describe the normal case (4 rows, 365 days, nominal 100), so a test passes only the argument it
// wants to disturb.
TResultado Tabla(const TArray_Mem_Desarr& t, const TReg_descriptor& d, TFecha fecha, double tasa, int filas = 4,
                 int dias_base = 365, double nominal = 100) {
  TResultado r;
  Calcula_Duration_Convexidad_Tabla(t, filas, d, QStringLiteral("BBULLET"), fecha, tasa, nominal, dias_base,
                                    QStringLiteral("EXACTOS"), QStringLiteral("CL"), r.d, r.dm, r.c, r.ok, r.mensaje,
                                    r.titulo);
  return r;
}

TEST(DurationConvexidadTabla, BalaAl6PorCiento) {
  // On 01/03/2024 the flows lie 136, 320, 501 and 685 days ahead, which over 365 gives times from
  // 0.3726 to 1.8767 years. The large last flow pulls the mean to 1.8038, and DM is that figure
  // divided by 1.06, or 1.7017.
  const struct {
    TFecha fecha;
    double d, dm, c;
  } casos[] = {
      {F(2024, 3, 1), 1.8038079033702, 1.70170556921717, 4.57282603353943},
      // The coupon due on the date enters at t = 0.
      {F(2024, 7, 15), 1.43120516364418, 1.35019355060771, 3.16843170144164},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.Texto().toStdString());
    // Nominal and base scale the flows alike: the results do not move.
    for (const double nominal : {100.0, 1000000.0}) {
      const TResultado r = Tabla(Bala(), Descriptor(), c.fecha, 6, 4, 365, nominal);
      ASSERT_TRUE(r.ok);
      EXPECT_NEAR(r.d, c.d, 1e-12);
      EXPECT_NEAR(r.dm, c.dm, 1e-12);
      EXPECT_NEAR(r.c, c.c, 1e-12);
    }
  }
}

TEST(DurationConvexidadTabla, CasosDeBorde) {
  const TFecha fecha = F(2024, 3, 1);
  // Rate 0: the flow-weighted mean time in years, DM = D.
  {
    const TResultado r = Tabla(Bala(), Descriptor(), fecha, 0);
    ASSERT_TRUE(r.ok);
    // Plain sums of flow, flow times t and flow times t(t + 1). At rate 0 each discount factor is
    // 1, so dividing the last two by the first gives duration and convexity without any powers.
    double s = 0, st = 0, sc = 0;
    // The table held while its rows are read: a row of a temporary table dangles.
    const TArray_Mem_Desarr bala = Bala();
    for (int k = 1; k <= 4; ++k) {
      const TRegArrayMemDesarr& f = bala[static_cast<size_t>(k)];
      const double t = (f.Fecha_Vcto.Dias() - fecha.Dias()) / 365;
      s += f.Valor_Cupon;
      st += f.Valor_Cupon * t;
      sc += f.Valor_Cupon * t * (t + 1);
    }
    EXPECT_NEAR(r.d, st / s, 1e-12);
    // Exact equality is fair here: the divisor that turns D into DM is 1 + 0/100 = 1, so no
    // rounding can separate them.
    EXPECT_EQ(r.dm, r.d);
    EXPECT_NEAR(r.c, sc / s, 1e-12);
  }
  // Matured rows add nothing: after the third coupon only the last flow remains.
  {
    const TFecha despues = F(2025, 8, 1);
    const TResultado r = Tabla(Bala(), Descriptor(), despues, 6);
    ASSERT_TRUE(r.ok);
    // With one flow left its amount cancels out of the quotient, so D is just its time: 167 days /
    // 365 = 0.4575. DM and convexity then follow by dividing by 1.06 and by 1.06 squared.
    const double t = (F(2026, 1, 15).Dias() - despues.Dias()) / 365;
    EXPECT_NEAR(r.d, t, 1e-12);
    EXPECT_NEAR(r.dm, t / 1.06, 1e-12);
    EXPECT_NEAR(r.c, t * (t + 1) / (1.06 * 1.06), 1e-12);
  }
  // Future flows all 0: zeros with ok.
  {
    TArray_Mem_Desarr t = Bala();
    // Valor_Cupon is left at 2.5 and 102.5 on purpose of the check: the zeros expected below hold
    // only if the routine builds its flows from interest and amortization.
    for (int k = 1; k <= 4; ++k) t[static_cast<size_t>(k)].Interes = t[static_cast<size_t>(k)].Amortizacion = 0;
    const TResultado r = Tabla(t, Descriptor(), fecha, 6);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.d, 0);
    EXPECT_EQ(r.dm, 0);
    EXPECT_EQ(r.c, 0);
  }
  // A row numbered 0 ends the walk after itself; the row count bounds it too.
  {
    TArray_Mem_Desarr t = Bala();
    // Row 1 still counts although its number is now 0, and rows 2 to 4 are not reached. The result
    // equals that of a walk limited to one row: 136 / 365 = 0.3726.
    t[1].Nro_Cupon = 0;
    const TResultado cero = Tabla(t, Descriptor(), fecha, 6);
    const TResultado una = Tabla(Bala(), Descriptor(), fecha, 6, 1);
    ASSERT_TRUE(cero.ok);
    ASSERT_TRUE(una.ok);
    const double u = (F(2024, 7, 15).Dias() - fecha.Dias()) / 365;
    EXPECT_NEAR(cero.d, u, 1e-12);
    EXPECT_NEAR(una.d, u, 1e-12);
  }
}

TEST(DurationConvexidadTabla, Fallas) {
  const TFecha fecha = F(2024, 3, 1);
  TReg_descriptor sin_periodo = Descriptor();
  sin_periodo.PERIODO_PAGO = 0;
  TReg_descriptor sin_base = Descriptor();
  sin_base.BASE_CONVERSION = 0;
  // Each case breaks one input and expects its own title and text, compared exactly, so trailing
  // spaces in the titles matter. The rate of -100 fails because 1 + (-100)/100 is 0, which leaves
  // nothing to discount with.
  const struct {
    const char* caso;
    TReg_descriptor descriptor;
    double tasa;
    int dias_base;
    const char* titulo;
    QString mensaje;
  } casos[] = {
      {"periodo de pago cero", sin_periodo, 6, 365, "Cálculo de Duración Modificada/Convexidad :",
       QStringLiteral("Período de Pago en Descriptor es Cero Nemotécnico : BBULLET")},
      {"base de conversión cero", sin_base, 6, 365, "Valuación",
       QStringLiteral("Base Conversión de Instrumento no puede ser igual a cero")},
      {"base de días cero", Descriptor(), 6, 0, "Calculo Duration ",
       QStringLiteral("No se puede realizar calculo con una tasa de ") + Float_A_Texto(6)},
      {"tasa -100", Descriptor(), -100, 365, "Calculo Duration ",
       QStringLiteral("No se puede realizar calculo con una tasa de ") + Float_A_Texto(-100)},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const TResultado r = Tabla(Bala(), c.descriptor, fecha, c.tasa, 4, c.dias_base);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(r.mensaje, c.mensaje);
    // A failure must also overwrite the outputs: they went in as -1 and have to come back as 0, so
    // a caller that ignores ok does not read stale figures.
    EXPECT_EQ(r.d, 0);
    EXPECT_EQ(r.dm, 0);
    EXPECT_EQ(r.c, 0);
  }
}

// Fixture for the routine that looks up fixed durations and loads instruments. It keeps the
// globals the routine depends on alive for one test and restores iUltimo_Cupon, the shared row
// count, afterwards.
class DurationConvexidad : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    // The global is only an alias; the unique_ptr owns the object. TearDown clears the alias
    // before releasing the object, so the global never points at freed memory.
    dmComunInversiones = inversiones.get();
    guardado = iUltimo_Cupon;
    // The fixed durations are cached for the run; each test reads its own rows.
    Libera_Instrumentos_Mem();
  }
  void TearDown() override {
    Libera_Instrumentos_Mem();
    iUltimo_Cupon = guardado;
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }
  TResultado Calcula(const QString& instrumento, const QString& tipo, double tasa, TFecha fecha, TFecha vencimiento) {
    TResultado r;
    TRegistro_Valoriza_In in;
    // Both flags say that the caller brings neither descriptor nor table, so the routine has to
    // fetch what it needs itself. The record is built anew for each call and nothing carries over
    // from an earlier one.
    in.Descriptor_Cargado = in.Tabla_Desarr_Cargada = QStringLiteral("NO");
    Calcula_Duration_Convexidad(QStringLiteral("EMI"), instrumento, QStringLiteral("A"), tipo, QStringLiteral("NEMO"),
                                QStringLiteral("CLP"), 5, tasa, 100, fecha, vencimiento, F(2024, 1, 15), in, r.d, r.dm,
                                r.c, r.ok, r.mensaje, r.titulo);
    return r;
  }
  std::unique_ptr<TdmComunInversiones> inversiones;
  int guardado = 0;
};

TEST_F(DurationConvexidad, DuracionFijaRegistrada) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_INST_DURATION VALUES ('PDBC', " + L(2024, 1, 1) + ", " + L(2024, 6, 30) + ", 0.5)",
      "INSERT INTO KX_FIN_INST_DURATION VALUES ('LH', " + L(2024, 1, 1) + ", NULL, 3.2)",
  });
  // An arbitrary marker: if the routine changed the global row count, the comparisons with 7 below
  // would show it.
  iUltimo_Cupon = 7;
  // The second case falls on the last day of validity, which still counts. The LH row has NULL as
  // its end date and so applies in 2030 too.
  const struct {
    const char* instrumento;
    TFecha fecha;
    double d;
  } casos[] = {
      {"PDBC", F(2024, 3, 1), 0.5},
      {"PDBC", F(2024, 6, 30), 0.5},
      {"LH", F(2030, 3, 1), 3.2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.instrumento);
    const TResultado r = Calcula(QString::fromLatin1(c.instrumento), QStringLiteral("S"), 6, c.fecha, F(2026, 1, 15));
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.titulo, QStringLiteral("Calculo Duration "));
    EXPECT_DOUBLE_EQ(r.d, c.d);
    // A registered duration still goes through the rate: 0.5 / 1.06 = 0.4717. Convexity has no
    // registered counterpart and is reported as 0.
    EXPECT_DOUBLE_EQ(r.dm, c.d / 1.06);
    EXPECT_EQ(r.c, 0);
    EXPECT_EQ(iUltimo_Cupon, 7);
  }
  // Out of its validity the fixed duration does not apply: the instrument is loaded, and
  // whatever the load does the caller's row count comes back.
  const TResultado r = Calcula(QStringLiteral("PDBC"), QStringLiteral("S"), 6, F(2024, 7, 1), F(2026, 1, 15));
  EXPECT_EQ(iUltimo_Cupon, 7);
  // Success of the load is not required, because this fixture inserts no definition of the
  // instrument; only the zeroed outputs are checked if it fails.
  if (!r.ok) {
    EXPECT_EQ(r.d, 0);
    EXPECT_EQ(r.dm, 0);
    EXPECT_EQ(r.c, 0);
  }
}

// The whole routine over the demo series: the bullet's table is loaded by the routine itself.
class DurationConvexidadDemo : public DurationConvexidad {
 protected:
  void SetUp() override {
    DurationConvexidad::SetUp();
    QStringList sentencias;
    const QDir demo(QDir(Directorio_Scripts_BD()).filePath(QStringLiteral("demo")));
    // Sorting by name fixes the order in which the scripts run, so an UPDATE in a later script
    // finds the rows inserted by an earlier one.
    for (const QString& nombre : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
      QFile archivo(demo.filePath(nombre));
      ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
      // Statements are recognised by a semicolon directly followed by a line break, and the
      // keyword test is case sensitive. A piece without INSERT or UPDATE in capitals is dropped,
      // table definitions included.
      for (const QString& s : Forma_SQLite(QString::fromUtf8(archivo.readAll())).split(QStringLiteral(";\n")))
        if (s.contains(QStringLiteral("INSERT")) || s.contains(QStringLiteral("UPDATE"))) sentencias << s;
    }
    Ejecuta(sentencias);
    tabla_fija = std::make_unique<TDM_Tabla_Mem_Desarr_TFija>();
    DM_Tabla_Mem_Desarr_TFija = tabla_fija.get();
    excepciones = std::make_unique<TdmManejaExcepcion>();
    dmManejaExcepcion = excepciones.get();
  }
  void TearDown() override {
    dmManejaExcepcion = nullptr;
    excepciones.reset();
    DM_Tabla_Mem_Desarr_TFija = nullptr;
    tabla_fija.reset();
    DurationConvexidad::TearDown();
  }
  // Calls the routine for a named demo series with the rate fixed at 6, so DM is expected as D /
  // 1.06 wherever the rate applies. As in Calcula, nothing is passed in preloaded.
  TResultado Calcula_Serie(const char* emisor, const char* instrumento, const char* serie, const char* tipo,
                           const char* nemotecnico, TFecha fecha, TFecha vencimiento, TFecha emision) {
    TResultado r;
    TRegistro_Valoriza_In in;
    in.Descriptor_Cargado = in.Tabla_Desarr_Cargada = QStringLiteral("NO");
    in.sUnidadMonetaria = QStringLiteral("CLP");
    Calcula_Duration_Convexidad(QString::fromLatin1(emisor), QString::fromLatin1(instrumento),
                                QString::fromLatin1(serie), QString::fromLatin1(tipo), QString::fromLatin1(nemotecnico),
                                QStringLiteral("CLP"), 5, 6, 100, fecha, vencimiento, emision, in, r.d, r.dm, r.c, r.ok,
                                r.mensaje, r.titulo);
    return r;
  }
  std::unique_ptr<TDM_Tabla_Mem_Desarr_TFija> tabla_fija;
  std::unique_ptr<TdmManejaExcepcion> excepciones;
};

TEST_F(DurationConvexidadDemo, BalaCargadaPorLaRutina) {
  // The expected figures are the same as for the hand-built table in BalaAl6PorCiento, which ties
  // the loaded rows to those of Bala.
  const struct {
    TFecha fecha;
    double d, dm, c;
  } casos[] = {
      {F(2024, 3, 1), 1.8038079033702, 1.70170556921717, 4.57282603353943},
      {F(2024, 7, 15), 1.43120516364418, 1.35019355060771, 3.16843170144164},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.Texto().toStdString());
    // Set again on each pass, so that a change made during one case cannot hide in the next.
    iUltimo_Cupon = 99;
    const TResultado r =
        Calcula_Serie("TGR", "BTP", "0500126", "S", "BTP0500126", c.fecha, F(2026, 1, 15), F(2024, 1, 15));
    ASSERT_TRUE(r.ok) << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
    EXPECT_NEAR(r.d, c.d, 1e-12);
    EXPECT_NEAR(r.dm, c.dm, 1e-12);
    EXPECT_NEAR(r.c, c.c, 1e-12);
    // The load of the routine leaves the caller's row count as it was.
    EXPECT_EQ(iUltimo_Cupon, 99);
  }
}

TEST_F(DurationConvexidadDemo, UnFlujoYDuracionFija) {
  // One flow maturing in 730 days: D = DM = 730 / 365.25, C = 0; on its maturity all zero.
  TResultado r = Calcula_Serie("EMI", "BONO", "", "U", "BONO-X", F(2024, 3, 1), F(2026, 3, 1), F(2024, 3, 1));
  ASSERT_TRUE(r.ok) << r.titulo.toStdString() << ": " << r.mensaje.toStdString();
  // This path divides by 365.25, not by the 365 of the table sums, giving 1.9986, and DM is not
  // divided by 1.06.
  EXPECT_DOUBLE_EQ(r.d, 730 / 365.25);
  EXPECT_DOUBLE_EQ(r.dm, 730 / 365.25);
  EXPECT_EQ(r.c, 0);
  r = Calcula_Serie("EMI", "BONO", "", "U", "BONO-X", F(2026, 3, 1), F(2026, 3, 1), F(2024, 3, 1));
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_EQ(r.d, 0);
  EXPECT_EQ(r.dm, 0);
  EXPECT_EQ(r.c, 0);
  // The demo's fixed duration of the mortgage bonds wins over their table.
  r = Calcula_Serie("BST", "LH", "B2", "S", "LHST-B2", F(2024, 3, 1), F(2024, 12, 31), F(2024, 1, 1));
  ASSERT_TRUE(r.ok);
  EXPECT_DOUBLE_EQ(r.d, 1.25);
  // The fixed duration does pass through the rate: 1.25 / 1.06 = 1.1792, unlike the single flow
  // above.
  EXPECT_DOUBLE_EQ(r.dm, 1.25 / 1.06);
  EXPECT_EQ(r.c, 0);
}

TEST_F(DurationConvexidadDemo, FallaDeLaCargaSube) {
  // A series after its last coupon is not in force: the loader's message comes up.
  const TResultado r =
      Calcula_Serie("TGR", "BTP", "0500126", "S", "BTP0500126", F(2026, 2, 1), F(2026, 1, 15), F(2024, 1, 15));
  EXPECT_FALSE(r.ok);
  // Title and text are those of the load, not "Calculo Duration ", so the routine must hand them
  // up unchanged while it still zeroes the duration.
  EXPECT_EQ(r.titulo, QStringLiteral("Modulo Valorizaciones"));
  EXPECT_EQ(r.mensaje, QStringLiteral("Instrumento no vigente a la fecha de calculo (01/02/2026)"));
  EXPECT_EQ(r.d, 0);
}

}  // namespace duration_convexidad
