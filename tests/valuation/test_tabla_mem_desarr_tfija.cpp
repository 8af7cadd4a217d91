// Loading of development tables: fixed rows, floating-rate definitions, dates, _Original copies,
// exchange-variation exceptions and the rounding of indexed rows; memory mode against database
// mode.
#include <gtest/gtest.h>

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Tabla_Desarrollo_Prueba.h"
#include "Tabla_Mem_Desarr.h"
#include "Tabla_Mem_Desarr_TFija.h"

namespace tabla_mem_desarr_tfija {

// Keeps the arguments and results of a load in members, so a test can load, check and load again.
// Coupons are read from row 1, and the number of rows comes from iUltimo_Cupon, which lives
// outside the fixture and keeps its value from one load to the next. Series inserted here use the
// issuer K.
class Carga_Tabla : public TPruebaTablaDesarrollo {
 protected:
  // Loads the table of the series for the calculation and purchase dates.
  void Carga(const TReg_descriptor& d, TFecha calculo, TFecha compra = F(2024, 1, 15), bool vig = false,
             TFecha vigencia = Fecha_Nula) {
    // Kept as a member because the tests pass a temporary, and des is needed after the load, for
    // example by Cupon_Vigente_Tabla_Desarrollo.
    des = d;
    // The load fills in Fecha_Vencimiento; clearing first keeps the value of an earlier load from
    // satisfying a check.
    fechas = {};
    fechas.Fecha_Calculo = calculo;
    fechas.Fecha_Emision = des.FECHA_EMISION;
    fechas.Fecha_Compra = compra;
    if (vig)
      Carga_Tabla_Desarrollo_Vig(tabla, nemotecnico, des, fechas, QString(), true, true, vigencia, ok, mensaje, titulo);
    else
      Carga_Tabla_Desarrollo(tabla, nemotecnico, des, fechas, QString(), true, true, ok, mensaje, titulo);
  }
  // Rows of a fixed table for the series K/T/X with the coupons given (number, interest,
  // amortization, balance) and a descriptor of n coupons.
  void Serie_Fija(const QString& vig, int cupones, const QList<QList<double>>& filas, const char* amortizac = "AM") {
    // vig is pasted into the statement as it comes, so it must be a date literal with its quotes.
    // It serves as both version date and issue date. The coupon count is separate from the rows,
    // which lets a test build a descriptor that disagrees with its table.
    Ejecuta(QStringLiteral(
                "INSERT INTO KX_FIN_DESCRIPTOR (CODIGO_EMISOR, CODIGO_INSTRUMENTO, SERIE, FECHA_VIG, FECHA_EMISION, "
                "TASA_EMISION, TASA_VALOR_PAR, UNIDAD_MON, TIPO_AMORTIZAC, NRO_CUPONES, PERIODO_PAGO, "
                "TIPO_VENCIMIENTO, DIA_VENCIMIENTO, DECIMAL_AJUSTE, TIPO_AJUSTE, BASE_ORIGINAL, BASE_CONVERSION, "
                "TASA_FLOTANTE) VALUES ('K', 'T', 'X', %1, %1, 4, 'TE360', 'UF', '%2', %3, 6, 'SD', 15, 4, 'R', 100, "
                "100, 'N')")
                .arg(L(2024, 1, 15), QString::fromLatin1(amortizac))
                .arg(cupones));
    Filas_Fijas(vig, filas);
  }
  // A further call with another vig adds a second version of the same series, since the descriptor
  // is not touched.
  void Filas_Fijas(const QString& vig, const QList<QList<double>>& filas) {
    // Numbers are written with 17 significant digits, enough to give back the same double; the
    // tests compare values such as 66.666666667 with exact equality.
    for (const QList<double>& f : filas)
      Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DESARR (Codigo_Emisor, Codigo_Instrumento, Serie, Fecha_Vig, "
                             "Numero_de_Cupon, Interes_Cupon, Amortiz_Cupon, Saldo_Insol_Cupon) VALUES ('K', 'T', "
                             "'X', %1, %2, %3, %4, %5)")
                  .arg(vig)
                  .arg(f[0])
                  .arg(f[1], 0, 'g', 17)
                  .arg(f[2], 0, 'g', 17)
                  .arg(f[3], 0, 'g', 17));
  }
  // A floating definition of K/F/X: ranges (from, to, amortization) and its descriptor.
  void Definicion_Flotante(double base, double cupones, const QList<QList<double>>& rangos) {
    // Only the ranges go to the database. The descriptor is built in memory, so a base of 0 or
    // 12.5 coupons can be tried without storing a descriptor row.
    for (const QList<double>& r : rangos)
      Ejecuta(QStringLiteral("INSERT INTO KX_FIN_DEF_DESFLOT (Codigo_Identidad, Codigo_Instrumento, Serie, "
                             "Cupon_Desde, Cupon_Hasta, Tipo_Tasa, Amortizacion) VALUES ('K', 'F', 'X', %1, %2, "
                             "'TAB', %3)")
                  .arg(r[0])
                  .arg(r[1])
                  .arg(r[2], 0, 'g', 17));
    des = {};
    des.CODIGO_EMISOR = "K";
    des.CODIGO_INSTRUMENTO = "F";
    des.SERIE = "X";
    des.BASE_ORIGINAL = base;
    des.NRO_CUPONES = cupones;
    des.TASA_FLOTANTE = "S";
  }

