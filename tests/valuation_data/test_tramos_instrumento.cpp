// Instrument term structures (database and cache), the TIR-MRA tables of recognition bonds and
// the valid rate ranges.
#include "DM_Global_Var.h"
#include "Memoria_Prueba.h"
#include "Tasas_Mercado.h"

namespace {

class TramosInstrumento : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    QStringList s{
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento) VALUES ('BCP')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento) VALUES ('BTU')",
        "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento) VALUES ('BCU')",
        // The cache reads the structures of the last week (one single date over all instruments).
        "INSERT INTO KX_FIN_PROY_PRECIOS VALUES ('VALORIZA', 7, 'DIA', 'A')",
        "INSERT INTO KX_FIN_FECHA_TRAMO VALUES ('BCP', " + L(2025, 1, 10) + ", 'FI', 'DIA')",
        "INSERT INTO KX_FIN_FECHA_TRAMO VALUES ('BCP', " + L(2025, 3, 10) + ", 'FI', 'DIA')",
        "INSERT INTO KX_FIN_FECHA_TRAMO VALUES ('BTU', " + L(2025, 3, 10) + ", 'FI', 'MES')",
        "INSERT INTO KX_FIN_FECHA_TRAMO VALUES ('BCU', " + L(2025, 3, 8) + ", 'FI', 'DIA')",
    };
    for (const auto& [codigo, a, m, d, desde, hasta, valor, tipo] :
         {std::tuple{"BCP", 2025, 1, 10, 0, 99999, 9.0, "VIEJA"},
          {"BCP", 2025, 3, 10, 0, 100, 4.0, "T1"},  // overlaps the next band from 50 to 100 days
          {"BCP", 2025, 3, 10, 50, 400, 4.5, "T2"},
          {"BCP", 2025, 3, 10, 401, 99999, 5.0, "T3"},
          {"BTU", 2025, 3, 10, 0, 24, 2.0, "M1"},
          {"BTU", 2025, 3, 10, 25, 30, 2.5, "M2"},
          {"BCU", 2025, 3, 8, 0, 99999, 6.0, "U"},
          // TIR-MRA tables at month ends, and a TIRMRA2 table.
          {"TIRMRA", 2025, 2, 28, 0, 99999, 3.1, "T228"},
          {"TIRMRA", 2025, 3, 31, 0, 99999, 3.4, "T331"},
          {"TIRMRA2", 2025, 2, 28, 0, 99999, 2.9, "T2"}})
      s << QStringLiteral("INSERT INTO KX_FIN_VALOR_TRAMO VALUES ('%1', %2, 'FI', %3, %4, %5, '%6')")
               .arg(QLatin1String(codigo), L(a, m, d))
               .arg(desde)
               .arg(hasta)
               .arg(valor)
               .arg(QLatin1String(tipo));
    for (const auto& [instrumento, nemotecnico, desde, hasta, inicial, final_] :
         {std::tuple{"'BCP'", "'BCP0800330'", L(2025, 1, 1), QStringLiteral("NULL"), 2, 8},
          {"NULL", "'BCP0800330'", L(2025, 1, 1), QStringLiteral("NULL"), 3, 7},
          {"'BCP'", "NULL", L(2025, 1, 1), QStringLiteral("NULL"), 1, 9},
          {"'BCU'", "'BCU0300330'", L(2024, 1, 1), L(2024, 12, 31), 1, 1}})
      s << QStringLiteral("INSERT INTO KX_FIN_RANGO_TASA VALUES (%1, %2, %3, %4, %5, %6)")
               .arg(QLatin1String(instrumento), QLatin1String(nemotecnico), desde, hasta)
               .arg(inicial)
               .arg(final_);
    Ejecuta(s);
  }
};

