// The development table of one flow: interest of the issue rate from issue to maturity, the
// kind of nominal, the correction factor and the payment-day rule on the maturity.
#include <gtest/gtest.h>

#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Tabla_Desarrollo_Prueba.h"
#include "Tabla_Mem_Desarr.h"
#include "Tabla_Un_Flujo.h"

namespace tabla_un_flujo {

// Runs the one-flow builder against the test database and keeps its outputs as members. A test
// calls Genera and then reads the flow in tabla[1], since row 0 holds no flow, together with the
// messages, the descriptor and the global iUltimo_Cupon.
class Tabla_Un_Flujo : public TPruebaTablaDesarrollo {
 protected:
  void Genera(const char* tipo_nominales, const char* tasa, double r, TFecha emision, TFecha vencimiento,
              const TRegFormulaPAR& formula = {}) {
    // Only the descriptor starts afresh on each call. The table, ok and the texts go in as the
    // last call left them, so checks after a second call depend on what the builder writes.
    des = {};
    des.CODIGO_EMISOR = "K";
    des.CODIGO_INSTRUMENTO = "DPX";
    des.SERIE = "A";
    // The builder takes maturity before issue, the reverse of Genera's own order. Both are TFecha,
    // so a swap would still compile. The fixed 2025-02-01 is the load date expected later in
    // des.Fecha_Carga_Array_Mem.
    Genera_Tabla_Desarrollo_Un_Flujo(tipo_nominales, tasa, tabla, ok, mensaje, titulo, formula, des, F(2025, 2, 1),
                                     vencimiento, emision, r);
  }
  TArray_Mem_Desarr tabla = TArray_Mem_Desarr(30);
  TReg_descriptor des;
  QString mensaje, titulo;
  bool ok = false;
};

TEST_F(Tabla_Un_Flujo, InteresDelPeriodoSegunElTipoDeInteres) {
  // Simple interest is 6 x 90 / 360 = 1.5 on a nominal of 100. With "F" the interest is still
  // recorded, but the flow stays at 100. The compound case is (1.10^(365/365) - 1) x 100 = 10.
  struct {
    const char *caso, *nominales, *tasa;
    double r;
    TFecha vencimiento;
    double interes, valor_cupon;
  } casos[] = {
      {"simple 360, 90 dias", "V", "TE360", 6, F(2025, 4, 1), 1.5, 101.5},
      {"nominal final", "F", "TE360", 6, F(2025, 4, 1), 1.5, 100},
      {"compuesto 365, 365 dias", "V", "TE365", 10, F(2026, 1, 1), 10, 110},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Genera(c.nominales, c.tasa, c.r, F(2025, 1, 1), c.vencimiento);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    // The array starts with 30 rows, so a size of 2 shows that the builder cut it to the unused
    // row 0 plus the single flow.
    ASSERT_EQ(tabla.size(), 2u);
    EXPECT_EQ(iUltimo_Cupon, 1);
    const TRegArrayMemDesarr& f = tabla[1];
    EXPECT_NEAR(f.Interes, c.interes, 1e-12);
    EXPECT_NEAR(f.Valor_Cupon, c.valor_cupon, 1e-12);
    EXPECT_EQ(f.Amortizacion, 100);
    EXPECT_EQ(f.Saldo_Insoluto, 0);
    EXPECT_EQ(f.Nro_Cupon, 1);
    EXPECT_EQ(f.Fecha_Vcto_Anterior, F(2025, 1, 1));
    EXPECT_EQ(f.Fecha_Vcto, c.vencimiento);
    EXPECT_EQ(f.Fecha_Tipo_Cambio, c.vencimiento);
    EXPECT_EQ(f.Factor_Varcam, 1);
    EXPECT_EQ(f.Valor_Tasa, c.r);
    // With no correction factor the _Original fields and the final ones must agree;
    // FactorDeCorreccion covers the case where they part.
    EXPECT_EQ(f.Valor_Cupon_Original, f.Valor_Cupon);
    EXPECT_EQ(f.Interes_Original, f.Interes);
    EXPECT_EQ(f.Amortizaciones_Segun_Fecha_de_Compra, 100);
    EXPECT_EQ(f.Periodos_Tasa_Base_Variable, 1);
    EXPECT_EQ(f.Dias_Base_PAR, QString(c.tasa) == "TE360" ? 360 : 365);
    EXPECT_EQ(des.TASA_EMISION, c.r);
    EXPECT_EQ(des.TIPO_NOMINALES, c.nominales);
    EXPECT_EQ(des.Fecha_Carga_Array_Mem, F(2025, 2, 1));
    EXPECT_TRUE(des.bSin_Tasa_en_Flujos);
    EXPECT_FALSE(des.Variacion_Cambiaria);
    EXPECT_EQ(des.TASA_FLOTANTE, "N");
  }
}

TEST_F(Tabla_Un_Flujo, FactorDeCorreccion) {
  // The index goes from 100 at issue to 102 at maturity, so the factor is 102 / 100 = 1.02. The
  // quotes sit exactly on the two dates that INIPER and VCTPER select.
  Ejecuta({QStringLiteral("INSERT INTO KX_SYS_MONEDAS (Cod_Moneda, Tipo_Moneda, Descripcion_Moneda, "
                          "Unidad_Conversion, Nacion_Moneda, Tipo_Uni_Variacion, Unidad_Medida_Mon) VALUES ('ICOR', "
                          "'I', 'Indice de corrección', 'CLP', 'CL', 'DIA', 'D')"),
           QStringLiteral("INSERT INTO KX_SYS_VAL_CAMBIO (Fecha_Paridad, Cod_Moneda, Tipo_De_Paridad, Moneda_Paridad, "
                          "Valor_Moneda) VALUES (%1, 'ICOR', 'BC', 'CLP', 100), (%2, 'ICOR', 'BC', 'CLP', 102)")
               .arg(L(2025, 1, 1), L(2025, 4, 1))});
  TRegFormulaPAR formula;
  formula.Aplica_Factor_Correccion = "S";
  formula.Mon_Ind_Correccion = "ICOR";
  formula.Fecha_Desde_Corr = "INIPER";
  formula.Fecha_Hasta_Corr = "VCTPER";
  Genera("V", "TE360", 6, F(2025, 1, 1), F(2025, 4, 1), formula);
  ASSERT_TRUE(ok) << mensaje.toStdString();
  // The factor scales every part of the flow: 101.5 x 1.02 = 103.53, 1.5 x 1.02 = 1.53 and 100 x
  // 1.02 = 102.
  EXPECT_NEAR(tabla[1].Valor_Cupon, 103.53, 1e-12);
  EXPECT_NEAR(tabla[1].Interes, 1.53, 1e-12);
  EXPECT_NEAR(tabla[1].Amortizacion, 102, 1e-12);
  EXPECT_DOUBLE_EQ(tabla[1].Factor_Varcam, 1.02);
  EXPECT_TRUE(des.Variacion_Cambiaria);
  // The values as built stay in the _Original fields.
  EXPECT_NEAR(tabla[1].Valor_Cupon_Original, 101.5, 1e-12);
}

TEST_F(Tabla_Un_Flujo, ReglaDeDiaDePagoSobreElVencimiento) {
  // 2025-04-05 is a Saturday: one business day forwards is Monday 2025-04-07.
  for (const char* afecta : {"", "TIPOCAMBIO"}) {
    SCOPED_TRACE(afecta);
    // Removing the previous pass's row leaves one rule for DPX at a time, so the two values of
    // Afecta cannot mix.
    Ejecuta({QStringLiteral("DELETE FROM KX_FIN_DIF_PAGO WHERE Instrumento = 'DPX'"),
             QStringLiteral("INSERT INTO KX_FIN_DIF_PAGO (Pais_Emision, Emisor, Instrumento, Serie, Nemotecnico, "
                            "Cantidad, Unidad, Habiles, Antes_Despues, Afecta, Fecha_Desde) VALUES ('CL', '', 'DPX', "
                            "'', '', 1, 'DIA', 'S', 'D', '%1', %2)")
                 .arg(afecta, L(2000, 1, 1))});
    // The rule was changed directly in the database, so what is held in memory must be dropped
    // before the build looks it up again.
    Reg_Dias_Efec_Pago.Libera();
    Genera("V", "TE360", 6, F(2025, 1, 1), F(2025, 4, 5));
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_EQ(tabla[1].Fecha_Tipo_Cambio, F(2025, 4, 7));
    // A blank Afecta moves the payment date as well as the exchange-rate date; "TIPOCAMBIO" moves
    // only the latter.
    EXPECT_EQ(tabla[1].Fecha_Vcto, QString(afecta).isEmpty() ? F(2025, 4, 7) : F(2025, 4, 5));
    // The interest runs to the maturity before the move.
    EXPECT_NEAR(tabla[1].Interes, 6.0 * 94 / 360, 1e-12);
  }
}

TEST_F(Tabla_Un_Flujo, FallasDeLaDefinicionDeLaTasa) {
  // A rate without definition ends the build with the lookup's message.
  Genera("V", "NOHAY", 6, F(2025, 1, 1), F(2025, 4, 1));
  EXPECT_FALSE(ok);
  EXPECT_FALSE(titulo.isEmpty());
  // A compound power that cannot be computed gives a factor of 0: no flow is built (the table
  // would hold an interest of -100 and a flow of 0 with ok).
  Genera("V", "TE365", -150, F(2025, 1, 1), F(2025, 4, 1));
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Carga en Memoria Tabla de Desarrollo");
  EXPECT_EQ(mensaje, "No se pudo calcular factor de interés para tasa TE365\nDias     : 90\nDias Base: 365");
  // The coupon count is 1 even after a failed build, so callers must go by ok and not by
  // iUltimo_Cupon.
  EXPECT_EQ(iUltimo_Cupon, 1);
}

}  // namespace tabla_un_flujo
