/*
 * Saves, loads, searches and draws reports that are already laid out as pages of texts and lines
 * in millimetres. Graba and Carga mirror each other field by field, so a change to one needs the
 * same change in the other and a new kVersion. Drawing goes through the free Dibuja_Pagina:
 * TDibujo_Paginas calls it for each wanted page of a paged device, and TEscritor_PDF sets that
 * over a QPdfWriter, a block buffer and the checked writer. Pages must come in ascending order,
 * and only the result of Termina tells whether the output succeeded.
 */
#include "Reporte_Preparado.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "Escritura_Archivo.h"

namespace {

constexpr quint32 kMarca = 0x54525031;  // "TRP1"
constexpr qint32 kVersion = 2;          // 2 adds the outline
// Drawing unit: hundredths of a millimetre, so fonts keep usable sizes under the scale.
constexpr double kUnidades_Por_mm = 100.0;

// The size is upright for both papers; callers apply the orientation themselves.
QPageSize Tamano_Qt(TPapel papel) { return QPageSize(papel == TPapel::A4 ? QPageSize::A4 : QPageSize::Letter); }

}  // namespace

// Names are compared in lower case, so "Tahoma" and "TAHOMA" both give Liberation Sans; a family
// outside the lists keeps its own name.
QFont Crea_Fuente(const TFuente& f) {
  QString familia = f.Familia;
  const QString l = familia.toLower();
  if (l == QLatin1String("arial") || l == QLatin1String("helvetica") || l == QLatin1String("ms sans serif") ||
      l == QLatin1String("tahoma") || l == QLatin1String("verdana"))
    familia = QStringLiteral("Liberation Sans");
  else if (l == QLatin1String("times new roman") || l == QLatin1String("times"))
    familia = QStringLiteral("Liberation Serif");
  else if (l == QLatin1String("courier new") || l == QLatin1String("courier"))
    familia = QStringLiteral("Liberation Mono");
  QFont fuente(familia);
  fuente.setPointSizeF(f.Puntos);
  fuente.setBold(f.Negrita);
  fuente.setItalic(f.Cursiva);
  // Without hinting the glyph widths grow in proportion to the scale, which keeps line breaks
  // alike on screen, printer and PDF.
  fuente.setHintingPreference(QFont::PreferNoHinting);
  fuente.setStyleStrategy(QFont::PreferOutline);
  return fuente;
}

// A4 is 210 x 297 mm upright, so a horizontal report gives 297 x 210.
QSizeF TReportePreparado::Tamano_Pagina() const {
  const QSizeF s = Tamano_Qt(Papel).size(QPageSize::Millimeter);
  return Orientacion == TOrientacion::Horizontal ? s.transposed() : s;
}

bool operator==(const TPaginaPreparada& a, const TPaginaPreparada& b) { return a.Primitivas == b.Primitivas; }

bool operator==(const TReportePreparado& a, const TReportePreparado& b) {
  return a.Nombre == b.Nombre && a.Papel == b.Papel && a.Orientacion == b.Orientacion && a.Paginas == b.Paginas &&
         a.Esquema == b.Esquema;
}

// The whole report is built in memory first, so a stream failure returns before the target file is
// touched.
bool TReportePreparado::Graba(const QString& archivo, QString* error) const {
  QByteArray bytes;
  QDataStream s(&bytes, QIODevice::WriteOnly);
  // The encoding is pinned, here and in Carga, so that a file reads the same whatever Qt release
  // wrote it.
  s.setVersion(QDataStream::Qt_6_0);
  s << kMarca << kVersion << Nombre << qint32(Papel) << qint32(Orientacion) << qint32(Paginas.size());
  for (const TPaginaPreparada& p : Paginas) {
    s << qint32(p.Primitivas.size());
    for (const TPrimitiva& x : p.Primitivas)
      s << quint8(x.Tipo) << x.Caja << x.Cadena << x.Fuente.Familia << x.Fuente.Puntos << x.Fuente.Negrita
        << x.Fuente.Cursiva << qint32(x.Alineacion) << x.Ajuste << x.Grosor;
  }
  // The outline follows the last page; Carga expects it there from version 2 on.
  s << qint32(Esquema.size());
  for (const TEntrada_Esquema& e : Esquema) s << e.Texto << qint32(e.Pagina) << qint32(e.Nivel);
  if (s.status() != QDataStream::Ok) {
    if (error) *error = Mensaje_Escritura_Fallida(archivo, QStringLiteral("el reporte no cabe en memoria"));
    return false;
  }
  return Escribe_Archivo(archivo, bytes, error);
}

