/*
 * Asks for the reason and remark needed to annul a transaction and hands them back through a
 * request object. A handler registered for that request type creates the dialog, fills in the
 * labels, loads the reasons and runs it modally. Accepting passes the entries through the
 * validation, and only a successful one closes the dialog with mrOk. The handler copies the
 * answers into the request after that result alone.
 */
#include "Anular_Transaccion.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <memory>

#include "Anulacion.h"
#include "Dialogos.h"
#include "Listas_Seleccion.h"

namespace {}  // namespace

TfrmAnularTransaccion::TfrmAnularTransaccion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAnularTransaccion"));
  setWindowTitle(QStringLiteral("Anulación de Transacción"));
  setWindowFlags(windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  Label_Transaccion = new QLabel(this);
  Label_Transaccion->setObjectName(QStringLiteral("Label_Transaccion"));
  Label_Folio = new QLabel(this);
  Label_Folio->setObjectName(QStringLiteral("Label_Folio"));

  Combo_Motivo = new QComboBox(this);
  Combo_Motivo->setObjectName(QStringLiteral("Combo_Motivo"));
  Combo_Motivo->setEditable(true);
  // Typed text may be matched against the reasons but must not be added to the list as a new one.
  Combo_Motivo->setInsertPolicy(QComboBox::NoInsert);
  Combo_Motivo->setMinimumWidth(320);
  Mayusculas_Al_Escribir(Combo_Motivo->lineEdit());
  // A tree view replaces the usual popup list because it can show a column header; root decoration
  // is off since the rows have no children.
  auto* vista = new QTreeView(Combo_Motivo);
  vista->setRootIsDecorated(false);
  vista->setHeaderHidden(false);
  Combo_Motivo->setView(vista);

  edObservacion = new QLineEdit(this);
  edObservacion->setObjectName(QStringLiteral("edObservacion"));
  edObservacion->setMaxLength(60);
  Mayusculas_Al_Escribir(edObservacion);

  BTN_Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BTN_Aceptar->setObjectName(QStringLiteral("BTN_Aceptar"));
  BTN_Aceptar->setDefault(true);
  BTN_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));

  auto* campos = new QFormLayout;
  campos->addRow(QStringLiteral("Transacción :"), Label_Transaccion);
  campos->addRow(QStringLiteral("Folio :"), Label_Folio);
  campos->addRow(QStringLiteral("Motivo :"), Combo_Motivo);
  campos->addRow(QStringLiteral("Observación :"), edObservacion);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BTN_Aceptar);
  botones->addWidget(BTN_Cancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(campos);
  layout->addLayout(botones);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BTN_Aceptar, &QPushButton::clicked, this, &TfrmAnularTransaccion::BTN_AceptarClick);
  connect(BTN_Cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

  if (const QScreen* pantalla = QApplication::primaryScreen()) {
    // The size must be settled before the move, which subtracts half of it: a 400 by 200 dialog on
    // a screen centred at (960, 520) goes to (761, 421).
    adjustSize();
    move(pantalla->availableGeometry().center() - rect().center());
  }
}

// Loads the reasons into a new model owned by the combo. Call it before showing the dialog, since
// the constructor leaves the list empty.
void TfrmAnularTransaccion::Abre_Motivos() {
  auto* modelo = new QStandardItemModel(0, 1, Combo_Motivo);
  modelo->setHorizontalHeaderLabels({QStringLiteral("Motivo Anulación (MOTANULA)")});
  for (const TMotivo_Anulacion& m : Motivos_Anulacion()) {
    auto* item = new QStandardItem(m.Descripcion.toUpper());
    // The row shows only the description; its code travels with it under the user role.
    item->setData(m.Codigo, Qt::UserRole);
    modelo->appendRow(item);
  }
  Combo_Motivo->setModel(modelo);
  // Setting a model selects its first row, so the selection and the text are cleared afterwards;
  // otherwise the first reason would look already chosen.
  Combo_Motivo->setCurrentIndex(-1);
  Combo_Motivo->setEditText(QString());
}

QString TfrmAnularTransaccion::Observacion() const { return edObservacion->text(); }

void TfrmAnularTransaccion::BTN_AceptarClick() {
  // When the validation returns false the dialog stays open with the entries as typed.
  if (Valida_Anulacion(Combo_Motivo->currentText(), edObservacion->text(), codigo_motivo_)) done(mrOk);
}

void Registra_Anular_Transaccion() {
  Registra_Formulario<TPedido_Motivo_Anulacion>([](TPedido_Motivo_Anulacion& p) {
    auto dialogo = std::make_unique<TfrmAnularTransaccion>(QApplication::activeWindow());
    dialogo->Label_Transaccion->setText(p.sTransaccion);
    dialogo->Label_Folio->setText(p.sFolio);
    dialogo->Abre_Motivos();
    const int resultado = Dialogos().Ejecutar_Modal(dialogo.get());
    // On any other result the request's reason and remark keep the values the caller gave them.
    if (resultado == mrOk) {
      p.sCodigo_Motivo = dialogo->Codigo_Motivo();
      p.sObservacion = dialogo->Observacion();
    }
    return resultado;
  });
}
