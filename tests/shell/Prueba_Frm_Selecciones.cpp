// The two selection dialogs driven headless through the routines that open them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include "Base_Datos_Prueba.h"
#include "Carteras_Consolidado.h"
#include "Combo_Arbol.h"
#include "DM_Global_Var.h"
#include "FrmConsolidaEmp.h"
#include "Frm_Seleccion_Datos.h"

namespace {

// Exercises the two list-to-list selection dialogs by calling the routines that open them and then
// checking what those routines stored. Each test installs a modal hook before the call; the hook
// runs while the dialog is open, works its lists and buttons, and returns the dialog's result to
// the routine. Accepted choices are read back from the database or through the reading routine,
// and a cancelled dialog must leave earlier rows as they were.
QStringList Textos(const QListWidget* l) {
  QStringList t;
  for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
  return t;
}

// Makes the item with exactly this text current, which is what the single-item move buttons act
// on. The text must occur once; otherwise the failure leaves only this helper and the current item
// stays as it was.
void Marca(QListWidget* l, const QString& texto) {
  const QList<QListWidgetItem*> items = l->findItems(texto, Qt::MatchExactly);
  ASSERT_EQ(items.size(), 1) << texto.toStdString();
  l->setCurrentItem(items.front());
}

class PruebaFrmSelecciones : public TPruebaBaseDatos {
 protected:
  // Three portfolios under one classification type: C1 and C3 hang from node 1, RENTA FIJA, and C2
  // from node 2, ACCIONES. Choosing a node therefore gives a result that differs from the full
  // list.
  void SetUp() override {
    TPruebaBaseDatos::SetUp();
    Ejecuta({
        "INSERT INTO KX_SYS_PERFIL VALUES ('SUP', 'supervisor', 'EMPRESA')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('001', 'C1')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('001', 'C2')",
        "INSERT INTO KX_FIN_CARTERAS (Cod_Empresa, Cod_Cartera) VALUES ('001', 'C3')",
        "INSERT INTO KX_SYS_CLASIFICA VALUES ('TIPCAR', 'Tipo de cartera')",
        "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('TIPCAR', 1, 'RENTA FIJA')",
        "INSERT INTO KX_SYS_EST_CLA (CODIGO_OBJETO, NODO, DESCRIPCION_NODO) VALUES ('TIPCAR', 2, 'ACCIONES')",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('CARTERA', 'TIPCAR', 'C1', 1)",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('CARTERA', 'TIPCAR', 'C3', 1)",
        "INSERT INTO KX_SYS_CLASIF_OBJ VALUES ('CARTERA', 'TIPCAR', 'C2', 2)",
    });
  }
  // Selections are stored under the key of this run, so only its rows are read. Sorting by company
  // and portfolio puts the classification's marker row, such as TIPCAR/RENTA FIJA, after the 001
  // rows.
  QString Filas_Run() {
    return Valor(QString("SELECT GROUP_CONCAT(empresa || '/' || cartera, ',') FROM "
                         "(SELECT * FROM KX_SYS_PARAM_EMPRESA WHERE pid = %1 ORDER BY empresa, cartera)")
                     .arg(iClave_Ejecucion));
  }
};

TEST_F(PruebaFrmSelecciones, Consolidado_Mueve_Pares_Y_Marca_Por_Clasificacion) {
  dialogos->al_modal = [](QDialog* d) {
    auto* f = qobject_cast<TFrmConsolidaEmpresa*>(d);
    EXPECT_NE(f, nullptr);
    // EXPECT_NE does not stop the lambda, and ASSERT macros cannot be used where a value is
    // returned, so a wrong dialog is left here by hand.
    if (!f) return int(mrCancel);
    EXPECT_EQ(f->windowTitle(), "Selección de Carteras");
    EXPECT_EQ(Textos(f->ListSource), (QStringList{"001 - C1", "001 - C2", "001 - C3"}));
    Marca(f->ListSource, "001 - C2");
    f->SpeedButton1->click();
    EXPECT_EQ(Textos(f->ListTarget), QStringList{"001 - C2"});

    // The classification replaces the manual choice by the node's portfolios.
    f->Ed_TipoClasif_Cartera->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, the signal sent for a user's choice, so it is
    // emitted by hand.
    emit f->Ed_TipoClasif_Cartera->activated(0);
    f->Ed_Clasificacion->setCurrentIndex(f->Ed_Clasificacion->findText("RENTA FIJA"));
    f->Chk_ClasifCarteras->click();
    // C2, moved by hand a moment ago, is back in the source list: ticking the box rebuilds both
    // lists from the node.
    EXPECT_EQ(Textos(f->ListTarget), (QStringList{"001 - C1", "001 - C3"}));
    EXPECT_EQ(Textos(f->ListSource), QStringList{"001 - C2"});
    f->BTN_Aceptar->click();
    return f->result();
  };
  EXPECT_TRUE(Selecciona_Carteras_Consolidado("SUP", "001"));
  EXPECT_EQ(Filas_Run(), "001/C1,001/C3,TIPCAR/RENTA FIJA");

  // A list button unticks the box and reloads nothing.
  dialogos->al_modal = [](QDialog* d) {
    auto* f = qobject_cast<TFrmConsolidaEmpresa*>(d);
    if (!f) return int(mrCancel);
    // The second opening starts from what the first one stored.
    EXPECT_EQ(Textos(f->ListTarget), (QStringList{"001 - C1", "001 - C3"}));
    f->Ed_TipoClasif_Cartera->setCurrentIndex(0);
    emit f->Ed_TipoClasif_Cartera->activated(0);
    f->Ed_Clasificacion->setCurrentIndex(f->Ed_Clasificacion->findText("ACCIONES"));
    f->Chk_ClasifCarteras->click();
    EXPECT_EQ(Textos(f->ListTarget), QStringList{"001 - C2"});
    // Sends the whole target list back, and with it the box and the type are cleared. The source
    // shows all three portfolios in order again.
    f->SpeedButton4->click();
    EXPECT_FALSE(f->Chk_ClasifCarteras->isChecked());
    EXPECT_TRUE(f->Ed_TipoClasif_Cartera->currentText().isEmpty());
    EXPECT_EQ(Textos(f->ListSource), (QStringList{"001 - C1", "001 - C2", "001 - C3"}));
    f->BTN_Cancelar->click();
    return f->result();
  };
  EXPECT_FALSE(Selecciona_Carteras_Consolidado("SUP", "001"));
  // The rows accepted the first time survive the cancel, although the lists were changed in
  // between.
  EXPECT_EQ(Filas_Run(), "001/C1,001/C3,TIPCAR/RENTA FIJA");
}

// The type is typed in upper case whatever the keys; the nodes come as a tree in which a
// node under another can be chosen, and the marker row stores the type's code.
TEST_F(PruebaFrmSelecciones, Consolidado_Tipo_En_Mayusculas_Y_Nodos_En_Arbol) {
  // Adds node 3 with node 1 as its parent and moves C3 to it, so RENTA FIJA keeps only C1
  // directly.
  Ejecuta({"INSERT INTO KX_SYS_EST_CLA VALUES ('TIPCAR', 3, 'CORTO PLAZO', 1)",
           "UPDATE KX_SYS_CLASIF_OBJ SET NODO = 3 WHERE ELEMENTO = 'C3'"});
  dialogos->al_modal = [this](QDialog* d) {
    auto* f = qobject_cast<TFrmConsolidaEmpresa*>(d);
    if (!f) return int(mrCancel);
    QTest::keyClicks(f->Ed_TipoClasif_Cartera->lineEdit(), "tipCar");
    EXPECT_TRUE(f->Ed_TipoClasif_Cartera->currentText().startsWith("TIPCAR"))
        << f->Ed_TipoClasif_Cartera->currentText().toStdString();
    // Focus does not leave the field here, so the end of typing is signalled by hand.
    emit f->Ed_TipoClasif_Cartera->lineEdit()->editingFinished();
    EXPECT_TRUE(dialogos->mensajes.isEmpty());
    const QStandardItemModel* m = f->Ed_Clasificacion->Modelo();
    // Only the top nodes are counted, RENTA FIJA and ACCIONES; CORTO PLAZO sits under the first.
    EXPECT_EQ(m->rowCount(), 2);
    const QModelIndex renta_fija = f->Ed_Clasificacion->Busca_Nodo("1");
    const QModelIndex corto = f->Ed_Clasificacion->Busca_Nodo("3");
    EXPECT_EQ(corto.parent(), renta_fija);
    EXPECT_EQ(renta_fija.data().toString(), "RENTA FIJA");

    f->Ed_Clasificacion->Elige(corto);
    f->Chk_ClasifCarteras->click();
    EXPECT_EQ(Textos(f->ListTarget), QStringList{"001 - C3"});
    // The parent is chosen as a node of its own: the portfolios classified under it.
    f->Ed_Clasificacion->Elige(renta_fija);
    // The box is already ticked, so the first click unticks it and the second ticks it again,
    // which applies the newly chosen node.
    f->Chk_ClasifCarteras->click();
    f->Chk_ClasifCarteras->click();
    EXPECT_EQ(Textos(f->ListTarget), QStringList{"001 - C1"});
    f->Ed_Clasificacion->Elige(corto);
    f->Chk_ClasifCarteras->click();
    f->Chk_ClasifCarteras->click();
    f->BTN_Aceptar->click();
    return f->result();
  };
  EXPECT_TRUE(Selecciona_Carteras_Consolidado("SUP", "001"));
  // The marker row keeps ten characters of the node's description: "CORTO PLAZO" has eleven and
  // loses its last letter, while "RENTA FIJA" has exactly ten and fits whole.
  EXPECT_EQ(Filas_Run(), "001/C3,TIPCAR/CORTO PLAZ");
}

// An unknown type is rejected when editing ends: the field is emptied and one message is shown.
// The hook then cancels, so only the message is checked afterwards.
TEST_F(PruebaFrmSelecciones, Consolidado_Tipo_Escrito_Que_No_Existe) {
  dialogos->al_modal = [](QDialog* d) {
    auto* f = qobject_cast<TFrmConsolidaEmpresa*>(d);
    if (!f) return int(mrCancel);
    f->Ed_TipoClasif_Cartera->setEditText("NOEXISTE");
    emit f->Ed_TipoClasif_Cartera->lineEdit()->editingFinished();
    EXPECT_TRUE(f->Ed_TipoClasif_Cartera->currentText().isEmpty());
    return int(mrCancel);
  };
  Selecciona_Carteras_Consolidado("SUP", "001");
  EXPECT_EQ(dialogos->Textos(), QStringList{"¡Código Tipo Clasificación Incorrecto!"});
}

// Order matters in this dialog. Moving all gives C1, C2, C3 as target; returning C3 and then C1
// leaves the source as C3, C1; choosing C1 again appends it after C2. The stored list must come
// back as C2, C1, not sorted.
TEST_F(PruebaFrmSelecciones, Seleccion_Datos_Devuelve_Al_Final_Y_Guarda_En_Orden) {
  dialogos->al_modal = [](QDialog* d) {
    auto* f = qobject_cast<TFrmSeleccionDatos*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return int(mrCancel);
    EXPECT_EQ(f->windowTitle(), "Selección de Custodias");
    f->SpeedButton2->click();  // >>
    EXPECT_TRUE(Textos(f->ListSource).isEmpty());
    Marca(f->ListTarget, "C3");
    f->SpeedButton3->click();  // < : back at the end, not in its sorted place
    Marca(f->ListTarget, "C1");
    f->SpeedButton3->click();
    EXPECT_EQ(Textos(f->ListSource), (QStringList{"C3", "C1"}));
    Marca(f->ListSource, "C1");
    f->SpeedButton1->click();
    EXPECT_EQ(Textos(f->ListTarget), (QStringList{"C2", "C1"}));
    f->BTN_Aceptar->click();
    return f->result();
  };
  // The last argument serves both as the name in the dialog's title and as the key under which the
  // choice is read back.
  Seleccion_Datos("KX_FIN_CARTERAS", "Cod_Cartera", {}, "CUSTODIAS");
  EXPECT_EQ(Valores_Seleccionados("CUSTODIAS"), (QStringList{"C2", "C1"}));
}

}  // namespace