namespace {

// Limits of what a report prepared by the program can hold; a file beyond them is damaged.
constexpr qint32 kMax_Paginas = 1000000;
constexpr qint32 kMax_Primitivas = 1000000;  // on one page
constexpr double kMax_mm = 10000.0;          // a box's corner and size
constexpr double kMax_Puntos = 1000.0;       // a font's size
constexpr double kMax_Grosor = 100.0;        // a line's width, mm
constexpr qint32 kMax_Nivel = 100;           // groups inside groups

// NaN and infinities are refused first; both limits are themselves valid values.
bool Medida_Valida(double v, double minimo, double maximo) { return std::isfinite(v) && v >= minimo && v <= maximo; }

}  // namespace

// Everything is read into a local report that replaces this one at the very end, so a failed load
// leaves the current contents as they were.
bool TReportePreparado::Carga(const QString& archivo, QString* error) {
  QFile f(archivo);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = f.errorString();
    return false;
  }
  QDataStream s(&f);
  s.setVersion(QDataStream::Qt_6_0);
  quint32 marca = 0;
  qint32 version = 0, papel = 0, orientacion = 0, paginas = 0;
  // A file too short for these two fields leaves zeros in them and is refused by the same test as
  // a foreign file.
  s >> marca >> version;
  if (marca != kMarca || version < 1 || version > kVersion) {
    if (error) *error = QStringLiteral("El archivo no es un reporte preparado");
    return false;
  }
  // Every count and value is checked before it is used: the file may come from anywhere.
  QString falla;
  // Keeps the first detail and returns false, so a check can report and leave in one statement.
  const auto danado = [&](const QString& detalle) {
    if (falla.isEmpty()) falla = detalle;
    return false;
  };
  TReportePreparado r;
  const auto lee = [&]() -> bool {
    s >> r.Nombre >> papel >> orientacion >> paginas;
    if (s.status() != QDataStream::Ok) return danado(QStringLiteral("el archivo termina antes de tiempo"));
    // The two accepted values are those of the TPapel enumerators, which makes the cast below
    // valid; orientation works the same way.
    if (papel < 0 || papel > 1) return danado(QStringLiteral("papel desconocido (%1)").arg(papel));
    if (orientacion < 0 || orientacion > 1)
      return danado(QStringLiteral("orientación desconocida (%1)").arg(orientacion));
    if (paginas < 0 || paginas > kMax_Paginas)
      return danado(QStringLiteral("número de páginas no válido (%1)").arg(paginas));
    r.Papel = static_cast<TPapel>(papel);
    r.Orientacion = static_cast<TOrientacion>(orientacion);
    // Pages are appended as they are read, with no memory reserved from the count, so a large
    // count in a short file stops at the status test.
    for (qint32 i = 0; i < paginas; ++i) {
      qint32 n = 0;
      s >> n;
      if (s.status() != QDataStream::Ok) return danado(QStringLiteral("el archivo termina antes de tiempo"));
      if (n < 0 || n > kMax_Primitivas)
        return danado(QStringLiteral("número de elementos de la página %1 no válido (%2)").arg(i + 1).arg(n));
      TPaginaPreparada p;
      for (qint32 k = 0; k < n; ++k) {
        TPrimitiva x;
        quint8 tipo = 0;
        qint32 alineacion = 0;
        s >> tipo >> x.Caja >> x.Cadena >> x.Fuente.Familia >> x.Fuente.Puntos >> x.Fuente.Negrita >>
            x.Fuente.Cursiva >> alineacion >> x.Ajuste >> x.Grosor;
        if (s.status() != QDataStream::Ok) return danado(QStringLiteral("el archivo termina antes de tiempo"));
        const QRectF& c = x.Caja;
        // Corners and sizes may be negative down to -10000 mm, but font sizes and line widths
        // start at 0.
        if (tipo > TPrimitiva::Linea || !Medida_Valida(c.x(), -kMax_mm, kMax_mm) ||
            !Medida_Valida(c.y(), -kMax_mm, kMax_mm) || !Medida_Valida(c.width(), -kMax_mm, kMax_mm) ||
            !Medida_Valida(c.height(), -kMax_mm, kMax_mm) || !Medida_Valida(x.Fuente.Puntos, 0, kMax_Puntos) ||
            !Medida_Valida(x.Grosor, 0, kMax_Grosor))
          return danado(QStringLiteral("elemento %1 de la página %2 no válido").arg(k + 1).arg(i + 1));
        x.Tipo = static_cast<TPrimitiva::TTipo>(tipo);
        x.Alineacion = alineacion;
        p.Primitivas.push_back(std::move(x));
      }
      r.Paginas.push_back(std::move(p));
    }
    // A version 1 file ends after its pages and loads with an empty outline.
    if (version >= 2) {
      qint32 n = 0;
      s >> n;
      if (s.status() != QDataStream::Ok) return danado(QStringLiteral("el archivo termina antes de tiempo"));
      // The limit is 16 entries for each of the 1000000 possible pages, 16000000 in all.
      if (n < 0 || n > kMax_Paginas * 16LL)
        return danado(QStringLiteral("número de entradas del esquema no válido (%1)").arg(n));
      for (qint32 i = 0; i < n; ++i) {
        TEntrada_Esquema e;
        qint32 pagina = 0, nivel = 0;
        s >> e.Texto >> pagina >> nivel;
        if (s.status() != QDataStream::Ok) return danado(QStringLiteral("el archivo termina antes de tiempo"));
        // Entries point to pages from 1 up to the count read above, so a report without pages
        // accepts no entry.
        if (pagina < 1 || pagina > paginas)
          return danado(QStringLiteral("página %1 del esquema fuera del reporte").arg(pagina));
        if (nivel < 0 || nivel > kMax_Nivel) return danado(QStringLiteral("nivel %1 del esquema no válido").arg(nivel));
        e.Pagina = pagina;
        e.Nivel = nivel;
        r.Esquema.push_back(std::move(e));
      }
    }
    // Bytes left over mean that the counts and the contents disagree.
    if (!s.atEnd()) return danado(QStringLiteral("datos de más al final"));
    return true;
  };
  if (!lee()) {
    if (error) *error = QStringLiteral("Reporte preparado dañado: ") + falla;
    return false;
  }
  *this = std::move(r);
  return true;
}

