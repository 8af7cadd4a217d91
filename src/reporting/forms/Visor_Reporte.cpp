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

void TVisor_Reporte::Reporte(const TReportePreparado& reporte) {
  reporte_ = reporte;
  pagina_ = 1;
  updateGeometry();
  update();
  emit Pagina_Cambiada(pagina_);
}

void TVisor_Reporte::Pagina(int pagina) {
  const int p = std::clamp(pagina, 1, std::max(1, PageCount()));
  if (p == pagina_) return;
  pagina_ = p;
  update();
  emit Pagina_Cambiada(pagina_);
}

void TVisor_Reporte::Zoom(double zoom) {
  zoom_ = std::max(zoom, 0.1);
  updateGeometry();
  resize(sizeHint());
  update();
}

double TVisor_Reporte::Escala() const { return logicalDpiX() / 25.4 * zoom_; }

QSize TVisor_Reporte::sizeHint() const {
  const QSizeF s = reporte_.Tamano_Pagina() * Escala();
  return QSize(qCeil(s.width()), qCeil(s.height()));
}

void TVisor_Reporte::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::gray);
  const QSizeF s = reporte_.Tamano_Pagina() * Escala();
  p.fillRect(QRectF(QPointF(0, 0), s), Qt::white);
  reporte_.Dibuja_Pagina(p, pagina_, Escala());
}

bool Imprime_Reporte(const TReportePreparado& reporte, QPrinter& impresora, int desde, int hasta) {
  impresora.setFullPage(true);
  impresora.setDocName(reporte.Nombre);
  return reporte.Dibuja_En(impresora, desde, hasta);
}

bool Imprime_Reporte(const TReportePreparado& reporte, int desde, int hasta) {
  QPrinter impresora(QPrinter::HighResolution);
  Prepara_Impresora(impresora);
  return Imprime_Reporte(reporte, impresora, desde, hasta);
}
