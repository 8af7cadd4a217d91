/*
 * Shows a modal password screen that closes only when the unlock check allows it. Btn_AceptarClick
 * hands the password to Desbloqueo and turns the answer into a dialog result. The overridden done
 * has the last word: it refuses to close while bPantalla_Bloqueada is set, unless terminando_ was
 * raised first.
 */
#include "Frm_BloqueoPantalla.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Dialogos.h"
#include "Error_Plataforma.h"
#include "Mensajes.h"

namespace {
// Arc angles are in sixteenths of a degree, so 180 * 16 draws the upper half of the shackle. The
// body is painted afterwards and covers the shackle's ends: they reach y = 22 and the body starts
// at 21.
QPixmap Dibujo_Candado() {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 90), 5));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(13, 4, 22, 26), 0, 180 * 16);
  p.drawLine(QPointF(13, 17), QPointF(13, 22));
  p.drawLine(QPointF(35, 17), QPointF(35, 22));
  p.setPen(QPen(QColor(120, 80, 0), 1));
  p.setBrush(QColor(230, 170, 40));
  p.drawRoundedRect(QRectF(7, 21, 34, 24), 4, 4);
  p.setBrush(QColor(60, 40, 0));
  p.drawEllipse(QRectF(21, 28, 6, 6));
  p.drawRect(QRectF(23, 32, 2, 7));
  return pixmap;
}
}  // namespace

TFrm_BloqueoPantalla::TFrm_BloqueoPantalla(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("Frm_BloqueoPantalla"));
  setWindowTitle(QStringLiteral("Pantalla Bloqueada"));
  setModal(true);
  auto* rejilla = new QGridLayout(this);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(Dibujo_Candado());
  rejilla->addWidget(Image1, 0, 0, 2, 1);
  Label1 = new QLabel(QStringLiteral("Clave Acceso"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  rejilla->addWidget(Label1, 0, 1);
  ed_clave = new QLineEdit(this);
  ed_clave->setObjectName(QStringLiteral("ed_clave"));
  ed_clave->setEchoMode(QLineEdit::Password);
  // Character 42 is the asterisk.
  ed_clave->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  rejilla->addWidget(ed_clave, 1, 1);
  Btn_Aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  Btn_Aceptar->setObjectName(QStringLiteral("Btn_Aceptar"));
  Btn_Aceptar->setDefault(true);
  rejilla->addWidget(Btn_Aceptar, 2, 1, Qt::AlignRight);
  connect(Btn_Aceptar, &QPushButton::clicked, this, &TFrm_BloqueoPantalla::Btn_AceptarClick);
}

void TFrm_BloqueoPantalla::Limpia_Clave() {
  ed_clave->clear();
  ed_clave->setFocus();
}

// Clears the password on each activation, so a half-typed one does not stay after switching to
// another window.
bool TFrm_BloqueoPantalla::event(QEvent* evento) {
  if (evento->type() == QEvent::WindowActivate) Limpia_Clave();
  return QDialog::event(evento);
}

void TFrm_BloqueoPantalla::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  Limpia_Clave();
}

// Escape and the window's close button also arrive here, through reject.
void TFrm_BloqueoPantalla::done(int r) {
  if (bPantalla_Bloqueada && !terminando_) {
    Limpia_Clave();
    setResult(mrNone);
    return;
  }
  QDialog::done(r);
}

void TFrm_BloqueoPantalla::Btn_AceptarClick() {
  setResult(mrOk);
  // Starting as still locked sends an exception from Acepta down the same branch as a refusal:
  // after the message the field is cleared and the screen stays.
  TResultado_Desbloqueo r = TResultado_Desbloqueo::Sigue_Bloqueada;
  try {
    r = Desbloqueo.Acepta(ed_clave->text());
  } catch (const EErrorBaseDatos& e) {
    Muestra_Error_SQL(e);
  } catch (const EErrorPlataforma& e) {
    Mensaje_Opciones(e.Mensaje(), windowTitle(), TTipoDialogo::Error, {TBoton::Aceptar});
  }
  switch (r) {
    case TResultado_Desbloqueo::Desbloqueada: done(mrOk); break;
    case TResultado_Desbloqueo::Termina:
      // Must precede done, which would otherwise keep the screen up while the lock flag is set.
      terminando_ = true;
      done(mrAbort);
      break;
    case TResultado_Desbloqueo::Sigue_Bloqueada:
      Limpia_Clave();
      setResult(mrNone);
      break;
  }
}

void Muestra_Pantalla_Bloqueo(QWidget* owner) {
  // The pointer becomes null once the screen is deleted on closing, which the check after the
  // modal run depends on.
  QPointer<TFrm_BloqueoPantalla> frm = new TFrm_BloqueoPantalla(owner);
  frm->setAttribute(Qt::WA_DeleteOnClose);
  frm->resize(336, 138);
  const QScreen* pantalla = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (pantalla) {
    QRect marco = frm->frameGeometry();
    // The frame is centred, not the client area, because move places the frame's corner.
    marco.moveCenter(pantalla->geometry().center());
    frm->move(marco.topLeft());
  }
  Dialogos().Ejecutar_Modal(frm);
  // A screen the seam showed without closing it goes with its owner's next cleanup.
  if (frm && !frm->isVisible()) frm->deleteLater();
}