// The starting primitive counts on the starting page alone: from page 2, primitive 5, the search
// takes page 2 from index 5 and page 3 from index 0. To go on after a hit, pass its page and its
// index plus one.
std::optional<TCoincidencia> TReportePreparado::Busca(const QString& texto, int desde_pagina, int desde_primitiva,
                                                      Qt::CaseSensitivity sensible) const {
  // An empty string is contained in every text and would match at once.
  if (texto.isEmpty()) return std::nullopt;
  for (int p = std::max(desde_pagina, 1); p <= PageCount(); ++p) {
    const auto& prims = Paginas[p - 1].Primitivas;
    for (int i = p == desde_pagina ? std::max(desde_primitiva, 0) : 0; i < static_cast<int>(prims.size()); ++i) {
      if (prims[i].Tipo == TPrimitiva::Texto && prims[i].Cadena.contains(texto, sensible))
        return TCoincidencia{p, i, prims[i].Caja};
    }
  }
  return std::nullopt;
}

// Boxes are multiplied by 100 and the painter is scaled by escala / 100: with 10 pixels per
// millimetre, a 50 mm box is 5000 units wide and covers 500 pixels. The painter's state is saved
// and restored around the page.
void Dibuja_Pagina(QPainter& pintor, const TPaginaPreparada& pagina, double escala) {
  pintor.save();
  pintor.setRenderHint(QPainter::Antialiasing, true);
  pintor.setRenderHint(QPainter::TextAntialiasing, true);
  pintor.scale(escala / kUnidades_Por_mm, escala / kUnidades_Por_mm);
  const double dpi = pintor.device() ? pintor.device()->logicalDpiY() : 96.0;
  TFuente actual;
  bool con_fuente = false;
  for (const TPrimitiva& x : pagina.Primitivas) {
    const QRectF caja(x.Caja.x() * kUnidades_Por_mm, x.Caja.y() * kUnidades_Por_mm, x.Caja.width() * kUnidades_Por_mm,
                      x.Caja.height() * kUnidades_Por_mm);
    if (x.Tipo == TPrimitiva::Linea) {
      QPen pluma(Qt::black);
      pluma.setWidthF(x.Grosor * kUnidades_Por_mm);
      pintor.setPen(pluma);
      // A box with no height or no width is a straight rule; one with both is drawn as a
      // rectangle.
      if (caja.height() == 0.0 || caja.width() == 0.0)
        pintor.drawLine(caja.topLeft(), caja.bottomRight());
      else
        pintor.drawRect(caja);
      continue;
    }
    // The font is rebuilt only when it changes. The flag covers the first text, whose font may
    // equal the default held in actual.
    if (!con_fuente || !(actual == x.Fuente)) {
      // The device's dpi cancels out: 8 points at 1200 dpi are set as 16.93, which Qt turns into
      // about 282 units, the 2.82 mm of 8 real points.
      QFont f = Crea_Fuente(x.Fuente);
      // Point size that gives the font's height in hundredths of a millimetre on this device.
      f.setPointSizeF(x.Fuente.Puntos * 25.4 * kUnidades_Por_mm / dpi);
      pintor.setFont(f);
      actual = x.Fuente;
      con_fuente = true;
    }
    pintor.setPen(Qt::black);
    pintor.drawText(caja, x.Alineacion | (x.Ajuste ? int(Qt::TextWordWrap) : 0), x.Cadena);
  }
  pintor.restore();
}

