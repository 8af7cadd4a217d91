#pragma once
// "Datos adicionales": the patrimony, unit value and units of a treasury movement, edited in the
// movement screen's in-memory table through TDatos_Adicionales.
#include <QDialog>

#include "Datos_Adicionales.h"

class QLabel;
class QLineEdit;
class QToolButton;
class TCampo_Numero;

class TFrmDatosAdicionales : public QDialog {
  Q_OBJECT
 public:
  TFrmDatosAdicionales(TMovimiento_Tesoreria& movimiento, QWidget* parent = nullptr);

  TDatos_Adicionales Datos;

  QToolButton* Btn_Inserta;
  QToolButton* Btn_Modifica;
  QToolButton* Btn_Anula;
  QToolButton* Btn_Confirma;
  QToolButton* Btn_Cancela;
  QToolButton* Btn_Salir;
  QLineEdit* Edit_Empresa;
  QLineEdit* Edit_Transaccion;
  QLineEdit* Edit_Folio_Interno;
  QLineEdit* Edit_Por_Cuenta_De;
  QToolButton* Btn_Por_Cuenta_De;
  TCampo_Numero* Edit_Valor_Cuota;
  TCampo_Numero* Edit_Nro_Cuotas;
  QLabel* Label_Informacion;

  void Muestra();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  // Writes the fields typed into the data; false, after the box of the first number that cannot
  // be read, changing nothing.
  bool Toma_Campos();
  bool mostrado_ = false;
};
