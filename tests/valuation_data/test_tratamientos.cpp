// Date treatments and the payment-day shift cascade.
#include "DM_ComunInversiones.h"
#include "Memoria_Prueba.h"

namespace {

class Tratamientos : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    Ejecuta(QStringList{
        "INSERT INTO KX_SYS_FERIADOS VALUES ('CL', 0, 5, 21, 'Glorias Navales')",
        "INSERT INTO KX_SYS_TRATAM VALUES ('CALC-2H', 2, 'DIA', 'S', 'A', 'FECCALC', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('INI31+1M', 1, 'MES', 'N', 'D', 'FECINIPER', 'CL', 31, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('VCT+1H', 1, 'DIA', 'S', 'D', 'FECVCTPER', 'CL', 0, 'S', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('VCT+1HSC', 1, 'DIA', 'S', 'D', 'FECVCTPER', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('PAGO', 0, 'DIA', 'N', 'D', 'FECPAGO', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('EMIS+1A', 1, 'ANO', 'R', 'D', 'FECEMIS', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('VCTO-3D', 3, 'DIA', 'N', 'A', 'FECVCTO', 'CL', 0, 'N', NULL)",
        "INSERT INTO KX_SYS_TRATAM VALUES ('FECHA-1D', 1, 'DIA', 'X', 'A', 'FECHA', 'CL', 0, 'N', NULL)",
    });
    fechas.Fecha_Calculo = F(2025, 3, 17);  // Monday
    fechas.Fecha_Inicio_Periodo = F(2024, 1, 15);
    fechas.Fecha_Fin_Periodo = F(2024, 5, 31);  // Friday
    fechas.Fecha_Emision = F(2024, 2, 29);
    fechas.Fecha_Vencimiento = F(2025, 5, 24);  // Saturday
    fechas.Fecha_General = F(2025, 5, 22);      // Thursday after the holiday
  }
  TReg_Fechas fechas;
};

TEST_F(Tratamientos, TratamientoDeFecha) {
  struct {
    const char* codigo;
    bool ok;
    TFecha resultado;
  } casos[] = {
      {"CALC-2H", true, F(2025, 3, 13)},    // Monday, two business days back: Thursday
      {" CALC-2H ", true, F(2025, 3, 13)},  // the code is trimmed
      {"INI31+1M", true, F(2024, 2, 29)},   // day 31 of January, one month on, lowered to 29
      {"VCT+1H", true, F(2024, 5, 30)},     // the next business day falls in June: one before the base
      {"VCT+1HSC", true, F(2024, 6, 3)},
      {"EMIS+1A", true, F(2025, 2, 28)},   // a year on, lowered to February 28 (a Friday)
      {"VCTO-3D", true, F(2025, 5, 21)},   // calendar days, no roll: the holiday stays
      {"FECHA-1D", true, F(2025, 5, 20)},  // rolled back over the holiday
  };
  for (const auto& c : casos) {
    TFecha r;
    QString titulo, mensaje;
    bool ok = !c.ok;
    Tratamiento_Fecha(c.codigo, fechas, r, titulo, mensaje, ok);
    EXPECT_EQ(ok, c.ok) << c.codigo;
    EXPECT_EQ(r.Texto(), c.resultado.Texto()) << c.codigo;
  }
}

