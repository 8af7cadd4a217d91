// Coupon maturity dates of the development table: maturity rules, payment-day moves, cut
// coupons, variable dates and the day base per coupon.
#include <functional>
#include <memory>

#include "Base_Datos_Prueba.h"
#include "DM_ComunInversiones.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Fechas_Vencimiento.h"
#include "Tabla_Mem_Desarr.h"

namespace fechas_vencimiento {

TFecha F(int anio, int mes, int dia) { return TFecha::Desde(anio, mes, dia); }
// Takes a date already built, and adds the quotes that the SQL text needs.
QString L(TFecha f) { return QStringLiteral("'") + f.Texto_Almacen() + "'"; }

struct TResultado {
  bool ok = false;
  QString mensaje, titulo;
};

// Fixture shared by the two date routines. Regla sets the maturity rule and rebuilds the rows,
// Genera then fills in the dates in place, and the tests read the outcome from tabla. Both
// routines also depend on globals, such as iUltimo_Cupon and dmComunInversiones, which is why
// SetUp prepares them.
class FechasVencimiento : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    inversiones = std::make_unique<TdmComunInversiones>();
    dmComunInversiones = inversiones.get();
    // Must match the country of the holiday row inserted below, or 18 March 2024 would count as a
    // business day and the payment-day cases would give other dates.
    sPais_Usuario = QStringLiteral("CL");
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_MONEDAS VALUES ('TB360', 'T', 'Tasa base 360', 'CLP', 'CL', 'DIA', 'D')",
        "INSERT INTO KX_FIN_TASA_BASE VALUES ('TB360', 360, 'S', 30, 0, 0, 'EXACTOS')",
        // Monday 18 March 2024.
        "INSERT INTO KX_SYS_FERIADOS VALUES ('CL', 2024, 3, 18, 'Feriado')",
    });
    des.CODIGO_EMISOR = "EMI";
    des.CODIGO_INSTRUMENTO = "BCU";
    des.SERIE = "A";
    // Points at the 360-day base inserted above; this is where the Dias_Base_PAR of 360 expected
    // by the fixed-rule test comes from.
    des.TASA_VALOR_PAR = "TB360";
    des.TASA_FLOTANTE = "N";
    Regla("SD", 6, 15, 4);
    fechas.Fecha_Calculo = F(2024, 2, 1);
  }
  void TearDown() override {
    // The memory-mode test loads cached instruments. Releasing them here keeps them from reaching
    // the next test even when an assertion leaves a test early.
    Libera_Instrumentos_Mem();
    dmComunInversiones = nullptr;
    inversiones.reset();
    TPruebaBaseDatos::TearDown();
  }
  // Rebuilds all rows, so edits to tabla must come after this call. It does not touch
  // fCupones_Cortados, TASA_VALOR_PAR or TASA_FLOTANTE, which keep their value from one case to
  // the next unless a test resets them.
  void Regla(const char* regla, double periodo, double dia, int cupones) {
    des.TIPO_VENCIMIENTO = regla;
    des.PERIODO_PAGO = periodo;
    des.DIA_VENCIMIENTO = dia;
    des.NRO_CUPONES = cupones;
    Tabla(cupones);
  }
  // n coupons of interest 2.5, the capital repaid by the last one.
  void Tabla(int n) {
    // One row more than the count, because row 0 is not a coupon. Assigning fresh rows also wipes
    // dates and cut marks left by an earlier run.
    tabla.assign(static_cast<size_t>(n) + 1, TRegArrayMemDesarr{});
    // The number of coupons travels through this global and not through the arguments of the
    // routines, so it has to change together with the table size.
    iUltimo_Cupon = n;
    Inicializa_Tabla_Desarrollo(tabla);
    for (int k = 1; k <= n; ++k) {
      TRegArrayMemDesarr& f = tabla[k];
      f.Nro_Cupon = k;
      f.Interes = 2.5;
      f.Amortizacion = k == n ? 100 : 0;
      f.Valor_Cupon = f.Interes + f.Amortizacion;
      f.Saldo_Insoluto = k == n ? 0 : 100;
    }
  }
  // Chooses between the current-table routine and its twin for a given validity date. vig is used
  // by the twin alone, and a null compra means that no purchase date is supplied.
  TResultado Genera(bool vigente, TFecha emision, TFecha compra = Fecha_Nula, TFecha vig = F(2022, 6, 1)) {
    TResultado r;
    if (vigente)
      Genera_Fechas_Vencimiento_Vig(tabla, "BONO-A", des, fechas, emision, compra, vig, r.ok, r.mensaje, r.titulo);
    else
      Genera_Fechas_Vencimiento(tabla, "BONO-A", des, fechas, emision, compra, r.ok, r.mensaje, r.titulo);
    return r;
  }
  void Regla_Pago(double cantidad, const char* unidad, const char* habiles, const char* antes_despues,
                  const char* afecta) {
    // Clears earlier rules first, so exactly one applies to BONO-A, valid from 01/01/2000.
    Ejecuta("DELETE FROM KX_FIN_DIF_PAGO");
    Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DIF_PAGO VALUES (NULL, NULL, NULL, NULL, 'BONO-A', %1, '%2', '%3', "
                           "'%4', '%5', %6, NULL)")
                .arg(cantidad)
                .arg(unidad, habiles, antes_despues, afecta, L(F(2000, 1, 1))));
    // Drops the rule already held in memory; without this a later case in the same loop could
    // still be answered with the rule of the case before it.
    Reg_Dias_Efec_Pago.Libera();
  }
  std::vector<QString> Vencimientos() const {
    std::vector<QString> v;
    // Reads up to the global count, so it returns one text per coupon and leaves row 0 out.
    for (int k = 1; k <= iUltimo_Cupon; ++k) v.push_back(tabla[k].Fecha_Vcto.Texto());
    return v;
  }

  std::unique_ptr<TdmComunInversiones> inversiones;
  // Filled by Tabla and then changed in place by the routines; it is both their input and their
  // result.
  TArray_Mem_Desarr tabla;
  TReg_descriptor des;
  TRegistro_Fechas fechas;
};

