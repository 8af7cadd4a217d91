#include <gtest/gtest.h>

#include <functional>

#include "Base_Datos_Prueba.h"
#include "Calendario.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "DM_Paises.h"
#include "Dias_Habiles_Referencia.h"
#include "Parametros_Proceso.h"
#include "Redondeo.h"

namespace {

TFecha F(int a, int m, int d) { return TFecha::Desde(a, m, d); }

// Chile with a region and a city below it; holidays at each level.
class PruebaDiasHabiles : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Ejecuta(
        {"INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('CL', 'CHILE', "
         "'TOP')",
         "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('RM', 'REGION', "
         "'CL')",
         "INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('STGO', 'CIUDAD', "
         "'RM')",
         // 25 December every year in the country; 29 June 2026 (Monday) only this year;
         // 2 March 2026 (Monday) a holiday of the region only.
         "INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) VALUES ('CL', 0, 12, "
         "25)",
         "INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) VALUES ('CL', 2026, 6, "
         "29)",
         "INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) VALUES ('RM', 2026, 3, "
         "2)"});
  }

  // Division ZZ, every day of every year a holiday.
  void Agrega_Division_Todo_Feriado() {
    Ejecuta(
        QString("INSERT INTO KX_SYS_DESC_GEO (COD_DESC_DIVISION, Descripcion, IN__COD_DESC_DIVIS) VALUES ('ZZ', 'TODO "
                "FERIADO', 'TOP')"));
    QStringList filas;
    for (int mes = 1; mes <= 12; ++mes)
      for (int dia = 1; dia <= 31; ++dia)
        filas << QString(
                     "INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) "
                     "VALUES ('ZZ', 0, %1, %2)")
                     .arg(mes)
                     .arg(dia);
    Ejecuta(filas);
  }
};

TEST_F(PruebaDiasHabiles, FeriadoDeLaDivisionYDeLasDeArriba) {
  struct Caso {
    const char* division;
    TFecha fecha;
    bool feriado;
  };
  const Caso casos[] = {
      {"CL", F(2026, 12, 25), true}, {"STGO", F(2031, 12, 25), true}, {"RM", F(2026, 6, 29), true},
      {"CL", F(2027, 6, 29), false}, {"STGO", F(2026, 3, 2), true},   {"CL", F(2026, 3, 2), false},
      {" ", F(2026, 12, 25), false}, {"", F(2026, 12, 25), false},    {"XX", F(2026, 12, 25), false},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Es_Feriado_Division(c.division, c.fecha), c.feriado)
        << c.division << " " << c.fecha.Texto().toStdString();
  // The memory test takes only the division's own holidays.
  EXPECT_FALSE(Es_Feriado_Division_Mem("STGO", F(2026, 12, 25)));
  EXPECT_TRUE(Es_Feriado_Division_Mem("CL", F(2026, 12, 25)));
}

TEST_F(PruebaDiasHabiles, CaminaADiaHabil) {
  // Monday 15 June 2026 is a business day; Friday 26 June; Monday 29 June a holiday.
  EXPECT_EQ(Dia_Habil_Siguiente("CL", F(2026, 6, 15)), F(2026, 6, 15));
  EXPECT_EQ(Dia_Habil_Anterior("CL", F(2026, 6, 15)), F(2026, 6, 12));
  EXPECT_EQ(Dia_Habil_Siguiente("CL", F(2026, 6, 27)), F(2026, 6, 30));
  EXPECT_EQ(Ajusta_Dia_Habil("CL", "-", F(2026, 6, 29)), F(2026, 6, 26));
  EXPECT_EQ(Ajusta_Dia_Habil("CL", "+", F(2026, 6, 29)), F(2026, 6, 30));
  EXPECT_EQ(Ajusta_Dia_Habil("CL", "", F(2026, 6, 30)), F(2026, 6, 30));
  // Friday plus one business day is the next business Monday; the time of day stays.
  const TFecha viernes_tarde(F(2026, 6, 19).Dias() + 0.5);
  EXPECT_EQ(Suma_Dias_Habiles("CL", viernes_tarde, 1), TFecha(F(2026, 6, 22).Dias() + 0.5));
  EXPECT_EQ(Suma_Dias_Habiles("CL", F(2026, 6, 26), 1), F(2026, 6, 30));
  EXPECT_EQ(Suma_Dias_Habiles("CL", F(2026, 6, 26), 1.5), F(2026, 7, 1));
  EXPECT_EQ(Suma_Dias_Habiles("CL", F(2026, 6, 26), 0), F(2026, 6, 26));
  EXPECT_EQ(Resta_Dias_Habiles("CL", F(2026, 6, 30), 1), F(2026, 6, 26));
  EXPECT_EQ(Resta_Dias_Habiles("CL", F(2026, 6, 30), -2), F(2026, 6, 30));
}

