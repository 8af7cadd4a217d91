/*
 * Builds a read-only text window and refills it with the driver report whenever it is shown. The
 * constructor only lays out the controls and connects the buttons. Showing the window leads to
 * FormActivate, which replaces the whole text, so reopening the dialog gives a fresh report.
 */
#include "DriversView.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialogos.h"
#include "Drivers.h"

TDriversView::TDriversView(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DriversView"));
  setWindowTitle(QStringLiteral("Drivers"));
  resize(640, 480);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Button3 = new QPushButton(QStringLiteral("Browse"), this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button1 = new QPushButton(QStringLiteral("Copiar Portapapeles"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("Salir"), this);
  Button2->setObjectName(QStringLiteral("Button2"));

  auto* botones = new QHBoxLayout;
  botones->addWidget(Button3);
  botones->addStretch();
  botones->addWidget(Button1);
  botones->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1);
  layout->addLayout(botones);

  connect(Button1, &QPushButton::clicked, this, [this] {
    // Selecting the text only marks it on screen: the clipboard gets the whole plain text
    // regardless.
    Memo1->selectAll();
    QApplication::clipboard()->setText(Memo1->toPlainText());
  });
  connect(Button2, &QPushButton::clicked, this, &QDialog::close);
  connect(Button3, &QPushButton::clicked, this,
          [] { Dialogos().Elegir_Archivo_Abrir(QString(), QString(), QStringLiteral("Todos los archivos|*.*")); });
}

void TDriversView::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Show events also come when a minimized window is restored, so the report is read again then.
  FormActivate();
}

void TDriversView::FormActivate() { Memo1->setPlainText(Texto_Vista_Drivers()); }