using V = std::vector<QString>;

TEST_F(FechasVencimiento, ReglasFijasEnAmbasRutinas) {
  // "SD" steps by months to a fixed day, "UD" steps by months to the last day, and "CD" adds a
  // number of days. For example, 14 months from November 2023 is January 2025, hence 31/01/2025,
  // and 90 days from 01/01/2024 is 31/03/2024.
  struct {
    const char* regla;
    double periodo, dia;
    TFecha emision;
    V vencimientos;
  } casos[] = {
      {"SD", 6, 15, F(2024, 1, 15), {"15/07/2024", "15/01/2025", "15/07/2025", "15/01/2026"}},
      // The short month takes its last day; the next month steps from the rule date, not from it.
      {"SD", 1, 31, F(2024, 1, 31), {"29/02/2024", "31/03/2024", "30/04/2024"}},
      {"UD", 6, 0, F(2023, 8, 15), {"29/02/2024", "31/08/2024"}},
      {"UD", 14, 0, F(2023, 11, 10), {"31/01/2025", "31/03/2026"}},
      {"CD", 0, 90, F(2024, 1, 1), {"31/03/2024", "29/06/2024"}},
  };
  for (bool vigente : {false, true}) {
    for (const auto& c : casos) {
      // The length of the expected list sets the number of coupons, so a new case needs no
      // separate count.
      Regla(c.regla, c.periodo, c.dia, static_cast<int>(c.vencimientos.size()));
      const TResultado r = Genera(vigente, c.emision);
      ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
      EXPECT_EQ(Vencimientos(), c.vencimientos) << c.regla << " vigente " << vigente;
      for (int k = 1; k <= iUltimo_Cupon; ++k) {
        // The periods must join without gaps: the first starts at the issue date and each later
        // one at the maturity before it.
        EXPECT_EQ(tabla[k].Fecha_Vcto_Anterior, k == 1 ? c.emision : tabla[k - 1].Fecha_Vcto);
        // No payment-day rule is registered in this test, so nothing separates the exchange-rate
        // date from the maturity.
        EXPECT_EQ(tabla[k].Fecha_Tipo_Cambio, tabla[k].Fecha_Vcto);
        EXPECT_EQ(tabla[k].Dias_Base_PAR, 360);
        EXPECT_EQ(tabla[k].Periodos_Tasa_Base_Variable, 1);
        EXPECT_FALSE(tabla[k].Cupon_Cortado);
      }
    }
  }
}