TEST_F(PruebaDiasHabiles, ModoDeValorizacionEligeLosFeriados) {
  // The region's holiday is seen through the hierarchy in the database, not in memory.
  EXPECT_EQ(Dia_Habil_Siguiente("STGO", F(2026, 3, 2)), F(2026, 3, 3));
  sValoriza_Memoria = "SI";
  EXPECT_EQ(Dia_Habil_Siguiente("STGO", F(2026, 3, 2)), F(2026, 3, 2));
  const qint64 antes = TQuery::Sentencias_Ejecutadas();
  for (int i = 0; i < 20; ++i) Dia_Habil_Siguiente("CL", F(2026, 12, 24).Suma_Dias(i));
  EXPECT_EQ(TQuery::Sentencias_Ejecutadas(), antes);
}

// The walks read the holidays of a stretch at a time and answer as the day-by-day test does,
// at every level of the hierarchy, across years and for yearly and one-year holidays.
TEST_F(PruebaDiasHabiles, CaminosPorTramoIgualesAlDiaADia) {
  Ejecuta(
      {"INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) VALUES ('STGO', 0, 9, 14)",
       "INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) VALUES ('STGO', 2027, 1, "
       "4)",
       "INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) VALUES ('RM', 0, 1, 1)",
       "INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) VALUES ('CL', 0, 2, 30)",
       "INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) VALUES ('CL', 2025, 12, "
       "31)",
       "INSERT INTO KX_SYS_FERIADOS (Codigo_Division, Ano_Feriado, Mes_Feriado, Dia_Feriado) VALUES ('CL', 0, 12, "
       "26)"});
  for (const char* division : {"STGO", "RM", "CL", "XX", " "}) {
    for (TFecha inicio = F(2025, 12, 20); inicio <= F(2027, 1, 10); inicio = inicio.Suma_Dias(11)) {
      SCOPED_TRACE(std::string(division) + " " + inicio.Texto().toStdString());
      for (int dias : {1, 4, 23})
        EXPECT_EQ(Suma_Dias_Habiles(division, inicio, dias), Suma_Dia_A_Dia(division, inicio, dias)) << dias;
      EXPECT_EQ(Dia_Habil_Siguiente(division, inicio), Camina_Dia_A_Dia(division, inicio, 1));
      EXPECT_EQ(Dia_Habil_Anterior(division, inicio), Camina_Dia_A_Dia(division, inicio.Suma_Dias(-1), -1));
      EXPECT_EQ(Ajusta_Dia_Habil(division, "-", inicio), Camina_Dia_A_Dia(division, inicio, -1));
    }
  }
  // A long sum that leaves its first stretch.
  EXPECT_EQ(Suma_Dias_Habiles("STGO", F(2025, 12, 20), 400), Suma_Dia_A_Dia("STGO", F(2025, 12, 20), 400));
  EXPECT_TRUE(dialogos->mensajes.isEmpty());
}

