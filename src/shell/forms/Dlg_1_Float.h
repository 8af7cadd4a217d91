#pragma once
// The dialog that asks for one number, and the number field whose decimal key types the
// program's decimal separator.
#include <QDialog>
#include <QLineEdit>

class QLabel;
class QPushButton;

class TDBEditNumber : public QLineEdit {
  Q_OBJECT
 public:
  explicit TDBEditNumber(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* evento) override;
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

// Asks for a number. bAceptado is true when the dialog closed with OK or the value changed;
// only then does fValor receive it.
void Pide_Valor_Float(const QString& sCaption, const QString& sTitulo_1, const QString& sTitulo_2, bool& bAceptado,
                      double& fValor, double fValor_Inicial);

// The message of invalid input in the small input dialogs.
inline const QString kValor_No_Valido = QStringLiteral("¡Valor Ingresado No es válido!");