  TArray_Mem_Desarr tabla;
  TReg_descriptor des;
  TRegistro_Fechas fechas;
  QString nemotecnico, mensaje, titulo;
  bool ok = false;
};

// A bullet bond at 5 a year pays 100 x 5% / 2 = 2.5 each half-year and returns the whole 100 with
// coupon 4, whose value is therefore 102.5.
TEST_F(Carga_Tabla, BonoBulletCuatroCuponesSemestralesDia15) {
  nemotecnico = "BTP0500126";
  Carga(Descriptor("TGR", "BTP", "0500126"), F(2025, 1, 15));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  ASSERT_EQ(iUltimo_Cupon, 4);
  const TFecha vencimientos[] = {F(2024, 7, 15), F(2025, 1, 15), F(2025, 7, 15), F(2026, 1, 15)};
  const double saldos[] = {100, 100, 100, 0};
  // Table rows count from 1 and the arrays of expected values from 0, hence k - 1. The first
  // coupon has no earlier maturity, so its period starts on 15/01/2024.
  for (int k = 1; k <= 4; ++k) {
    const TRegArrayMemDesarr& r = tabla[k];
    SCOPED_TRACE(k);
    EXPECT_EQ(r.Nro_Cupon, k);
    EXPECT_EQ(r.Fecha_Vcto, vencimientos[k - 1]);
    EXPECT_EQ(r.Fecha_Vcto_Anterior, k == 1 ? F(2024, 1, 15) : vencimientos[k - 2]);
    EXPECT_DOUBLE_EQ(r.Interes, 2.5);
    EXPECT_DOUBLE_EQ(r.Amortizacion, k == 4 ? 100 : 0);
    EXPECT_DOUBLE_EQ(r.Saldo_Insoluto, saldos[k - 1]);
    EXPECT_DOUBLE_EQ(r.Valor_Cupon, k == 4 ? 102.5 : 2.5);
    EXPECT_DOUBLE_EQ(r.Valor_Tasa, 5);
    EXPECT_DOUBLE_EQ(r.Tasa_Flujo, 5);
    EXPECT_EQ(r.Factor_Varcam, 1);
    // Copies as loaded and as seen from the purchase.
    EXPECT_EQ(r.Interes_Original, r.Interes);
    EXPECT_EQ(r.Valor_Cupon_Original, r.Valor_Cupon);
    EXPECT_EQ(r.Saldo_Insoluto_Original, r.Saldo_Insoluto);
    EXPECT_EQ(r.Saldo_insoluto_Sin_Capitalizaciones, r.Saldo_Insoluto);
    EXPECT_EQ(r.Amortizaciones_Segun_Fecha_de_Compra, r.Amortizacion);
    EXPECT_EQ(r.Saldo_Insoluto_Segun_Fecha_de_Compra, r.Saldo_Insoluto);
  }
  EXPECT_EQ(fechas.Fecha_Vencimiento, F(2026, 1, 15));

  // The current coupon on dates before, on and after the second maturity.
  struct {
    TFecha fecha;
    // Decides the case where a coupon matures on the date asked for: on 15/01/2025 true still
    // gives coupon 2 and false moves on to 3. The day before gives 2 and the day after gives 3. On
    // the last maturity false stays at 4, as there is no coupon 5.
    bool con_cupon;
    int cupon;
  } casos[] = {{F(2025, 1, 14), false, 2}, {F(2025, 1, 15), true, 2},  {F(2025, 1, 15), false, 3},
               {F(2025, 1, 16), true, 3},  {F(2026, 1, 15), false, 4}, {F(2024, 1, 20), false, 1}};
  for (const auto& c : casos) {
    // Starts at 0, which is no coupon number, so a call that wrote nothing would not pass with the
    // result of the previous case.
    qint32 cupon = 0;
    Cupon_Vigente_Tabla_Desarrollo(tabla, des, c.con_cupon, ok, mensaje, titulo, cupon, c.fecha);
    EXPECT_TRUE(ok);
    EXPECT_EQ(cupon, c.cupon) << c.fecha.Texto().toStdString() << " " << c.con_cupon;
  }
}