TEST_F(PruebaDiasHabiles, SumaDeDiasHabilesLeeLosFeriadosDelTramoDeUnaVez) {
  const auto sentencias = [](auto&& fn) {
    const qint64 antes = TQuery::Sentencias_Ejecutadas();
    fn();
    return TQuery::Sentencias_Ejecutadas() - antes;
  };
  // STGO climbs three levels (three parent look-ups), then one statement for the holidays.
  EXPECT_EQ(sentencias([] { Suma_Dias_Habiles("STGO", F(2026, 1, 2), 250); }), 4);
  EXPECT_LE(sentencias([] { Suma_Dias_Habiles("CL", F(2026, 1, 2), 1000); }), 3);
  EXPECT_EQ(sentencias([] { Dia_Habil_Siguiente("STGO", F(2026, 6, 27)); }), 4);
  // The day-by-day test needs one statement per level and day.
  EXPECT_GT(sentencias([] { Suma_Dia_A_Dia("STGO", F(2026, 1, 2), 250); }), 1000);
}

TEST_F(PruebaDiasHabiles, SinDiaHabilEnLaBaseSeRindeConMensaje) {
  Agrega_Division_Todo_Feriado();
  const qint64 antes = TQuery::Sentencias_Ejecutadas();
  EXPECT_EQ(Suma_Dias_Habiles("ZZ", F(2026, 6, 15), 3), F(2026, 6, 15));
  EXPECT_LT(TQuery::Sentencias_Ejecutadas() - antes, 12);
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_TRUE(dialogos->Ultimo().texto.startsWith("No se encontró día hábil en 3660 días a partir del 15/06/2026"));
}

TEST_F(PruebaDiasHabiles, DiasHabilesEntre) {
  struct Caso {
    TFecha inicio, fin;
    int dias;
  };
  const Caso casos[] = {
      {F(2026, 6, 19), F(2026, 6, 22), 1},  // Friday to Monday
      {F(2026, 6, 20), F(2026, 6, 22), 1},  // from a Saturday: the Monday only
      {F(2026, 6, 26), F(2026, 6, 30), 1},  // the holiday Monday does not count
      {F(2026, 6, 1), F(2026, 6, 30), 20}, {F(2026, 6, 22), F(2026, 6, 22), 0},
      {F(2026, 6, 30), F(2026, 6, 1), 0},  // never negative
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Dias_Habiles_Entre("CL", c.inicio, c.fin), c.dias) << c.inicio.Texto().toStdString();
}

TEST_F(PruebaDiasHabiles, JerarquiaCiclicaNoCuelga) {
  Ejecuta(QString("UPDATE KX_SYS_DESC_GEO SET IN__COD_DESC_DIVIS = 'STGO' WHERE COD_DESC_DIVISION = 'CL'"));
  EXPECT_FALSE(Es_Feriado_Division("STGO", F(2026, 6, 15)));
  ASSERT_EQ(dialogos->mensajes.size(), 1);
  EXPECT_TRUE(dialogos->Ultimo().texto.contains("jerarquía cíclica"));
  // A walk climbs the chain once: one message, and the holidays of the divisions in the cycle
  // still count (29 June is a holiday of CL).
  EXPECT_EQ(Suma_Dias_Habiles("STGO", F(2026, 6, 26), 1), F(2026, 6, 30));
  EXPECT_EQ(dialogos->mensajes.size(), 2);
}

TEST_F(PruebaDiasHabiles, SinDiaHabilSeRindeConMensaje) {
  Agrega_Division_Todo_Feriado();
  // Every walking routine, from memory and from the database, gives back the date it was given.
  struct TCaso {
    const char* nombre;
    std::function<TFecha(TFecha)> camina;
  };
  const TCaso casos[] = {
      {"Dia_Habil_Siguiente", [](TFecha d) { return Dia_Habil_Siguiente("ZZ", d); }},
      {"Dia_Habil_Anterior", [](TFecha d) { return Dia_Habil_Anterior("ZZ", d); }},
      {"Ajusta_Dia_Habil +", [](TFecha d) { return Ajusta_Dia_Habil("ZZ", "+", d); }},
      {"Ajusta_Dia_Habil -", [](TFecha d) { return Ajusta_Dia_Habil("ZZ", "-", d); }},
  };
  for (const char* modo : {"SI", "NO"}) {
    sValoriza_Memoria = modo;
    for (const TCaso& c : casos) {
      dialogos->mensajes.clear();
      EXPECT_EQ(c.camina(F(2026, 6, 15)), F(2026, 6, 15)) << c.nombre << " " << modo;
      ASSERT_EQ(dialogos->mensajes.size(), 1) << c.nombre << " " << modo;
      EXPECT_TRUE(dialogos->Ultimo().texto.startsWith("No se encontró día hábil en 3660 días a partir del 15/06/2026"))
          << c.nombre << " " << modo;
    }
  }
}

