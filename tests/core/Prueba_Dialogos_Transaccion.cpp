// The scripted dialog seam fails the test that asks the user anything while a transaction
// holds the database, whatever the kind of question.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>

#include "Base_Datos_Prueba.h"
#include "Transaccion.h"

namespace {

class TPedido_Prueba final : public TPedido_Formulario {
 public:
  static constexpr const char* kTipo = "PEDIDO_PRUEBA";
  QString Tipo() const override { return QLatin1String(kTipo); }
};

class DialogosEnTransaccion : public TPruebaBaseDatos {};

TEST_F(DialogosEnTransaccion, CadaPreguntaFallaLaPruebaSoloDentroDeUnaTransaccion) {
  QDialog formulario;
  formulario.setObjectName("Frm_Prueba");
  TPedido_Prueba pedido;
  const struct {
    const char* nombre;
    std::function<void()> pide;
    const char* texto;  // what the failure names
  } casos[] = {
      {"caja",
       [] {
         TMensaje m;
         m.texto = "Listo para Actualizar ....";
         Dialogos().Mostrar_Mensaje(m);
       },
       "Box inside an open transaction: \"Listo para Actualizar ....\""},
      {"abrir archivo", [] { Dialogos().Elegir_Archivo_Abrir("Abrir", "", ""); }, "File choice"},
      {"guardar archivo", [] { Dialogos().Elegir_Archivo_Guardar("Guardar", "", ""); }, "File choice"},
      {"carpeta", [] { Dialogos().Elegir_Carpeta("Carpeta", ""); }, "File choice"},
      {"modal", [&] { Dialogos().Ejecutar_Modal(&formulario); },
       "Modal form inside an open transaction: \"Frm_Prueba\""},
      {"formulario", [&] { Dialogos().Ejecutar_Formulario(pedido); }, "Form inside an open transaction"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    {
      TTransaccion t;
      EXPECT_NONFATAL_FAILURE(c.pide(), c.texto);
      EXPECT_TRUE(t.Confirmar());
    }
    // Before and after it, the same question is fine.
    c.pide();
  }
  EXPECT_EQ(dialogos->mensajes.size(), 2);
  EXPECT_EQ(dialogos->pedidos_archivo.size(), 6);
  EXPECT_EQ(dialogos->formularios, (QStringList{"PEDIDO_PRUEBA", "PEDIDO_PRUEBA"}));
}

}  // namespace