// The index goes from 100 to 110 over the coupon's period, and half of that 10% gives the factor
// 1.05. It applies to the flows of coupon 3: 0.9 x 1.05 = 0.945 and 20 x 1.05 = 21, together
// 21.945.
TEST_F(Carga_Tabla, ExcepcionDeLaMitadDeLaVariacionSoloEnElCupon3) {
  nemotecnico = "BCHIG0124";
  Carga(Descriptor("BCH", "BCU", "G"), F(2025, 8, 1));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  ASSERT_EQ(iUltimo_Cupon, 5);
  // Interest is 1.5% of the balance before each payment: 1.5 on 100, 1.2 on 80, down to 0.3 on 20.
  const double interes[] = {1.5, 1.2, 0.9, 0.6, 0.3};
  for (int k = 1; k <= 5; ++k) {
    const TRegArrayMemDesarr& r = tabla[k];
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(r.Interes_Original, interes[k - 1]);
    // The balance does not take the factor: after coupon 3 it is 40, not 42.
    EXPECT_DOUBLE_EQ(r.Saldo_Insoluto, 100 - 20 * k);
    if (k == 3) {
      EXPECT_DOUBLE_EQ(r.Factor_Varcam, 1.05);
      EXPECT_DOUBLE_EQ(r.Interes, 0.945);
      EXPECT_DOUBLE_EQ(r.Amortizacion, 21);
      EXPECT_DOUBLE_EQ(r.Valor_Cupon, 21.945);
      EXPECT_EQ(r.Cod_Moneda_Ind, "IVAR");
      EXPECT_DOUBLE_EQ(r.Valor_Ind_Inicio, 100);
      EXPECT_DOUBLE_EQ(r.Valor_Ind_Termino, 110);
      // The _Original copy keeps the value before the factor, 0.9 + 20.
      EXPECT_DOUBLE_EQ(r.Valor_Cupon_Original, 20.9);
    } else {
      // Exact comparisons here, since a row outside the exception must come through with its flows
      // neither multiplied nor rounded.
      EXPECT_EQ(r.Factor_Varcam, 1);
      EXPECT_EQ(r.Interes, interes[k - 1]);
      EXPECT_EQ(r.Amortizacion, 20);
      EXPECT_EQ(r.Valor_Cupon, interes[k - 1] + 20);
    }
  }
  // The payment-day rule of the instrument (one business day forwards, "TIPOCAMBIO") moves only
  // the exchange-rate date: Monday 2024-07-15 goes past the holiday of 2024-07-16.
  EXPECT_EQ(tabla[1].Fecha_Vcto, F(2024, 7, 15));
  EXPECT_EQ(tabla[1].Fecha_Tipo_Cambio, F(2024, 7, 17));
}

