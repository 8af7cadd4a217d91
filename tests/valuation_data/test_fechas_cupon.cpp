// Coupon maturities, variable dates by version, the current coupon of the development table,
// the current-coupon marker of an instrument code and the implicit issue date.
#include "DM_ComunInversiones.h"
#include "DM_Global_Var.h"
#include "Descriptores.h"
#include "Memoria_Prueba.h"
#include "Tabla_Mem_Desarr.h"

namespace {

// Calls the coupon-date, current-coupon and issue-date routines directly with hand-made data and
// checks what they write into their reference parameters: a date or number, a title, a message and
// an ok flag. Before each test a five-row development table, its row count in the global
// iUltimo_Cupon and a matching descriptor are filled in. Tests that need stored definitions insert
// them by SQL before the call. The valuation mode and the loaded descriptors are also global, so
// the descriptors are released after each test.
class FechasCupon : public TPruebaMemoria {
 protected:
  void SetUp() override {
    TPruebaMemoria::SetUp();
    // Five quarterly coupons from 15 January 2024; versions of the variable dates of "VAR".
    tabla.resize(6);
    // The rows form a chain, each starting at the maturity before it: 15/04, 15/07 and 15/10/2024,
    // then 15/01 and 15/04/2025. Coupon numbers are the indexes, so row 0 stays unused and the
    // table needs six rows.
    TFecha anterior = F(2024, 1, 15);
    for (int k = 1; k <= 5; ++k) {
      tabla[k].Nro_Cupon = k;
      tabla[k].Fecha_Vcto_Anterior = anterior;
      tabla[k].Fecha_Vcto = anterior = Suma_Meses(3, 15, anterior);
    }
    // Inicializa_Tabla_Desarrollo takes the rows in use from this global, not from the size of the
    // table, so the two must be kept in step.
    iUltimo_Cupon = 5;
    des.NRO_CUPONES = 5;
    des.CODIGO_EMISOR = "EMI";
    des.CODIGO_INSTRUMENTO = "BCU";
    des.SERIE = "A";
  }
  void TearDown() override {
    Reg_Descriptores.Libera();
    TPruebaMemoria::TearDown();
  }
  // Writes one row per coupon for the version in force from vig. Each date encodes its origin: the
  // day is the coupon number and the month is mes_base, so 02/07/2030 is coupon 2 of the version
  // written with month 7. Coupon numbers must therefore be valid days of that month. The version
  // goes in as stored text because it may carry a time of day.
  void Fechas_Variables(const char* codigo, TFecha vig, const QList<int>& cupones, int mes_base) {
    for (int c : cupones)
      Ejecuta(QStringLiteral("INSERT INTO KX_FIN_NEM_FECHAS VALUES ('%1', %2, %3, %4)")
                  .arg(codigo)
                  .arg(c)
                  .arg(L(2030, mes_base, c))
                  .arg(QStringLiteral("'") + vig.Texto_Almacen() + "'"));
  }
  TArray_Mem_Desarr tabla;
  TReg_descriptor des;
};

// Both routines must agree on the rules that need no stored dates. SD adds months and sets the
// day, cut to the month's length: 31/01/2024 plus 1 month on day 31 gives 29/02/2024. UD takes the
// last day of the target month, whatever the starting day. CD adds days: 31/01/2024 plus 7 gives
// 07/02/2024.
TEST_F(FechasCupon, ReglasDeDiaFijo) {
  struct {
    const char* regla;
    TFecha fecha;
    int dia, meses;
    TFecha resultado;
  } casos[] = {
      {"SD", F(2024, 1, 31), 31, 1, F(2024, 2, 29)}, {"SD", F(2024, 1, 31), 15, 6, F(2024, 7, 15)},
      {"UD", F(2024, 4, 15), 0, 6, F(2024, 10, 31)}, {"UD", F(2023, 12, 31), 0, 2, F(2024, 2, 29)},
      {"CD", F(2024, 1, 31), 7, 0, F(2024, 2, 7)},
  };
  for (const auto& c : casos) {
    TFecha f = c.fecha;
    bool ok = false;
    Fecha_Vencimiento_Cupon("X", c.regla, 1, c.dia, c.meses, "N", f, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(f.Texto(), c.resultado.Texto()) << c.regla << " " << c.fecha.Texto().toStdString();
    // The date is both input and output. Without this reset the second routine would start from
    // the first one's result, 29/02/2024 in the first case, and land in March.
    f = c.fecha;
    QString titulo, mensaje;
    Proximo_Vencimiento_Vigente("X", c.regla, 1, F(2025, 1, 1), c.dia, c.meses, "N", f, titulo, mensaje, ok);
    EXPECT_EQ(f.Texto(), c.resultado.Texto()) << c.regla;
    EXPECT_EQ(titulo, "Proximo Vencimiento Vigente");
  }
}

TEST_F(FechasCupon, FechasVariablesPorVersion) {
  Fechas_Variables("VAR", F(2020, 1, 1), {1, 2, 3}, 1);
  // A query for 01/07/2022 at midnight is earlier than this version's noon, so a comparison of
  // full times would pick the 2020 version and answer 02/01/2030 instead of 02/07/2030.
  Fechas_Variables("VAR", TFecha(F(2022, 7, 1).Dias() + 0.5), {1, 2, 3}, 7);  // a version at midday
  struct {
    TFecha vigencia;
    int cupon;
    bool ok;
    TFecha resultado;
  } casos[] = {
      {F(2022, 3, 1), 2, true, F(2030, 1, 2)},  // the 2020 version
      {F(2022, 7, 1), 2, true, F(2030, 7, 2)},  // the day of the version counts, not its time
      {F(2025, 1, 1), 3, true, F(2030, 7, 3)},  {F(2019, 1, 1), 1, false, F(2000, 1, 1)},
      {F(2025, 1, 1), 4, false, F(2000, 1, 1)},
  };
  for (const auto& c : casos) {
    TFecha f = F(2000, 1, 1);
    QString titulo, mensaje;
    // Starting from the opposite of the expected value exposes a call that does not write ok.
    bool ok = !c.ok;
    Proximo_Vencimiento_Vigente("VAR", "VA", c.cupon, c.vigencia, 0, 0, "N", f, titulo, mensaje, ok);
    EXPECT_EQ(ok, c.ok) << c.vigencia.Texto().toStdString() << " " << c.cupon;
    EXPECT_EQ(f.Texto(), c.resultado.Texto()) << c.vigencia.Texto().toStdString() << " " << c.cupon;
    if (!c.ok) {
      EXPECT_EQ(mensaje, "No se encontraron fechas variables para nemotecnico: VAR al " + c.vigencia.Texto());
    }
  }
  // The plain reader takes any version's row of the coupon.
  TFecha f;
  bool ok = false;
  // No validity date is passed, and coupon 3 has two rows, 03/01/2030 and 03/07/2030. Either may
  // come back, so just the flag is checked.
  Fecha_Vencimiento_Cupon("VAR", "VA", 3, 0, 0, "N", f, ok);
  EXPECT_TRUE(ok);
  Fecha_Vencimiento_Cupon("VAR", "VA", 9, 0, 0, "N", f, ok);
  EXPECT_FALSE(ok);
}

TEST_F(FechasCupon, CargaDeFechasVariablesYSecuencia) {
  Fechas_Variables("VAR", F(2020, 1, 1), {1, 2, 3, 4, 5}, 1);
  Fechas_Variables("HUECO", F(2020, 1, 1), {1, 2, 4}, 1);
  QString titulo, mensaje;
  bool ok = true;
  Carga_Fechas_Variables_Vig("VAR", tabla, titulo, F(2024, 1, 1), mensaje, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(titulo, "Carga_Fechas_Variables_Vig");
  EXPECT_EQ(tabla[5].Fecha_Vcto, F(2030, 1, 5));
  // The table still holds the dates loaded for VAR. HUECO jumps from coupon 2 to 4, and the load
  // stops there without undoing anything, so a caller that gets ok false is left with new and old
  // dates mixed.
  Carga_Fechas_Variables_Vig("HUECO", tabla, titulo, F(2024, 1, 1), mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mensaje, "Error en secuencia fechas variables para nemotecnico: HUECO al 01/01/2024");
  // Rows 1 and 2 written before the gap; row 3 keeps the earlier date.
  EXPECT_EQ(tabla[2].Fecha_Vcto, F(2030, 1, 2));
  EXPECT_EQ(tabla[3].Fecha_Vcto, F(2030, 1, 3));
  // No rows: nothing written, ok untouched.
  ok = true;
  Carga_Fechas_Variables_Vig("NADA", tabla, titulo, F(2024, 1, 1), mensaje, ok);
  EXPECT_TRUE(ok);
}

// The current coupon is the first uncut row maturing after the date, or on it when con_cupon is
// true: 15/07/2024 gives coupon 3 without the flag and 2 with it. The last maturity, 15/04/2025,
// gives coupon 5 either way, and a day later the search fails.
TEST_F(FechasCupon, CuponVigente) {
  tabla[1].Cupon_Cortado = tabla[2].Cupon_Cortado = false;
  struct {
    TFecha fecha;
    bool con_cupon, ok;
    int cupon;
  } casos[] = {
      {F(2024, 1, 20), false, true, 1},  // before the first maturity
      {F(2024, 7, 15), false, true, 3},  // on coupon 2's maturity: the next one without the flag
      {F(2024, 7, 15), true, true, 2},
      {F(2025, 4, 15), false, true, 5},  // the last maturity: the last coupon whatever the flag
      {F(2025, 4, 15), true, true, 5},
      {F(2025, 4, 16), true, false, 1},
  };
  for (const auto& c : casos) {
    bool ok = !c.ok;
    QString mensaje, titulo;
    // -1 is no coupon number, so an unwritten result shows. A failed search still writes 1, so ok
    // has to be checked before the number is used.
    qint32 cupon = -1;
    Cupon_Vigente_Tabla_Desarrollo(tabla, des, c.con_cupon, ok, mensaje, titulo, cupon, c.fecha);
    EXPECT_EQ(ok, c.ok) << c.fecha.Texto().toStdString();
    EXPECT_EQ(cupon, c.cupon) << c.fecha.Texto().toStdString() << " " << c.con_cupon;
    if (!c.ok) {
      EXPECT_EQ(titulo, "Cupon vigente en Tabla de Desarrollo");
      EXPECT_EQ(mensaje,
                "No se encontro cupon vigente con fecha:16/04/2025\nPara Emisor      : EMI\n     Instrumento : BCU\n"
                "     Serie       : A.");
    }
  }
  // Cut coupons are skipped.
  tabla[1].Cupon_Cortado = tabla[2].Cupon_Cortado = true;
  bool ok = false;
  QString mensaje, titulo;
  qint32 cupon = 0;
  Cupon_Vigente_Tabla_Desarrollo(tabla, des, false, ok, mensaje, titulo, cupon, F(2024, 1, 20));
  EXPECT_EQ(cupon, 3);
}

TEST_F(FechasCupon, InicializaLasFilasDelUltimoLargo) {
  for (auto& r : tabla) {
    r.Interes = 5;
    r.Tipo_Tasa = "TAB";
    r.Cupon_Cortado = true;
    r.Factor_Varcam = 3;
    r.Fecha_Liquidacion = F(2024, 1, 1);
  }
  // With the count at 3, row 3 is the last to be reset and row 4 the first left alone, which
  // checks both sides of the limit.
  iUltimo_Cupon = 3;
  Inicializa_Tabla_Desarrollo(tabla);
  EXPECT_EQ(tabla[3].Interes, 0);
  EXPECT_EQ(tabla[3].Tipo_Tasa, "");
  EXPECT_FALSE(tabla[3].Cupon_Cortado);
  EXPECT_EQ(tabla[3].Factor_Varcam, 1);
  EXPECT_EQ(tabla[3].Valoriza_Con_TDesc, "N");
  EXPECT_EQ(tabla[3].Fecha_Vcto, Fecha_Nula);
  EXPECT_EQ(tabla[3].Fecha_Vcto_Anterior, F(2024, 7, 15));
  EXPECT_EQ(tabla[3].Fecha_Liquidacion, F(2024, 1, 1));
  EXPECT_EQ(tabla[4].Interes, 5);  // beyond the count: left-overs
  EXPECT_EQ(tabla[0].Interes, 5);  // row 0 is never used
}

TEST_F(FechasCupon, MarcaDelCuponVigente) {
  // On 01/05/2024 coupon 2 is current, its maturity of 15/07/2024 being the first ahead, and
  // coupon 3 is next. With two asterisks, cutting row 2 alone turns the first into a space, while
  // cutting both rows leaves the code as it is.
  struct {
    const char* codigo;
    TFecha calculo;
    bool corta_vigente, corta_siguiente;
    const char* resultado;
  } casos[] = {
      {"BCU050 &07", F(2024, 5, 1), false, false, "BCU0500719"},  // positions 7 to 10 become 0, 7, 1, 9
      {"BCU050 *07", F(2024, 5, 1), false, false, "BCU0500107"},
      {"BCU050**07", F(2024, 5, 1), true, false, "BCU050 *07"},
      {"BCU050**07", F(2024, 5, 1), true, true, "BCU050**07"},
      {"BCU050007", F(2030, 1, 1), false, false, "BCU050007"},  // no marker: unchanged even past the end
  };
  for (const auto& c : casos) {
    // The cases share the table. Rows 2 and 3 are set for each case; the others must be uncut, or
    // another coupon could become current.
    for (auto& r : tabla) r.Cupon_Cortado = false;
    tabla[2].Cupon_Cortado = c.corta_vigente;
    tabla[3].Cupon_Cortado = c.corta_siguiente;
    QString codigo = c.codigo, titulo, mensaje;
    bool ok = false;
    Nemotecnico_Cupon_Vigente(tabla, false, des, c.calculo, F(2019, 3, 1), codigo, titulo, mensaje, ok);
    EXPECT_TRUE(ok) << c.codigo;
    EXPECT_EQ(codigo, c.resultado) << c.codigo;
  }
  QString codigo = "BCU050 *07", titulo, mensaje;
  bool ok = true;
  Nemotecnico_Cupon_Vigente(tabla, false, des, F(2030, 1, 1), F(2019, 3, 1), codigo, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Cupon vigente en Tabla de Desarrollo");
}

TEST_F(FechasCupon, EmisionImplicita) {
  // Day, month and year take three columns each: a fixed number, or a part of the purchase date to
  // start from, and an offset. DIA-10 takes the purchase day minus 10: 10 - 10 = 0.
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_NEM_EMI_DEF VALUES ('SEP', 1, NULL, 0, 9, NULL, 0, NULL, 'ANO_COMPRA', 0)",
      "INSERT INTO KX_FIN_NEM_EMI_DEF VALUES ('DIA-10', NULL, 'DIA_COMPRA', -10, NULL, 'MES_COMPRA', 0, NULL, "
      "'ANO_COMPRA', 0)",
      "INSERT INTO KX_FIN_NEM_EMI_DEF VALUES ('MES+1', 31, NULL, 0, NULL, 'MES_COMPRA', 1, NULL, 'ANO_COMPRA', 0)",
      "INSERT INTO KX_FIN_NEM_EMI_DEF VALUES ('SINREF', 1, NULL, 0, 1, NULL, 0, NULL, NULL, 0)",
  });
  TReg_Fechas fechas;
  fechas.Fecha_Compra = F(2024, 3, 10);
  struct {
    const char* codigo;
    bool ok;
    TFecha emision;
    const char* mensaje;
  } casos[] = {
      {"SEP", true, F(2023, 9, 1), ""},     // September after March: the year before
      {"DIA-10", true, F(2024, 3, 1), ""},  // a day of 0 becomes 1
      {"MES+1", false, Fecha_Nula, "Error en obtención fecha emisión implicita"},  // 31 April
      {"SINREF", false, Fecha_Nula, "Error en obtención fecha emisión implicita"},
  };
  // One routine reads the definition from the database, the other from memory; the same cases hold
  // both to the same dates and messages.
  for (const char* modo : {"base", "memoria"}) {
    for (const auto& c : casos) {
      TFecha emision;
      QString titulo, mensaje;
      bool ok = !c.ok;
      if (QString(modo) == "base")
        Calcula_Emision_Implicita(c.codigo, fechas, emision, titulo, mensaje, ok);
      else
        Fecha_Emision_Implicita_Mem(c.codigo, fechas, emision, titulo, mensaje, ok);
      EXPECT_EQ(ok, c.ok) << c.codigo << " " << modo;
      if (c.ok) {
        EXPECT_EQ(emision.Texto(), c.emision.Texto()) << c.codigo << " " << modo;
      } else {
        EXPECT_EQ(mensaje, c.mensaje) << c.codigo << " " << modo;
      }
    }
  }
  TFecha emision;
  QString titulo, mensaje;
  bool ok = true;
  Fecha_Emision_Implicita_Mem("NADA", fechas, emision, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, " Emisión Implicita");
  EXPECT_EQ(mensaje, " No se encontro definición de Emisión Implicita para: NADA");
  TFecha vencimiento;
  EXPECT_TRUE(Fecha_Vencimiento_Implicita("X", "UD", 12, 0, 6, "N", F(2024, 4, 10), vencimiento));
  EXPECT_EQ(vencimiento, F(2024, 10, 30));  // the issue month's length, lowered to October's: 30
  // Rule CD, which Fecha_Vencimiento_Cupon accepts, is refused here.
  EXPECT_FALSE(Fecha_Vencimiento_Implicita("X", "CD", 12, 7, 6, "N", F(2024, 4, 10), vencimiento));
}

// The issue date of the definition and the maturity of the descriptor's rules, in both modes.
TEST_F(FechasCupon, FechaDeEmisionImplicitaYSuVencimiento) {
  // The second row ties SEP to its issuer, instrument and series; the two descriptors differ in
  // their maturity rule. Series A runs 4 coupons of 6 months, so 24 months from 01/09/2023, ending
  // on the last day of September 2025.
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_NEM_EMI_DEF VALUES ('SEP', 1, NULL, 0, 9, NULL, 0, NULL, 'ANO_COMPRA', 0)",
      "INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, Serie, "
      "Emision_Implicita) VALUES ('SEP', 'EMI', 'PDBC', 'A', 'S')",
      // Four semi-annual coupons on the last day of the month; a variable-dates series without dates.
      QStringLiteral("INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, "
                     "NRO_CUPONES, PERIODO_PAGO, TIPO_VENCIMIENTO, DIA_VENCIMIENTO) VALUES ('EMI', 'PDBC', 'A', %1, "
                     "4, 6, 'UD', 0), ('EMI', 'PDBC', 'V', %1, 4, 6, 'VA', 0)")
          .arg(L(2020, 1, 1)),
  });
  TReg_Fechas fechas;
  fechas.Fecha_Compra = F(2024, 3, 10);
  // Passed in with "SI": two quarterly coupons on day 15.
  TReg_descriptor dado;
  // Two coupons of 3 months are 6 months from 01/09/2023, set to day 15: 15/03/2024. The stored
  // descriptor gives 30/09/2025, so the maturity tells which of the two was used.
  dado.NRO_CUPONES = 2;
  dado.PERIODO_PAGO = 3;
  dado.TIPO_VENCIMIENTO = "SD";
  dado.DIA_VENCIMIENTO = 15;
  struct {
    const char* modo;  // valuation mode
    const char* codigo;
    const char* serie;
    const char* cargado;
    bool ok;
    TFecha vencimiento;
    const char* mensaje;
  } casos[] = {
      {"", "SEP", "A", "NO", true, F(2025, 9, 30), ""},  // 24 months from 1 September 2023
      {"SI", "SEP", "A", "NO", true, F(2025, 9, 30), ""},
      {"", "SEP", "A", "SI", true, F(2024, 3, 15), ""},  // the descriptor passed in
      {"SI", "SEP", "A", "SI", true, F(2024, 3, 15), ""},
      {"", "SEP", "V", "NO", false, Fecha_Nula, "Error en determinación de fecha vencimiento"},
      {"", "SEP", "Z", "NO", false, Fecha_Nula, "No existe descriptor para: EMI - PDBC - Z"},
      {"SI", "NADA", "A", "NO", false, Fecha_Nula, " No se encontro definición de Emisión Implicita para: NADA"},
  };
  for (const auto& c : casos) {
    sValoriza_Memoria = c.modo;
    if (sValoriza_Memoria == "SI") Carga_Descriptores_Mem(F(2024, 1, 1));
    TReg_descriptor d = dado;
    TFecha emision, vencimiento;
    QString titulo, mensaje;
    bool ok = !c.ok;
    Fecha_Emision_Implicita(c.codigo, "EMI", "PDBC", c.serie, fechas, c.cargado, emision, vencimiento, d, titulo,
                            mensaje, ok);
    const std::string caso = std::string(c.modo) + " " + c.codigo + " " + c.serie + " " + c.cargado;
    EXPECT_EQ(ok, c.ok) << caso;
    EXPECT_EQ(mensaje, c.ok ? mensaje : QString(c.mensaje)) << caso;
    if (!c.ok) continue;
    EXPECT_EQ(emision, F(2023, 9, 1)) << caso;
    EXPECT_EQ(vencimiento, c.vencimiento) << caso;
    EXPECT_EQ(d.TIPO_VENCIMIENTO, QString(c.cargado) == "SI" ? "SD" : "UD") << caso;
  }
  TFecha emision, vencimiento;
  QString titulo, mensaje;
  bool ok = true;
  TReg_descriptor d;
  sValoriza_Memoria.clear();
  Reg_Descriptores.Libera();  // the database reader goes to the database
  Fecha_Emision_Implicita("SEP", "EMI", "PDBC", "V", fechas, "NO", emision, vencimiento, d, titulo, mensaje, ok);
  EXPECT_EQ(titulo, "Fecha de Emisión Implicita");
  // A database error while the descriptor is read is a failure with its message.
  Ejecuta(QStringLiteral("DROP TABLE KX_FIN_DESCRIPTOR"));
  ok = true;
  // The failure just before left text here; uncleared, it would satisfy the non-empty check
  // whatever the next call did.
  mensaje.clear();
  Fecha_Emision_Implicita("SEP", "EMI", "PDBC", "A", fechas, "NO", emision, vencimiento, d, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(mensaje.isEmpty());
}

}  // namespace
