#pragma once
// Page view of a prepared report (the preview control) and printing on a QPrinter.
#include <QWidget>

#include "Reporte.h"
#include "Reporte_Preparado.h"

class QPrinter;

class TVisor_Reporte : public QWidget {
  Q_OBJECT
 public:
  explicit TVisor_Reporte(QWidget* padre = nullptr);

  // The report shown; the viewer keeps its own copy (or takes the one given) and goes to page 1.
  void Reporte(const TReportePreparado& reporte);
  void Reporte(TReportePreparado&& reporte);
  const TReportePreparado& Reporte() const { return reporte_; }
  int PageCount() const { return reporte_.PageCount(); }

  int Pagina() const { return pagina_; }
  void Pagina(int pagina);  // 1-based, kept inside the report
  double Zoom() const { return zoom_; }
  void Zoom(double zoom);  // 1.0 = 100 %, at least 0.1; back to the factor mode
  TModo_Zoom Modo_Zoom() const { return modo_; }
  // Page width and whole page fit the page into the area the viewer is shown in (its parent,
  // the scroll area's viewport) and keep fitting it when Ajusta_Zoom is called.
  void Modo_Zoom(TModo_Zoom modo);
  void Ajusta_Zoom();

  // The report the viewer prepares again (after a page setup); nullptr for none. The viewer
  // never owns it.
  void Enlaza(TReporte* reporte) { enlazado_ = reporte; }
  TReporte* Enlazado() const { return enlazado_; }
  // Prepares the bound report again and shows it at the same page; false without one.
  bool Prepara_De_Nuevo();

  // Marks a search hit (a box in mm) on its page; page 0 removes the mark.
  void Marca(int pagina, const QRectF& caja);
  int Pagina_Marcada() const { return marca_pagina_; }
  const QRectF& Caja_Marcada() const { return marca_; }
  double Escala() const;  // pixels per millimetre at the current zoom

  QSize sizeHint() const override;

 signals:
  void Pagina_Cambiada(int pagina);
  void Doble_Click();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;

 private:
  TReportePreparado reporte_;
  int pagina_ = 1;
  double zoom_ = 1.0;
  TModo_Zoom modo_ = TModo_Zoom::Factor;
  TReporte* enlazado_ = nullptr;
  int marca_pagina_ = 0;
  QRectF marca_;
};

// Prints pages desde..hasta (0 = last) on the printer, the whole sheet as the report's page. A
// printer whose output is a PDF file writes it through the checked writer: a failure keeps the
// old file and leaves its message ("No se pudo escribir el archivo ...: <cause>") in error.
bool Imprime_Reporte(const TReportePreparado& reporte, QPrinter& impresora, int desde = 1, int hasta = 0,
                     QString* error = nullptr);
// The same on the run's printer (the one chosen in "&Impresoras", else the system's default).
bool Imprime_Reporte(const TReportePreparado& reporte, int desde = 1, int hasta = 0, QString* error = nullptr);
