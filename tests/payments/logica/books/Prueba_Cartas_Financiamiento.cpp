// The financing letters on the demo data: the repo with financing of 05/03/2024 (three
// instruments, bank BCH) of portfolio "CUI".
#include <gtest/gtest.h>

#include <memory>

#include "Base_Datos_Prueba.h"
#include "Cartas_Financiamiento.h"
#include "DM_Carteras.h"
#include "DM_Global_Var.h"
#include "DM_Identidad_Direccion.h"

namespace {

// Each test owns a fresh pair of data modules and publishes them through the global pointers
// dmIdentidad_Direccion and dmCarteras, so the pointers are valid only between SetUp and TearDown.
class CartasFinanciamiento : public TPruebaBaseDatos {
 protected:
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
    // asked for here; the same holds after Abre_Base_Demo below.
    if (HasFatalFailure()) return;
    Abre_Base_Demo();
    if (HasFatalFailure()) return;
    identidad_ = std::make_unique<TdmIdentidad_Direccion>();
    carteras_ = std::make_unique<TdmCarteras>();
    dmIdentidad_Direccion = identidad_.get();
    dmCarteras = carteras_.get();
    sempresa_usuario = "001";
  }
  void TearDown() override {
    // The globals are cleared before their objects are destroyed, so they never point at a freed
    // module, and the base tears down last, once both modules are gone.
    dmIdentidad_Direccion = nullptr;
    dmCarteras = nullptr;
    identidad_.reset();
    carteras_.reset();
    TPruebaBaseDatos::TearDown();
  }
  // By operation date the range is 1 to 30 March 2024, which holds the operation of 5 March; by
  // maturity it runs on to 30 April, because the repo matures on 5 April.
  static TParametros_Carta Marzo(bool bPor_Operacion) {
    TParametros_Carta p;
    p.sCartera = "CUI";
    p.dFecha_Desde = TFecha::Desde(2024, 3, 1);
    p.dFecha_Hasta = TFecha::Desde(2024, bPor_Operacion ? 3 : 4, 30);
    p.bPor_Operacion = bPor_Operacion;
    return p;
  }
  std::unique_ptr<TdmIdentidad_Direccion> identidad_;
  std::unique_ptr<TdmCarteras> carteras_;
};

// One operation gives one grid row and, once ticked, two letters: type "1" dated at the operation,
// 5 March, and type "2" dated at the maturity, 5 April.
TEST_F(CartasFinanciamiento, TresInstrumentosMuestranLosValoresUnaVezYLasCartasLosListan) {
  TCarta_Financiamiento_Logica c;
  ASSERT_TRUE(c.Selecciona(Marzo(true)));
  ASSERT_EQ(c.T_Paradox.RecordCount(), 1);
  c.T_Paradox.First();
  EXPECT_EQ(c.T_Paradox.FieldByName("Folio_Interno").AsString(), "701");
  EXPECT_EQ(c.T_Paradox.FieldByName("Checked").AsString(), "N");
  // The operation's values once, not once per instrument.
  EXPECT_DOUBLE_EQ(c.T_Paradox.FieldByName("Valor_Invertido_MC").AsFloat(), 150000000);
  EXPECT_DOUBLE_EQ(c.T_Paradox.FieldByName("Valor_Pactado_MC").AsFloat(), 150750000);
  EXPECT_TRUE(c.Cartas().isEmpty());  // nothing ticked

  c.Marca_Todo(true);
  QList<TCarta_Financiamiento> cartas = c.Cartas();
  ASSERT_EQ(cartas.size(), 2);
  // The reference points into the local list, which must stay unchanged while a and b are in use.
  const TCarta_Financiamiento& a = cartas[0];
  EXPECT_EQ(a.sTipo_Papeleta, "1");
  EXPECT_EQ(a.Label_Fecha, "REGION METROPOLITANA, 5 de marzo de 2024");
  EXPECT_EQ(a.Label_Banco, "BANCO DE CHILE");
  EXPECT_EQ(a.QRMemo2,
            "El dia de hoy 05/03/2024, producto de un financiamiento en CLP con BANCO DE CHILE les trasferimos los "
            "siguientes instrumentos :");
  EXPECT_EQ(a.QRMemo1.value(0), "Por favor contactarse con PEDRO ROJAS al telefono +56 2 2400 5000.");
  EXPECT_EQ(a.QRMemo1.size(), 6);
  EXPECT_EQ(a.QRMemo1.last(), "Gracias de antemano ");
  EXPECT_EQ(a.Label_Firma, "pp. COMPAÑIA DE SEGUROS DE VIDA DEMO S.A.");
  ASSERT_EQ(a.Instrumentos.size(), 3);
  EXPECT_EQ(a.Instrumentos[0].Nemotecnico, "BCHIF0621");
  EXPECT_DOUBLE_EQ(a.Instrumentos[2].valor_nominal, 1000);  // LHST-A1 sorts last
  const TCarta_Financiamiento& b = cartas[1];
  EXPECT_EQ(b.sTipo_Papeleta, "2");
  EXPECT_EQ(b.Label_Fecha, "REGION METROPOLITANA, 5 de abril de 2024");
  EXPECT_TRUE(b.QRMemo2.endsWith(" por favor traspasar los siguientes instrumentos :"));
}

