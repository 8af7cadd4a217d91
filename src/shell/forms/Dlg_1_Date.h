#pragma once
// The dialog that asks for two dates.
#include <QDialog>

#include "Dialogos_Entrada.h"
#include "Fecha.h"

class QLabel;
class QPushButton;
class TEditFecha;

class TFrmDlg1Date : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmDlg1Date(QWidget* parent = nullptr);

  QLabel* Label_Titulo_1;
  QLabel* Label_Titulo_2;
  QLabel* Label_Titulo_3;
  TEditFecha* EditFecha1;
  TEditFecha* EditFecha2;
  QPushButton* BTN_Aceptar;
  QPushButton* BTN_Cancelar;

  // The dates the dialog gives back: the initial ones until "Aceptar" reads the fields.
  TFecha dFecha_1;
  TFecha dFecha_2;

  void accept() override;
};

// Answers the two-date requests of the dialog seam with this form.
void Registra_Dlg_1_Date();
