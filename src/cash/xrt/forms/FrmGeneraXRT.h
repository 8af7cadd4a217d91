#pragma once
// The screen "Genera Archivo XRT": the fields of a run, its progress and the error report; the
// generation and the annulment are its TGeneracion_XRT's. It cannot be closed during a run.
#include <QWidget>

#include "Generacion_XRT.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TEditFecha;

class TFrmGeneracionXRT : public QWidget {
  Q_OBJECT
 public:
  explicit TFrmGeneracionXRT(QWidget* parent = nullptr);

  TGeneracion_XRT Generacion;

  TEditFecha* Fecha_Desde;
  TEditFecha* Fecha_Hasta;
  QComboBox* Tipo_Clasificacion;
  QLineEdit* Directorio;
  QToolButton* Btn_Directorio;
  QProgressBar* ProgressBar1;
  QLabel* Lbl_Registro;
  QPushButton* BtnGeneracion;  // "&Generacion"
  QPushButton* BtnErrores;     // "&Errores"
  QPushButton* ZEV_TE_02_05;   // "&Anulación"
  QPushButton* BtnSalir;

  TParametros_XRT Parametros() const;
  void GeneracionClick();
  void AnulacionClick();
  void ErroresClick();
  bool En_Proceso() const { return en_proceso_; }

 protected:
  void showEvent(QShowEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Foco(TCampo_XRT campo);
  void Revisa_Clasificacion();
  void Habilita(bool b);
  QStringList clasificaciones_;
  bool en_proceso_ = false;
};

// The lookup of instrument classification types: CODIGO and DESCRIPCION of KX_SYS_CLASIFICA.
QList<QPair<QString, QString>> Tipos_Clasificacion_Instrumento();
