#pragma once
// The screen "Carga Archivo XRT.": the file and load date, the count of lines read and the error
// report at the end of a load with errors; the load is its TCarga_XRT's.
#include <QWidget>

#include "Carga_XRT.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TEditFecha;

class TFrm_CargaXRT : public QWidget {
  Q_OBJECT
 public:
  explicit TFrm_CargaXRT(QWidget* parent = nullptr);

  TCarga_XRT Carga;

  QLineEdit* FilenameEdit;  // "Archivo Lectura :"
  QToolButton* BtnArchivo;
  TEditFecha* Fecha_Carga;  // "Fecha Carga :"
  QLabel* Lbl_Registro;     // "Registros Procesados :"
  QPushButton* BtnCarga;    // "&Carga"
  QPushButton* BtnErrores;  // "&Errores", never enabled
  QPushButton* BtnSalir;

  void Elige_Archivo();
  void CargaClick();
  void Muestra_Errores();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  bool en_proceso_ = false;
};
