#pragma once
// "Tipo Clasificación": the instrument classifications counted as deposits and as certificates of
// deposit in the total position, kept as "SALDOCAJA"/"TIPCLA" and "TIPCLA2".
#include <QDialog>

#include "Posicion_Total.h"
#include "Tabla_Memoria.h"

class QComboBox;
class QPushButton;

class TFrmTipoClasificacion : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmTipoClasificacion(TPedido_Tipo_Clasificacion& pedido, QWidget* parent = nullptr);

  TTablaMemoria Qry_Clasificacion;     // the classifications offered
  QComboBox* Cmb_Tipo_Clasificacion1;  // "Depositos :"
  QComboBox* Cmb_Tipo_Clasificacion2;  // "Certificado Depositos :"
  QPushButton* Btn_Aceptar;

  // Stores both codes, gives them to the request and closes; a database error shows its box and
  // the dialog stays open.
  void Btn_AceptarClick();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  TPedido_Tipo_Clasificacion& p_;
};

// Installs the form that answers TPedido_Tipo_Clasificacion.
void Registra_Tipo_Clasificacion();
