#include <gtest/gtest.h>

#include "Fecha.h"

TEST(Fecha, Placeholder) { EXPECT_TRUE(Fecha_Nula.Es_Nula()); }
