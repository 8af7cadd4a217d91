#pragma once
// The recognition-bond collections of "Mantenedor de Pagos de Bonos de Reconocimiento",
// without a window: the selection of bought items with additional data that mature in a range,
// with the nominal still held, into T_TmpBR_Pagos; the rules of the detail dialog's fields;
// "&Marca Todo Impago"; the save of the changed rows to KX_TRA_OMD_DAT_ADI (a row that a
// treasury close covers is refused); the descending sort on a column of the table.
#include <QString>
#include <functional>

#include "Dialogos.h"
#include "Fecha.h"
#include "Listas_Cartera.h"
#include "Tabla_Memoria.h"

struct TParametros_BR {
  QString sCartera;
  bool bConsolida = false;
  TFecha dFecha_Desde, dFecha_Hasta;
  bool bPendientes = false;  // "Sólo Pendientes de Pago a Fecha Hasta"
  bool bInstrumento = false;
  QString sInstrumento;
  bool bEmisor = false;
  QString sEmisor;
  bool bFolio = false;
  QString sFolio;
  int iItem = 0;
  bool bNemotecnico = false;
  QString sNemotecnico;
};

enum class TCampo_BR { Ninguno, Cartera, Fecha_Desde, Fecha_Hasta };

class TPagos_BR;

// The detail dialog "Detalle Pago (BR)" of one working row, asked through the dialog seam; its
// fields apply the rules of TPagos_BR on that row.
class TPedido_Detalle_BR_Pago final : public TPedido_Formulario {
 public:
  static constexpr const char* kTipo = "DetalleBRPago";
  QString Tipo() const override { return QLatin1String(kTipo); }
  TPagos_BR* Pagos = nullptr;
  int iFila = 0;
};

class TPagos_BR {
 public:
  TPagos_BR();
  TPagos_BR(const TPagos_BR&) = delete;
  TPagos_BR& operator=(const TPagos_BR&) = delete;

  static const QString kCaption;  // "Mantenedor de Pagos de Bonos de Reconocimiento"
  TTablaMemoria T_TmpBR_Pagos{nullptr, QStringLiteral("T_TmpBR_Pagos")};
  // The portfolio list by the user's profile and the instrument list.
  TListas_Cartera Listas;
  bool bDatos_Cargados = false;
  QString sOrden;
  // The panel shown while a selection fills the table ("Buscando Información ......"); an
  // empty text hides it. The screen lets its messages run there.
  std::function<void(const QString&)> Aviso_Busqueda;

  // The checks, in order; the failing one's box and the field to focus.
  TCampo_BR Verifica(const TParametros_BR& p);
  // The selection (after the checks): the sold nominal reloaded up to today, the items with
  // nominal left; false when the checks fail or the statement does.
  bool Selecciona(const TParametros_BR& p);

  // "&Grabar" is enabled by every change and disabled by a selection and a save.
  bool bGrabar = false;
  // The detail dialog on row `fila`: OK keeps what it changed, anything else restores the row.
  bool Edita(int fila);

  // The detail dialog's rules on row `fila`; each marks the row changed.
  void Sale_Fecha_Cobro(int fila, TFecha dFecha, bool bLegible);
  // False when an amount is given without a readable collection date (its box; nothing changes).
  bool Sale_Valor_Cobrado(int fila, double fValor, const QString& sEstado);
  // Every row unpaid ("VN"), nothing written.
  void Marca_Todo_Impago();
  // Writes the changed rows; "Grabación Finalizada" when every one was written.
  bool Graba();
  // Descending on a column of the table; false (unchanged) for a name that is not one.
  bool Ordena(const QString& sCampo);

  // The debtor of a row.
  QString Nombre_Deudor(int fila) const;
};