void TReportePreparado::Dibuja_Pagina(QPainter& pintor, int pagina, double escala) const {
  if (pagina < 1 || pagina > PageCount()) return;
  ::Dibuja_Pagina(pintor, Paginas[pagina - 1], escala);
}

// The loop also stops when Dibuja has drawn the last wanted page, so the result comes from Termina
// and not from the break.
bool TReportePreparado::Dibuja_En(QPagedPaintDevice& d, int desde, int hasta) const {
  if (PageCount() == 0) return false;
  TDibujo_Paginas dibujo(d, Papel, Orientacion, desde, hasta);
  for (int p = std::max(desde, 1); p <= PageCount(); ++p)
    if (!dibujo.Dibuja(p, Paginas[p - 1])) break;
  return dibujo.Termina();
}

// A report without pages never enters the loop, and Termina then fails because nothing was drawn.
bool TReportePreparado::Exporta_PDF(const QString& archivo, QString* error) const {
  TEscritor_PDF pdf(archivo, Nombre, Papel, Orientacion);
  for (int p = 1; p <= PageCount(); ++p)
    if (!pdf.Dibuja(p, Paginas[p - 1])) break;
  return pdf.Termina(error);
}

// ---- Pages as they arrive ----

TDibujo_Paginas::TDibujo_Paginas(QPagedPaintDevice& dispositivo, TPapel papel, TOrientacion orientacion, int desde,
                                 int hasta)
    : dispositivo_(dispositivo), papel_(papel), orientacion_(orientacion), desde_(std::max(desde, 1)), hasta_(hasta) {}

// True asks for the next page, even when this one was skipped. With desde 2 and hasta 3, page 1 is
// skipped with true, page 2 is drawn with true, and page 3 is drawn with false because no more are
// wanted.
bool TDibujo_Paginas::Dibuja(int numero, const TPaginaPreparada& pagina) {
  if (fallido_) return false;
  if (numero < desde_) return true;
  if (hasta_ > 0 && numero > hasta_) return false;
  // The page layout must be set before the painter begins, and beginning already opens the first
  // sheet; newPage is needed from the second drawn page on.
  if (dibujadas_ == 0) {
    dispositivo_.setPageLayout(QPageLayout(
        Tamano_Qt(papel_), orientacion_ == TOrientacion::Horizontal ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0)));
    if (!pintor_.begin(&dispositivo_)) {
      fallido_ = true;
      return false;
    }
  } else if (!dispositivo_.newPage()) {
    fallido_ = true;
    return false;
  }
  ::Dibuja_Pagina(pintor_, pagina, dispositivo_.logicalDpiX() / 25.4);
  ++dibujadas_;
  return hasta_ <= 0 || numero < hasta_;
}