// Coupon 1 falls on the date given (rule "CD" of 10 days); coupon 2 ten days after that date.
TEST_F(FechasVencimiento, TrasladoPorDiaDePago) {
  struct {
    double cantidad;
    // "S" counts business days and "N" calendar days; "D" moves forwards and "A" backwards. An
    // empty afecta moves maturity and exchange-rate date together, while "TIPOCAMBIO" leaves the
    // maturity on 15/03 and moves just the other date to 20/03.
    const char *unidad, *habiles, *antes_despues, *afecta;
    TFecha regla;
    QString vcto, tipo_cambio;
  } casos[] = {
      // Friday before the Monday holiday: two business days forwards is Wednesday.
      {2, "DIA", "S", "D", "", F(2024, 3, 15), "20/03/2024", "20/03/2024"},
      {2, "DIA", "S", "D", "TIPOCAMBIO", F(2024, 3, 15), "15/03/2024", "20/03/2024"},
      {1, "DIA", "S", "A", "", F(2024, 3, 19), "15/03/2024", "15/03/2024"},
      {3, "DIA", "N", "D", "", F(2024, 3, 15), "18/03/2024", "18/03/2024"},
      // A Saturday with no amount only rolls off the weekend and the holiday, in the rule's direction.
      {0, "DIA", "S", "D", "", F(2024, 3, 16), "19/03/2024", "19/03/2024"},
      {0, "DIA", "S", "A", "", F(2024, 3, 16), "15/03/2024", "15/03/2024"},
      {1, "MES", "N", "D", "", F(2024, 1, 31), "29/02/2024", "29/02/2024"},
      {1, "MES", "S", "D", "", F(2024, 2, 18), "19/03/2024", "19/03/2024"},
      {1, "ANO", "N", "A", "", F(2024, 2, 29), "28/02/2023", "28/02/2023"},
  };
  for (bool vigente : {false, true}) {
    for (const auto& c : casos) {
      Regla("CD", 0, 10, 2);
      Regla_Pago(c.cantidad, c.unidad, c.habiles, c.antes_despues, c.afecta);
      // Issuing ten days earlier makes the ten-day rule land exactly on the date of the case,
      // before any payment-day move.
      const TResultado r = Genera(vigente, c.regla.Suma_Dias(-10));
      ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
      EXPECT_EQ(tabla[1].Fecha_Vcto.Texto(), c.vcto) << c.cantidad << c.unidad << c.habiles << c.antes_despues;
      EXPECT_EQ(tabla[1].Fecha_Tipo_Cambio.Texto(), c.tipo_cambio) << c.cantidad << c.unidad;
      // The second period starts at the date after the move, although the rule itself keeps
      // stepping from the date before it.
      EXPECT_EQ(tabla[2].Fecha_Vcto_Anterior, tabla[1].Fecha_Vcto);
    }
  }
}

TEST_F(FechasVencimiento, ElCuponSiguienteSeCalculaDesdeLaFechaDeLaRegla) {
  Regla("CD", 0, 7, 2);
  // Two business days forwards, affecting the maturity as well. Had coupon 2 been counted from the
  // moved Wednesday 20, it would have started from the 27th and not from the 22nd.
  Regla_Pago(2, "DIA", "S", "D", "");
  ASSERT_TRUE(Genera(false, F(2024, 3, 8)).ok);
  // Friday 15 -> Wednesday 20; coupon 2 is Friday 22 (from the 15th) -> Tuesday 26.
  EXPECT_EQ(Vencimientos(), (V{"20/03/2024", "26/03/2024"}));
  EXPECT_EQ(tabla[2].Fecha_Vcto_Anterior.Texto(), "20/03/2024");
}

