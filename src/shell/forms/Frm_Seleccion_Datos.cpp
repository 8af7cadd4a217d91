#include "Frm_Seleccion_Datos.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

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
    adjustSize();
    move(pantalla->availableGeometry().center() - rect().center());
  }

  ListSource->installEventFilter(this);
  ListTarget->installEventFilter(this);
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { Mueve(ListSource, ListTarget, false); });
  connect(SpeedButton2, &QToolButton::clicked, this, [this] { Mueve(ListSource, ListTarget, true); });
  connect(SpeedButton3, &QToolButton::clicked, this, [this] { Mueve(ListTarget, ListSource, false); });
  connect(SpeedButton4, &QToolButton::clicked, this, [this] { Mueve(ListTarget, ListSource, true); });
  connect(ListSource, &QListWidget::itemDoubleClicked, this, [this] { Mueve(ListSource, ListTarget, false); });
  connect(ListTarget, &QListWidget::itemDoubleClicked, this, [this] { Mueve(ListTarget, ListSource, false); });
  connect(BTN_Aceptar, &QPushButton::clicked, this, [this] {
    pedido_.lSeleccionados = Seleccionados();
    done(mrOk);
  });
  connect(BTN_Cancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

QStringList TFrmSeleccionDatos::Seleccionados() const {
  QStringList t;
  for (int i = 0; i < ListTarget->count(); ++i) t << ListTarget->item(i)->text();
  return t;
}

bool TFrmSeleccionDatos::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::KeyPress && (objeto == ListSource || objeto == ListTarget)) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Space || tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
      if (objeto == ListSource)
        Mueve(ListSource, ListTarget, false);
      else
        Mueve(ListTarget, ListSource, false);
      return true;
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

void TFrmSeleccionDatos::Mueve(QListWidget* desde, QListWidget* hacia, bool bTodos) {
  if (bTodos) {
    while (desde->count() > 0) hacia->addItem(desde->takeItem(0));
    return;
  }
  if (QListWidgetItem* item = desde->currentItem()) hacia->addItem(desde->takeItem(desde->row(item)));
}

void Registra_Frm_Seleccion_Datos() {
  Registra_Formulario<TPedido_Seleccion_Datos>([](TPedido_Seleccion_Datos& p) {
    TFrmSeleccionDatos dialogo(p, QApplication::activeWindow());
    return Dialogos().Ejecutar_Modal(&dialogo);
  });
}
