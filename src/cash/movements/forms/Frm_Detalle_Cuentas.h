#pragma once
// "Detalle Cuentas para Movimiento" and its line dialog "Ingreso de Detalle de Cuentas": the
// distribution of a treasury movement's amount over bank accounts, through TDetalle_Cuentas.
#include <QDialog>
#include <QString>

#include "Detalle_Cuentas.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class TCampo_Numero;

class TFrmDetalleCuentas : public QDialog {
  Q_OBJECT
 public:
  TFrmDetalleCuentas(TMovimiento_Tesoreria& movimiento, QWidget* parent = nullptr);

  TDetalle_Cuentas Detalle;

  QToolButton* Btn_Inserta;
  QToolButton* Btn_Elimina;
  QToolButton* Btn_Modifica;
  QToolButton* Btn_Salir;
  QTableView* DBGrid1;
  QMenu* PopupMenu1;
  QAction* Insertar1;
  QAction* Eliminar1;
  QAction* Modificar1;
  QLineEdit* Edit_Total;
  QLineEdit* Edit_Saldo;

  void Muestra();

 protected:
  void showEvent(QShowEvent* evento) override;
  bool event(QEvent* evento) override;
  void done(int resultado) override;

 private:
  int Fila_Actual() const;
  void Inserta();
  void Elimina();
  void Modifica();

  QString mascara_filas_;
  QString mascara_saldo_ = QStringLiteral("###,###,###,###,###,###.####");
};

class TFrmDetalleCtasDgl : public QDialog {
  Q_OBJECT
 public:
  TFrmDetalleCtasDgl(TPedido_Detalle_Cuenta& pedido, QWidget* parent = nullptr);

  QLineEdit* Edit_Empresa;
  QLineEdit* Edit_Transaccion;
  QLineEdit* Edit_Folio_Interno;
  QLineEdit* Edit_Banco;
  QToolButton* Btn_Banco;
  QLineEdit* Edit_Cta_Cte;
  QToolButton* Btn_Cta_Cte;
  TCampo_Numero* Edit_Monto;
  QPushButton* Btn_Aceptar;
  QPushButton* Btn_Cancelar;

  // "validar_equiv_obj": the checks, then the line into the request.
  void accept() override;

 protected:
  // Moving the mouse over the dialog restores the default cursor.
  void mouseMoveEvent(QMouseEvent* evento) override;

 private:
  TPedido_Detalle_Cuenta& p_;
};

// Answers the line requests of the dialog seam with the line dialog.
void Registra_Detalle_Ctas_Dgl();
