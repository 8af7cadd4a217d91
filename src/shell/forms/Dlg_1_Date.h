#pragma once
// The dialog that asks for two dates.
#include <QDialog>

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

// Asks for two dates. bAceptado is false only when both dates are unchanged and the dialog
// did not close with OK; when true the two out-parameters receive the dates.
void Pide_Dos_Fechas(const QString& sCaption, const QString& sTitulo_1, const QString& sTitulo_2, TFecha dFecha_1,
                     TFecha dFecha_2, const QString& sTitulo_3, TFecha& dFecha_1_Out, TFecha& dFecha_2_Out,
                     bool& bAceptado);
