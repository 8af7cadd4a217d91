// Descriptors of series from the database and from the cache, and the exchange-variation
// exceptions by coupon range and date.
#include <QDir>
#include <QFile>

#include "Descriptores.h"
#include "Esquema.h"
#include "Memoria_Prueba.h"

namespace {

// These tests compare two ways of reading a descriptor, straight from the database and through the
// cache, so whether the cache is loaded at a given call decides which path is tested.
class Descriptores : public TPruebaMemoria {
 protected:
  // The caches live outside the fixture object, so rows left in them would reach the next test.
  // They are released before the base class takes down its own part.
  void TearDown() override {
    Reg_Descriptores.Libera();
    Reg_Excepcion_Cambiaria.Libera();
    Reg_VarCamb_Operacion.Libera();
    TPruebaMemoria::TearDown();
  }
  // A descriptor row: issuer, instrument, series, validity, par rate, coupons, period, floating, grace.
  void Descriptor(const char* emi, const char* ins, const char* serie, const QString& vig, const char* par, int cupones,
                  int periodo, const char* flotante = "N", int gracia = 0) {
    // The first arg call fills %1 to %6 in one pass, and each later call fills the lowest marker
    // still left, so the chain must keep the order coupons, period, floating, grace. The emission
    // rate 5 and effective rate 6 are the same in all these rows; expected values below count on
    // the 6.
    Ejecuta(
        QStringLiteral("INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, "
                       "FECHA_EMISION, TASA_EMISION, TASA_EFECTIVA, TASA_VALOR_PAR, UNIDAD_MON, NRO_CUPONES, "
                       "PERIODO_PAGO, TIPO_VENCIMIENTO, COD_CALC_PAR_D, COD_CALC_TIR_D, TASA_FLOTANTE, "
                       "PERIODO_GRACIA) VALUES ('%1','%2','%3',%4,%5,5,6,'%6','UF',%7,%8,'UD','PARX','TIRX','%9',%10)")
            .arg(emi, ins, serie, vig, L(2020, 1, 1), par)
            .arg(cupones)
            .arg(periodo)
            .arg(flotante)
            .arg(gracia));
  }
  // Outputs shared by the calls of one test. GoogleTest builds a new fixture object for each test,
  // so they start fresh there, but within a test they carry over from one call to the next.
  TReg_descriptor des;
  QString titulo, mensaje;
  bool ok = false;
};

TEST_F(Descriptores, LaBaseYLaMemoriaDanElMismoDescriptor) {
  // Series A is floating with par rate PER, series B is fixed with TAB. The rows inserted next
  // give only A a rate that depends on periods, an exception and a flow, so B shows the plain
  // result.
  Descriptor("EMI", "BCU", "A", L(2020, 1, 1), "PER", 20, 6, "S");
  Descriptor("EMI", "BCU", "B", L(2020, 1, 1), "TAB", 20, 6);
  Ejecuta({QStringLiteral("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, "
                          "Serie, FECHA_VENCIMIENTO) VALUES ('BCUA', 'EMI', 'BCU', 'A', %1)")
               .arg(L(2030, 1, 1)),
           QStringLiteral("INSERT INTO KX_FIN_NEM_RFIJA (Codigo_Nemotecnico, Codigo_Identidad, Codigo_Instrumento, "
                          "Serie, FECHA_VENCIMIENTO) VALUES ('BCUB', 'EMI', 'BCU', 'B', %1)")
               .arg(L(2030, 1, 1)),
           // Semi-annual periods of PER: the effective rate is halved.
           QStringLiteral("INSERT INTO KX_FIN_TASA_BASE_VARIABLE (COD_TASA_BASE, FECHA_DESDE, TASA_DEPENDE_PERIODOS) "
                          "VALUES ('PER', %1, 'S')")
               .arg(L(2000, 1, 1)),
           QStringLiteral("INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie) VALUES ('EMI', "
                          "'BCU', 'A')"),
           // A floating series whose only flow has a blank rate type has no rate in its flows.
           QStringLiteral("INSERT INTO KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, Cupon_Desde, "
                          "Tipo_Tasa) VALUES ('EMI', 'BCU', 'A', 1, '')")});
  for (const char* serie : {"A", "B"}) {
    TReg_descriptor base, memoria;
    Lectura_Descriptor("EMI", "BCU", serie, base, titulo, mensaje, ok);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    Carga_Descriptores_Mem(F(2024, 1, 1));
    Lectura_Descriptor_Mem("EMI", "BCU", serie, memoria, titulo, mensaje, ok);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    // The cache must be gone before the next turn, since Lectura_Descriptor is meant to read the
    // database there.
    Reg_Descriptores.Libera();
    EXPECT_EQ(base.TASA_EFECTIVA, memoria.TASA_EFECTIVA) << serie;
    // The stored effective rate is 6 for both. For A, PER depends on the periods and the payment
    // period is 6 months, two a year, so 6 / 2 = 3; B keeps its 6.
    EXPECT_EQ(base.TASA_EFECTIVA, serie[0] == 'A' ? 3 : 6) << serie;
    EXPECT_EQ(base.Variacion_Cambiaria, memoria.Variacion_Cambiaria) << serie;
    EXPECT_EQ(base.Variacion_Cambiaria, serie[0] == 'A') << serie;
    // True for both series for different reasons: B is not floating, and the only flow of A has a
    // blank rate type.
    EXPECT_TRUE(base.bSin_Tasa_en_Flujos) << serie;
    EXPECT_EQ(memoria.bSin_Tasa_en_Flujos, base.bSin_Tasa_en_Flujos) << serie;
    EXPECT_EQ(memoria.COD_CALC_PAR_D_Old, "PARX");
    EXPECT_EQ(memoria.COD_CALC_TIR_D_Old, base.COD_CALC_TIR_D_Old);
    EXPECT_EQ(memoria.FECHA_EMISION, base.FECHA_EMISION);
    EXPECT_EQ(memoria.NRO_CUPONES, base.NRO_CUPONES);
  }
  // With a rate type in a flow the floating series has a rate in its flows.
  Ejecuta(QStringLiteral("UPDATE KX_FIN_DEF_DESFLOT SET Tipo_Tasa = 'TAB'"));
  // The cache was released at the end of the loop, so this reads the updated flow from the
  // database.
  Lectura_Descriptor("EMI", "BCU", "A", des, titulo, mensaje, ok);
  EXPECT_FALSE(des.bSin_Tasa_en_Flujos);
}

TEST_F(Descriptores, UnaSerieAusenteDejaElRegistro) {
  // Values set beforehand show that neither reader clears or half fills the record on a miss.
  // Callers have to rely on ok, not on an empty record.
  des.TIPO_AMORTIZAC = "BULLET";
  des.NRO_CUPONES = 7;
  Lectura_Descriptor("EMI", "BCU", "Z", des, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Lectura de Descriptor");
  EXPECT_EQ(mensaje, "No existe descriptor para: EMI - BCU - Z");
  Lectura_Descriptor_Vigente("EMI", "BCU", "Z", F(2024, 3, 5), des, titulo, mensaje, ok);
  // The reader by date adds the date to the key in its message, as day/month/year.
  EXPECT_EQ(mensaje, "No existe descriptor para: EMI - BCU - Z - 05/03/2024");
  EXPECT_EQ(des.TIPO_AMORTIZAC, "BULLET");
  EXPECT_EQ(des.NRO_CUPONES, 7);
}

TEST_F(Descriptores, VersionVigenteYRegladeGracia) {
  // Versions differ in their coupon count, 10, 12 and 30, so the count read back tells which one
  // was chosen.
  Descriptor("EMI", "BCU", "A", L(2020, 1, 1), "TAB", 10, 6, "N", 2);
  Descriptor("EMI", "BCU", "A", L(2022, 1, 1), "TAB", 12, 6, "N", 2);
  Descriptor("EMI", "BCU", "A", L(2023, 1, 1), "TIX", 30, 6);  // never a valid version
  // The grace rule compares the development rows of the chosen version with coupons minus grace.
  // With 10 coupons and grace 2, finding 8 rows turns the count into 8, while 10 rows leave it at
  // 10. On 1/6/2024 the version of 2022 has no rows, and 0 is not 12 - 2, so 12 stays. The TIX
  // version would give 30 there if it counted.
  struct {
    TFecha fecha;
    int filas;  // development rows of the 2020 version
    double cupones;
  } casos[] = {
      {F(2021, 6, 1), 8, 8},    // 10 - 2 rows: the count becomes the coupons
      {F(2021, 6, 1), 10, 10},  // otherwise they stay
      {F(2024, 6, 1), 8, 12},   // the 2022 version, whose development has no rows
  };
  for (const auto& c : casos) {
    // The development is rebuilt for each case, because leftover rows of the case before would
    // change the count the rule depends on.
    Ejecuta(QStringLiteral("DELETE FROM KX_FIN_DESARR"));
    for (int k = 1; k <= c.filas; ++k)
      Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DESARR (Codigo_Emisor, Codigo_Instrumento, Serie, Fecha_Vig, "
                             "Numero_de_Cupon) VALUES ('EMI', 'BCU', 'A', %1, %2)")
                  .arg(L(2020, 1, 1))
                  .arg(k));
    TReg_descriptor d;
    Lectura_Descriptor_Vigente("EMI", "BCU", "A", c.fecha, d, titulo, mensaje, ok);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_EQ(d.NRO_CUPONES, c.cupones) << c.fecha.Texto().toStdString() << " " << c.filas;
    EXPECT_EQ(d.TASA_VALOR_PAR, "TAB");
  }
  // Before the first version there is none.
  Lectura_Descriptor_Vigente("EMI", "BCU", "A", F(2019, 6, 1), des, titulo, mensaje, ok);
  // ok is true from the last case, so false here shows that the reader sets it on a miss too.
  EXPECT_FALSE(ok);
}

TEST_F(Descriptores, BonoDeReconocimientoEnMemoriaSinEmisor) {
  Descriptor("INP", "BR", "BR", L(2020, 1, 1), "TAB", 1, 0);
  Carga_Descriptores_Mem(F(2024, 1, 1));
  // In the cache CBR is answered by the BR row whatever the issuer asked for, and the record
  // returned carries the issuer of the row found, INP, not OTRO.
  Lectura_Descriptor_Mem("OTRO", "CBR", "BR", des, titulo, mensaje, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(des.CODIGO_EMISOR, "INP");
  // The issuer is ignored only for the recognition bond: another instrument with the same series
  // name still needs its own row.
  Lectura_Descriptor_Mem("OTRO", "BCU", "BR", des, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  // Without the cache "CBR" is looked up as itself.
  Reg_Descriptores.Libera();
  Lectura_Descriptor("OTRO", "CBR", "BR", des, titulo, mensaje, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(mensaje, "No existe descriptor para: OTRO - CBR - BR");
}

TEST_F(Descriptores, ExcepcionesPorRangoDeCuponYFecha) {
  auto Excepcion = [&](const char* serie, const QString& desde, const QString& hasta, const QString& cd,
                       const QString& ch, const char* moneda, const char* paga) {
    // Dates and coupons arrive as SQL text so that NULL can be written unquoted. The arguments are
    // reordered here to follow the column list, coupons before dates. The issuer is stored with a
    // trailing blank and searched without it, so the load has to trim it.
    Ejecuta(QStringLiteral("INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie, Cupon_Desde, "
                           "Cupon_Hasta, Fecha_Desde, Fecha_Hasta, COD_MONEDA_IND, Ptje_Aplica_Reajuste, "
                           "PAGA_REAJUSTE_CAPITAL) VALUES ('EMI ', 'BCU', '%1', %2, %3, %4, %5, '%6', 50, '%7')")
                .arg(serie, cd, ch, desde, hasta, moneda, paga));
  };
  Excepcion("A", L(2024, 1, 1), "NULL", "3", "5", "UF", "SI");
  Excepcion("B", L(2024, 1, 1), L(2024, 6, 30), "NULL", "NULL", "USD", "S");
  // Series A covers coupons 3 to 5 from 1/1/2024 with no end; series B has no coupon bounds and
  // ends on 30/6/2024, that day included. Null bounds load as 0, so B matches coupon 0 only. The
  // lookup by date tries coupon 0 after a miss, which finds B for coupon 7 but not A for coupon 6,
  // as 0 is outside 3 to 5. The stored "S" of B reads as NO; "SI" stays SI.
  struct {
    const char* serie;
    double cupon;
    bool por_rango;  // coupon lookup of the descriptor
    TFecha fecha;
    bool por_fecha;  // coupon-and-date lookup
    const char* paga;
  } casos[] = {
      {"A", 4, true, F(2030, 1, 1), true, "SI"},   // open end
      {"A", 6, false, F(2024, 2, 1), false, ""},   // outside the range, and not a coupon 0 row
      {"A", 3, true, F(2023, 12, 31), false, ""},  // before its start
      {"B", 0, true, F(2024, 6, 30), true, "NO"},  // no bounds: coupon 0 only
      {"B", 7, false, F(2024, 3, 1), true, "NO"},  // found by the retry with coupon 0
      {"B", 7, false, F(2024, 7, 1), false, ""},   // after its end
  };
  for (const auto& c : casos) {
    TExcepcion_Cambiaria e;
    EXPECT_EQ(Excepcion_Cambiaria_Mem("EMI", "BCU", c.serie, c.cupon, e), c.por_rango) << c.serie << c.cupon;
    // A separate record for the second lookup, so that an empty PAGA_REAJUSTE_CAPITAL on a miss
    // can't be hidden by what the first one filled in.
    TExcepcion_Cambiaria f;
    EXPECT_EQ(Excepcion_Cambiaria_Cupon_Mem("EMI", "BCU", c.serie, c.cupon, c.fecha, f), c.por_fecha)
        << c.serie << c.cupon << " " << c.fecha.Texto().toStdString();
    EXPECT_EQ(f.PAGA_REAJUSTE_CAPITAL, c.paga);
    if (c.por_fecha) EXPECT_EQ(f.Ptje_Aplica_Reajuste, 50);
  }
  // Without the company flag there are no validity versions to find.
  TExcepcion_Cambiaria e;
  EXPECT_FALSE(Excepcion_Cambiaria_Vigente_Mem("EMI", "BCU", "A", TFecha{}, 4, e));
}

// Every series of the demo file, read from the database and from the cache.
TEST_F(Descriptores, LasSeriesDeLaDemoSeLeenIgualDeLaBaseYDeMemoria) {
  QFile archivo(QDir(Directorio_Scripts_BD()).filePath(QStringLiteral("demo/070_series.sql")));
  ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
  QStringList sentencias;
  // The script is cut at a semicolon followed by a line break, so its statements must end their
  // line that way. Pieces without an INSERT are dropped.
  for (const QString& s : Forma_SQLite(QString::fromUtf8(archivo.readAll())).split(QStringLiteral(";\n")))
    if (s.contains(QStringLiteral("INSERT"))) sentencias << s;
  Ejecuta(sentencias);
  struct {
    const char *emi, *ins, *serie;
    double cupones, periodo;
    const char* amortizacion;
    bool variacion;
    int filas;
  } series[] = {
      {"TGR", "BTP", "0600330", 20, 6, "BULLET", false, 20},
      {"BCH", "BCU", "F", 8, 6, "AMORTIZ", true, 8},
      {"BST", "LH", "A1", 24, 1, "CUOTAS", false, 24},
      {"TGR", "BR", "BR", 1, 0, "BULLET", false, 1},
  };
  Carga_Descriptores_Mem(F(2024, 12, 31));
  for (const auto& c : series) {
    TReg_descriptor memoria, base;
    Lectura_Descriptor_Mem(c.emi, c.ins, c.serie, memoria, titulo, mensaje, ok);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    // Releasing this one column is enough for the readers to take the cache as not loaded. The
    // full load a few lines down restores it, since the next series begins with a read from
    // memory.
    Reg_Descriptores.CODIGO_INSTRUMENTO.Libera();  // the database readers go to the database
    Lectura_Descriptor(c.emi, c.ins, c.serie, base, titulo, mensaje, ok);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    Carga_Descriptores_Mem(F(2024, 12, 31));
    // The comparison covers just the fields listed here. A field added to the descriptor has to be
    // added to this tuple too, or a difference between the two readers would go unnoticed.
    const auto campos = [](const TReg_descriptor& d) {
      return std::make_tuple(d.CODIGO_EMISOR, d.CODIGO_INSTRUMENTO, d.SERIE, d.SERIE_BOLSA, d.FECHA_EMISION,
                             d.TASA_EMISION, d.TASA_EFECTIVA, d.TASA_VALOR_PAR, d.TASA_VALOR_PTE, d.UNIDAD_MON,
                             d.PLAZO_EN_ANOS, d.TIPO_AMORTIZAC, d.NRO_CUPONES, d.PERIODO_PAGO, d.TIPO_VENCIMIENTO,
                             d.DIA_VENCIMIENTO, d.DECIMAL_AJUSTE, d.TIPO_AJUSTE, d.BASE_ORIGINAL, d.BASE_CONVERSION,
                             d.COD_CALC_PAR_D, d.COD_CALC_TIR_D, d.OPCION_PREPAGO, d.FECHA_PREPAGO, d.PRECIO_PREPAGO,
                             d.TASA_FLOTANTE, d.TIPO_NOMINALES, d.FECHAS_SINO, d.Tipo_pago, d.Periodo_Gracia,
                             d.COD_CALC_PAR_D_Old, d.COD_CALC_TIR_D_Old, d.Variacion_Cambiaria, d.fCupones_Cortados,
                             d.bSin_Tasa_en_Flujos);
    };
    EXPECT_TRUE(campos(memoria) == campos(base)) << c.serie;
    EXPECT_EQ(base.NRO_CUPONES, c.cupones) << c.serie;
    EXPECT_EQ(base.PERIODO_PAGO, c.periodo) << c.serie;
    EXPECT_EQ(base.TIPO_AMORTIZAC, c.amortizacion) << c.serie;
    EXPECT_EQ(base.Variacion_Cambiaria, c.variacion) << c.serie;
    TReg_descriptor vigente;
    Lectura_Descriptor_Vigente(c.emi, c.ins, c.serie, F(2024, 12, 31), vigente, titulo, mensaje, ok);
    EXPECT_TRUE(ok) << mensaje.toStdString();
    EXPECT_EQ(vigente.NRO_CUPONES, c.cupones) << c.serie;
  }
  // The demo prepayment and the development tables.
  TReg_descriptor lh;
  Lectura_Descriptor_Mem("BST", "LH", "A1", lh, titulo, mensaje, ok);
  EXPECT_EQ(lh.FECHA_PREPAGO, F(2024, 1, 1));
  EXPECT_EQ(lh.PRECIO_PREPAGO, 100.5);
  for (const auto& c : series) {
    TQuery q;
    // The query filters by series name alone, which works because the four demo series have
    // different names.
    q.SQL.Add(QStringLiteral("SELECT COUNT(*) AS n, SUM(Amortiz_Cupon) AS a FROM KX_FIN_DESARR WHERE Serie = :Serie"));
    q.ParamByName(QStringLiteral("Serie")).AsString(c.serie);
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), c.filas) << c.serie;
    // The amortizations of a series add up to 100, the whole principal in percent. The tolerance
    // absorbs the rounding of a floating-point sum, for example over 24 instalments.
    EXPECT_NEAR(q.FieldByName("a").AsFloat(), 100, 1e-6) << c.serie;
  }
}

// Held instruments whose present-value code is a PAR or TIR formula applying the correction
// factor get one exception row per group, after the table's rows.
TEST_F(Descriptores, ExcepcionesDeLasFormulasConFactorDeCorreccion) {
  // PARC and TIRC apply the correction factor and PARN does not. Each instrument reaches its
  // formula through COD_CALC_PTE_INS, and counts only if an operation row holds it.
  Ejecuta(QStringList{
      "INSERT INTO KX_FIN_FORMULA_PAR (Codigo_Formula, Aplica_Factor_Correccion, Mon_Ind_Correccion, "
      "Fecha_Desde_Corr, Fecha_Hasta_Corr) VALUES ('PARC', 'S', 'IVP', 'INI', 'FIN'), ('PARN', 'N', 'UF', 'INI', "
      "'FIN')",
      "INSERT INTO KX_FIN_FORMULA_TIR (Codigo_Formula, Aplica_Factor_Correccion, Mon_Ind_Correccion, "
      "Fecha_Desde_Corr, Fecha_Hasta_Corr) VALUES ('TIRC', 'S', 'USD', 'COMPRA', 'VCTO')",
      "INSERT INTO KX_FIN_INSTRUM (Cod_Instrumento, COD_CALC_PTE_INS) VALUES ('PDBC', 'PARC'), ('BONO', 'TIRC'), "
      "('DPF', 'PARN'), ('SINOP', 'PARC')",
      // Two items of one group, one of the TIR formula, one without the factor.
      "INSERT INTO KX_TRA_OMD_DET_RF (Empresa, Transaccion, Folio_Interno, Item_Omd, Emisor, Instrumento) VALUES "
      "('001', 'COMPRA', 1, 1, 'BCO', 'PDBC'), ('001', 'COMPRA', 1, 2, 'BCO', 'PDBC'), ('001', 'COMPRA', 2, 1, "
      "'EST', 'BONO'), ('001', 'COMPRA', 3, 1, 'BCO', 'DPF')",
      QStringLiteral("INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie, Cupon_Desde, "
                     "Cupon_Hasta, Fecha_Desde) VALUES ('EST', 'BCU', 'A', 1, 9, %1)")
          .arg(L(2020, 1, 1)),
  });
  Carga_Excepcion_Cambiaria_Mem();
  // One row comes from the table, one from the two BCO PDBC items grouped together and one from
  // EST BONO. DPF adds none because PARN lacks the factor, and SINOP adds none because no
  // operation holds it.
  EXPECT_EQ(Reg_Excepcion_Cambiaria.Filas, 3);
  // The two lookups differ for EST BONO. The range lookup stops after the first run of rows of an
  // issuer, which for EST is the BCU row of the table; the formula rows were added after the
  // table's rows, so only the lookup by date gets to BONO.
  struct {
    const char *emisor, *instrumento;
    double cupon;
    bool por_rango;  // the issuer's first run of rows only
    bool por_fecha;
    const char* moneda;
  } casos[] = {
      {"BCO", "PDBC", 1, true, true, "IVP"},
      {"BCO", "PDBC", 2, false, false, ""},    // coupon 1 only (the retry with coupon 0 finds nothing)
      {"EST", "BONO", 1, false, true, "USD"},  // behind the issuer's table row
      {"BCO", "DPF", 1, false, false, ""},
      {"BCO", "SINOP", 1, false, false, ""},  // held by no operation
  };
  for (const auto& c : casos) {
    TExcepcion_Cambiaria e;
    // The series is passed empty because the rows made from formulas have none; they are found by
    // issuer, instrument and coupon 1.
    EXPECT_EQ(Excepcion_Cambiaria_Mem(c.emisor, c.instrumento, "", c.cupon, e), c.por_rango)
        << c.instrumento << c.cupon;
    TExcepcion_Cambiaria f;
    EXPECT_EQ(Excepcion_Cambiaria_Cupon_Mem(c.emisor, c.instrumento, "", c.cupon, F(2024, 5, 1), f), c.por_fecha)
        << c.instrumento << c.cupon;
    EXPECT_EQ(f.COD_MONEDA_IND, c.moneda) << c.instrumento << c.cupon;
    // The remaining checks describe a found row, so the cases without one stop here, after the
    // empty currency has been checked.
    if (!c.por_fecha) continue;
    EXPECT_EQ(f.Ptje_Aplica_Reajuste, 100);
    // The start and end treatments are copied from the formula's own correction codes: INI and FIN
    // for PARC, told apart by its currency IVP, and COMPRA and VCTO for TIRC.
    EXPECT_EQ(f.COD_TRATAM_INICIO, QString(c.moneda) == "IVP" ? "INI" : "COMPRA");
    EXPECT_EQ(f.COD_TRATAM_TERMINO, QString(c.moneda) == "IVP" ? "FIN" : "VCTO");
    EXPECT_TRUE(f.Fecha_Inicio_Tratam.Es_Nula());
    EXPECT_EQ(f.PAGA_REAJUSTE_CAPITAL, "");
  }
}

}  // namespace