// The descriptor has DECIMAL_AJUSTE 4 and the rows carry nine decimals, so rounding shows in every
// value it touches. The exception covers coupon 2 alone.
TEST_F(Carga_Tabla, SoloLaFilaConExcepcionSeRedondeaALosDecimalesDelDescriptor) {
  Serie_Fija(L(2024, 1, 15), 3,
             {{1, 1.123456789, 33.333333333, 66.666666667},
              {2, 0.987654321, 33.333333333, 33.333333334},
              {3, 0.555555555, 33.333333334, 0}});
  Ejecuta(QStringLiteral("INSERT INTO KX_FIN_EXCP_VARCAM (Codigo_Emisor, Codigo_Instrumento, Serie, Cupon_Desde, "
                         "Cupon_Hasta, Ptje_Aplica_Reajuste, COD_MONEDA_IND, COD_TRATAM_INICIO, COD_TRATAM_TERMINO, "
                         "Fecha_Desde) VALUES ('K', 'T', 'X', 2, 2, 50, 'IVAR', 'INIPER', 'VCTPER', %1)")
              .arg(L(2024, 1, 1)));
  // The second coupon runs from 2024-07-15 to 2025-01-15: IVAR has 100 on its end date only and
  // its start value is projected back to the same 100, so the factor is 1 (no exception effect):
  // move the period onto the index values instead.
  Ejecuta(
      QStringLiteral("UPDATE KX_FIN_DESCRIPTOR SET FECHA_EMISION = %1 WHERE CODIGO_EMISOR = 'K'").arg(L(2024, 7, 15)));
  // The descriptor is taken after the UPDATE so that it carries the moved issue date. Coupon 2
  // then runs from 15/01/2025 to 15/07/2025.
  Carga(Descriptor("K", "T", "X"), F(2025, 8, 1), F(2024, 7, 15));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_EQ(tabla[2].Fecha_Vcto, F(2025, 7, 15));
  EXPECT_DOUBLE_EQ(tabla[2].Factor_Varcam, 1.05);
  EXPECT_DOUBLE_EQ(tabla[2].Interes, 1.037);  // 0.987654321 x 1.05 = 1.03703703705
  // 33.333333333 x 1.05 = 34.99999999965, which is 35 at four decimals. The balance next to it is
  // rounded too, though the factor does not apply to it.
  EXPECT_DOUBLE_EQ(tabla[2].Amortizacion, 35);
  EXPECT_DOUBLE_EQ(tabla[2].Saldo_Insoluto, 33.3333);
  EXPECT_DOUBLE_EQ(tabla[2].Valor_Cupon, 36.037);
  // The others keep the table's values unrounded.
  EXPECT_EQ(tabla[1].Interes, 1.123456789);
  EXPECT_EQ(tabla[1].Saldo_Insoluto, 66.666666667);
  EXPECT_EQ(tabla[3].Interes, 0.555555555);
}

TEST_F(Carga_Tabla, HipotecariaMensualDeDoceCuotas) {
  nemotecnico = "LHST-B2";
  Carga(Descriptor("BST", "LH", "B2"), F(2024, 6, 10), F(2024, 1, 1));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  ASSERT_EQ(iUltimo_Cupon, 12);
  double amortizado = 0;
  // The expected date is the first day of month k plus two months less one day: k = 1 gives
  // 29/02/2024, so the leap day is covered, and k = 12 gives 31/01/2025.
  for (int k = 1; k <= 12; ++k) {
    amortizado += tabla[k].Amortizacion;
    // "UD": the last day of the month after the previous maturity (the issue date for coupon 1).
    EXPECT_EQ(tabla[k].Fecha_Vcto, TFecha::Desde(QDate(2024, k, 1).addMonths(2).addDays(-1))) << k;
  }
  // Adding twelve doubles accumulates rounding, hence the tolerance; the last balance must be
  // exactly 0.
  EXPECT_NEAR(amortizado, 100, 1e-6);
  EXPECT_EQ(tabla[12].Saldo_Insoluto, 0);
  EXPECT_EQ(fechas.Fecha_Vencimiento, F(2025, 1, 31));
}

