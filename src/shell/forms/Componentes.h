#pragma once
// Small widgets that tell of their clicks: a panel and a picture (animated or not).
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPixmap>

class QTimer;

class TPanel : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;
 signals:
  void Click();
  void DobleClick();

 protected:
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
};

// A picture; an animated one shows its frames in a loop while its animation runs.
class TImagen : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  // The frames of the animation and the time each one stays; the first frame is shown.
  void Fija_Animacion(const QList<QPixmap>& cuadros, int iIntervalo_ms);
  void Inicia_Animacion();
  void Detiene_Animacion();
  bool Animando() const;
  // Index of the frame shown.
  int Cuadro_Actual() const { return cuadro_; }
  int Cuadros() const { return static_cast<int>(cuadros_.size()); }

 signals:
  void Click();
  void DobleClick();

 protected:
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;

 private:
  void Avanza_Cuadro();

  QList<QPixmap> cuadros_;
  int cuadro_ = 0;
  QTimer* reloj_ = nullptr;
};