TEST_F(TramosInstrumento, TasaDeLaEstructuraDelInstrumentoPorPlazo) {
  const TFecha dia = F(2025, 3, 14);
  struct {
    const char* nombre;
    const char* instrumento;
    TFecha vencimiento;
    double base;
    const char* tipo_base;
    double memoria;
    const char* tipo_memoria;
  } casos[] = {
      {"one band", "BCP", dia.Suma_Dias(30), 4.0, "T1", 4.0, "T1"},
      // The database takes the last band that holds the term, the cache the first.
      {"overlapping bands", "BCP", dia.Suma_Dias(75), 4.5, "T2", 4.0, "T1"},
      {"last band", "BCP", dia.Suma_Dias(500), 5.0, "T3", 5.0, "T3"},
      // Two years and three months: 27 months.
      {"months", "BTU", F(2027, 6, 14), 2.5, "M2", 2.5, "M2"},
      // Its structure is older than the latest of the week: the cache does not hold it.
      {"structure of another date", "BCU", dia.Suma_Dias(30), 6.0, "U", 0, ""},
      {"no structure", "BTP", dia.Suma_Dias(30), 0, "", 0, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    QString tipo;
    EXPECT_DOUBLE_EQ(Valor_Tramo_Instrumento(c.instrumento, "FI", tipo, dia, c.vencimiento), c.base);
    EXPECT_EQ(tipo, QString::fromLatin1(c.tipo_base));
    QString tipo_mem = QStringLiteral("x"), origen = QStringLiteral("FI");
    EXPECT_DOUBLE_EQ(Valor_Tramo_Instrumento_Mem(c.instrumento, tipo_mem, origen, dia, c.vencimiento), c.memoria);
    EXPECT_EQ(tipo_mem, QString::fromLatin1(c.tipo_memoria));
  }
  // Any origin: the database binds it (no structure has that origin), the cache gives the row's.
  QString tipo, origen = QStringLiteral("MUL-ORIGEN");
  EXPECT_DOUBLE_EQ(Valor_Tramo_Instrumento("BCP", "MUL-ORIGEN", tipo, dia, dia.Suma_Dias(30)), 0);
  EXPECT_DOUBLE_EQ(Valor_Tramo_Instrumento_Mem("BCP", tipo, origen, dia, dia.Suma_Dias(30)), 4.0);
  EXPECT_EQ(origen, "FI");
}

TEST_F(TramosInstrumento, TablaTirmraDelFinDeMes) {
  // A recognition bond maturing on 01/01/2040.
  const QString bono = QStringLiteral("B21A010140");
  struct {
    TFecha fecha;
    const char* origen;
    double tasa;
    const char* tipo;
  } casos[] = {
      {F(2025, 3, 15), "FI", 3.1, "T228"},                                       // the previous month end
      {F(2025, 3, 30), "FI", 3.1, "T228"}, {F(2025, 3, 31), "FI", 3.4, "T331"},  // a month end: its own table
      {F(2025, 3, 15), "OTRO", 0, ""},     {F(2025, 3, 15), "MUL-ORIGEN", 3.1, "T228"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.fecha.Texto().toStdString() + " " + c.origen);
    QString origen = QString::fromLatin1(c.origen), tipo;
    EXPECT_DOUBLE_EQ(Valor_Tirmra(bono, origen, tipo, c.fecha), c.tasa);
    EXPECT_EQ(tipo, QString::fromLatin1(c.tipo));
    if (c.tasa != 0) {
      EXPECT_EQ(origen, "FI");
    }
  }
  QString origen = QStringLiteral("FI"), tipo;
  EXPECT_DOUBLE_EQ(Valor_Tirmra_2(bono, origen, tipo, F(2025, 3, 15)), 2.9);
  EXPECT_EQ(tipo, "T2");
  // The cache holds the latest table not after its first date, and answers that date only.
  tipo.clear();
  EXPECT_DOUBLE_EQ(Valor_Tirmra_Mem(bono, origen, tipo, F(2025, 3, 15)), 3.1);
  EXPECT_EQ(tipo, "T228");
  EXPECT_DOUBLE_EQ(Valor_Tirmra_Mem(bono, origen, tipo, F(2025, 3, 31)), 0);
}

TEST_F(TramosInstrumento, RangoDeTasasDelParLuegoDelCodigoLuegoDelInstrumento) {
  struct {
    const char *instrumento, *nemotecnico;
    double inicial, final_;  // -1: unchanged
  } casos[] = {
      {"BCP", "BCP0800330", 2, 8},    // the pair
      {"BTP", "BCP0800330", 3, 7},    // the instrument code alone
      {"BCP", "BCP0900330", 1, 9},    // the instrument alone
      {"BCU", "BCU0300330", -1, -1},  // expired
      {"BTU", "BTU0300330", -1, -1},
  };
  for (const bool memoria : {false, true}) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.instrumento) + " " + c.nemotecnico + (memoria ? " (memory)" : " (database)"));
      double inicial = -1, final_ = -1;
      if (memoria)
        Obtener_Rango_Tasa_Mem(c.instrumento, c.nemotecnico, inicial, F(2025, 3, 14), final_);
      else
        Obtener_Rango_Tasa(c.instrumento, c.nemotecnico, inicial, F(2025, 3, 14), final_);
      EXPECT_DOUBLE_EQ(inicial, c.inicial);
      EXPECT_DOUBLE_EQ(final_, c.final_);
    }
  }
}

}  // namespace
