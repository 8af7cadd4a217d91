#pragma once
// The annulment dialog: asks the reason ("MOTANULA") and a remark of an annulment.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAnularTransaccion : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmAnularTransaccion(QWidget* parent = nullptr);

  QLabel* Label_Transaccion;
  QLabel* Label_Folio;
  QComboBox* Combo_Motivo;
  QLineEdit* edObservacion;
  QPushButton* BTN_Aceptar;
  QPushButton* BTN_Cancelar;

  // Loads the reasons of "MOTANULA" into the combo.
  void Abre_Motivos();
  // The code of the chosen reason and the remark, after an accepted OK.
  const QString& Codigo_Motivo() const { return codigo_motivo_; }
  QString Observacion() const;

 private:
  void BTN_AceptarClick();
  QString codigo_motivo_;
};

// Answers the annulment requests of the dialog seam with this form.
void Registra_Anular_Transaccion();