// The grid's check box ticks the row and its operation date can be changed there: the first
// letter takes the new date. The other columns stay read-only.
TEST_F(CartasFinanciamiento, LaGrillaMarcaConCasillaYCambiaLaFechaDeOperacion) {
  TCarta_Financiamiento_Logica c;
  ASSERT_TRUE(c.Selecciona(Marzo(true)));
  TTablaMemoria& t = c.T_Paradox;
  // Both indexes are taken once and reused to the end, which holds because no second Selecciona
  // refills the table in between.
  const QModelIndex marca = t.index(0, t.Indice_Campo("Checked"));
  const QModelIndex fecha = t.index(0, t.Indice_Campo("Fecha_Operacion"));
  EXPECT_TRUE(t.flags(marca) & Qt::ItemIsUserCheckable);
  EXPECT_TRUE(t.flags(fecha) & Qt::ItemIsEditable);
  for (const char* n : {"Cartera", "Folio_Interno", "Fecha_Vencimiento", "Valor_Pactado_MC"})
    EXPECT_FALSE(t.flags(t.index(0, t.Indice_Campo(n))) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) << n;
  EXPECT_EQ(t.data(marca, Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // The cell shows no text of its own; its "N" or "S" is seen only as the state of the check box.
  EXPECT_EQ(t.data(marca).toString(), "");
  // Ticking goes through CheckStateRole and stores "S" in the same column that the selection
  // filled with "N", which is where Cartas looks.
  ASSERT_TRUE(t.setData(marca, int(Qt::Checked), Qt::CheckStateRole));
  EXPECT_EQ(t.Celda(0, marca.column()).AsString(), "S");
  // February has no day 31, so the edit is refused, while the valid date after it is accepted in
  // the same cell.
  EXPECT_FALSE(t.setData(fecha, "31/02/2024"));
  ASSERT_TRUE(t.setData(fecha, "07/03/2024"));
  const QList<TCarta_Financiamiento> cartas = c.Cartas();
  ASSERT_EQ(cartas.size(), 2);
  EXPECT_EQ(cartas[0].Label_Fecha, "REGION METROPOLITANA, 7 de marzo de 2024");
  // The second letter is dated by the maturity, so changing the operation date leaves it at 5
  // April.
  EXPECT_EQ(cartas[1].Label_Fecha, "REGION METROPOLITANA, 5 de abril de 2024");
  ASSERT_TRUE(t.setData(marca, int(Qt::Unchecked), Qt::CheckStateRole));
  EXPECT_TRUE(c.Cartas().isEmpty());
}

TEST_F(CartasFinanciamiento, FaltasDeCampoYSinDatos) {
  TCarta_Financiamiento_Logica c;
  struct {
    // The cases are filled by position: portfolio, a flag, start date, end date. Each leaves one
    // of the required values empty, so the returned field and the message both point to it.
    TParametros_Carta p;
    TCampo_Carta campo;
    const char* mensaje;
  } casos[] = {
      {{"", false, TFecha::Desde(2024, 3, 1), TFecha::Desde(2024, 3, 31)},
       TCampo_Carta::Cartera,
       "Debe Ingresar Cartera "},
      {{"CUI", false, TFecha(), TFecha::Desde(2024, 3, 31)}, TCampo_Carta::Fecha_Desde, "Debe Ingresar Fecha Desde "},
      {{"CUI", false, TFecha::Desde(2024, 3, 1), TFecha()}, TCampo_Carta::Fecha_Hasta, "Debe Ingresar Fecha Hasta "},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(c.Verifica(caso.p), caso.campo);
    EXPECT_EQ(dialogos->Ultimo().texto, caso.mensaje);
  }
  // By maturity, March holds none; the repo matures in April.
  TParametros_Carta p = Marzo(true);
  // Only the criterion changes here. The range stays 1 to 30 March, whereas Marzo(false) would
  // also move its end to 30 April and find the repo.
  p.bPor_Operacion = false;
  EXPECT_FALSE(c.Selecciona(p));
  EXPECT_EQ(dialogos->Ultimo().texto, "No se Encontraron Datos, seleccione nuevamente ");
  EXPECT_TRUE(c.Selecciona(Marzo(false)));
  // An annulled operation is never listed.
  Ejecuta("INSERT INTO KX_CTR_ANULACION (Empresa, Transaccion, Folio, Tipo_Folio) VALUES ('001', 'VRCNC', '701', 'I')");
  // The same selection succeeded just before the annulment row for VRCNC 701 was inserted, so that
  // row alone explains the empty result.
  EXPECT_FALSE(c.Selecciona(Marzo(false)));
  // Consolidated without a selection of this run.
  p.bConsolida = true;
  EXPECT_FALSE(c.Selecciona(p));
  EXPECT_EQ(dialogos->Ultimo().texto, "Faltan datos de Empresa, Cartera Para Informe Consolidado");
}

}  // namespace
