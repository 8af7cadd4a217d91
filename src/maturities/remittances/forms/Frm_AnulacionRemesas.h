#pragma once
// The screen "Anulacion Remesas" over its TAnulacion_Remesas: the chosen folio, the grid of its
// instalments and "&Anular".
#include <QWidget>

#include "Anulacion_Remesas.h"

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

class TFrm_AnulacionRemesas : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_AnulacionRemesas(QWidget* parent = nullptr);

  TAnulacion_Remesas Anulacion;

  QLineEdit* edFolio;
  QToolButton* BTN_Buscar_Remesa;
  QTableView* wwDBGrid1;
  QPushButton* Btn_Resumen;
  QPushButton* BTN_Salir;

  void BTN_Buscar_RemesaClick();
  void Btn_ResumenClick();

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Aplica();
};

// The hidden instance the program entry makes.
extern TFrm_AnulacionRemesas* Frm_AnulacionRemesas;
