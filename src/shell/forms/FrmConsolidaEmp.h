#pragma once
// The dialog "Selección de Carteras": company-portfolio pairs moved between the available and
// the selected lists, by hand or by a node of a portfolio classification.
#include <QDialog>

#include "Carteras_Consolidado.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QToolButton;
class TCombo_Arbol;

class TFrmConsolidaEmpresa : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmConsolidaEmpresa(TPedido_Consolida_Empresa& pedido, QWidget* parent = nullptr);

  QListWidget* ListSource;
  QListWidget* ListTarget;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton4;
  QComboBox* Ed_TipoClasif_Cartera;
  TCombo_Arbol* Ed_Clasificacion;
  QCheckBox* Chk_ClasifCarteras;
  QPushButton* BTN_Aceptar;
  QPushButton* BTN_Cancelar;

  // The lists as the dialog holds them.
  QStringList Disponibles() const;
  QStringList Seleccionados() const;

 private:
  void Quita_Clasificacion();
  void Llena(QListWidget* lista, const QStringList& pares);
  void Cambio_Tipo(bool bEscrito);
  void Chk_ClasifCarterasClick();
  void BTN_AceptarClick();
  QString Tipo_Clasificacion() const;

  TPedido_Consolida_Empresa& pedido_;
  bool reacciona_ = true;
};

// Answers the consolidated-selection requests of the dialog seam with this form.
void Registra_Frm_Consolida_Empresa();