TEST_F(FechasVencimiento, CuponesCortados) {
  // Seven semiannual coupons from 15/01/2024; purchase between coupons 3 and 4.
  struct {
    // The two routines agree while every coupon has a flow and differ once coupon 5 has none: the
    // current-table one marks 4, 5 and 6, its twin stops after 4 and 5.
    bool vigente;
    int cupon_sin_flujo;  // a coupon whose flow is 0 (0: none)
    // Position 0 stands for coupon 1. With purchase on 01/09/2025, coupon 3 (15/07/2025) is
    // already past and coupon 4 (15/01/2026) is the first that can be cut.
    std::vector<bool> cortados;
  } casos[] = {
      {false, 0, {false, false, false, true, true, false, false}},
      {true, 0, {false, false, false, true, true, false, false}},
      // A coupon without flow does not use up the count of the current-table routine.
      {false, 5, {false, false, false, true, true, true, false}},
      {true, 5, {false, false, false, true, true, false, false}},
  };
  for (const auto& c : casos) {
    Regla("SD", 6, 15, 7);
    des.fCupones_Cortados = 2;
    // Comes after Regla, which would restore the 2.5. Amortization is already 0 on coupon 5, so
    // the row is left with no flow at all.
    if (c.cupon_sin_flujo) tabla[c.cupon_sin_flujo].Interes = tabla[c.cupon_sin_flujo].Valor_Cupon = 0;
    ASSERT_TRUE(Genera(c.vigente, F(2024, 1, 15), F(2025, 9, 1)).ok);
    for (int k = 1; k <= 7; ++k) {
      const TRegArrayMemDesarr& f = tabla[k];
      EXPECT_EQ(f.Cupon_Cortado, c.cortados[k - 1]) << "cupon " << k << " vigente " << c.vigente;
      if (f.Cupon_Cortado) {
        EXPECT_EQ(f.Interes, 0);
        EXPECT_EQ(f.Amortizacion, 0);
        EXPECT_EQ(f.Valor_Cupon, 0);
        // Cutting a coupon removes its flow but not the outstanding capital, which stays at 100
        // because the last coupon repays it.
        EXPECT_EQ(f.Saldo_Insoluto, 100);
      } else if (k != c.cupon_sin_flujo) {
        EXPECT_EQ(f.Interes, 2.5) << k;
      }
    }
  }
}

TEST_F(FechasVencimiento, CuponesCortadosDelNemotecnicoYDelInstrumento) {
  Ejecuta("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Cupones_Cortados) VALUES ('BONO-A', 1)");
  // Returns how many coupons one run cuts. The purchase on 01/03/2024 precedes all four
  // maturities, so the count is limited by the registered number and not by the coupons left.
  auto cortados = [&](bool vigente) {
    Regla("SD", 6, 15, 4);
    EXPECT_TRUE(Genera(vigente, F(2024, 1, 15), F(2024, 3, 1)).ok);
    int n = 0;
    for (int k = 1; k <= 4; ++k) n += tabla[k].Cupon_Cortado;
    return n;
  };
  EXPECT_EQ(cortados(false), 1);
  EXPECT_TRUE(tabla[1].Cupon_Cortado);
  EXPECT_EQ(cortados(true), 1);
  // An instrument that implies "CC" takes none from its instrument code, but only in the
  // current-table routine.
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC VALUES ('BCU', 'CC')");
  // The answer for BCU may already be held from the runs above, before the row existed; releasing
  // it makes the next run read the table again.
  Reg_Tran_Implic.Libera();
  EXPECT_EQ(cortados(false), 0);
  EXPECT_EQ(cortados(true), 1);
  // The descriptor's count comes first.
  des.fCupones_Cortados = 3;
  EXPECT_EQ(cortados(false), 3);
}

