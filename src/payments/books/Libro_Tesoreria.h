#pragma once
// The payments book's parameters ("Informe de Pagos.") and viewer ("Reportes de Pagos"),
// without a window: the checks of "&Procesa" and "&Informe", the replacement of the earlier
// book of the company and portfolio(s) before a computation, the three grouped selections of
// the viewer into T_Tmp_Pagos with the user's remarks, and the remark's write.
#include <QString>
#include <functional>

#include "Calculo_Libro_Pagos.h"
#include "Dialogos.h"
#include "Fecha.h"
#include "Tabla_Memoria.h"

// The parameters form's fields as typed.
struct TCampos_Libro {
  QString sCartera;
  bool bConsolida = false, bInstrumentos = false;
  QString sFecha_Desde, sFecha_Hasta;  // "dd/MM/yyyy"
  bool bCompras = false, bVentas = false, bVencimientos = false;
};

class TLibro_Tesoreria {
 public:
  static const QString kCaption;  // "Informe de Pagos."
  // Checks 1 to 3 (and 4 for "&Procesa"), each with its box; true with the run's choices.
  static bool Verifica(const TCampos_Libro& c, bool bProcesa, TParametros_Libro& p);
  // "&Procesa": the checks, the question when a book of the company and portfolio(s) exists in
  // the period, and the deletion of the ticked kinds in one transaction. True when the
  // computation may start.
  static bool Procesa(const TCampos_Libro& c, TParametros_Libro& p);
};

// The remark dialog "Observacion." of a book line, asked through the dialog seam: the mark and
// the remark shown, and on "Acepta" the ones chosen.
class TPedido_Observacion final : public TPedido_Formulario {
 public:
  static constexpr const char* kTipo = "Observacion";
  QString Tipo() const override { return QLatin1String(kTipo); }
  bool bMarca = false;
  QString sObservacion;
  bool bAcepta_Observacion = false;
};

// The viewer's filters.
struct TFiltros_Libro {
  QString sCartera;
  bool bConsolida = false;
  bool bEmisor = false;
  QString sEmisor;
  bool bInstrumento = false;
  QString sInstrumento;
};

class TLibro_Pagos {
 public:
  TLibro_Pagos();
  TLibro_Pagos(const TLibro_Pagos&) = delete;
  TLibro_Pagos& operator=(const TLibro_Pagos&) = delete;

  static const QString kTitulo_Exporta;  // " Libro Pagos"
  TTablaMemoria T_Tmp_Pagos{nullptr, QStringLiteral("T_Tmp_Pagos")};
  // The panel shown while the selection appends lines ("Buscando Información ......!"); an
  // empty text hides it. The screen lets its messages run there.
  std::function<void(const QString&)> Aviso_Busqueda;

  // The period the viewer was created (or last asked) with.
  TFecha dFecha_Inicial, dFecha_Final;
  QString Caption() const;

  // "&Selección": the three grouped selections of the period; false with the portfolio's box.
  bool Selecciona(const TFiltros_Libro& f);
  // The remark dialog's answer for line `fila`: its mark and remark, and the remark stored
  // under the line's five key columns (delete and insert in one transaction).
  bool Guarda_Observacion(int fila, bool bMarca, const QString& sObservacion);
  // Double click on line `fila`: the remark dialog, and on "Acepta" the write.
  bool Observa(int fila);
};