TEST_F(Carga_Tabla, FallasDeLaTablaFijaConSuTitulo) {
  const QString para = QStringLiteral("Emisor      : K \nInstrumento : T \nSerie       : X \n");
  // 10 rows against a descriptor of 12 coupons.
  QList<QList<double>> diez;
  // Interest 1 and amortization 10 in each row, with the balance falling from 90 to 0, so the
  // amounts agree and the number of coupons is what fails.
  for (int k = 1; k <= 10; ++k) diez << QList<double>{double(k), 1, 10, 100 - 10.0 * k};
  Serie_Fija(L(2024, 1, 15), 12, diez);
  Carga_Mem_Desarr_TFija(tabla, "K", "T", "X", 4, 12, "AM", ok, mensaje, titulo);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Carga en Memoria Tabla de Desarrollo");
  EXPECT_EQ(mensaje, QStringLiteral("Existe una inconsistencia entre los cupones\nindicados en el descriptor y los "
                                    "encontrados\nen la tabla de desarrollo para:\n") +
                         para + QStringLiteral("En Descriptor : 12 cupones.\nEn Tabla de desarrollo : 10 cupones."));
  // A second version of the same coupons read by the plain loader: more rows than coupons.
  Filas_Fijas(L(2024, 6, 1), diez);
  // The plain loader does not filter by version, so it meets 20 rows for this series. The count
  // passed is now 10, which the first version alone would satisfy.
  Carga_Mem_Desarr_TFija(tabla, "K", "T", "X", 4, 10, "AM", ok, mensaje, titulo);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Carga en Memoria Tabla de Desarrollo");
  EXPECT_EQ(mensaje,
            "Se detecto problema con máximo de cupones.\nMaximo: 10\nSe aborta proceso. Contactese con "
            "soporte ZEV");
  // No table at all: the sizing fails and leaves the array and the count.
  const size_t largo = tabla.size();
  Carga_Mem_Desarr_TFija(tabla, "K", "T", "NADA", 4, 10, "AM", ok, mensaje, titulo);
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Carga Tabla Desarrollo");
  EXPECT_EQ(mensaje, "No se encontro Tabla de desarrollo para:\n Emisor = K Instrumento = T Serie = NADA");
  // The array and the 10 in iUltimo_Cupon are left from earlier loads, so after a failure they say
  // nothing about the series asked for; ok has to be looked at first.
  EXPECT_EQ(tabla.size(), largo);
  EXPECT_EQ(iUltimo_Cupon, 10);
}

// The three rows still give the table its size, but their contents are not copied, which leaves
// coupon number and interest at 0. The maturities come from the descriptor instead, every six
// months from 15/01/2024.
TEST_F(Carga_Tabla, AmortizacionTipoSNoTomaFilasYSigueALasFechas) {
  Serie_Fija(L(2024, 1, 15), 3, {{1, 1, 0, 100}, {2, 1, 0, 100}, {3, 1, 100, 0}}, "S");
  Carga(Descriptor("K", "T", "X"), F(2024, 8, 1));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(tabla[k].Nro_Cupon, 0) << k;
    EXPECT_EQ(tabla[k].Interes, 0) << k;
  }
  EXPECT_EQ(tabla[1].Fecha_Vcto, F(2024, 7, 15));
  EXPECT_EQ(tabla[3].Fecha_Vcto, F(2025, 7, 15));
}

// Type "S" runs no count check: a descriptor count beyond the rows (or below 1) would index
// rows the load never wrote, or past the array.
TEST_F(Carga_Tabla, UnaCuentaDelDescriptorFueraDeLasFilasEsInconsistente) {
  Serie_Fija(L(2024, 1, 15), 12, {{1, 1, 0, 100}, {2, 1, 0, 100}, {3, 1, 100, 0}}, "S");
  // 12 lies beyond the three rows and 0 below the first; both must be refused before dates are
  // worked out row by row.
  for (double cupones : {12.0, 0.0}) {
    Ejecuta(QStringLiteral("UPDATE KX_FIN_DESCRIPTOR SET NRO_CUPONES = %1 WHERE CODIGO_EMISOR = 'K'").arg(cupones));
    Carga(Descriptor("K", "T", "X"), F(2024, 8, 1));
    EXPECT_FALSE(ok) << cupones;
    EXPECT_EQ(titulo, "Carga en Memoria Tabla de Desarrollo");
    // Compares the end of the message, where the two counts stand.
    EXPECT_TRUE(mensaje.endsWith(
        QStringLiteral("En Descriptor : %1 cupones.\nEn Tabla de desarrollo : 3 cupones.").arg(cupones)))
        << mensaje.toStdString();
  }
}