// The painter is inactive when no page arrived or begin failed. Otherwise end runs first in the
// condition, so the painter is closed even after a failed page.
bool TDibujo_Paginas::Termina() {
  if (!pintor_.isActive()) return false;
  return pintor_.end() && !fallido_ && dibujadas_ > 0;
}

// A write-only device over the checked writer, in blocks (the PDF engine writes in small pieces).
class TDispositivo_Escritor final : public QIODevice {
 public:
  // The reserve of two blocks leaves room for the write that carries the buffer past the limit
  // before it is emptied.
  explicit TDispositivo_Escritor(TEscritor_Archivo& escritor) : escritor_(escritor) { bloque_.reserve(2 * kBloque); }
  bool isSequential() const override { return true; }
  bool Vacia() {
    if (!bloque_.isEmpty() && !escritor_.Escribe(bloque_)) return false;
    bloque_.resize(0);  // keeps the block's memory for the next one
    return !escritor_.Fallido();
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // Bytes count as written once they are buffered, so a disk error may show only when a later call
  // fills the 262144 bytes or Vacia is called.
  qint64 writeData(const char* datos, qint64 largo) override {
    if (escritor_.Fallido()) return -1;
    bloque_.append(datos, largo);
    if (bloque_.size() >= kBloque && !Vacia()) return -1;
    return largo;
  }

 private:
  static constexpr qsizetype kBloque = 256 * 1024;
  TEscritor_Archivo& escritor_;
  QByteArray bloque_;
};

// A failed open does not stop the construction: Dibuja then refuses pages and Termina gives the
// message. Each object refers to the ones made before it, so this order matters, and the members
// are destroyed in reverse.
TEscritor_PDF::TEscritor_PDF(const QString& archivo, const QString& titulo, TPapel papel, TOrientacion orientacion,
                             int desde, int hasta)
    : archivo_(archivo), escritor_(std::make_unique<TEscritor_Archivo>(archivo)) {
  abierto_ = escritor_->Abre();
  dispositivo_ = std::make_unique<TDispositivo_Escritor>(*escritor_);
  dispositivo_->open(QIODevice::WriteOnly);
  pdf_ = std::make_unique<QPdfWriter>(dispositivo_.get());
  pdf_->setResolution(1200);
  pdf_->setTitle(titulo);
  pdf_->setCreator(QStringLiteral("Tesorería ZEV-i"));
  dibujo_ = std::make_unique<TDibujo_Paginas>(*pdf_, papel, orientacion, desde, hasta);
}

// Defined here because the unique_ptr members need the complete types to delete them.
TEscritor_PDF::~TEscritor_PDF() = default;

bool TEscritor_PDF::Dibuja(int numero, const TPaginaPreparada& pagina) {
  if (!abierto_ || escritor_->Fallido()) return false;
  return dibujo_->Dibuja(numero, pagina) && !escritor_->Fallido();
}

// Works once: abierto_ is cleared, so a second call returns false without touching the file again.
bool TEscritor_PDF::Termina(QString* error) {
  if (!abierto_) {
    if (error) *error = escritor_->Mensaje();
    return false;
  }
  abierto_ = false;
  // Ending the painter makes the PDF engine write the rest of the document into the buffer, so it
  // must come before Vacia, and both before Confirma.
  const bool dibujado = dibujo_->Termina();
  if (!dispositivo_->Vacia() || !dibujado) {
    if (error)
      *error = escritor_->Fallido() ? escritor_->Mensaje()
                                    : QStringLiteral("No se pudo escribir el archivo PDF: ") + archivo_;
    escritor_->Descarta();
    return false;
  }
  if (!escritor_->Confirma()) {
    if (error) *error = escritor_->Mensaje();
    return false;
  }
  return true;
}
