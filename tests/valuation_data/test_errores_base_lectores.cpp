// A database error in the instrument and coupon readers reaches the caller with the server's
// text, instead of passing for a missing definition.
#include <functional>

#include "DM_ComunInversiones.h"
#include "Error_Base_Datos.h"
#include "Memoria_Prueba.h"
#include "Registros_Valorizacion.h"

namespace {

class ErroresBaseLectores : public TPruebaMemoria {};

// Each reader runs after its own table is gone, so the only correct outcome is an EErrorBaseDatos.
// The dropped tables are not restored between cases, so a new case must not need a table removed
// earlier.
TEST_F(ErroresBaseLectores, ElErrorDeLaBaseLlegaConSuTexto) {
  QString texto, otro, titulo, mensaje;
  bool ok = true;
  TReg_descriptor des;
  TReg_Fechas fechas;
  TFecha emision, vencimiento;
  struct {
    const char* tabla;
    std::function<void()> lee;
  } casos[] = {
      {"KX_FIN_INSTRUM", [&] { Lee_Instrumento_Tasas("BTP", texto, texto, texto, texto, texto, ok); }},
      {"KX_FIN_NEM_RVARI", [&] { Lee_Nemotecnico_RVariable("ACCION-X", texto, otro, des, ok); }},
      {"KX_FIN_NEM_EMI_DEF", [&] { Calcula_Emision_Implicita("BTP0600330", fechas, emision, titulo, mensaje, ok); }},
      {"KX_FIN_NEM_FECHAS",
       [&] { Fecha_Vencimiento_Implicita("BTP0600330", "FV", 3, 1, 6, "N", F(2024, 1, 1), vencimiento); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tabla);
    // A missing table makes the query itself fail, whereas an empty one would only give a
    // not-found answer.
    Ejecuta(QStringLiteral("DROP TABLE ") + QLatin1String(c.tabla));
    mensaje.clear();
    try {
      c.lee();
      ADD_FAILURE() << "no error";
    } catch (const EErrorBaseDatos& e) {
      EXPECT_TRUE(e.Mensaje().contains(QLatin1String("no such table"), Qt::CaseInsensitive))
          << e.Mensaje().toStdString();
    }
    // Only the Calcula_Emision_Implicita case passes mensaje. It must stay empty there because the
    // error travels by the exception, not by the message.
    EXPECT_TRUE(mensaje.isEmpty()) << mensaje.toStdString();
  }
}

}  // namespace
