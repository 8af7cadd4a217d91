// The current-coupon marker of an instrument code when the calculation date falls on a coupon's
// maturity: the next coupon is the current one, always for valuation, only past a cut coupon
// for the report.
#include <set>

#include "DM_ComunInversiones.h"
#include "Memoria_Prueba.h"
#include "Tabla_Mem_Desarr.h"

namespace {

class CuponVigenteFecha : public TPruebaMemoria {};

TEST_F(CuponVigenteFecha, ElDiaDelVencimientoPasaAlCuponSiguiente) {
  // Five quarterly coupons from 15/01/2024: maturities 15/04, 15/07, 15/10/2024, 15/01 and 15/04/2025.
  TArray_Mem_Desarr tabla(6);
  TFecha anterior = F(2024, 1, 15);
  for (int k = 1; k <= 5; ++k) {
    tabla[k].Nro_Cupon = k;
    tabla[k].Fecha_Vcto_Anterior = anterior;
    tabla[k].Fecha_Vcto = anterior = Suma_Meses(3, 15, anterior);
  }
  iUltimo_Cupon = 5;
  TReg_descriptor des;
  des.NRO_CUPONES = 5;
  // A current coupon that is cut, with the next one not cut, gives " *"; one not cut gives "01".
  struct {
    const char* nombre;
    TFecha calculo;
    bool reporte;
    std::set<int> cortados;
    const char* resultado;
  } casos[] = {
      {"valuation on 15/07: coupon 3, cut", F(2024, 7, 15), false, {3}, "BCU050 *07"},
      {"report on 15/07, coupon 2 not cut: stays on 2", F(2024, 7, 15), true, {3}, "BCU0500107"},
      {"report on 15/07, coupon 2 cut: moves to 3", F(2024, 7, 15), true, {2}, "BCU0500107"},
      {"the day before: coupon 2, cut", F(2024, 7, 14), false, {2}, "BCU050 *07"},
      {"valuation on 15/07, coupon 2 cut: moves to 3", F(2024, 7, 15), false, {2}, "BCU0500107"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    for (int k = 1; k <= 5; ++k) tabla[k].Cupon_Cortado = c.cortados.count(k) > 0;
    QString codigo = QStringLiteral("BCU050**07"), titulo, mensaje;
    bool ok = false;
    Nemotecnico_Cupon_Vigente(tabla, c.reporte, des, c.calculo, F(2019, 3, 1), codigo, titulo, mensaje, ok);
    EXPECT_TRUE(ok) << mensaje.toStdString();
    EXPECT_EQ(codigo, QString::fromLatin1(c.resultado));
  }
  iUltimo_Cupon = 0;
}

}  // namespace
