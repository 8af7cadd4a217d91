/*
 * Lets the user pick values by moving them between an available and a selected list, and hands the
 * outcome back through the request object it was opened with. The constructor fills both lists
 * from that request and leaves the moving to a TListas_Seleccion. The request is written when the
 * user accepts, so closing in another way leaves it as it was. The registration function ties the
 * dialog to its request type and runs it modally.
 */
#include "Frm_Seleccion_Datos.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "Listas_Seleccion.h"

TFrmSeleccionDatos::TFrmSeleccionDatos(TPedido_Seleccion_Datos& pedido, QWidget* parent)
    : QDialog(parent), pedido_(pedido) {
  setObjectName(QStringLiteral("FrmSeleccionDatos"));
  setWindowTitle(pedido.sCaption);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  sTipo_Proceso = pedido.sTipo_Proceso;
  ListSource = new QListWidget(this);
  ListSource->setObjectName(QStringLiteral("ListSource"));
  ListSource->addItems(pedido.lDisponibles);
  ListTarget = new QListWidget(this);
  ListTarget->setObjectName(QStringLiteral("ListTarget"));
  ListTarget->addItems(pedido.lSeleccionados);
  auto flecha = [this](const char* nombre, const char* texto) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(nombre));
    b->setText(QLatin1String(texto));
    return b;
  };
  SpeedButton1 = flecha("SpeedButton1", ">");
  SpeedButton2 = flecha("SpeedButton2", ">>");
  SpeedButton3 = flecha("SpeedButton3", "<");
  SpeedButton4 = flecha("SpeedButton4", "<<");
  BTN_Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
  BTN_Aceptar->setObjectName(QStringLiteral("BTN_Aceptar"));
  BTN_Cancelar = new QPushButton(QStringLiteral("&Cerrar"), this);
  BTN_Cancelar->setObjectName(QStringLiteral("BTN_Cancelar"));

  auto* flechas = new QVBoxLayout;
  flechas->addStretch();
  for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) flechas->addWidget(b);
  flechas->addStretch();
  auto* listas = new QGridLayout;
  listas->addWidget(new QLabel(QStringLiteral("Disponibles"), this), 0, 0);
  listas->addWidget(new QLabel(QStringLiteral("Seleccionados"), this), 0, 2);
  listas->addWidget(ListSource, 1, 0);
  listas->addLayout(flechas, 1, 1);
  listas->addWidget(ListTarget, 1, 2);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BTN_Aceptar);
  botones->addWidget(BTN_Cancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(listas, 1);
  layout->addLayout(botones);
  if (const QScreen* pantalla = QApplication::primaryScreen()) {
    // The size has to be settled before centring, since rect() is used to work out the corner. On
    // a 1000x800 area at the origin a 400x300 dialog goes to (499-199, 399-149) = (300, 250).
    adjustSize();
    move(pantalla->availableGeometry().center() - rect().center());
  }

  // No pointer is kept: the helper makes ListSource its QObject parent and is destroyed with that
  // list.
  new TListas_Seleccion(ListSource, ListTarget, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4);
  connect(BTN_Aceptar, &QPushButton::clicked, this, [this] {
    // pedido_ is a reference to the caller's object, which must therefore outlive the dialog. The
    // list is copied before done() ends the modal run.
    pedido_.lSeleccionados = Seleccionados();
    done(mrOk);
  });
  connect(BTN_Cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// Reads the rows from top to bottom. Moved entries are appended, so new picks follow the values
// that were already selected, in the order they were picked.
QStringList TFrmSeleccionDatos::Seleccionados() const {
  QStringList t;
  for (int i = 0; i < ListTarget->count(); ++i) t << ListTarget->item(i)->text();
  return t;
}

void Registra_Frm_Seleccion_Datos() {
  Registra_Formulario<TPedido_Seleccion_Datos>([](TPedido_Seleccion_Datos& p) {
    TFrmSeleccionDatos dialogo(p, QApplication::activeWindow());
    return Dialogos().Ejecutar_Modal(&dialogo);
  });
}
