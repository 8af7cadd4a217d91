#pragma once
// Banded report described in C++: page header, column headers, up to three nested groups
// (header and footer, breaking on a field's change), detail, summary and page footer, over a
// dataset (memory table or query result). Prepara() lays it out into pages of primitives;
// Prepara_En() hands the pages over one at a time, so printers and PDF files never hold them all.
//
// Texts of the items may hold expressions in brackets:
//   [Page#] [Page] [TotalPages#] [TotalPages] [Date] [Time]
//   [Campo]            a field of the current row (its column mask, or the item's mask)
//   [Variable]         a report variable (looked up before the fields)
//   [SUM(Campo)] [COUNT()]   over the band's rows: the group in group bands, the whole
//                      dataset in the summary, the current row in the detail
//   [Funcion(a, 'b', 2)]     a registered function called by name; arguments are
//                      expressions, 'text' or numbers. A procedure's output arguments are
//                      names of report variables: they receive what it writes back (a
//                      variable not yet defined is created), and the item shows its result
// A value from an expression takes the item's mask (Formato.h); "[[" writes a "[".
// A variable whose value is a text holding an expression ('001', Funcion(x), another variable
// or a field) is that expression's value; a text that is no expression, or a bare number, is
// the text itself. Values written by procedures while the report is prepared are values.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "Reporte_Preparado.h"

class TTablaMemoria;
class TQuery;
class TContexto_Reporte;
class TVariables_Script;
class QObject;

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
// A procedure with output arguments: it receives the current values of the variables passed at
// the output positions and writes back what it answers; an entry it leaves alone keeps the
// variable's value.
using TProcedimiento_Reporte = std::function<QVariant(QVariantList&)>;
class TFunciones_Reporte {
 public:
  void Registra(const QString& nombre, TFuncion_Reporte funcion);
  // `salidas`: 0-based positions of the output arguments.
  void Registra(const QString& nombre, TProcedimiento_Reporte procedimiento, const QList<int>& salidas);
  bool Existe(const QString& nombre) const;
  QList<int> Salidas(const QString& nombre) const;
  QStringList Nombres() const;  // lower-cased
  // Raises std::invalid_argument for an unknown name.
  QVariant Llama(const QString& nombre, const QVariantList& argumentos) const;
  QVariant Llama(const QString& nombre, QVariantList& argumentos) const;

 private:
  struct TEntrada {
    TProcedimiento_Reporte Funcion;
    QList<int> Salidas;
  };
  QHash<QString, TEntrada> funciones_;  // lower-cased names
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
  // The company lines Label_Razon_Social, Label_Direccion and Label_Ubicacion (ancho_empresa
  // wide) at the left, and "Página :", "Fecha :" and "Hora :" at the right of a band ancho wide.
  void Encabezado_Empresa(double ancho, double ancho_empresa, const TFuente& fuente);
  bool Vacia() const { return Alto <= 0.0 && Elementos.empty(); }
};

struct TGrupo {
  QString Campo;   // breaks when this field's value changes
  TCalculo Clave;  // or when this value changes (takes precedence)
  TBanda Encabezado;
  TBanda Pie;
  bool Mantener_Junto = false;  // starts on a new page when it does not fit in the rest of one
};

// Buttons of the preview window that the report allows.
enum TBoton_Vista : quint32 {
  pbPrint = 0x1,
  pbLoad = 0x2,
  pbSave = 0x4,
  pbExport = 0x8,
  pbZoom = 0x10,
  pbFind = 0x20,
  pbOutline = 0x40,
  pbPageSetup = 0x80,
  pbTools = 0x100,
  pbEdit = 0x200,
  pbNavigator = 0x400,
  pbExportQuick = 0x800,
  pbNoClose = 0x1000,
  pbNoFullScreen = 0x2000,
  pbNoEmail = 0x4000,
};
using TBotones_Vista = quint32;
inline constexpr TBotones_Vista kBotones_Vista_Defecto = pbPrint | pbLoad | pbSave | pbExport | pbZoom | pbFind |
                                                         pbOutline | pbPageSetup | pbTools | pbEdit | pbNavigator |
                                                         pbExportQuick;

enum class TModo_Zoom { Factor, Ancho_Pagina, Pagina_Entera };

