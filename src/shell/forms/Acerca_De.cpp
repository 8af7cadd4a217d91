/*
 * Builds the About box and paints its panel of fixed titles and scrolling credits. The dialog's
 * constructor fills the panel's two lists of text, which the panel only reads while painting. A
 * timer advances a pixel offset and requests a repaint, and the paint turns that offset into a
 * position. Double-clicking the logo starts or stops the timer; until then only the titles are
 * drawn.
 */
#include "Acerca_De.h"

#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "Dialogos.h"
#include "Formato_Numero.h"
#include "Plataforma.h"

namespace {
const QString kProducto = QStringLiteral("ZEV-i Tesorería");
const QString kFabricante = QStringLiteral("ZEV Sistemas de Inversión");
const QStringList kDatos_Fabricante = {QStringLiteral("Área de Desarrollo de Sistemas"),
                                       QStringLiteral("Santiago de Chile"),
                                       QStringLiteral("Mesa de ayuda: anexo de soporte de sistemas")};
constexpr int kPaso_Desplazamiento_Ms = 60;

QString Anio_Actual() { return QString::number(QDate::currentDate().year()); }

// Draws the logo in code, so no image file is needed. The sizes follow the side: 64 gives a corner
// radius of about 10.7 and, by integer division, letters of 21 pixels.
QPixmap Logo(int lado) {
  QPixmap pixmap(lado, lado);
  // A new pixmap has undefined content; without this fill the area outside the rounded corners
  // would show it.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0, 70, 140));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
  p.setPen(Qt::white);
  QFont fuente = p.font();
  fuente.setBold(true);
  fuente.setPixelSize(lado / 3);
  p.setFont(fuente);
  p.drawText(QRect(0, 0, lado, lado), Qt::AlignCenter, QStringLiteral("ZEV-i"));
  return pixmap;
}
}  // namespace

TSecretPanel::TSecretPanel(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
  timer_->setInterval(kPaso_Desplazamiento_Ms);
  // One pixel per tick: at 60 ms that is about 16 pixels per second.
  connect(timer_, &QTimer::timeout, this, [this] {
    ++desplazamiento_;
    update();
  });
  setMinimumHeight(120);
}

// The timer itself holds the active state; there is no separate flag to keep in step.
bool TSecretPanel::Active() const { return timer_->isActive(); }

void TSecretPanel::Active(bool activo) {
  if (activo)
    timer_->start();
  else
    timer_->stop();
  // Resetting on both start and stop makes the credits begin below the bottom edge each time. The
  // repaint is requested here because a stopped timer no longer does it, and the credits would
  // stay on screen.
  desplazamiento_ = 0;
  update();
}

void TSecretPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  const int alto_linea = fontMetrics().height();
  if (Active()) {
    // The credits scroll from the bottom edge up and start again.
    const int total = alto_linea * static_cast<int>(Lines.size()) + height();
    // With 10 lines of 16 pixels in a panel 120 high, the total is 280: offset 0 puts the first
    // line at 120, just out of sight, offset 279 puts it at -159 with the last line almost gone,
    // and 280 wraps to 120.
    const int y0 = height() - (total > 0 ? desplazamiento_ % total : 0);
    for (int i = 0; i < Lines.size(); ++i)
      p.drawText(QRect(0, y0 + i * alto_linea, width(), alto_linea), Qt::AlignCenter, Lines[i]);
  }
  QFont negrita = p.font();
  negrita.setBold(true);
  p.setFont(negrita);
  for (int i = 0; i < Titulos.size(); ++i) {
    const QRect r(0, i * alto_linea, width(), alto_linea);
    // The titles are painted after the credits and over a filled background, so lines scrolling up
    // vanish behind them instead of mixing with their text.
    if (Active()) p.fillRect(r, palette().window());
    p.drawText(r, Qt::AlignCenter, Titulos[i]);
  }
}

TfrmAcercaDe::TfrmAcercaDe(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("frmAcercaDe"));
  setWindowTitle(QStringLiteral("Acerca de ZEV-I"));
  Image1 = new TImagen(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(Logo(64));
  Acercade = new QLabel(QStringLiteral("ZEV-i"), this);
  Acercade->setObjectName(QStringLiteral("Acercade"));
  QFont grande = Acercade->font();
  grande.setPointSize(grande.pointSize() * 2);
  grande.setBold(true);
  Acercade->setFont(grande);
  BitBtn1 = new QPushButton(QStringLiteral("Aceptar"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  SecretPanel1 = new TSecretPanel(this);
  SecretPanel1->setObjectName(QStringLiteral("SecretPanel1"));
  SecretPanel1->Titulos = {kProducto, kFabricante,
                           QStringLiteral("© ") + Anio_Actual() + QStringLiteral(" Todos los derechos reservados")};

  QStringList lineas;
  lineas << kFabricante + QStringLiteral(" ") + Anio_Actual() << QString() << QString() << kFabricante;
  lineas << kDatos_Fabricante;
  lineas << QString() << QString()
         << Linea_Memoria_Fisica(static_cast<double>(Plataforma::Memoria_Fisica_Total()) / 1024.0);
  SecretPanel1->Lines = lineas;

  auto* arriba = new QHBoxLayout;
  arriba->addWidget(Image1);
  arriba->addWidget(Acercade, 1);
  auto* abajo = new QHBoxLayout;
  abajo->addStretch();
  abajo->addWidget(BitBtn1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(arriba);
  layout->addWidget(SecretPanel1, 1);
  layout->addLayout(abajo);

  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Image1, &TImagen::DobleClick, this, [this] { SecretPanel1->Active(!SecretPanel1->Active()); });
  resize(360, 300);
}

void TfrmAcercaDe::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Centres the whole window, title bar included, in the screen area left free by the taskbar,
  // falling back to the primary screen when the dialog has none.
  if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
    QRect marco = frameGeometry();
    marco.moveCenter(pantalla->availableGeometry().center());
    move(marco.topLeft());
  }
}

int Abre_Acerca_De() {
  auto acerca = std::make_unique<TfrmAcercaDe>();
  return Dialogos().Ejecutar_Modal(acerca.get());
}
