#pragma once
// The screen "Compara ZEV / XRT": the range, the comparison day by day and its report.
#include <QWidget>

#include "Comparativo_XRT.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TEditFecha;

class TFrmCompara_ZEVXRT : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmCompara_ZEVXRT(QWidget* parent = nullptr);

  TComparativo_XRT Comparativo;

  TEditFecha* Fecha_Desde;
  TEditFecha* Fecha_Hasta;
  QComboBox* Contraparte;  // shown, it restricts nothing
  QLabel* Lbl_Registro;
  QProgressBar* ProgressBar1;
  QPushButton* BtnGenera;   // "&Genera"
  QPushButton* BtnInforme;  // "&Informe"
  QPushButton* BtnSalir;

  void GeneraClick();
  void InformeClick();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  QStringList contrapartes_;
  bool abierta_ = false;
};