TEST_F(PruebaDiasHabiles, ImplicanciasDesdeLaCopiaEnMemoria) {
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('001', 'CONFREGION')");
  EXPECT_TRUE(Transaccion_Implica("001", "CONFREGION"));
  Ejecuta("INSERT INTO KX_SYS_TRAN_IMPLIC (Codigo_Transaccion, Implicancia) VALUES ('001', 'CAJA')");
  EXPECT_FALSE(Transaccion_Implica("001", "CAJA"));
  EXPECT_TRUE(Empresa_Tiene_Implicancia("CAJA"));
  Libera_Memoria();
  EXPECT_TRUE(Transaccion_Implica("001", "CAJA"));
}

class PruebaRedondeoMoneda : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Ejecuta({"INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda) VALUES ('USD', 'M')",
             "INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda) VALUES ('UF', 'I')",
             "INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '2026-01-01 00:00:00.000', 2, 'R')",
             "INSERT INTO KX_SYS_MON_REDON VALUES ('USD', '2026-07-01 00:00:00.000', 1, 'T')",
             "INSERT INTO KX_SYS_MON_REDON VALUES ('UF', '2020-01-01 00:00:00.000', 4, 'R')",
             "INSERT INTO KX_SYS_MON_REDON VALUES ('XYZ', '2020-01-01 00:00:00.000', 6, 'R')"});
  }
};

TEST_F(PruebaRedondeoMoneda, ReglaEnVigorPorFecha) {
  struct Caso {
    const char* moneda;
    TFecha fecha;
    double monto, esperado;
    const char* tipo;
    int decimales;
  };
  const Caso casos[] = {
      {"USD", F(2026, 6, 30), 10.125, 10.13, "R", 2},
      {"USD", F(2026, 7, 1), 10.19, 10.1, "T", 1},
      {"USD ", TFecha(F(2026, 7, 1).Dias() + 0.75), 10.19, 10.1, "T", 1},
      {"USD", F(2025, 12, 31), 10.125, 10.125, "", 0},
      {"EUR", F(2026, 6, 30), 1.23456, 1.23456, "", 0},
      {"UF", F(2026, 6, 30), 1.234567, 1.2346, "R", 4},
  };
  for (const Caso& c : casos) {
    EXPECT_DOUBLE_EQ(Redondea_Moneda(c.moneda, c.fecha, c.monto), c.esperado) << c.moneda;
    QString tipo = "?";
    int decimales = -1;
    Regla_Redondeo_Moneda(c.moneda, tipo, decimales, c.fecha);
    EXPECT_EQ(tipo, c.tipo) << c.moneda;
    EXPECT_EQ(decimales, c.decimales) << c.moneda;
    EXPECT_EQ(decimales_moneda(c.moneda, c.fecha), c.decimales) << c.moneda;
  }
  // A blank currency: the most decimals among the currencies listed (XYZ is not one).
  EXPECT_EQ(decimales_moneda(" ", F(2026, 7, 1)), 4);
  EXPECT_EQ(decimales_moneda("", F(2019, 1, 1)), 0);
}

TEST_F(PruebaRedondeoMoneda, TablaEnMemoriaCargadaResponde) {
  Carga_Redondeo_Monedas_Mem(F(2026, 6, 30));
  Ejecuta("DELETE FROM KX_SYS_MON_REDON");
  const qint64 antes = TQuery::Sentencias_Ejecutadas();
  EXPECT_DOUBLE_EQ(Redondea_Moneda("USD", F(2026, 6, 30), 10.125), 10.13);
  EXPECT_EQ(TQuery::Sentencias_Ejecutadas(), antes);
}

}  // namespace
