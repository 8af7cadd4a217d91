// Interpolation between band starts against QuantLib's LinearInterpolation on the same points.
#include <gtest/gtest.h>

#include <ql/math/interpolations/linearinterpolation.hpp>
#include <vector>

#include "Estructura_Temporal.h"

namespace {

TEST(Interpolacion_Referencia, IgualQueLinearInterpolation) {
  // Band starts and their rates; the first band starts at 0.
  const std::vector<double> x{0, 31, 91, 181, 366, 731, 1096};
  const std::vector<double> y{5.1, 5.4, 5.2, 5.9, 6.3, 6.25, 7};
  TTramos_Tasa tramos;
  for (size_t i = 0; i < x.size(); ++i)
    tramos.push_back({x[i], i + 1 < x.size() ? x[i + 1] - 1 : 0, i + 1 == x.size(), y[i]});
  QuantLib::LinearInterpolation curva(x.begin(), x.end(), y.begin());
  for (double dias = 0; dias < 1096; dias += 0.5) {
    double valor = 0;
    ASSERT_TRUE(Interpola_Inicios_Tramo(tramos, dias, valor)) << dias;
    EXPECT_NEAR(valor, curva(dias), 1e-12) << dias;
  }
  double valor = 0;
  EXPECT_FALSE(Interpola_Inicios_Tramo(tramos, 1100, valor));  // no start above: no extrapolation
}

}  // namespace