// Three versions of one series, told apart by their interest of 1, 2 and 3. On 01/05/2022 the one
// in force is the latest that had begun by then, that of 2021, so interest 2 is expected.
TEST_F(Carga_Tabla, VersionVigenteALaFecha) {
  Serie_Fija(L(2019, 1, 20), 2, {{1, 1, 0, 100}, {2, 1, 100, 0}});
  // This version date has a time of day, so the selection has to work with more than plain dates.
  Filas_Fijas(QStringLiteral("'2021-06-15 10:30:00.000'"), {{1, 2, 0, 100}, {2, 2, 100, 0}});
  // Begins after the date asked for and has a third row, so taking it in by mistake would also
  // upset the count of 2.
  Filas_Fijas(L(2023, 3, 1), {{1, 3, 0, 100}, {2, 3, 100, 0}, {3, 3, 0, 0}});
  Carga_Mem_Desarr_TFija_Vig(tabla, "K", "T", "X", 4, 2, "AM", F(2022, 5, 1), ok, mensaje, titulo);
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_EQ(iUltimo_Cupon, 2);
  EXPECT_EQ(tabla[1].Interes, 2);
  EXPECT_EQ(tabla[2].Amortizacion, 100);
  // Through the loader: no purchase-date copies for fixed rows.
  Carga(Descriptor("K", "T", "X"), F(2022, 5, 1), F(2019, 1, 20), true, F(2022, 5, 1));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_EQ(tabla[2].Amortizaciones_Segun_Fecha_de_Compra, 0);
  EXPECT_EQ(tabla[1].Saldo_Insoluto_Segun_Fecha_de_Compra, 0);
  EXPECT_EQ(tabla[1].Interes_Original, 2);
}

// Each coupon takes the rate TAB plus 0.5. The balance stays at 100 until coupon 4 repays it. The
// loader receives no purchase date, yet it fills the purchase-date copies with the same
// amortization and balance.
TEST_F(Carga_Tabla, DefinicionFlotanteDeLaDemostracion) {
  Carga_Mem_Desarr_TFlot(tabla, Descriptor("BCH", "BFL", "FL1"), ok, mensaje, titulo);
  ASSERT_TRUE(ok) << mensaje.toStdString();
  ASSERT_EQ(iUltimo_Cupon, 4);
  for (int k = 1; k <= 4; ++k) {
    const TRegArrayMemDesarr& r = tabla[k];
    EXPECT_EQ(r.Nro_Cupon, k);
    EXPECT_EQ(r.Tipo_Tasa, "TAB");
    EXPECT_EQ(r.Tratamiento, "INIPER");
    EXPECT_EQ(r.Operacion, "+");
    EXPECT_EQ(r.Factor, 0.5);
    EXPECT_EQ(r.Factor_cap, 0);
    EXPECT_EQ(r.Amortizacion, k == 4 ? 100 : 0);
    EXPECT_EQ(r.Saldo_Insoluto, k == 4 ? 0 : 100);
    EXPECT_EQ(r.Saldo_Insoluto_Segun_Fecha_de_Compra, r.Saldo_Insoluto);
    EXPECT_EQ(r.Amortizaciones_Segun_Fecha_de_Compra, r.Amortizacion);
  }
}

