// The main of every test program: a headless application around GoogleTest, which shows a
// database error escaping an event handler as the program does, and that fails a test whose
// statements compare the annulment register's text folio with a numeric one, or compare a text
// with '' in their Oracle form, or with a parameter bound empty where Oracle binds NULL; and
// a test whose statements write a flow's payment outside its one writer or read its paid MC
// without its currency (TESORERIA_REVISA_PAGOS=0 leaves this last check out).
#include <gtest/gtest.h>

#include "Aplicacion.h"
#include "Claves_Oracle.h"
#include "Comparaciones_Folio.h"
#include "Consulta.h"
#include "DM_Comun.h"
#include "Formato.h"
#include "Revisa_Pagos.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  TAplicacion app(argc, argv, Muestra_Error_SQL);
  Fija_Numeros_C_Biblioteca();
  TQuery::Observa_Sentencias(Revisa_Comparaciones_Folio);
  Revisa_Claves_Oracle();
  Revisa_Pagos();
  return RUN_ALL_TESTS();
}
