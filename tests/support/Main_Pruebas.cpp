// The main of every test program: a headless application around GoogleTest, which shows a
// database error escaping an event handler as the program does.
#include <gtest/gtest.h>

#include "Aplicacion.h"
#include "DM_Comun.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  TAplicacion app(argc, argv, Muestra_Error_SQL);
  return RUN_ALL_TESTS();
}