TEST_F(Carga_Tabla, DefinicionesFlotantesQueFallan) {
  const QString para = QStringLiteral("Para Emisor      : K\n     Instrumento : F\n     Serie       : X.");
  struct {
    const char* caso;
    // A double, because the count is compared without truncation: 12.5 must appear as it is in the
    // message.
    double base, cupones;
    // The amortization is per coupon, not per range: {1, 4, 25} makes four coupons of 25, which
    // add up to the base of 100. A range whose end lies before its start, such as 5 to 3, adds no
    // coupons and is no error unless nothing else is left.
    QList<QList<double>> rangos;
    const char* titulo;  // empty: loads
    QString mensaje;
  } casos[] = {
      {"hueco 1-4, 6-10",
       100,
       10,
       {{1, 4, 0}, {6, 10, 100}},
       "Definición Tabla de Desarrollo Tasa Flotante",
       QStringLiteral("Error en definición de cupón nro.:5.\n") + para},
      {"rango 5-3 saltado", 100, 4, {{1, 4, 25}, {5, 3, 7}}, "", {}},
      {"suma 99.99999999999", 100, 2, {{1, 1, 50}, {2, 2, 49.99999999999}}, "", {}},
      {"suma 99.9999",
       100,
       2,
       {{1, 1, 50}, {2, 2, 49.9999}},
       "Definición Tabla de Desarrollo Tasa Flotante",
       QStringLiteral("Inconsistencia en definición de amortización para \nEmisor       : K\nInstrumento  : "
                      "F\nSerie        : X\n\nBase Original: 100\nAmotizacion  : 99.9999")},
      {"cupones del descriptor",
       100,
       12.5,
       {{1, 2, 50}},
       "Definición Tabla de Desarrollo Tasa Flotante",
       QStringLiteral("Inconsistencia en definición de cupones\nEn la tabla 2 cupones.\nEn descriptor 12.5 "
                      "cupones.\n") +
           para},
      {"todo saltado",
       100,
       1,
       {{5, 3, 100}},
       "Carga en Memoria Tabla de Desarrollo",
       QStringLiteral("No se pudo obtener definición de tabla de desarrollo tasa flotante\nEmisor       : "
                      "K\nInstrumento  : F\nSerie        : X\n")},
      // A base of 0 passes the sum check of amortizations of 0 and is divided by later.
      {"base 0",
       0,
       2,
       {{1, 2, 0}},
       "Definición Tabla de Desarrollo Tasa Flotante",
       QStringLiteral("Inconsistencia en definición de amortización para \nEmisor       : K\nInstrumento  : "
                      "F\nSerie        : X\n\nBase Original: 0\nAmotizacion  : 0")},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // All cases share the series K/F/X, so ranges left from the previous one would mix with the
    // new ones.
    Ejecuta(QStringLiteral("DELETE FROM KX_FIN_DEF_DESFLOT WHERE Codigo_Identidad = 'K'"));
    Definicion_Flotante(c.base, c.cupones, c.rangos);
    // The cases that load expect both texts empty, and the case before them may have left a
    // failure there.
    titulo.clear();
    mensaje.clear();
    Carga_Mem_Desarr_TFlot(tabla, des, ok, mensaje, titulo);
    EXPECT_EQ(ok, QString::fromLatin1(c.titulo).isEmpty());
    EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
    EXPECT_EQ(mensaje, c.mensaje);
  }
}

// The floating flows' call point: after the dates, before the copies and the exceptions; the
// coupons cut before the purchase are marked on the flows computed.
void Flujos_De_Prueba(TReg_descriptor&, TRegistro_Fechas Reg_Fechas, const QString&, TArray_Mem_Desarr& t, bool& bOk,
                      QString&, QString&) {
  // Stands in for the real flows with values that reveal the order of the steps. A maturity still
  // null gives interest -1, so the checks for 3 fail if the dates were not set before this call.
  for (int k = 1; k <= iUltimo_Cupon; ++k) {
    t[k].Interes = t[k].Fecha_Vcto.Es_Nula() ? -1 : 3;
    t[k].Valor_Cupon = t[k].Interes + t[k].Amortizacion;
  }
  // The result doubles as a check: the load succeeds only if the purchase date reached this
  // function.
  bOk = Reg_Fechas.Fecha_Compra == F(2024, 9, 1);
}

