/*
 * Asks for one number in a modal dialog and hands it back through the request that opened it. The
 * handler puts the initial value both in the result and, as text, in the field; accept overwrites
 * the result only with a number the field could read. After a cancel the request therefore gets
 * its own value back.
 */
#include "Dlg_1_Float.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "Campo_Numero.h"
#include "Dialogos.h"
#include "Formato_Numero.h"
#include "Mensajes.h"

TDBEditNumber::TDBEditNumber(QWidget* parent) : TCampo_Numero(QString(), parent) { Fija_Monto(false); }

TFrmDlg1Float::TFrmDlg1Float(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmDlg1Float"));
  setWindowTitle(QStringLiteral("Ingrese Valor de Paridad"));
  Label_Titulo_1 = new QLabel(this);
  Label_Titulo_1->setObjectName(QStringLiteral("Label_Titulo_1"));
  Label_Titulo_1->setAlignment(Qt::AlignCenter);
  Label_Titulo_2 = new QLabel(this);
  Label_Titulo_2->setObjectName(QStringLiteral("Label_Titulo_2"));
  Label_Titulo_2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  EditValor = new TDBEditNumber(this);
  EditValor->setObjectName(QStringLiteral("EditValor"));
  // A mnemonic in the label's text, such as "&Valor", moves the focus to the field.
  Label_Titulo_2->setBuddy(EditValor);
  BTN_Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BTN_Aceptar->setObjectName(QStringLiteral("BTN_Aceptar"));
  BTN_Aceptar->setDefault(true);
  BTN_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));

  auto* campo = new QHBoxLayout;
  campo->addWidget(Label_Titulo_2, 1);
  campo->addWidget(EditValor, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BTN_Aceptar);
  botones->addWidget(BTN_Cancelar);
  botones->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_Titulo_1);
  layout->addLayout(campo);
  layout->addLayout(botones);

  connect(BTN_Aceptar, &QPushButton::clicked, this, &TFrmDlg1Float::accept);
  connect(BTN_Cancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(320, 130);
}

// The value is selected each time the dialog is shown, so the first key typed replaces it.
void TFrmDlg1Float::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  EditValor->setFocus();
  EditValor->selectAll();
}

void TFrmDlg1Float::accept() {
  // The number the field reads, or its box: a text that is not a number in the program's format
  // names the form expected; an empty field asks for a number.
  const TLectura_Numero l = EditValor->Lectura();
  // The message doubles as the verdict: while it stays empty the input is good.
  QString sMensaje;
  // An unreadable text is tested first and gets the field's own message; an empty or blank text
  // that the reading lets through is still refused by the second test.
  if (!l.bOk) {
    sMensaje = EditValor->Mensaje_Invalido();
  } else if (EditValor->text().trimmed().isEmpty()) {
    const QString sEtiqueta = EditValor->Etiqueta();
    // Two lines: the general notice, then the label with a colon when there is one, then an
    // example of the form expected.
    sMensaje = kValor_No_Valido + QLatin1Char('\n') +
               (sEtiqueta.isEmpty() ? QString() : sEtiqueta + QStringLiteral(": ")) +
               QStringLiteral("Ingrese un valor en la forma ") +
               Ejemplo_Edicion(EditValor->Mascara(), EditValor->Separadores());
  }
  if (!sMensaje.isEmpty()) {
    Mensaje_Opciones(sMensaje, windowTitle(), TTipoDialogo::Advertencia, {TBoton::Aceptar});
    EditValor->setFocus();
    // The dialog stays open with fResultado unchanged, since the base accept has not run.
    return;
  }
  fResultado = l.fValor;
  QDialog::accept();
}

void Registra_Dlg_1_Float() {
  Registra_Formulario<TPedido_Numero>([](TPedido_Numero& p) {
    auto dialogo = std::make_unique<TFrmDlg1Float>();
    dialogo->fResultado = p.fValor;
    // Replaces the title set in the constructor, even when the caption is empty.
    dialogo->setWindowTitle(p.sCaption);
    dialogo->Label_Titulo_1->setText(p.sTitulo_1);
    dialogo->Label_Titulo_2->setText(p.sTitulo_2);
    dialogo->EditValor->setText(Float_A_Texto(p.fValor));
    const int resultado = Dialogos().Ejecutar_Modal(dialogo.get());
    p.fValor = dialogo->fResultado;
    return resultado;
  });
}
