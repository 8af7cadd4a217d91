/*
 * Asks for two classification codes, stores them and hands them back through the caller's request.
 * The constructor loads one list that both combos share, showEvent puts the request's codes in
 * them, and accepting saves before it changes the request. The request is held by reference and
 * must outlive the dialog; its bAceptado decides what the registered handler returns.
 */
#include "Frm_TipoClasificacion.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "Controles_Formulario.h"
#include "DM_Comun.h"
#include "Error_Base_Datos.h"

namespace {

QComboBox* Clasificacion(QWidget* padre, const QString& sNombre, TTablaMemoria& lista) {
  QComboBox* c = Combo_Lista(padre, sNombre, lista, 10);
  Mayusculas(c);
  c->setMaxVisibleItems(6);
  // The cast is unchecked: Combo_Lista has to give the combo a table view, here with at least two
  // columns. With an average character of 7 pixels the columns take 105 and 315, and the minimum
  // width is 420 plus the frame on both sides.
  auto* vista = static_cast<QTableView*>(c->view());
  // Columns of 15 and 45 characters.
  const int ancho = vista->fontMetrics().averageCharWidth();
  vista->horizontalHeader()->setStretchLastSection(false);
  vista->setColumnWidth(0, 15 * ancho);
  vista->setColumnWidth(1, 45 * ancho);
  vista->setMinimumWidth(60 * ancho + vista->frameWidth() * 2);
  return c;
}

}  // namespace

TFrmTipoClasificacion::TFrmTipoClasificacion(TPedido_Tipo_Clasificacion& pedido, QWidget* parent)
    : QDialog(parent), p_(pedido) {
  setObjectName(QStringLiteral("FrmTipoClasificacion"));
  setWindowTitle(QStringLiteral("Tipo Clasificación"));
  Qry_Clasificacion.setObjectName(QStringLiteral("Qry_Clasificacion"));
  // A failed read is reported here and construction goes on, so the dialog still opens.
  try {
    Llena_Clasificaciones(Qry_Clasificacion);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  }
  auto* raiz = new QVBoxLayout(this);
  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  Cmb_Tipo_Clasificacion1 = Clasificacion(this, QStringLiteral("Cmb_Tipo_Clasificacion1"), Qry_Clasificacion);
  Cmb_Tipo_Clasificacion2 = Clasificacion(this, QStringLiteral("Cmb_Tipo_Clasificacion2"), Qry_Clasificacion);
  campos->addRow(QStringLiteral("Depositos :"), Cmb_Tipo_Clasificacion1);
  campos->addRow(QStringLiteral("Certificado Depositos :"), Cmb_Tipo_Clasificacion2);
  Btn_Aceptar = Fila_Aceptar(this, raiz);
  connect(Btn_Aceptar, &QPushButton::clicked, this, &TFrmTipoClasificacion::Btn_AceptarClick);
}

void TFrmTipoClasificacion::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  Cmb_Tipo_Clasificacion1->setEditText(p_.sTipo_Clasificacion1.trimmed());
  Cmb_Tipo_Clasificacion2->setEditText(p_.sTipo_Clasificacion2.trimmed());
}

void TFrmTipoClasificacion::Btn_AceptarClick() {
  const QString s1 = Cmb_Tipo_Clasificacion1->currentText().trimmed();
  const QString s2 = Cmb_Tipo_Clasificacion2->currentText().trimmed();
  // Saving comes first, so after a database error the request still holds its former codes and
  // bAceptado is not set by this call.
  try {
    Graba_Tipos_Clasificacion(s1, s2);
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
    return;
  }
  p_.sTipo_Clasificacion1 = s1;
  p_.sTipo_Clasificacion2 = s2;
  p_.bAceptado = true;
  accept();
}

void Registra_Tipo_Clasificacion() {
  Registra_Formulario<TPedido_Tipo_Clasificacion>([](TPedido_Tipo_Clasificacion& p) {
    TFrmTipoClasificacion dialogo(p);
    const int resultado = Dialogos().Ejecutar_Modal(&dialogo);
    // The request's flag outranks the dialog's own result: an mrOk without it becomes mrCancel,
    // and other results pass unchanged.
    return p.bAceptado ? int(mrOk) : resultado == mrOk ? int(mrCancel) : resultado;
  });
}
