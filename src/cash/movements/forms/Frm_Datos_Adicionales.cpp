/*
 * Modal form over the additional data of one movement, with Datos as the state and the widgets as
 * its mirror. An action button first copies the typed fields into Datos through Toma_Campos, then
 * calls one method of Datos, and then redraws everything through Muestra. Datos.Edicion decides
 * whether the entry fields accept input and are read back, and Datos.bBotones whether insert,
 * modify and delete can be pressed.
 */
#include "Frm_Datos_Adicionales.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "Campo_Numero.h"
#include "Controles_Tesoreria.h"
#include "Movimiento_Tesoreria.h"

namespace {
const QString kMascara = QStringLiteral("###,###,###.####");

}  // namespace

TFrmDatosAdicionales::TFrmDatosAdicionales(TMovimiento_Tesoreria& movimiento, QWidget* parent)
    : QDialog(parent), Datos(movimiento) {
  setObjectName(QStringLiteral("FrmDatosAdicionales"));
  setWindowTitle(QStringLiteral("Datos adicionales"));
  auto* raiz = new QVBoxLayout(this);
  auto* barra = new QToolBar(this);
  raiz->addWidget(barra);
  Btn_Inserta = Boton(barra, QStringLiteral("Btn_Inserta"), QStringLiteral("Inserta Registro"));
  Btn_Modifica = Boton(barra, QStringLiteral("Btn_Modifica"), QStringLiteral("Modifica Registro"));
  Btn_Anula = Boton(barra, QStringLiteral("Btn_Anula"), QStringLiteral("Elimina Registro"));
  Btn_Confirma = Boton(barra, QStringLiteral("Btn_Confirma"), QStringLiteral("Confirma"));
  Btn_Cancela = Boton(barra, QStringLiteral("Btn_Cancela"), QStringLiteral("Cancela"));
  Btn_Salir = Boton(barra, QStringLiteral("Btn_Salir"), QStringLiteral("Salir"));

  auto* campos = new QFormLayout;
  raiz->addLayout(campos);
  Edit_Empresa = Campo(this, QStringLiteral("Edit_Empresa"));
  Edit_Transaccion = Campo(this, QStringLiteral("Edit_Transaccion"));
  Edit_Folio_Interno = Campo(this, QStringLiteral("Edit_Folio_Interno"));
  // Nothing enables these three again: Muestra only sets their text, so they identify the movement
  // and are never read back.
  for (QLineEdit* e : {Edit_Empresa, Edit_Transaccion, Edit_Folio_Interno}) e->setEnabled(false);
  campos->addRow(QStringLiteral("Empresa :"), Edit_Empresa);
  campos->addRow(QStringLiteral("Transacción :"), Edit_Transaccion);
  campos->addRow(QStringLiteral("Folio Interno :"), Edit_Folio_Interno);
  Edit_Por_Cuenta_De = Campo(this, QStringLiteral("Edit_Por_Cuenta_De"));
  Btn_Por_Cuenta_De = new QToolButton(this);
  Btn_Por_Cuenta_De->setObjectName(QStringLiteral("Btn_Por_Cuenta_De"));
  Btn_Por_Cuenta_De->setText(QStringLiteral("..."));
  auto* fila = new QHBoxLayout;
  fila->addWidget(Edit_Por_Cuenta_De, 1);
  fila->addWidget(Btn_Por_Cuenta_De);
  campos->addRow(QStringLiteral("Por Cuenta De :"), fila);
  Edit_Valor_Cuota = Campo_Numero(this, QStringLiteral("Edit_Valor_Cuota"), kMascara);
  Edit_Nro_Cuotas = Campo_Numero(this, QStringLiteral("Edit_Nro_Cuotas"), kMascara);
  // A share's value and a count of shares: no amounts.
  Edit_Valor_Cuota->Fija_Monto(false);
  Edit_Nro_Cuotas->Fija_Monto(false);
  campos->addRow(QStringLiteral("Valor Cuota :"), Edit_Valor_Cuota);
  campos->addRow(QStringLiteral("Nro. Cuotas :"), Edit_Nro_Cuotas);
  Label_Informacion = new QLabel(this);
  Label_Informacion->setObjectName(QStringLiteral("Label_Informacion"));
  raiz->addWidget(Label_Informacion);

  // One handler serves five buttons. The inner lambda copies the member pointer, because it runs
  // long after this constructor and its local variables are gone.
  const auto accion = [this](QToolButton* b, void (TDatos_Adicionales::*a)()) {
    connect(b, &QToolButton::clicked, this, [this, a] {
      // Cancela skips the reading, so a number that cannot be read never keeps the user from
      // cancelling. The other actions stop here with Datos unchanged.
      if (a != &TDatos_Adicionales::Cancela && !Toma_Campos()) return;
      (Datos.*a)();
      Muestra();
      // The focus moves after Muestra because Qt ignores setFocus on a disabled widget, and it is
      // Muestra that enables the field.
      if (Datos.Edicion)
        Edit_Por_Cuenta_De->setFocus();
      else
        Btn_Salir->setFocus();
    });
  };
  accion(Btn_Inserta, &TDatos_Adicionales::Inserta);
  accion(Btn_Modifica, &TDatos_Adicionales::Modifica);
  accion(Btn_Anula, &TDatos_Adicionales::Anula);
  accion(Btn_Cancela, &TDatos_Adicionales::Cancela);
  accion(Btn_Por_Cuenta_De, &TDatos_Adicionales::Busca_Patrimonio);
  // Wired apart from the others because Confirma returns a result. The focus goes back to the
  // first field only when it failed and the data are still being edited.
  connect(Btn_Confirma, &QToolButton::clicked, this, [this] {
    if (!Toma_Campos()) return;
    const bool ok = Datos.Confirma();
    Muestra();
    if (!ok && Datos.Edicion) Edit_Por_Cuenta_De->setFocus();
  });
  connect(Btn_Salir, &QToolButton::clicked, this, &QDialog::accept);
}