TEST_F(FechasVencimiento, FlotanteMarcaCortadosSobreLosFlujosCalculados) {
  Regla("SD", 6, 15, 4);
  des.TASA_FLOTANTE = "S";
  des.fCupones_Cortados = 1;
  // Floating rows carry no flow while the dates are generated.
  for (int k = 1; k <= 4; ++k) tabla[k].Interes = tabla[k].Amortizacion = tabla[k].Valor_Cupon = 0;
  // With every flow at 0 the generation marks nothing, even though one cut coupon is requested and
  // the purchase date is given. The marking is left to a separate call once the flows exist.
  ASSERT_TRUE(Genera(false, F(2024, 1, 15), F(2024, 3, 1)).ok);
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(tabla[k].Cupon_Cortado) << k;
  // The flows computed afterwards: only the first coupon after the purchase is cut.
  for (int k = 1; k <= 4; ++k) {
    tabla[k].Interes = 3;
    tabla[k].Amortizacion = 25;
    tabla[k].Valor_Cupon = 28;
    // Gives 75, 50, 25 and 0, so the check on row 1 below can tell an untouched balance from a
    // cleared one.
    tabla[k].Saldo_Insoluto = 100 - 25 * k;
  }
  for (bool vigente : {false, true}) {
    // Each pass works on its own copy; otherwise the second routine would meet a coupon already
    // cut, with its flow at 0.
    std::vector<TRegArrayMemDesarr> copia = tabla;
    Marca_Cupones_Cortados(copia, "BONO-A", des, F(2024, 3, 1), vigente);
    EXPECT_TRUE(copia[1].Cupon_Cortado);
    EXPECT_EQ(copia[1].Valor_Cupon, 0);
    EXPECT_EQ(copia[1].Interes, 0);
    EXPECT_EQ(copia[1].Amortizacion, 0);
    EXPECT_EQ(copia[1].Saldo_Insoluto, 75);
    for (int k = 2; k <= 4; ++k) {
      EXPECT_FALSE(copia[k].Cupon_Cortado) << k;
      EXPECT_EQ(copia[k].Valor_Cupon, 28) << k;
    }
  }
}

TEST_F(FechasVencimiento, FechasVariablesLeidasEnOrdenDeCupon) {
  Regla("VA", 0, 0, 3);
  // Written out of order, the number above the count first and in the earliest version,
  // with numbers below 1 that have no row.
  const struct {
    // Coupons 0 and -1 lie below the first row and 7 lies beyond the four rows of the table, so
    // none of them may be written or shift the dates of coupons 1 to 3.
    int cupon;
    TFecha fecha, vig;
  } filas[] = {
      {7, F(2031, 1, 1), F(2010, 1, 1)}, {3, F(2026, 3, 1), F(2020, 1, 1)},  {0, F(2023, 1, 1), F(2020, 1, 1)},
      {1, F(2024, 3, 1), F(2020, 1, 1)}, {-1, F(2022, 1, 1), F(2020, 1, 1)}, {2, F(2025, 3, 1), F(2020, 1, 1)},
  };
  for (const auto& f : filas)
    Ejecuta(QStringLiteral("INSERT INTO KX_FIN_NEM_FECHAS VALUES ('BONO-A', %1, %2, %3)")
                .arg(f.cupon)
                .arg(L(f.fecha), L(f.vig)));
  // A marker in the unused row: if the dates for coupon 0 or -1 were stored there, the comparison
  // with 09/09/1999 below would fail.
  tabla[0].Fecha_Vcto = F(1999, 9, 9);
  const TResultado r = Genera(false, F(2023, 3, 1));
  ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_EQ(Vencimientos(), (V{"01/03/2024", "01/03/2025", "01/03/2026"}));
  EXPECT_EQ(tabla[0].Fecha_Vcto.Texto(), "09/09/1999");
  // With variable dates too, the first period starts at the issue date.
  EXPECT_EQ(tabla[1].Fecha_Vcto_Anterior.Texto(), "01/03/2023");
}

