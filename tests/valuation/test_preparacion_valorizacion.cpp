// Descriptor and development table made ready for a valuation: by kind of instrument, the
// maturity of the last coupon and the instrument in force on the calculation date.
#include <gtest/gtest.h>

#include "Preparacion_Valorizacion.h"
#include "Tabla_Desarrollo_Prueba.h"
#include "Tabla_Mem_Desarr.h"

namespace preparacion_valorizacion {

// Runs the two steps in the order a valuation needs them: the descriptor first, then the table
// built from that descriptor. Inputs and results stay in members, so a test calls Prepara and then
// reads ok, the messages, des, fechas, tabla and vencimiento.
class Preparacion : public TPruebaTablaDesarrollo {
 protected:
  // vig picks the pair of _Vig functions, which take the calculation date as one more last
  // argument; the other arguments are the same in both pairs.
  void Prepara(const QString& tipo, const QString& emisor, const QString& instrumento, const QString& serie,
               const QString& nemo, TFecha calculo, bool vig = false) {
    des = {};
    if (vig)
      Carga_Descriptor_Instrumento_Vig(tipo, nemo, emisor, ok, mensaje, titulo, des, 5, "CLP", serie, instrumento,
                                       calculo);
    else
      Carga_Descriptor_Instrumento(tipo, nemo, emisor, ok, mensaje, titulo, des, 5, "CLP", serie, instrumento);
    // A failed descriptor ends it here, so titulo and mensaje remain those of the first step,
    // while fechas, tabla and vencimiento still hold what an earlier call left.
    if (!ok) return;
    fechas = {};
    // Goes in as a starting value that the load may replace: BTP0500126 turns it into 15/01/2026,
    // whereas the single-flow table takes 01/01/2030 as the maturity of its row.
    vencimiento = F(2030, 1, 1);
    if (vig)
      Carga_Tabla_Desarrollo_Valoriza_Vig(tipo, emisor, instrumento, ok, mensaje, titulo, {}, metodo, fechas, des,
                                          tabla, true, des.TASA_VALOR_PAR, calculo, vencimiento, des.FECHA_EMISION, 5,
                                          100, "V", nemo, serie, calculo);
    else
      Carga_Tabla_Desarrollo_Valoriza(tipo, emisor, instrumento, ok, mensaje, titulo, {}, metodo, fechas, des, tabla,
                                      true, des.TASA_VALOR_PAR, calculo, vencimiento, des.FECHA_EMISION, 5, 100, "V",
                                      nemo, serie);
  }
  TReg_descriptor des;
  TRegistro_Fechas fechas;
  TArray_Mem_Desarr tabla;
  TFecha vencimiento;
  QString mensaje, titulo, metodo;
  bool ok = false;
};

// The last maturity is inclusive: a calculation on 15/01/2026 succeeds and one on 16/01/2026
// fails. Both variants give the same message and differ in the title.
TEST_F(Preparacion, SerieVigenteHastaSuUltimoVencimiento) {
  for (bool vig : {false, true}) {
    SCOPED_TRACE(vig);
    Prepara("S", "TGR", "BTP", "0500126", "BTP0500126", F(2026, 1, 15), vig);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_EQ(vencimiento, F(2026, 1, 15));
    EXPECT_EQ(fechas.Fecha_Vencimiento, F(2026, 1, 15));
    EXPECT_EQ(des.Fecha_Carga_Array_Mem, F(2026, 1, 15));

    Prepara("S", "TGR", "BTP", "0500126", "BTP0500126", F(2026, 1, 16), vig);
    EXPECT_FALSE(ok);
    EXPECT_EQ(titulo, vig ? "Modulo Carga Tabla Desarrollo" : "Modulo Valorizaciones");
    EXPECT_EQ(mensaje, "Instrumento no vigente a la fecha de calculo (16/01/2026)");
    // The table and the new maturity stay.
    EXPECT_EQ(iUltimo_Cupon, 4);
    EXPECT_EQ(tabla[4].Fecha_Vcto, F(2026, 1, 15));
    EXPECT_EQ(vencimiento, F(2026, 1, 15));
  }
}

TEST_F(Preparacion, DescriptorPorTipoDeInstrumento) {
  struct {
    const char *tipo, *emisor, *instrumento, *serie, *nemo;
    const char* tasa_par;
  } casos[] = {{"U", "001", "BONO", "A", "BONO-A", "TE360"}, {"N", "001", "ACCION", "X", "ACCION-X", "TE365"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo);
    des = {};
    // Values unlike the expected ones, so the checks for 1 coupon and a base of 100 prove that the
    // call overwrites them.
    des.NRO_CUPONES = 20;
    des.BASE_ORIGINAL = 1000;
    Carga_Descriptor_Instrumento(c.tipo, c.nemo, c.emisor, ok, mensaje, titulo, des, 4.5, "CLP", c.serie,
                                 c.instrumento);
    ASSERT_TRUE(ok) << mensaje.toStdString();
    EXPECT_EQ(des.BASE_ORIGINAL, 100);
    EXPECT_EQ(des.BASE_CONVERSION, 100);
    EXPECT_EQ(des.NRO_CUPONES, 1);
    EXPECT_EQ(des.TASA_EMISION, 4.5);
    EXPECT_EQ(des.UNIDAD_MON, "CLP");
    EXPECT_EQ(des.OPCION_PREPAGO, "N");
    EXPECT_EQ(des.TASA_VALOR_PAR, c.tasa_par);
    EXPECT_EQ(des.COD_CALC_PAR_D_Old, des.COD_CALC_PAR_D);
    EXPECT_EQ(des.CODIGO_INSTRUMENTO, c.instrumento);
  }
  // des still holds the last case of the loop, so these two checks apply to type "N".
  EXPECT_EQ(des.COD_CALC_TIR_D, "TIR-365");
  EXPECT_EQ(des.TASA_FLOTANTE, "N");

  // For type "U" the message names the instrument and the empty nemo does not matter; for "N" it
  // names the nemo.
  Carga_Descriptor_Instrumento("U", "", "001", ok, mensaje, titulo, des, 4.5, "CLP", "A", "NOHAY");
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Modulo Valorizaciones");
  EXPECT_EQ(mensaje, "No existe definición para instrumento: NOHAY");
  Carga_Descriptor_Instrumento("N", "NOHAY-X", "001", ok, mensaje, titulo, des, 4.5, "CLP", "X", "ACCION");
  EXPECT_FALSE(ok);
  EXPECT_EQ(titulo, "Modulo Valorizaciones");
  EXPECT_EQ(mensaje, "No existe definición para nemotecnico: NOHAY-X");
}

TEST_F(Preparacion, OtroTipoLeeElDescriptorDeLaSeriePeroTieneUnFlujo) {
  Prepara("B", "TGR", "BR", "BR", "AAA0010130", F(2025, 1, 1));
  ASSERT_TRUE(ok) << mensaje.toStdString();
  EXPECT_EQ(des.COD_CALC_PAR_D, "BR");  // from the series descriptor
  // Row 0 is not a coupon, so one flow needs an array of 2.
  EXPECT_EQ(tabla.size(), 2u);
  EXPECT_EQ(iUltimo_Cupon, 1);
  EXPECT_EQ(tabla[1].Fecha_Vcto, F(2030, 1, 1));
  EXPECT_EQ(tabla[1].Amortizacion, 100);
}

}  // namespace preparacion_valorizacion
