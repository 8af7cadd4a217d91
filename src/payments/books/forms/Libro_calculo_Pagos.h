#pragma once
// The progress window "Calcula Pagos" of the payments book: a one-shot timer starts the
// computation of its TCalculo_Libro_Pagos; it shows the row under way, the count and the time,
// stops at "&Abortar" (between batches), refuses to close while running, and offers the error
// report "ERRORES EN LIBRO DE VENCIMIENTOS" at the end.
#include <QElapsedTimer>
#include <QWidget>

#include "Calculo_Libro_Pagos.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

class TFrmLibrocalculoPagos : public QWidget {
  Q_OBJECT
 public:
  TFrmLibrocalculoPagos(const TParametros_Libro& p, QWidget* parent = nullptr);

  // The timer's period (ms) before the run; tests shorten it.
  static int iIntervalo_Timer;

  TCalculo_Libro_Pagos Calculo;
  TTablaMemoria T_Paradox;  // the error list the grid shows

  QLabel* Lbl_Status;
  QProgressBar* ProgressBar1;
  QLabel* StatusBar1_0;
  QLabel* StatusBar1_1;
  QTableView* DBGrid1;
  QPushButton* BTN_Cancelar;
  QPushButton* BTN_Errores;
  QTimer* Timer1;

  void Errores();

 signals:
  // Between batches, before the message loop runs.
  void Avance();
  void Terminado();

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Calcula();
  void Cancelar();
  QElapsedTimer TInicio;
  bool iniciado_ = false;
};
