/*
 * Edits a TPedido_Observacion in place through a modal dialog. The constructor loads the mark and
 * the remark from the request, "Acepta" writes them back, and "Cancela" clears only the accepted
 * flag.
 */
#include "Frm_Observacion.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Controles_Libro.h"

TFrmObservacion::TFrmObservacion(TPedido_Observacion& pedido, QWidget* parent) : QDialog(parent), p_(pedido) {
  setObjectName(QStringLiteral("FrmObservacion"));
  setWindowTitle(QStringLiteral("Observacion."));
  // With the customize hint only the title is asked for, so the title bar carries no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* g = new QGridLayout(this);
  CheckBox1 = Casilla_Libro(this, QStringLiteral("CheckBox1"), QStringLiteral("Marca"));
  CheckBox1->setChecked(p_.bMarca);
  TxObservacion = new QLineEdit(p_.sObservacion, this);
  TxObservacion->setObjectName(QStringLiteral("TxObservacion"));
  TxObservacion->setMaxLength(60);
  // textEdited fires for typing and not for setText, so the handler does not call itself. setText
  // sends the cursor to the end: after a "b" typed between "A" and "C" it must go back to 2, not
  // stay at 3.
  connect(TxObservacion, &QLineEdit::textEdited, this, [this](const QString& t) {
    const int cursor = TxObservacion->cursorPosition();
    TxObservacion->setText(t.toUpper());
    TxObservacion->setCursorPosition(cursor);
  });
  g->addWidget(CheckBox1, 0, 0, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Observación"), this), 1, 0);
  g->addWidget(TxObservacion, 1, 1);
  BTN_Acepta = Boton_Libro(this, QStringLiteral("BTN_Acepta"), QStringLiteral("Acepta"));
  BTN_Cancela = Boton_Libro(this, QStringLiteral("BTN_Cancela"), QStringLiteral("Cancela"));
  g->addWidget(BTN_Acepta, 2, 0);
  g->addWidget(BTN_Cancela, 2, 1);
  connect(BTN_Acepta, &QPushButton::clicked, this, [this] {
    p_.bAcepta_Observacion = true;
    p_.bMarca = CheckBox1->isChecked();
    // Uppercased again because a remark that came with the request and was never edited has not
    // passed through the handler above.
    p_.sObservacion = TxObservacion->text().toUpper();
    accept();
  });
  connect(BTN_Cancela, &QPushButton::clicked, this, [this] {
    p_.bAcepta_Observacion = false;
    reject();
  });
}

void Registra_Formulario_Observacion() {
  Registra_Formulario<TPedido_Observacion>([](TPedido_Observacion& p) {
    TFrmObservacion dialogo(p);
    return Dialogos().Ejecutar_Modal(&dialogo);
  });
}
