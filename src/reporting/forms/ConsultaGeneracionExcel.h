#pragma once
// "Genera Excel": before a large export, straight to the spreadsheet (Yes) or a text file (No,
// also Enter and Esc); only the close box cancels.
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

class TfrmConsultaGeneraExcel : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmConsultaGeneraExcel(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QCheckBox* CheckBox1;

  int iMax_Rows = 0;
  bool bOculta_Consulta = false;

 protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void reject() override;
};

// The hidden instance the program entry creates.
extern TfrmConsultaGeneraExcel* frmConsultaGeneraExcel;

// Lets the export's question be answered by this form.
void Registra_Consulta_Genera_Excel();