TEST_F(FechasVencimiento, ReglaVTomaLasFechasVariables) {
  // "V" reads the same date table as "VA"; period and day are 0 because neither takes part.
  Regla("V", 0, 0, 2);
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_NEM_FECHAS VALUES ('BONO-A', 1, " + L(F(2024, 5, 2)) + ", " + L(F(2020, 1, 1)) + ")",
      "INSERT INTO KX_FIN_NEM_FECHAS VALUES ('BONO-A', 2, " + L(F(2024, 11, 4)) + ", " + L(F(2020, 1, 1)) + ")",
  });
  ASSERT_TRUE(Genera(false, F(2024, 1, 2)).ok);
  EXPECT_EQ(Vencimientos(), (V{"02/05/2024", "04/11/2024"}));
}

TEST_F(FechasVencimiento, VersionDeFechasVariablesValidaEnLaFecha) {
  Regla("VA", 0, 0, 2);
  // A date in 2022 must select the 2021 version and one in 2020 the 2019 version, even though the
  // newer rows are already stored. The twin is run both ways to show that the choice follows vig.
  const TFecha v2019 = F(2019, 1, 20), v2021 = F(2021, 6, 15);
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_NEM_FECHAS VALUES ('BONO-A', 1, " + L(F(2024, 5, 2)) + ", " + L(v2019) + ")",
      "INSERT INTO KX_FIN_NEM_FECHAS VALUES ('BONO-A', 2, " + L(F(2024, 11, 4)) + ", " + L(v2019) + ")",
      "INSERT INTO KX_FIN_NEM_FECHAS VALUES ('BONO-A', 1, " + L(F(2024, 6, 3)) + ", " + L(v2021) + ")",
      "INSERT INTO KX_FIN_NEM_FECHAS VALUES ('BONO-A', 2, " + L(F(2024, 12, 2)) + ", " + L(v2021) + ")",
  });
  ASSERT_TRUE(Genera(true, F(2024, 1, 2), Fecha_Nula, F(2022, 3, 1)).ok);
  EXPECT_EQ(Vencimientos(), (V{"03/06/2024", "02/12/2024"}));
  ASSERT_TRUE(Genera(true, F(2024, 1, 2), Fecha_Nula, F(2020, 3, 1)).ok);
  EXPECT_EQ(Vencimientos(), (V{"02/05/2024", "04/11/2024"}));
}

TEST_F(FechasVencimiento, BaseDeDiasVariablePorCuponSinTocarLaFechaDeCalculo) {
  // Adds a variable definition for the same TB360. It takes precedence over the fixed 360 days, so
  // none of the coupons below expects 360.
  Ejecuta("INSERT INTO KX_FIN_TASA_BASE_VARIABLE VALUES ('TB360', " + L(F(2000, 1, 1)) +
          ", NULL, 'EXACTOS', NULL, NULL, NULL, 'S')");
  fechas.Fecha_Calculo = F(2024, 2, 1);
  for (bool vigente : {false, true}) {
    Regla("SD", 6, 15, 4);
    const TResultado r = Genera(vigente, F(2024, 1, 15));
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    // The days of the coupon year of the coupon current at each period start (a start is the
    // previous maturity, whose coupon still counts as current): 2024 is a leap year.
    const int esperados[] = {366, 366, 366, 365};
    for (int k = 1; k <= 4; ++k) {
      // Coupon 3 starts on 15/01/2025, the maturity of coupon 2, so it still takes 366. Coupon 4
      // starts on 15/07/2025, the maturity of coupon 3, and takes 365.
      EXPECT_EQ(tabla[k].Dias_Base_PAR, esperados[k - 1]) << k;
      EXPECT_EQ(tabla[k].Periodos_Tasa_Base_Variable, 1);
    }
    // The day base is worked out for a different date per coupon, but the caller's calculation
    // date must come back unchanged.
    EXPECT_EQ(fechas.Fecha_Calculo.Texto(), "01/02/2024");
  }
}

