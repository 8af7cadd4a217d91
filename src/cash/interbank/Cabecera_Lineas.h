#pragma once
// The header-and-lines editor of the inter-bank and commitment screens, without a window: a
// header memory table (at most one row) and a lines memory table, the entry states, the
// treasury close test, the internal folio taken before the transaction, the save that deletes
// every stored row of the header's key and inserts the current lines in one transaction, the
// delete, and the cancel and close questions. Each screen derives from it with its tables, its
// checks and its statements; the screen's form only binds its fields and shows the state kept
// here.
#include <QList>
#include <QString>
#include <QVariant>

#include "Dialogos.h"
#include "Fecha.h"
#include "Tabla_Memoria.h"

// Empty (nothing loaded), a new header, a saved or loaded one, one being modified.
enum class TEstado_Cabecera { Vacia, Nueva, Cargada, Modificada };

struct TControles_Cabecera {
  // Rights of the option.
  bool bInserta = false;
  bool bElimina = false;
  bool bModifica = false;
  // The header's key fields and the search button.
  bool bCampos = true;
  bool bBusqueda = true;
};

// A box to show once the transaction has ended.
struct TFalla_Grabacion {
  QString sTexto;
  QString sCaption;
  TTipoDialogo Tipo = TTipoDialogo::Error;
};
using TFallas_Grabacion = QList<TFalla_Grabacion>;

class TCabecera_Lineas {
 public:
  TCabecera_Lineas(const QString& sTransaccion, const QString& sCaption);
  virtual ~TCabecera_Lineas() = default;
  TCabecera_Lineas(const TCabecera_Lineas&) = delete;
  TCabecera_Lineas& operator=(const TCabecera_Lineas&) = delete;

  const QString sTransaccion;  // "INTER", "COMP"
  const QString sCaption;      // the screen's caption
  TTablaMemoria T_Cabecera{nullptr, QStringLiteral("T_Cabecera")};
  TTablaMemoria T_Detalle{nullptr, QStringLiteral("T_Detalle")};
  TControles_Cabecera Controles;
  // Component name of the field the last command sends the focus to (empty: unchanged).
  QString sFoco;

  TEstado_Cabecera Estado() const { return estado_; }
  bool En_Edicion() const { return estado_ == TEstado_Cabecera::Nueva || estado_ == TEstado_Cabecera::Modificada; }
  bool Cargado() const { return estado_ == TEstado_Cabecera::Cargada; }

  // Creation: the rights of the inter-bank option and the empty tables.
  void Crea();

  // A field of the header (empty, 0 or the zero date when there is none).
  QVariant Valor(const QString& sCampo) const;
  QString Texto(const QString& sCampo) const;
  TFecha Fecha() const;  // the header's date field; the zero date when empty or unread
  QString Folio() const { return Texto(QStringLiteral("Folio_Interno")).trimmed(); }
  // Writes a header field; false, changing nothing, outside the entry states.
  bool Asigna(const QString& sCampo, const QVariant& valor);

  // Commands of the screen.
  void Inserta();
  void Modifica();
  // Validates and saves; true when the movement was written.
  bool Graba();
  void Elimina();
  // Cancels the header being edited, after the question while editing.
  void Cancela();
  // Closing the screen: while editing, asks whether to lose the changes.
  bool Puede_Cerrar();

  // Line commands (only while editing); true when the lines changed.
  bool Inserta_Linea();
  bool Modifica_Linea(int iFila);
  bool Elimina_Linea(int iFila);

 protected:
  virtual void Define_Tablas() = 0;
  virtual QString Campo_Fecha() const = 0;
  // The portfolio the close test uses (empty: the whole company).
  virtual QString Cartera_Cierre() const = 0;
  // The field that takes the focus after new and cancel.
  virtual QString Foco_Inicial() const = 0;
  virtual QString Foco_Cancela() const = 0;
  // The header's own checks, each with its box and focus.
  virtual bool Valida_Cabecera() = 0;
  // The lines as the header now stands (after "No Existen Registros en Detalle "); false with
  // its box.
  virtual bool Valida_Lineas() { return true; }
  virtual bool Permite_Linea_Nueva() const { return true; }
  // The line dialog on a row (a new one at the end when bNueva); on OK the row holds the line.
  virtual bool Edita_Linea(int iFila, bool bNueva) = 0;
  // Inside the transaction: false with the boxes to show after the rollback.
  virtual bool Borra_Movimiento(TFallas_Grabacion& fallas) = 0;
  virtual bool Inserta_Lineas(TFallas_Grabacion& fallas) = 0;
  // The delete command's own checks before its question, and its work after the key's delete.
  virtual bool Puede_Eliminar() { return true; }
  virtual bool Borra_Dependientes(TFallas_Grabacion&) { return true; }

  // Empties both tables and puts a header in browse state with the values given (a load).
  void Carga_Cabecera(const QList<QPair<QString, QVariant>>& valores);
  void Vacia();
  bool Cierre_Bloquea();

 private:
  void Muestra_Fallas(const TFallas_Grabacion& fallas);
  TEstado_Cabecera estado_ = TEstado_Cabecera::Vacia;
};

// An empty text bound as empty text, never as NULL.
QString Texto_No_Nulo(const QString& texto);