TEST_F(Carga_Tabla, LosFlujosFlotantesSeCalculanEnElPuntoDeLlamada) {
  nemotecnico = "BFLFL10124";
  // Without the floating flows the load fails with its own message.
  const TCalcula_Valores_Tasa_Flotante instalado = Calculo_Valores_Tasa_Flotante;
  // With no function installed the load must stop with a message instead of calling through a null
  // pointer.
  Calculo_Valores_Tasa_Flotante = nullptr;
  Carga(Descriptor("BCH", "BFL", "FL1"), F(2025, 2, 1), F(2024, 9, 1));
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Definición Tabla de Desarrollo Tasa Flotante");
  EXPECT_EQ(mensaje, "Flujos tasa flotante no disponibles");

  Calculo_Valores_Tasa_Flotante = &Flujos_De_Prueba;
  // One coupon cut with a purchase on 01/09/2024 means the first one maturing after that date,
  // coupon 2.
  Ejecuta(QStringLiteral("UPDATE KX_FIN_NEM_RFIJA SET CUPONES_CORTADOS = 1 WHERE Codigo_Nemotecnico = 'BFLFL10124'"));
  Carga(Descriptor("BCH", "BFL", "FL1"), F(2025, 2, 1), F(2024, 9, 1));
  // Put back before the ASSERT, which leaves the test when it fails; otherwise later tests would
  // run with the test function installed.
  Calculo_Valores_Tasa_Flotante = instalado;
  ASSERT_TRUE(ok) << mensaje.toStdString();
  // Coupon 2 (after the purchase) is cut on the computed flows; the balances stay.
  EXPECT_TRUE(tabla[2].Cupon_Cortado);
  EXPECT_EQ(tabla[2].Interes, 0);
  EXPECT_EQ(tabla[2].Valor_Cupon, 0);
  EXPECT_EQ(tabla[2].Saldo_Insoluto, 100);
  EXPECT_FALSE(tabla[3].Cupon_Cortado);
  EXPECT_EQ(tabla[3].Interes, 3);
  // The copies hold the computed flows, so they are taken after the call: 3 here, and 3 + 100 =
  // 103 for the last coupon.
  EXPECT_EQ(tabla[3].Interes_Original, 3);
  EXPECT_EQ(tabla[4].Valor_Cupon_Original, 103);
  // Floating rows have no balance without capitalizations.
  EXPECT_EQ(tabla[1].Saldo_insoluto_Sin_Capitalizaciones, 0);
}

// Each series is loaded twice with the same dates, first from the database and then from memory,
// and the rows are compared. The three cover a bullet bond, an index exception and a monthly
// mortgage table.
TEST_F(Carga_Tabla, MemoriaIgualABaseCampoPorCampo) {
  struct {
    const char *emi, *ins, *serie, *nemo;
  } series[] = {
      {"TGR", "BTP", "0500126", "BTP0500126"}, {"BCH", "BCU", "G", "BCHIG0124"}, {"BST", "LH", "B2", "LHST-B2"}};
  for (const auto& s : series) {
    SCOPED_TRACE(s.serie);
    nemotecnico = s.nemo;
    // Any value left here could send the first load to memory, and the comparison would then be of
    // memory with itself.
    sValoriza_Memoria.clear();
    Carga(Descriptor(s.emi, s.ins, s.serie), F(2025, 8, 1), F(2024, 2, 1));
    ASSERT_TRUE(ok) << mensaje.toStdString();
    // Keeps row 0 and the coupons up to the count, so that index k means the same row in both
    // tables and any spare rows of the array are left out.
    const TArray_Mem_Desarr base(tabla.begin(), tabla.begin() + iUltimo_Cupon + 1);
    const int filas = iUltimo_Cupon;
    Carga_Memoria_Calculo_Vencimientos(F(2025, 8, 1));
    ASSERT_EQ(sValoriza_Memoria, "SI");
    TArray_Mem_Desarr otra;
    // Leaves tabla empty, so the second load cannot pass on rows that the first one wrote.
    tabla.swap(otra);
    Carga(Descriptor(s.emi, s.ins, s.serie), F(2025, 8, 1), F(2024, 2, 1));
    ASSERT_TRUE(ok) << mensaje.toStdString();
    // Checked before the loop because base has only that many rows; a larger count would read past
    // its end.
    ASSERT_EQ(iUltimo_Cupon, filas);
    for (int k = 1; k <= filas; ++k) EXPECT_EQ(Diferencias_Fila(base[k], tabla[k]), "") << k;
    // Frees the memory data so that the next series begins again from the database.
    Libera_Memoria();
  }
}

}  // namespace tabla_mem_desarr_tfija
