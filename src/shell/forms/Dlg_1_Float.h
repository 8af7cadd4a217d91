#pragma once
// The dialog that asks for one number, and the number field whose decimal key types the
// program's decimal separator.
#include <QDialog>

#include "Campo_Numero.h"
#include "Dialogos_Entrada.h"

class QLabel;
class QPushButton;

// The program's number field without a picture: either decimal key types the decimal separator,
// every key is kept as typed, pasted text is read as every amount field reads it (the regional
// thousands and decimal separators), and a text it cannot take (a thousands group typed with the
// decimal key among them) is marked with its notice and refused when it is accepted.
class TDBEditNumber : public TCampo_Numero {
  Q_OBJECT
 public:
  explicit TDBEditNumber(QWidget* parent = nullptr);
};

class TFrmDlg1Float : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmDlg1Float(QWidget* parent = nullptr);

  QLabel* Label_Titulo_1;
  QLabel* Label_Titulo_2;
  TDBEditNumber* EditValor;
  QPushButton* BTN_Aceptar;
  QPushButton* BTN_Cancelar;

  // The value the dialog gives back: the initial one until "&Aceptar" reads the field.
  double fResultado = 0;

  void accept() override;

 protected:
  void showEvent(QShowEvent* evento) override;
};

// Answers the number requests of the dialog seam with this form.
void Registra_Dlg_1_Float();

// The message of invalid input in the small input dialogs.
inline const QString kValor_No_Valido = QStringLiteral("¡Valor Ingresado No es válido!");
