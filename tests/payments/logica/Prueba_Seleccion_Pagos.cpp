#include <gtest/gtest.h>

#include "Pagos_Prueba.h"
#include "Seleccion_Pagos.h"

namespace {

class PruebaPurga : public TPruebaPagos {};

// The purge counts one day back from the screen's opening: another run's rows younger than
// that stay, older ones go, and the run's own rows go whatever their age.
TEST_F(PruebaPurga, BorraLasPropiasYLasDeMasDeUnDia) {
  const TFecha apertura = TFecha::Desde(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
  Planta_Trabajo("11", "A", apertura);
  Planta_Trabajo("22", "B", apertura.Suma_Dias(-0.99));
  Planta_Trabajo("22", "C", apertura.Suma_Dias(-1.01));
  Planta_Trabajo("33", "D", apertura.Suma_Dias(-1));
  TSeleccion_Pagos("11").Borra_Pagos_Temporales(apertura);
  EXPECT_EQ(Folios_Trabajo("11"), QStringList{});
  EXPECT_EQ(Folios_Trabajo("22"), QStringList{"B"});
  EXPECT_EQ(Folios_Trabajo("33"), QStringList{"D"});
}

}  // namespace