// Qt can send further show events, for example when a minimized window is restored. Loading again
// then would write over what the user is typing, so only the first one loads.
void TFrmDatosAdicionales::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (mostrado_) return;
  mostrado_ = true;
  Datos.Muestra();
  Muestra();
}

bool TFrmDatosAdicionales::Toma_Campos() {
  // Outside editing the fields hold just what Muestra wrote, so there is nothing to take and the
  // action may go on.
  if (!Datos.Edicion) return true;
  // Both numbers go to local variables first: if the value reads as 12 and the count cannot be
  // read, Datos keeps its old value as well as its old count.
  double fValor_Cuota = 0, fNro_Cuotas = 0;
  if (!Lee_Campo_Numero(Edit_Valor_Cuota, windowTitle(), fValor_Cuota) ||
      !Lee_Campo_Numero(Edit_Nro_Cuotas, windowTitle(), fNro_Cuotas))
    return false;
  Datos.sPor_Cuenta_De = Edit_Por_Cuenta_De->text();
  Datos.fValor_Cuota = fValor_Cuota;
  Datos.fNro_Cuotas = fNro_Cuotas;
  return true;
}

void TFrmDatosAdicionales::Muestra() {
  Edit_Empresa->setText(Datos.sEmpresa);
  Edit_Transaccion->setText(Datos.sTransaccion);
  Edit_Folio_Interno->setText(Datos.sFolio_Interno);
  Edit_Por_Cuenta_De->setText(Datos.sPor_Cuenta_De);
  Edit_Valor_Cuota->Muestra(Datos.fValor_Cuota);
  Edit_Nro_Cuotas->Muestra(Datos.fNro_Cuotas);
  Label_Informacion->setText(Datos.sInformacion);
  // The casts give the braced list a single element type, which C++ cannot deduce from a mix of
  // widget classes.
  for (QWidget* w : {static_cast<QWidget*>(Edit_Por_Cuenta_De), static_cast<QWidget*>(Btn_Por_Cuenta_De),
                     static_cast<QWidget*>(Edit_Valor_Cuota), static_cast<QWidget*>(Edit_Nro_Cuotas)})
    w->setEnabled(Datos.Edicion);
  // Confirma and Cancela are not switched here, so Datos.Confirma and Datos.Cancela can also be
  // called while nothing is being edited.
  for (QToolButton* b : {Btn_Inserta, Btn_Anula, Btn_Modifica}) b->setEnabled(Datos.bBotones);
}
