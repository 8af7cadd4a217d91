// Process-parameter selection: the values offered and kept per run and kind.
#include <gtest/gtest.h>

#include "Base_Datos_Prueba.h"
#include "DM_Global_Var.h"
#include "Seleccion_Datos.h"

namespace {

// Checks the choice of process parameters: what the dialog offers, what it shows as already chosen
// and what is stored for each run and kind. Abre scripts the dialog, keeps the request in visto as
// it arrived and then lets elige change it and close. Stored values are read back with
// Valores_Seleccionados. The run is the global sClave_Ejecucion, so assigning it switches to
// another run's rows.
class PruebaSeleccionDatos : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // C1 belongs to both companies and C3 goes in first, so the offer has to drop repeats and
    // sort: C3, C1, C1, C2 becomes C1, C2, C3.
    Ejecuta({
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('001', 'C3')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('001', 'C1')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('002', 'C1')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('002', 'C2')",
    });
  }
  // Opens the selection of portfolios; `elige` answers the dialog after it was recorded.
  void Abre(
      const QString& condicion, const QString& tipo,
      std::function<int(TPedido_Seleccion_Datos&)> elige = [](TPedido_Seleccion_Datos&) { return int(mrCancel); }) {
    // Holds its own copy of elige, since the script stays set after Abre returns.
    dialogos->Guion<TPedido_Seleccion_Datos>([this, elige](TPedido_Seleccion_Datos& p) {
      visto = p;
      return elige(p);
    });
    Seleccion_Datos("KX_FIN_CARTERAS", "Cod_Cartera", condicion, tipo);
  }
  TPedido_Seleccion_Datos visto;
};

TEST_F(PruebaSeleccionDatos, Ofrece_Lo_No_Elegido_Y_Guarda_En_Orden_De_Lista) {
  Abre({}, "VCTOS_INST");
  EXPECT_EQ(visto.lDisponibles, (QStringList{"C1", "C2", "C3"}));
  EXPECT_TRUE(visto.lSeleccionados.isEmpty());
  EXPECT_EQ(visto.sCaption, "Selección de Parámetros");

  Abre({}, "VCTOS_INST", [](TPedido_Seleccion_Datos& p) {
    p.lSeleccionados = {"C3", "C1"};
    return int(mrOk);
  });
  // The order of the choice is kept, C3 before C1, not the sorted order of the offer.
  EXPECT_EQ(Valores_Seleccionados("VCTOS_INST"), (QStringList{"C3", "C1"}));

  // Opened again: what is chosen is not offered; the condition narrows what is offered.
  Abre("Cod_Empresa = '002'", "VCTOS_INST");
  EXPECT_EQ(visto.lDisponibles, QStringList{"C2"});
  EXPECT_EQ(visto.lSeleccionados, (QStringList{"C3", "C1"}));

  // Closing without accepting leaves the rows as they were.
  Abre({}, "VCTOS_INST", [](TPedido_Seleccion_Datos& p) {
    p.lSeleccionados.clear();
    return int(mrCancel);
  });
  EXPECT_EQ(Valores_Seleccionados("VCTOS_INST"), (QStringList{"C3", "C1"}));
  // Accepting an empty list removes the run's rows of the kind.
  Abre({}, "VCTOS_INST", [](TPedido_Seleccion_Datos& p) {
    p.lSeleccionados.clear();
    return int(mrOk);
  });
  EXPECT_TRUE(Valores_Seleccionados("VCTOS_INST").isEmpty());
}

TEST_F(PruebaSeleccionDatos, Cada_Run_Y_Cada_Tipo_Guarda_Lo_Suyo) {
  const QString run_a = sClave_Ejecucion;
  ASSERT_TRUE(Graba_Seleccion_Datos("EMI", {"C1"}));
  ASSERT_TRUE(Graba_Seleccion_Datos("CUSTODIAS", {"C2"}));
  // Under another run key EMI is saved again, and the C1 of the first run must survive it.
  sClave_Ejecucion = run_a + "9";
  ASSERT_TRUE(Graba_Seleccion_Datos("EMI", {"C3"}));
  Abre({}, "EMI");
  EXPECT_EQ(visto.lSeleccionados, QStringList{"C3"});
  EXPECT_EQ(visto.lDisponibles, (QStringList{"C1", "C2"}));
  sClave_Ejecucion = run_a;
  Abre({}, "CUSTODIAS");
  EXPECT_EQ(visto.sCaption, "Selección de Custodias");
  EXPECT_EQ(visto.lSeleccionados, QStringList{"C2"});
  EXPECT_EQ(Valores_Seleccionados("EMI"), QStringList{"C1"});
}

TEST_F(PruebaSeleccionDatos, Error_Al_Grabar_Deshace_Y_Muestra_El_Error) {
  ASSERT_TRUE(Graba_Seleccion_Datos("EMI", {"C1"}));
  Ejecuta(
      "CREATE TRIGGER falla BEFORE INSERT ON KX_SYS_PARAM_PROCESO WHEN NEW.Valor = 'MALO' "
      "BEGIN SELECT RAISE(ABORT, 'no se puede'); END");
  // C2 is valid and comes before MALO in the list. Finding C1 alone afterwards shows that neither
  // C2 nor the replacement of the old value stayed.
  EXPECT_FALSE(Graba_Seleccion_Datos("EMI", {"C2", "MALO"}));
  EXPECT_EQ(Valores_Seleccionados("EMI"), QStringList{"C1"});
  ASSERT_FALSE(dialogos->mensajes.isEmpty());
  EXPECT_EQ(dialogos->Ultimo().titulo, "Error SQL");
}

}  // namespace
