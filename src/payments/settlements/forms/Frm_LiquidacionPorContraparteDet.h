#pragma once
// The settlement dialog "Liquidacion Por Contraparte (Detalle)" and its amount dialog "Detalle
// Pago Liquidacion", over TLiquidacion_Det and TPago_Liquidacion.
#include <QAbstractTableModel>
#include <QDialog>

#include "Liquidaciones.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TCampo_Numero;
class TEditFecha;

class TModelo_Detalle_Liquidacion : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TModelo_Detalle_Liquidacion(TLiquidacion_Det& det, QObject* padre = nullptr)
      : QAbstractTableModel(padre), det_(det) {}
  void Refresca() {
    beginResetModel();
    endResetModel();
  }
  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

 private:
  TLiquidacion_Det& det_;
};

class TFrmLiquidacionPorContraparteDet : public QDialog {
  Q_OBJECT
 public:
  TFrmLiquidacionPorContraparteDet(TLiquidacion_Det& det, QWidget* parent = nullptr);
  // Freed controls first: a field check that runs as its field loses the focus never reaches
  // the list already freed.
  ~TFrmLiquidacionPorContraparteDet() override;

  TEditFecha* Ed_Fecha;
  QLineEdit* Ed_Banco;
  QLineEdit* Ed_Cuenta;
  QPushButton* Btn_Banco;
  QPushButton* Btn_Cuenta;
  QTableView* DBGrid1;
  QAction* Pago1;
  QLabel* Lbl_Total_UM;
  QLabel* Lbl_Total_MC;
  QPushButton* Btn_Aceptar;
  QPushButton* Btn_Cancelar;

  void Ed_FechaExit();
  void Btn_AceptarClick();
  void Pago1Click();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Suma_Totales();
  // The date of the field, refused first with its box (and the focus back in it) before a
  // look-up uses it.
  bool Fecha_Admitida();
  TLiquidacion_Det& det_;
  TModelo_Detalle_Liquidacion modelo_;
  bool bPuede_Cerrar_ = false;
};

class TFrmDetallePagoLiquidacion : public QDialog {
  Q_OBJECT
 public:
  TFrmDetallePagoLiquidacion(TDetalle_Liquidacion& fila, const TLiquidacion_Det& det, QWidget* parent = nullptr);
  TCampo_Numero* Ed_Monto_UM;
  TCampo_Numero* Ed_Tipo_Cambio;
  TCampo_Numero* Ed_Monto_MC;
  QPushButton* Btn_Grabar;
  QPushButton* Btn_Cancelar;

 private:
  void Muestra();
  // "&Grabar": an amount that cannot be read is refused with its box, the focus in it.
  void Grabar();
  TDetalle_Liquidacion& fila_;
  TPago_Liquidacion pago_;
};
