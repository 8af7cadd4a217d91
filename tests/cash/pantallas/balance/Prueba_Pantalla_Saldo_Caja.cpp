// The cash-balance screen, headless, by its component names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include "DM_Identidad_Direccion.h"
#include "Frm_Calendario.h"
#include "Frm_SaldoCaja.h"
#include "Pantalla_Prueba.h"
#include "RPreview.h"
#include "Registro_Pantallas.h"
#include "Saldo_Caja_Prueba.h"

namespace {

class PantallaSaldoCaja : public TPruebaPantalla<TFrmSaldoCaja, TPruebaSaldoCaja> {
 protected:
  TFrmSaldoCaja* Abre() { return TPruebaPantalla::Abre("FrmSaldoCaja", Registra_Pantalla_Saldo_Caja); }
};

TEST_F(PantallaSaldoCaja, ProcesoGrillaYErrores) {
  QStringList informes;
  dialogos->al_modal = [&](QDialog* d) {
    if (auto* f = qobject_cast<TFrmRPreview*>(d)) informes << f->Nombre_Reporte();
    return int(mrOk);
  };
  TFrmSaldoCaja* f = Abre();
  EXPECT_EQ(f->windowTitle(), "Saldo de Caja por Cuenta Corriente");
  EXPECT_FALSE(Hijo<QPushButton>("BTN_Errores")->isEnabled());
  EXPECT_FALSE(Hijo<QPushButton>("Btn_Posicion")->isEnabled());
  // Without "Cartera" the run is refused and the focus goes to the box.
  Hijo<TEditFecha>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 1));
  Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 3));
  Hijo<QPushButton>("BTN_Proceso")->click();
  EXPECT_EQ(dialogos->Textos(), QStringList{"Debe seleccionar una o mas Carteras "});
  // The run's portfolios are already stored: tick the box without its dialog.
  Hijo<QCheckBox>("CheckBoxConsolida")->setChecked(true);
  dialogos->mensajes.clear();
  Hijo<QPushButton>("BTN_Proceso")->click();
  EXPECT_EQ(Hijo<QLabel>("Label1")->text(), "Proceso Finalizado");
  // The account without an opening: the error report opened, "&Errores" enabled.
  EXPECT_EQ(informes, QStringList{"ERRORES EN PROCESO SALDO DE CAJA AL 03/03/2025"});
  EXPECT_TRUE(Hijo<QPushButton>("BTN_Errores")->isEnabled());
  // One grid row per account of the last day.
  QAbstractItemModel* m = Hijo<QTableView>("Grid_Detalle")->model();
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(m->index(0, 1).data().toString().trimmed(), "BCO1");
  EXPECT_EQ(m->index(0, 3).data().toString(), "10,100.0000");
  // The run's end shows in both bars.
  for (const char* b : {"ProgressBar1", "ProgressBar2"}) {
    auto* barra = Hijo<QProgressBar>(b);
    EXPECT_EQ(barra->value(), barra->maximum()) << b;
    EXPECT_EQ(barra->text(), "100%") << b;
  }
  // Balances and account numbers whole in their columns.
  QApplication::processEvents();
  auto* grilla = Hijo<QTableView>("Grid_Detalle");
  for (int c = 0; c < m->columnCount(); ++c) {
    if (grilla->isColumnHidden(c)) continue;
    for (int r = 0; r < m->rowCount(); ++r) {
      const QString texto = m->index(r, c).data().toString();
      EXPECT_GT(grilla->columnWidth(c), grilla->fontMetrics().horizontalAdvance(texto)) << texto.toStdString();
    }
  }
  EXPECT_TRUE(Hijo<QPushButton>("Btn_Posicion")->isEnabled());
  Hijo<QPushButton>("BTN_Errores")->click();
  EXPECT_EQ(informes.size(), 2);
}

TEST_F(PantallaSaldoCaja, CerrarDuranteElProcesoNoGuardaElDiaSiguiente) {
  TFrmSaldoCaja* f = Abre();
  Hijo<TEditFecha>("Ed_Fecha_Desde")->Fecha(QDate(2025, 3, 1));
  Hijo<TEditFecha>("Ed_Fecha_Saldo")->Fecha(QDate(2025, 3, 3));
  Hijo<QCheckBox>("CheckBoxConsolida")->setChecked(true);
  // The window is closed while the first day is being computed.
  f->Proceso.Etiqueta = [f](const QString&) {
    if (f->Proceso.En_Proceso()) f->close();
  };
  Hijo<QPushButton>("BTN_Proceso")->click();
  QApplication::processEvents();
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_RES_SALDO_CAJA WHERE FECHA_SALDO > '" + F(2025, 2, 28) + "'"), "0");
  EXPECT_EQ(Valor("SELECT COUNT(*) FROM KX_TEMP_SALDO_CAJA"), "0");
  EXPECT_FALSE(f->isVisible());
}

}  // namespace

// A profile without a consolidation level, or a holding level for a company of no holding: the
// warning on showing, and "&Proceso" stays disabled.
TEST_F(PantallaSaldoCaja, SinNivelDeConsolidacionNoSeProcesa) {
  const struct {
    const char* consolida;
    const char* mensaje;
  } casos[] = {
      {"OTRO", "No se ha definido nivel de consolidación para este perfil de usuario "},
      {"HOLDING", "Empresa 001 no pertenece a ningun holding"},
  };
  sperfil_usuario = "PRUEBA";
  for (const auto& c : casos) {
    Ejecuta({"DELETE FROM KX_SYS_PERFIL",
             QString("INSERT INTO KX_SYS_PERFIL (COD_PERFIL, CONSOLIDA) VALUES ('PRUEBA', '%1')").arg(c.consolida)});
    dialogos->mensajes.clear();
    TFrmSaldoCaja* f = Abre();
    ASSERT_FALSE(dialogos->mensajes.isEmpty()) << c.consolida;
    EXPECT_EQ(dialogos->Ultimo().texto, c.mensaje);
    EXPECT_EQ(dialogos->Ultimo().titulo, " Informe Consolidado");
    EXPECT_FALSE(Hijo<QPushButton>("BTN_Proceso")->isEnabled()) << c.consolida;
    f->BTN_ProcesoClick();
    EXPECT_EQ(Filas("KX_RES_SALDO_CAJA"), 1) << "only the fixture's stored balance";
  }
  sperfil_usuario.clear();
}
