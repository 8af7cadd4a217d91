#pragma once
// Small widgets that tell of their clicks: a panel and a picture.
#include <QFrame>
#include <QLabel>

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

class TImagen : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void Click();
  void DobleClick();

 protected:
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
};
