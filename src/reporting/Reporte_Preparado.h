#pragma once
// A prepared report: pages of drawing primitives in millimetres, drawn by one renderer on the
// screen, a printer or a PDF file, saved to and loaded from a file, searched for text. Printers
// and PDF files also take pages one at a time, as a report is laid out (TDestino_Paginas).
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPdfWriter;
class TEscritor_Archivo;
class TDispositivo_Escritor;

enum class TPapel { Carta, A4 };
enum class TOrientacion { Vertical, Horizontal };

struct TFuente {
  QString Familia = QStringLiteral("Arial");
  double Puntos = 8.0;
  bool Negrita = false;
  bool Cursiva = false;
  friend bool operator==(const TFuente&, const TFuente&) = default;
};

// The font drawn for a report font: the Windows families map to their Liberation twins.
QFont Crea_Fuente(const TFuente& fuente);

struct TPrimitiva {
  enum TTipo : quint8 { Texto, Linea };
  TTipo Tipo = Texto;
  QRectF Caja;     // mm from the page's top left corner; a line runs along the box
  QString Cadena;  // the text drawn
  TFuente Fuente;
  int Alineacion = 0;   // Qt::Alignment flags
  bool Ajuste = false;  // word wrap inside the box
  double Grosor = 0.2;  // line width, mm
  friend bool operator==(const TPrimitiva&, const TPrimitiva&) = default;
};

struct TPaginaPreparada {
  std::vector<TPrimitiva> Primitivas;
};

// Draws one page with `escala` device pixels per millimetre, the page's corner at the
// painter's origin.
void Dibuja_Pagina(QPainter& pintor, const TPaginaPreparada& pagina, double escala);

// An outline entry: a group header's text and the page where it starts.
struct TEntrada_Esquema {
  QString Texto;
  int Pagina = 1;  // 1-based
  int Nivel = 0;   // group level, outer 0
  friend bool operator==(const TEntrada_Esquema&, const TEntrada_Esquema&) = default;
};

struct TCoincidencia {
  int Pagina = 0;     // 1-based
  int Primitiva = 0;  // index in the page
  QRectF Caja;
};

class TReportePreparado {
 public:
  QString Nombre;
  TPapel Papel = TPapel::Carta;
  TOrientacion Orientacion = TOrientacion::Vertical;
  std::vector<TPaginaPreparada> Paginas;
  std::vector<TEntrada_Esquema> Esquema;

  int PageCount() const { return static_cast<int>(Paginas.size()); }
  // Page size in mm, orientation applied.
  QSizeF Tamano_Pagina() const;

  // Saves through the checked writer; false and a message on failure (the old file stays).
  bool Graba(const QString& archivo, QString* error = nullptr) const;
  // Replaces this report with the one in the file; false and a message when it cannot be read.
  bool Carga(const QString& archivo, QString* error = nullptr);

  // Next text holding `texto`, from page `desde_pagina` (1-based) and primitive `desde_primitiva`.
  std::optional<TCoincidencia> Busca(const QString& texto, int desde_pagina = 1, int desde_primitiva = 0,
                                     Qt::CaseSensitivity sensible = Qt::CaseInsensitive) const;

  // Draws one page (1-based) with `escala` device pixels per millimetre, the page's corner at
  // the painter's origin.
  void Dibuja_Pagina(QPainter& pintor, int pagina, double escala) const;
  // Draws the pages desde..hasta (1-based, 0 = last) on a printer or PDF writer, one per sheet.
  bool Dibuja_En(QPagedPaintDevice& dispositivo, int desde = 1, int hasta = 0) const;
  // Writes the whole report to a PDF file.
  bool Exporta_PDF(const QString& archivo, QString* error = nullptr) const;

  friend bool operator==(const TReportePreparado& a, const TReportePreparado& b);
};

bool operator==(const TPaginaPreparada& a, const TPaginaPreparada& b);

// Receives the pages of a report one at a time, in order, as they are laid out.
class TDestino_Paginas {
 public:
  virtual ~TDestino_Paginas() = default;
  // `numero` is 1-based. False stops the layout: the output failed or wants no more pages.
  virtual bool Pagina(int numero, TPaginaPreparada&& pagina) = 0;
};

// Draws the pages desde..hasta (1-based, 0 = last) on a printer or PDF writer, one per sheet,
// as they arrive; the others are skipped.
class TDibujo_Paginas : public TDestino_Paginas {
 public:
  TDibujo_Paginas(QPagedPaintDevice& dispositivo, TPapel papel, TOrientacion orientacion, int desde = 1, int hasta = 0);
  bool Pagina(int numero, TPaginaPreparada&& pagina) override { return Dibuja(numero, pagina); }
  bool Dibuja(int numero, const TPaginaPreparada& pagina);
  // Ends the drawing; false when no page was drawn or the device failed.
  bool Termina();
  int Dibujadas() const { return dibujadas_; }

 private:
  QPagedPaintDevice& dispositivo_;
  TPapel papel_;
  TOrientacion orientacion_;
  int desde_, hasta_;
  QPainter pintor_;
  int dibujadas_ = 0;
  bool fallido_ = false;
};

// Writes pages desde..hasta (1-based, 0 = last) to a PDF file as they arrive, through the checked
// writer: the file takes its name only when Termina succeeds, and the old file stays otherwise.
class TEscritor_PDF : public TDestino_Paginas {
 public:
  TEscritor_PDF(const QString& archivo, const QString& titulo, TPapel papel, TOrientacion orientacion, int desde = 1,
                int hasta = 0);
  ~TEscritor_PDF() override;
  bool Pagina(int numero, TPaginaPreparada&& pagina) override { return Dibuja(numero, pagina); }
  bool Dibuja(int numero, const TPaginaPreparada& pagina);
  // Completes the file; false and a message when it cannot be written or holds no page.
  bool Termina(QString* error = nullptr);

 private:
  QString archivo_;
  std::unique_ptr<TEscritor_Archivo> escritor_;
  std::unique_ptr<TDispositivo_Escritor> dispositivo_;
  std::unique_ptr<QPdfWriter> pdf_;
  std::unique_ptr<TDibujo_Paginas> dibujo_;
  bool abierto_ = false;
};
