/*
 * Asks for two dates in a modal dialog and hands them back through the request that opened it. The
 * registered handler copies the request's dates into the dialog and its fields, runs it, and
 * copies the dialog's dates back whatever the result. Only accept replaces them, so a cancelled
 * dialog returns what it was given.
 */
#include "Dlg_1_Date.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "Dialogos.h"
#include "Dlg_1_Float.h"
#include "Frm_Calendario.h"
#include "Mensajes.h"

TFrmDlg1Date::TFrmDlg1Date(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmDlg1Date"));
  auto etiqueta = [this](const char* nombre, Qt::Alignment alineacion) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(nombre));
    l->setAlignment(alineacion);
    return l;
  };
  Label_Titulo_1 = etiqueta("Label_Titulo_1", Qt::AlignCenter);
  Label_Titulo_2 = etiqueta("Label_Titulo_2", Qt::AlignRight | Qt::AlignVCenter);
  Label_Titulo_3 = etiqueta("Label_Titulo_3", Qt::AlignRight | Qt::AlignVCenter);
  EditFecha1 = new TEditFecha(this);
  EditFecha1->setObjectName(QStringLiteral("EditFecha1"));
  EditFecha2 = new TEditFecha(this);
  EditFecha2->setObjectName(QStringLiteral("EditFecha2"));
  // Wide enough for a whole date.
  BTN_Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  BTN_Aceptar->setObjectName(QStringLiteral("BTN_Aceptar"));
  BTN_Aceptar->setDefault(true);
  BTN_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));

  auto* campos = new QGridLayout;
  campos->addWidget(Label_Titulo_2, 0, 0);
  campos->addWidget(EditFecha1, 0, 1);
  campos->addWidget(Label_Titulo_3, 1, 0);
  campos->addWidget(EditFecha2, 1, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BTN_Aceptar);
  botones->addWidget(BTN_Cancelar);
  botones->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_Titulo_1);
  layout->addLayout(campos);
  layout->addLayout(botones);

  connect(BTN_Aceptar, &QPushButton::clicked, this, &TFrmDlg1Date::accept);
  connect(BTN_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(320, 150);
}

// Both fields are read before either date is stored, so the pair is replaced as a whole or not at
// all.
void TFrmDlg1Date::accept() {
  bool ok_1 = false;
  bool ok_2 = false;
  const QDate fecha_1 = EditFecha1->Fecha(&ok_1);
  const QDate fecha_2 = EditFecha2->Fecha(&ok_2);
  // The focus goes to the first field that failed: EditFecha2 only when the first date was read,
  // EditFecha1 when both are wrong. Returning without the base accept keeps the dialog open.
  if (!ok_1 || !ok_2) {
    Mensaje_Opciones(kValor_No_Valido, windowTitle(), TTipoDialogo::Advertencia, {TBoton::Aceptar});
    (ok_1 ? EditFecha2 : EditFecha1)->setFocus();
    return;
  }
  dFecha_1 = TFecha::Desde(fecha_1);
  dFecha_2 = TFecha::Desde(fecha_2);
  QDialog::accept();
}

void Registra_Dlg_1_Date() {
  Registra_Formulario<TPedido_Dos_Fechas>([](TPedido_Dos_Fechas& p) {
    auto dialogo = std::make_unique<TFrmDlg1Date>();
    // Set apart from the fields below, because these members, not the field texts, are what goes
    // back after a cancel.
    dialogo->dFecha_1 = p.dFecha_1;
    dialogo->dFecha_2 = p.dFecha_2;
    dialogo->setWindowTitle(p.sCaption);
    dialogo->Label_Titulo_1->setText(p.sTitulo_1);
    // A hidden label takes no room in the layout, so an empty title leaves no gap above the
    // fields.
    dialogo->Label_Titulo_1->setVisible(!p.sTitulo_1.isEmpty());
    dialogo->Label_Titulo_2->setText(p.sTitulo_2);
    dialogo->Label_Titulo_3->setText(p.sTitulo_3);
    // A null date is not converted: the field gets an invalid QDate in its place.
    dialogo->EditFecha1->Fecha(p.dFecha_1.Es_Nula() ? QDate() : p.dFecha_1.A_QDate());
    dialogo->EditFecha2->Fecha(p.dFecha_2.Es_Nula() ? QDate() : p.dFecha_2.A_QDate());
    const int resultado = Dialogos().Ejecutar_Modal(dialogo.get());
    p.dFecha_1 = dialogo->dFecha_1;
    p.dFecha_2 = dialogo->dFecha_2;
    return resultado;
  });
}
