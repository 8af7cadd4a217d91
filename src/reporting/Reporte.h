#pragma once
// Banded report described in C++: page header, column headers, up to three nested groups
// (header and footer, breaking on a field's change), detail, summary and page footer, over a
// dataset (memory table or query result). Prepara() lays it out into pages of primitives.
//
// Texts of the items may hold expressions in brackets:
//   [Page#] [Page] [TotalPages#] [TotalPages] [Date] [Time]
//   [Campo]            a field of the current row (its column mask, or the item's mask)
//   [Variable]         a report variable (looked up before the fields)
//   [SUM(Campo)] [COUNT()]   over the band's rows: the group in group bands, the whole
//                      dataset in the summary, the current row in the detail
//   [Funcion(a, 'b', 2)]     a registered function called by name; arguments are
//                      expressions, 'text' or numbers
// A value from an expression takes the item's mask (Formato.h); "[[" writes a "[".
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "Reporte_Preparado.h"

class TTablaMemoria;
class TQuery;
class TContexto_Reporte;

// The rows a report reads.
class TFuente_Datos {
 public:
  virtual ~TFuente_Datos() = default;
  virtual int Filas() const = 0;
  virtual int Indice_Campo(const QString& nombre) const = 0;  // -1 when absent
  virtual QVariant Valor(int fila, int campo) const = 0;      // dates as QDateTime
  virtual QString Texto(int fila, int campo) const = 0;       // display text
};

std::unique_ptr<TFuente_Datos> Fuente_De(const TTablaMemoria& tabla);
std::unique_ptr<TFuente_Datos> Fuente_De(const TQuery& consulta);

// Functions that report texts call by name.
using TFuncion_Reporte = std::function<QVariant(const QVariantList&)>;
class TFunciones_Reporte {
 public:
  void Registra(const QString& nombre, TFuncion_Reporte funcion);
  bool Existe(const QString& nombre) const;
  // Raises std::invalid_argument for an unknown name.
  QVariant Llama(const QString& nombre, const QVariantList& argumentos) const;

 private:
  QHash<QString, TFuncion_Reporte> funciones_;  // lower-cased names
};
// The process-wide list, where the system's report functions register.
TFunciones_Reporte& Funciones_Reporte();

using TCalculo = std::function<QVariant(const TContexto_Reporte&)>;

struct TElemento {
  enum TTipo { Texto, Linea };
  TTipo Tipo = Texto;
  QString Nombre;    // callers set named texts (Lbl_Titulo) through TReporte::Asigna_Texto
  QRectF Caja;       // mm, relative to the band's top left corner (inside the margins)
  QString Cadena;    // text with bracket expressions
  TCalculo Calculo;  // when set, its value is the text (computed texts)
  QString Mascara;   // mask for the values of expressions
  TFuente Fuente;
  int Alineacion = int(Qt::AlignLeft | Qt::AlignVCenter);
  bool Ajuste = false;  // word wrap; grows the band when the band stretches
  double Grosor = 0.2;  // lines, mm
  bool Visible = true;
};

struct TBanda {
  double Alto = 0.0;     // mm
  bool Estirar = false;  // grows to fit its wrapped texts
  bool Visible = true;
  std::vector<TElemento> Elementos;

  TElemento& Texto(double x, double y, double ancho, double alto, const QString& cadena, const TFuente& fuente = {},
                   int alineacion = int(Qt::AlignLeft | Qt::AlignVCenter));
  TElemento& Linea(double x, double y, double ancho, double grosor = 0.2);
  bool Vacia() const { return Alto <= 0.0 && Elementos.empty(); }
};

struct TGrupo {
  QString Campo;   // breaks when this field's value changes
  TCalculo Clave;  // or when this value changes (takes precedence)
  TBanda Encabezado;
  TBanda Pie;
  bool Mantener_Junto = false;  // starts on a new page when it does not fit in the rest of one
};

class TReporte {
 public:
  QString Nombre;
  TPapel Papel = TPapel::Carta;
  TOrientacion Orientacion = TOrientacion::Vertical;
  double Margen_Izquierdo = 10, Margen_Derecho = 10, Margen_Superior = 10, Margen_Inferior = 10;

  TBanda Encabezado_Pagina;
  TBanda Encabezado_Columnas;
  std::vector<TGrupo> Grupos;  // outer first, at most three
  TBanda Detalle;
  TBanda Resumen;
  TBanda Pie_Pagina;

  QHash<QString, QVariant> Variables;
  TFunciones_Reporte* Funciones = &Funciones_Reporte();
  QDateTime Fecha_Hora;  // date and time of preparation; now when left invalid

  // The rows; the report keeps a reference, the caller keeps the data alive while preparing.
  void Datos(const TTablaMemoria& tabla);
  void Datos(const TQuery& consulta);
  void Datos(std::shared_ptr<const TFuente_Datos> fuente) { fuente_ = std::move(fuente); }
  const TFuente_Datos* Fuente() const { return fuente_.get(); }

  // The item of that name in any band; nullptr when there is none.
  TElemento* Busca_Elemento(const QString& nombre);
  // Sets the text of a named item; false when there is no such item.
  bool Asigna_Texto(const QString& nombre, const QString& texto);

  // Lays the report out into pages, in two passes so every page knows the page count. Throws
  // std::invalid_argument for more than three groups, an unknown name in an expression or a
  // malformed expression. A band taller than a page is placed anyway and runs over the bottom.
  TReportePreparado Prepara();

  QSizeF Tamano_Pagina() const;

 private:
  std::shared_ptr<const TFuente_Datos> fuente_;
};

// What an expression or a computed text sees while a band is laid out.
class TContexto_Reporte {
 public:
  const TReporte* Reporte = nullptr;
  const TFuente_Datos* Fuente = nullptr;
  int Fila = -1;             // current row; -1 without one
  int Desde = 0, Hasta = 0;  // rows of the band's scope [Desde, Hasta)
  int Pagina = 0;
  QDateTime Fecha_Hora;

  QVariant Campo(const QString& nombre) const;
  QString Texto_Campo(const QString& nombre) const;
  QVariant Variable(const QString& nombre) const;
  double Suma(const QString& campo) const;
  int Cuenta() const { return Hasta - Desde; }
  QVariant Llama(const QString& funcion, const QVariantList& argumentos) const;
};
