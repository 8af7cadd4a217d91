#pragma once
// The remark dialog "Observacion." of a book line: "Marca", the remark and "Acepta"/"Cancela".
#include <QDialog>

#include "Libro_Tesoreria.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TFrmObservacion : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmObservacion(TPedido_Observacion& pedido, QWidget* parent = nullptr);
  QCheckBox* CheckBox1;
  QLineEdit* TxObservacion;
  QPushButton* BTN_Acepta;
  QPushButton* BTN_Cancela;

 private:
  TPedido_Observacion& p_;
};

void Registra_Formulario_Observacion();