TEST_F(FechasVencimiento, ModoMemoriaIgualAModoBase) {
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Cupones_Cortados) VALUES ('BONO-A', 2)",
      "INSERT INTO KX_FIN_TASA_BASE_VARIABLE VALUES ('TB360', " + L(F(2000, 1, 1)) +
          ", NULL, 'EXACTOS', NULL, NULL, NULL, 'S')",
  });
  Regla_Pago(1, "DIA", "S", "D", "TIPOCAMBIO");
  for (bool vigente : {false, true}) {
    // The first run of each pass reads from the database, so the mode left by the previous pass
    // has to be cleared first.
    sValoriza_Memoria.clear();
    Regla("SD", 6, 15, 6);
    ASSERT_TRUE(Genera(vigente, F(2024, 1, 15), F(2024, 9, 1)).ok);
    // A copy, because the second run overwrites tabla.
    const TArray_Mem_Desarr base = tabla;
    sValoriza_Memoria = QStringLiteral("SI");
    // Loads the instrument data for the same date that Genera receives as purchase date, so both
    // modes work from the same definitions.
    Carga_Nemotecnicos_Mem(F(2024, 9, 1));
    // Starts the second run from fresh rows; coupons cut in the first would otherwise stay cut and
    // hide a difference.
    Regla("SD", 6, 15, 6);
    ASSERT_TRUE(Genera(vigente, F(2024, 1, 15), F(2024, 9, 1)).ok);
    // Released before the comparisons and before the next pass, which has to go back to the
    // database.
    Libera_Instrumentos_Mem();
    int cortados = 0;
    for (int k = 1; k <= 6; ++k) {
      const TRegArrayMemDesarr &b = base[k], &m = tabla[k];
      EXPECT_EQ(m.Fecha_Vcto, b.Fecha_Vcto) << k;
      EXPECT_EQ(m.Fecha_Vcto_Anterior, b.Fecha_Vcto_Anterior) << k;
      EXPECT_EQ(m.Fecha_Tipo_Cambio, b.Fecha_Tipo_Cambio) << k;
      EXPECT_EQ(m.Cupon_Cortado, b.Cupon_Cortado) << k;
      EXPECT_EQ(m.Valor_Cupon, b.Valor_Cupon) << k;
      EXPECT_EQ(m.Dias_Base_PAR, b.Dias_Base_PAR) << k;
      EXPECT_EQ(m.Periodos_Tasa_Base_Variable, b.Periodos_Tasa_Base_Variable) << k;
      cortados += b.Cupon_Cortado;
    }
    // The fixture exercises what the modes read differently.
    EXPECT_EQ(cortados, 2);
    // Shows that the variable base really was in use; two runs that both fell back to 360 would
    // agree without testing anything.
    EXPECT_NE(base[1].Dias_Base_PAR, 360);
  }
}

