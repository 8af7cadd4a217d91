/*
 * Shows one page of a prepared report at a time and prints such reports. The viewer holds the
 * pages, the current page, the zoom and a search mark; page sizes and marks stay in millimetres,
 * and Escala turns them into pixels for both sizing and painting. Changes of zoom resize the
 * widget itself, so the area around it can scroll. Printing uses none of this state.
 */
#include "Visor_Reporte.h"

#include <QPainter>
#include <QPrinter>
#include <QtMath>
#include <algorithm>

#include "Impresora_Ejecucion.h"

TVisor_Reporte::TVisor_Reporte(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("frxPreview1"));
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVisor_Reporte::Reporte(const TReportePreparado& reporte) { Reporte(TReportePreparado(reporte)); }

// Page 0 matches no page, so the old mark disappears. The signal goes out even if page 1 was
// already current, because the page count may have changed.
void TVisor_Reporte::Reporte(TReportePreparado&& reporte) {
  reporte_ = std::move(reporte);
  pagina_ = 1;
  marca_pagina_ = 0;
  updateGeometry();
  update();
  emit Pagina_Cambiada(pagina_);
}

void TVisor_Reporte::Pagina(int pagina) {
  // The inner max keeps the range valid for an empty report, which stays at page 1. With 5 pages,
  // 9 becomes 5 and 0 becomes 1.
  const int p = std::clamp(pagina, 1, std::max(1, PageCount()));
  if (p == pagina_) return;
  pagina_ = p;
  update();
  emit Pagina_Cambiada(pagina_);
}

void TVisor_Reporte::Zoom(double zoom) {
  modo_ = TModo_Zoom::Factor;
  zoom_ = std::max(zoom, 0.1);
  updateGeometry();
  resize(sizeHint());
  update();
}

void TVisor_Reporte::Modo_Zoom(TModo_Zoom modo) {
  // Returning to the factor mode keeps the zoom that the last fit reached.
  if (modo == TModo_Zoom::Factor) return Zoom(zoom_);
  modo_ = modo;
  Ajusta_Zoom();
}

void TVisor_Reporte::Ajusta_Zoom() {
  if (modo_ == TModo_Zoom::Factor) return;
  const QSize area = parentWidget() ? parentWidget()->size() : size();
  // A landscape letter page at 96 dpi is 1056 x 816 pixels. In a parent of 800 x 416, the width
  // gives 792 / 1056 = 0.75 and the height 408 / 816 = 0.5; page width takes 0.75, whole page 0.5.
  const QSizeF pagina = reporte_.Tamano_Pagina() * (logicalDpiX() / 25.4);  // at 100 %
  if (pagina.isEmpty() || area.isEmpty()) return;
  constexpr double kBorde = 8.0;  // pixels left around the page
  const double ancho = std::max(1.0, area.width() - kBorde) / pagina.width();
  const double alto = std::max(1.0, area.height() - kBorde) / pagina.height();
  zoom_ = std::max(0.1, modo_ == TModo_Zoom::Ancho_Pagina ? ancho : std::min(ancho, alto));
  updateGeometry();
  resize(sizeHint());
  update();
}

bool TVisor_Reporte::Prepara_De_Nuevo() {
  if (!enlazado_) return false;
  // Reporte goes back to page 1, so the page is saved first; Pagina then limits it if the new
  // report is shorter.
  const int pagina = pagina_;
  reporte_ = TReportePreparado();  // the old pages do not sit beside the new ones
  Reporte(enlazado_->Prepara());
  Pagina(pagina);
  Ajusta_Zoom();
  return true;
}

void TVisor_Reporte::mouseDoubleClickEvent(QMouseEvent* evento) {
  QWidget::mouseDoubleClickEvent(evento);
  emit Doble_Click();
}

void TVisor_Reporte::Marca(int pagina, const QRectF& caja) {
  marca_pagina_ = pagina;
  marca_ = caja;
  update();
}

double TVisor_Reporte::Escala() const { return logicalDpiX() / 25.4 * zoom_; }

QSize TVisor_Reporte::sizeHint() const {
  const QSizeF s = reporte_.Tamano_Pagina() * Escala();
  return QSize(qCeil(s.width()), qCeil(s.height()));
}

void TVisor_Reporte::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The widget is declared opaque, so every pixel must be painted here, also outside the page.
  p.fillRect(rect(), Qt::gray);
  const QSizeF s = reporte_.Tamano_Pagina() * Escala();
  p.fillRect(QRectF(QPointF(0, 0), s), Qt::white);
  reporte_.Dibuja_Pagina(p, pagina_, Escala());
  // Drawn after the page and half transparent, so the text found stays readable.
  if (marca_pagina_ == pagina_ && !marca_.isEmpty()) {
    const QRectF caja(marca_.topLeft() * Escala(), marca_.size() * Escala());
    p.setPen(QPen(QColor(255, 140, 0), 1.5));
    p.setBrush(QColor(255, 230, 0, 90));
    p.drawRect(caja.adjusted(-1, -1, 1, 1));
  }
}

bool Imprime_Reporte(const TReportePreparado& reporte, QPrinter& impresora, int desde, int hasta, QString* error) {
  if (error) error->clear();
  // A printer whose output is a file writes it as the PDF export does: whole, or not at all.
  if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty()) {
    TEscritor_PDF pdf(impresora.outputFileName(), reporte.Nombre, reporte.Papel, reporte.Orientacion, desde, hasta);
    for (int p = std::max(desde, 1); p <= reporte.PageCount(); ++p)
      if (!pdf.Dibuja(p, reporte.Paginas[p - 1])) break;
    return pdf.Termina(error);
  }
  impresora.setFullPage(true);
  impresora.setDocName(reporte.Nombre);
  return reporte.Dibuja_En(impresora, desde, hasta);
}

bool Imprime_Reporte(const TReportePreparado& reporte, int desde, int hasta, QString* error) {
  QPrinter impresora(QPrinter::HighResolution);
  // This comes first because the other overload chooses between PDF file and printer from the
  // printer's settings.
  Prepara_Impresora(impresora);
  return Imprime_Reporte(reporte, impresora, desde, hasta, error);
}