TEST_F(Tratamientos, FechaQueFaltaYCodigoAusente) {
  for (const char* codigo : {"PAGO", "NO EXISTE "}) {
    TFecha r = F(2000, 1, 1);
    QString titulo, mensaje;
    bool ok = true;
    Tratamiento_Fecha(codigo, fechas, r, titulo, mensaje, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(r, Fecha_Nula);
    EXPECT_EQ(titulo, "Tratamiento Fecha (Modulo Comun Inversiones)");
    EXPECT_EQ(mensaje, QStringLiteral("No existe fecha para: ") + codigo);
  }
}

TEST_F(Tratamientos, TratamientoDeLaValorizacion) {
  struct {
    double cantidad;
    const char *unidad, *habiles, *antes_despues, *referencia;
    TFecha base, resultado;
    bool ok;
  } casos[] = {
      {0, "DIA", "S", "D", "FECCALC", F(2025, 3, 15), F(2025, 3, 15), true},  // no amount: no move and no roll
      {1, "DIA", "S", "D", "FECCALC", F(2025, 3, 14), F(2025, 3, 17), true},  // calendar day, then the roll
      {1, "DIA", "N", "A", "FECCALC", F(2025, 3, 17), F(2025, 3, 16), true},
      {1, "MES", "S", "A", "FECPAGO", F(2025, 3, 31), F(2025, 2, 28), true},
      {1, "DIA", "S", "D", "FECHA", F(2025, 3, 14), Fecha_Nula, false},  // not a reference of this routine
  };
  for (const auto& c : casos) {
    Reg_Tratam = {};
    Reg_Tratam.Cantidad = c.cantidad;
    Reg_Tratam.Unidad = c.unidad;
    Reg_Tratam.Habiles = c.habiles;
    Reg_Tratam.Antes_Despues = c.antes_despues;
    Reg_Tratam.Referencia = c.referencia;
    Reg_Tratam.Codigo_Pais = "CL";
    TReg_Fechas f;
    f.Fecha_Calculo = f.Fecha_Pago = f.Fecha_General = c.base;
    TFecha r;
    QString titulo, mensaje;
    bool ok = !c.ok;
    Tratamiento_Fecha_Inversiones("T1", f, r, titulo, mensaje, ok);
    EXPECT_EQ(ok, c.ok) << c.referencia << " " << c.cantidad;
    EXPECT_EQ(r.Texto(), c.resultado.Texto()) << c.referencia << " " << c.cantidad;
    if (!c.ok) {
      EXPECT_EQ(QStringList({titulo, mensaje}),
                QStringList({"Tratamiento Fecha (ComunInversiones)", "No existe fecha para: T1"}));
    }
  }
}

class Dias_Pago : public TPruebaMemoria {
 protected:
  // A rule: country, issuer, instrument, series, code, amount.
  void Regla(const char* pais, const char* emisor, const char* instrumento, const char* serie, const char* nem,
             int cantidad, TFecha desde = F(2020, 1, 1)) {
    Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DIF_PAGO VALUES ('%1', '%2', '%3', '%4', '%5', %6, 'DIA', 'S', 'D', "
                           "'TIPOCAMBIO', %7, NULL)")
                .arg(pais, emisor, instrumento, serie, nem)
                .arg(cantidad)
                .arg(L(desde.A_QDate().year(), desde.A_QDate().month(), desde.A_QDate().day())));
  }
  double Busca(const char* pais, const char* emisor, const char* instrumento, const char* serie, const char* nem,
               TFecha fecha = F(2025, 1, 1)) {
    double cantidad = -1;
    QString unidad, habiles, ad, afecta;
    bool f = false;
    Dias_Efectivo_Pago_Mem(pais, emisor, instrumento, serie, nem, fecha, cantidad, unidad, habiles, ad, afecta, f);
    return f ? cantidad : -1;
  }
};

TEST_F(Dias_Pago, CascadaDeNiveles) {
  Regla("CL", "", "", "", "", 8);
  Regla("CL", "", "", "", "NEM7", 7);
  Regla("CL", "EMI", "", "", "", 6);
  Regla("CL", "", "BCU", "", "", 5);
  Regla("CL", "", "", "S1", "", 4);
  Regla("CL", "EMI", "BCU", "", "", 3);
  Regla("CL", "EMI", "BCU", "S1", "", 2);
  Regla("CL", "OTRO", "OTRO", "OTRO", "NEM1", 1);
  struct {
    const char *emisor, *instrumento, *serie, *nem;
    double cantidad;
  } casos[] = {
      {"EMI", "BCU", "S1", "NEM1", 1},  // the code alone decides the first level
      {"EMI", "BCU", "S1", "", 2},     {"EMI", "BCU", "S2", "", 3}, {"X", "Y", "S1", "", 4},
      {"X", "BCU", "S9", "", 5},       {"EMI", "Y", "S9", "", 6},   {"X", "Y", "Z", "NEM7", 7},
      {"X", "Y", "Z", "OTRO", 8},
  };
  for (const auto& c : casos)
    EXPECT_EQ(Busca("CL", c.emisor, c.instrumento, c.serie, c.nem), c.cantidad)
        << c.emisor << " " << c.instrumento << " " << c.serie << " " << c.nem;
}

TEST_F(Dias_Pago, PaisDelUsuarioYFechaDeLaPrimeraCarga) {
  Regla("", "", "BCU", "", "", 1);
  Regla("PE", "", "BCU", "", "", 2, F(2025, 1, 1));
  Regla("", "", "", "", "", 9, F(2026, 1, 1));
  // No rule names CL: only the rows without country apply.
  EXPECT_EQ(Busca("CL", "E", "BCU", "", ""), 1);
  // The rules of the first load's date serve every later date.
  EXPECT_EQ(Busca("CL", "E", "DPF", "", "", F(2026, 6, 1)), -1);
  Reg_Dias_Efec_Pago.Libera();
  // Some rule names PE: the rows without country never apply.
  EXPECT_EQ(Busca("PE", "E", "BCU", "", ""), 2);
  EXPECT_EQ(Busca("PE", "E", "DPF", "", ""), -1);
  // Not cleared by the release routine.
  Libera_Memoria();
  EXPECT_TRUE(Reg_Dias_Efec_Pago.Pais_Emision.Es_Arreglo());
}

}  // namespace
