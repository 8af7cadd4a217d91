#pragma once
// The driver view: a report of the connection (never the password) and the build facts.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TDriversView : public QDialog {
  Q_OBJECT
 public:
  explicit TDriversView(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;
  QPushButton* Button3;  // "Browse"
  QPushButton* Button1;  // "Copiar Portapapeles"
  QPushButton* Button2;  // "Salir"

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void FormActivate();
};