TEST_F(FechasVencimiento, Mensajes) {
  // Shared tail of two expected messages. The texts are compared character by character, so the
  // padding and line breaks count.
  const QString serie = "Para Emisor      : EMI\n     Instrumento : BCU\n     Serie       : A.";
  struct {
    const char* caso;
    bool vigente;
    // Each case disturbs the common setup here, just before the run. A period of 0.4 is refused
    // like 0, and cutting the table to three rows leaves the count at 4, so the search fails at
    // coupon 3.
    std::function<void()> prepara;
    QString titulo, mensaje;
  } casos[] = {
      {"cortados sin compra", false, [&] { des.fCupones_Cortados = 1; }, "Titulo con cupones cortados",
       "Fecha de Compra no valida para: \nEmisor      : EMI\nInstrumento : BCU\nSerie       : A."},
      {"cortados sin compra (vigente)", true, [&] { des.fCupones_Cortados = 1; }, "Titulo con cupones cortados",
       "Fecha de Compra no valida para: \nEmisor      : EMI\nInstrumento : BCU\nSerie       : A."},
      {"periodo 0", false, [&] { Regla("UD", 0, 0, 4); }, "Generación de fechas de vencimiento para Tabla de desarrolo",
       "Periodo de Pago no válido para : \nEmisor      : EMI\nInstrumento : BCU\nSerie       : A."},
      {"periodo 0.4", true, [&] { Regla("SD", 0.4, 15, 4); },
       "Generación de fechas de vencimiento para Tabla de desarrolo",
       "Periodo de Pago no válido para : \nEmisor      : EMI\nInstrumento : BCU\nSerie       : A."},
      {"VA sin fecha", false,
       [&] {
         Regla("VA", 0, 0, 3);
         // Leaves a gap at coupon 2, the number that the message has to name.
         for (int c : {1, 3})
           Ejecuta(QStringLiteral("INSERT INTO KX_FIN_NEM_FECHAS VALUES ('BONO-A', %1, %2, %3)")
                       .arg(c)
                       .arg(L(F(2024 + c, 1, 1)), L(F(2020, 1, 1))));
       },
       "Definición Fechas Vencimiento Variable",
       "Falta definición de fechas de vencimiento variable\npara el cupon 2\n     Nemotécnico : BONO-A\n"
       "     Emisor      : EMI\n     Instrumento : BCU\n     Serie       : A"},
      {"otro código sin fecha para el cupón 2", false,
       [&] {
         Regla("XX", 0, 0, 2);
         // Removes the dates of coupons 1 and 3 stored by the case before, so coupon 1 has one
         // definition only. An unlisted code such as "XX" also ends up looking for dates here, but
         // reports their absence with its own text.
         Ejecuta("DELETE FROM KX_FIN_NEM_FECHAS");
         Ejecuta("INSERT INTO KX_FIN_NEM_FECHAS VALUES ('BONO-A', 1, " + L(F(2024, 6, 1)) + ", " + L(F(2020, 1, 1)) +
                 ")");
       },
       "Definición Fechas Vencimiento Variable", "No existe definición de fecha de Vcto.\npara el cupon 2\n" + serie},
      {"tabla más corta que la cuenta", false, [&] { tabla.resize(3); }, "Definición Fechas Vencimiento",
       " ERROR al BUSCAR fechas de Vcto.\npara el cupon 3\n" + serie},
      {"tasa base sin definición", false, [&] { des.TASA_VALOR_PAR = "NOEXISTE"; }, "Obtener Tasa Base",
       " Tasa Base NOEXISTE No Existe"},
  };
  for (const auto& c : casos) {
    Regla("SD", 6, 15, 4);
    // Regla leaves these two settings alone, so they are restored by hand before prepara;
    // otherwise one case would fail with the message of another.
    des.fCupones_Cortados = 0;
    des.TASA_VALOR_PAR = "TB360";
    c.prepara();
    // No purchase date is passed, which is exactly what the cut-coupon cases need in order to
    // fail.
    const TResultado r = Genera(c.vigente, F(2024, 1, 15));
    EXPECT_FALSE(r.ok) << c.caso;
    EXPECT_EQ(r.titulo, c.titulo) << c.caso;
    EXPECT_EQ(r.mensaje, c.mensaje) << c.caso;
  }
}

TEST_F(FechasVencimiento, ErrorDeBaseAlProbarLaTasaVariable) {
  // Makes the query for a variable base fail outright, which is different from finding no row.
  Ejecuta("DROP TABLE KX_FIN_TASA_BASE_VARIABLE");
  // The current-table routine shows the error and fails with an empty message.
  TResultado r = Genera(false, F(2024, 1, 15));
  EXPECT_FALSE(r.ok);
  // The error has already been shown in a dialog, so the caller gets ok = false with nothing more
  // to display.
  EXPECT_TRUE(r.mensaje.isEmpty());
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_EQ(dialogos->mensajes[0].titulo, "Error SQL");
  // The valid-date twin takes the base as fixed and goes on.
  r = Genera(true, F(2024, 1, 15));
  EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
  EXPECT_EQ(tabla[4].Fecha_Vcto.Texto(), "15/01/2026");
  // Still the single dialog of the first run: the twin carries on without reporting the failed
  // query.
  EXPECT_EQ(dialogos->mensajes.size(), 1);
}

}  // namespace fechas_vencimiento
