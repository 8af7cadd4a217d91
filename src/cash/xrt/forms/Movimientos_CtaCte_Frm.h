#pragma once
// The screen "Movimientos Cuenta" over its TMovimientos_CtaCte, the dialog "Ingreso de
// movimientos" that answers its requests, and the chart of the account's balance.
#include <QDialog>
#include <QList>
#include <QPointF>
#include <QWidget>

#include "Movimientos_CtaCte.h"

class QComboBox;
class QLineEdit;
class QTableView;
class QToolButton;
class TCampo_Numero;
class TEditFecha;
class QPushButton;

// The line chart of SALDO over FECHA_MOVIMIENTO, dates ascending.
class TGrafico_Saldos : public QWidget {
  Q_OBJECT
 public:
  explicit TGrafico_Saldos(QWidget* parent = nullptr);
  void Puntos(const QList<QPointF>& puntos);  // x: days of TFecha, y: balance
  const QList<QPointF>& Puntos() const { return puntos_; }

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  QList<QPointF> puntos_;
};

class TfrmMovimientosCta : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmMovimientosCta(QWidget* parent = nullptr);
  ~TfrmMovimientosCta() override;

  TMovimientos_CtaCte Movimientos;

  QComboBox* Tipo_Cuenta;
  QLineEdit* Identidad_Cta;
  QLineEdit* Numero_Cta;
  QToolButton* Btn_Cuentas;  // "Mostrar cuentas disponibles"
  QTableView* Grilla;
  QToolButton* Btn_Insertar;
  QToolButton* Btn_Modificar;
  QToolButton* Btn_Eliminar;
  QToolButton* Btn_Salir;
  TGrafico_Saldos* Grafico;

  int Fila_Actual() const;
  void Busca_Cuenta();
  void Cambia_Tipo_Cuenta();
  // As wide as the grid's columns need, within the screen.
  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Refresca();
  int ancho_grilla_ = 0;
  QList<QPair<QString, QString>> tipos_;  // description, code
  QString tipo_actual_;
  bool abierta_ = false;
};

class TfrmIngresoMovimientosDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmIngresoMovimientosDlg(TPedido_Ingreso_Movimientos& pedido, QWidget* parent = nullptr);

  TEditFecha* Fecha_Movimiento;
  TCampo_Numero* Monto_Movimiento;
  TEditFecha* Fecha_Confirmacion;
  TCampo_Numero* Monto_Confirmacion;
  QPushButton* Btn_Grabar;
  QPushButton* Btn_Cancelar;

  void GrabarClick();

 private:
  TPedido_Ingreso_Movimientos& pedido_;
};

// Registers the dialog for its requests.
void Registra_Ingreso_Movimientos_Dlg();
