#pragma once
// The preview window of every printed report: print, open and save prepared reports, the
// report's exports (PDF, e-mail), search, zoom, pages, outline, full screen, page setup and
// the export of the data behind the report.
#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "Reporte.h"
#include "Tabla_Memoria.h"

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QScrollArea;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TQuery;
class TVisor_Reporte;

class TFrmRPreview : public QDialog {
  Q_OBJECT
 public:
  explicit TFrmRPreview(QWidget* owner = nullptr);
  ~TFrmRPreview() override;

  // Export source: the caller puts its dataset in one slot and the mode in Table_Qry (0 none,
  // 1 Table_Excel, 2 Qry_excel, 3 Table_ExcelFis; 11, 22, 33 the same through the
  // spreadsheet; any other value acts as 0). The window never frees what it is given.
  TTablaMemoria* Table_Excel;  // its own empty table until the caller replaces it
  TQuery* Qry_excel = nullptr;
  TQuery* Table_ExcelFis = nullptr;
  // Kinds, labels and visibility of the query fields for the export (a field not listed is text).
  std::vector<TDefCampo> Columnas_Qry;
  std::vector<TDefCampo> Columnas_Tabla;
  int Table_Qry = 0;
  bool bPrueba = false;  // an export of the data is under way
  QFileDialog* SaveDialog2 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  TVisor_Reporte* frxPreview1 = nullptr;

  // The data export of Btn_Excel; a new window takes Exportar_Datos_Defecto.
  std::function<void(TFrmRPreview&)> Al_Exportar_Datos;
  static std::function<void(TFrmRPreview&)>& Exportar_Datos_Defecto();

  TVisor_Reporte* Preview() const { return frxPreview1; }
  TReporte* Report() const;  // the report bound to the preview; nullptr for none
  int PageCount() const;
  // The report's name: the bound report's, else the one of the pages shown.
  QString Nombre_Reporte() const;
  // Rows of the export source of the mode (a missing source counts 0).
  int Registros_Fuente() const;
  // True for the modes that have an export source.
  static bool Modo_Con_Fuente(int iTable_Qry);

  // What every showing and activation does (tests call it directly).
  void Activa();
  bool Pantalla_Completa() const { return FFullScreen; }
  void Cambia_Pantalla_Completa();

  const TFiltro_Exportacion* FPDFExport = nullptr;
  const TFiltro_Exportacion* FEmailExport = nullptr;

 protected:
  void showEvent(QShowEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void done(int resultado) override;
  void resizeEvent(QResizeEvent* evento) override;

 private slots:
  void Muestra_Zoom();  // the queued refresh of the zoom text

 private:
  QToolButton* Boton(const QString& nombre, const QString& hint, void (TFrmRPreview::*accion)());
  void Muestra(QWidget* control, bool visible);
  void Aplica_Zoom_Texto(const QString& texto);
  void Zoom_Elegido(int indice);
  void Actualiza_Pagina();
  void Va_A_Pagina_Escrita();
  void Arma_ExportPopup();
  void Arma_RightMenu();
  void Llena_Esquema();
  void Exporta_Con(const TFiltro_Exportacion* filtro);
  QString Nombre_Archivo() const;
  void Error_Operacion(const QString& mensaje);

  void PrintBClick();
  void OpenBClick();
  void SaveBClick();
  void PdfBClick();
  void Btn_ExcelClick();
  void EmailBClick();
  void FindBClick();
  void ZoomMinusBClick();
  void ZoomPlusBClick();
  void OutLineBClick();
  void PageSettingsBClick();
  void FirstBClick();
  void PriorBClick();
  void NextBClick();
  void LastBClick();

  TTablaMemoria tabla_propia_;
  QToolBar* ToolBar1 = nullptr;
  QComboBox* ZoomCB = nullptr;
  QLineEdit* PageE = nullptr;
  QLabel* OfNL = nullptr;
  QWidget* Sep3 = nullptr;
  QWidget* Sep4 = nullptr;
  QWidget* Panel2 = nullptr;
  QMenu* ExportPopup = nullptr;
  QMenu* RightMenu = nullptr;
  QScrollArea* area_ = nullptr;
  QTreeWidget* esquema_ = nullptr;
  std::vector<std::pair<QWidget*, QAction*>> controles_;  // tool-bar order
  bool FFullScreen = false;
  Qt::WindowFlags FOldBS;
  Qt::WindowStates FOldState;
  bool cerrado_ = false;
  bool tras_dialogo_propio_ = false;  // the next activation returns from one of its dialogs
  bool descarga_intentada_ = false;   // the download audit of this opening was tried
  QString busqueda_;
  int busqueda_pagina_ = 1, busqueda_primitiva_ = 0;
};

// The caller protocol of the report screens: a preview window owned by `owner` with the export
// source, the company's header memos (Label_Razon_Social, Label_Direccion, Label_Ubicacion) of
// sempresa_usuario and fItem_Dir_Usuario, Lbl_Titulo and the report's name set to the title,
// the report prepared with the print dialog on, shown modally. `antes` may adjust the window
// before it is shown. `fuente.Nombre_Reporte`, when not empty, names the report instead of the
// title (a report whose name is not its title). Returns the modal result; the report stays the
// caller's.
struct TFuente_Vista_Previa {
  int Table_Qry = 0;
  TTablaMemoria* Tabla = nullptr;  // modes 1 and 11
  TQuery* Consulta = nullptr;      // modes 2 and 22 (and 3, 33 as the table)
  // Kinds, labels and visibility of the query's fields (Columnas_Qry, or Columnas_Tabla for 3 and 33).
  std::vector<TDefCampo> Columnas = {};
  // The report's name (print job and exports) when it is not its title.
  QString Nombre_Reporte = {};
};
int Muestra_Vista_Previa(TReporte& reporte, const QString& sTitulo, const TFuente_Vista_Previa& fuente = {},
                         QWidget* owner = nullptr, const std::function<void(TFrmRPreview&)>& antes = {});