// What the preview window reads from the report.
struct TOpciones_Vista_Previa {
  TBotones_Vista Botones = kBotones_Vista_Defecto;
  double Zoom = 1.0;
  TModo_Zoom Modo_Zoom = TModo_Zoom::Factor;
  bool Esquema_Visible = false;  // outline
  int Ancho_Esquema = 120;       // pixels
  bool Miniaturas_Visibles = false;
  bool Modal = true;
  bool Maximizada = true;
  bool Tiene(TBoton_Vista boton) const { return (Botones & boton) != 0; }
};

struct TOpciones_Impresion {
  bool Mostrar_Dialogo = true;  // the print dialog before printing
};

// An export of the prepared pages that the preview offers.
struct TFiltro_Exportacion {
  enum TTipo { PDF, Correo, Otro };
  TTipo Tipo = Otro;
  QString Descripcion;  // menu text without the "..."
  QString Extension;    // ".pdf"
  // Writes the pages for `nombre_archivo` (the default file name, without folder); false and
  // a message on failure. Asks the user through the dialog seam when it needs to.
  std::function<bool(const TReportePreparado&, const QString& nombre_archivo, QString* error)> Exporta;
};
using TFiltros_Exportacion = std::vector<std::shared_ptr<const TFiltro_Exportacion>>;

class TReporte {
 public:
  TReporte();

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

  TOpciones_Vista_Previa Vista_Previa;
  TOpciones_Impresion Impresion;
  // Called with the preview window when it closes.
  std::function<void(QObject* vista_previa)> Al_Cerrar_Vista_Previa;
  // Default file name of the exports (no folder, no extension); the report's name when empty.
  QString Nombre_Archivo_Exportacion;
  // The exports the preview offers; the registered ones at creation.
  TFiltros_Exportacion Filtros_Exportacion;
  const TFiltro_Exportacion* Filtro(TFiltro_Exportacion::TTipo tipo) const;

  // The variables as the last preparation left them (with what procedures wrote).
  QVariant Variable_Preparada(const QString& nombre) const;

  // The rows; the report keeps a reference, the caller keeps the data alive while preparing.
  void Datos(const TTablaMemoria& tabla);
  void Datos(const TQuery& consulta);
  void Datos(std::shared_ptr<const TFuente_Datos> fuente) { fuente_ = std::move(fuente); }
  const TFuente_Datos* Fuente() const { return fuente_.get(); }
  std::shared_ptr<const TFuente_Datos> Fuente_Compartida() const { return fuente_; }

  // The item of that name in any band; nullptr when there is none.
  TElemento* Busca_Elemento(const QString& nombre);
  // Sets the text of a named item; false when there is no such item.
  bool Asigna_Texto(const QString& nombre, const QString& texto);

  // Lays the report out into pages, in two passes so every page knows the page count. Throws
  // std::invalid_argument for more than three groups, an unknown name in an expression or a
  // malformed expression. A band taller than a page is placed anyway and runs over the bottom.
  TReportePreparado Prepara();
  // Lays the report out page by page into `destino`, holding one page at a time: the pages of
  // Prepara(), with the same date and time in all of them. A report that shows the page count
  // is laid out twice, the first time only to count. Returns the pages handed over; throws as
  // Prepara().
  int Prepara_En(TDestino_Paginas& destino);
  // Writes the report to a PDF file as it is laid out; false and a message on failure (the old
  // file stays).
  bool Exporta_PDF(const QString& archivo, QString* error = nullptr);
  // Draws the pages desde..hasta (1-based, 0 = last) on a printer or PDF writer as they are
  // laid out; false when nothing was drawn.
  bool Dibuja_En(QPagedPaintDevice& dispositivo, int desde = 1, int hasta = 0);

  QSizeF Tamano_Pagina() const;

 private:
  friend class TContexto_Reporte;
  class TVariables_Script;
  class QObject;
  void Guarda_Variables(const ::TVariables_Script& variables);
  std::shared_ptr<const TFuente_Datos> fuente_;
  QHash<QString, QVariant> preparadas_;  // lower-cased names
};

// The exports every new report offers: PDF always, e-mail when the desktop has a mail program.
TFiltros_Exportacion Filtros_Exportacion_Registrados();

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

  // Writes a report variable of this preparation (procedures' outputs).
  void Asigna_Variable(const QString& nombre, const QVariant& valor) const;

  TVariables_Script* Variables = nullptr;  // the variables of this preparation
};
