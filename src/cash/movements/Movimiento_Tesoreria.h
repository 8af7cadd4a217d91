#pragma once
// The treasury movement of one movement screen: the transaction's definition, the working
// company, the three in-memory tables of the movement, the state of its record and of the
// screen's controls, and every check, save, annulment and load. It needs no window: the screen
// binds its fields to the record, shows the state kept here, and every question goes through the
// dialog seam. Each screen has its own instance, so several screens keep their movements and
// working companies apart.
#include <QString>
#include <QVariant>

#include "Fecha.h"
#include "Tabla_Memoria.h"

// The record: closed (no movement), a new movement, a saved or loaded one, or one being changed.
enum class TEstado_Registro { Cerrado, Inserta, Consulta, Edita };

// The items of the matching group "Calce", in order.
enum class TCalce { Ambos = 0, En_Calce = 1, No_En_Calce = 2 };

// The lookup lists of the entry fields.
enum class TLista { Tipo_Movimiento, Cartera, Motivo, Moneda };

// What the screen enables and shows.
struct TControles_Movimiento {
  bool bCampos = false;    // date, type, portfolio, reason and currency fields
  bool bDialogos = false;  // "Datos Adicionales Patrimonio" and "Detalle Cuenta Banco"
  bool bBusqueda = true;   // "Ver movimientos anteriores"
  bool bCalce = true;      // the matching group enabled
  bool bCalce_Visible = false;
  bool bObliga_Omd = false;  // the link box "Obliga OMD" enabled
  bool bEnlace = false;      // the operation folio, the item and their searches
  // Rights of the option.
  bool bInserta = false;
  bool bAnula = false;
  bool bModifica = false;
  bool bDetalle_Cuenta_Visible = false;
};

class TMovimiento_Tesoreria {
 public:
  TMovimiento_Tesoreria();
  TMovimiento_Tesoreria(const TMovimiento_Tesoreria&) = delete;
  TMovimiento_Tesoreria& operator=(const TMovimiento_Tesoreria&) = delete;

  static const QString kCaption;  // "Movimientos de Tesorería"

  // The transaction of the screen and its definition.
  QString sTransaccion;
  QString sRelacion;
  QString sSistema;
  QString sDescripcion_Transaccion;
  QString pcTitulo_Errores;  // the title of the screen's boxes
  QString sParametro_Prg;    // handed on to the movements export
  QString sMoneda_Cartera;   // the portfolio's currency, refreshed by each validation
  // The company of the movement: every close, cancellation, folio and duplicate test and every
  // read and write of the movement uses it. Set from the portfolio whenever it is picked from
  // its list, left or validated, and from the row chosen in a search.
  QString sEmpresa;

  QString sCaption;          // the screen's caption
  QString sEtiqueta_Moneda;  // "(CLP)" beside the portfolio
  TCalce Calce = TCalce::Ambos;
  TControles_Movimiento Controles;

  // The working copy: the movement record, its additional data and its account rows.
  TTablaMemoria T_Master_Prdx{nullptr, QStringLiteral("T_Master_Prdx")};
  TTablaMemoria T_Datos_Adic{nullptr, QStringLiteral("T_Datos_Adic")};
  TTablaMemoria T_Det_Ctas{nullptr, QStringLiteral("T_Det_Ctas")};
  // The lookups of the entry fields.
  TTablaMemoria Lista_Tipos{nullptr, QStringLiteral("Lista_Tipos")};
  TTablaMemoria Lista_Carteras{nullptr, QStringLiteral("Lista_Carteras")};
  TTablaMemoria Lista_Motivos{nullptr, QStringLiteral("Lista_Motivos")};
  TTablaMemoria Lista_Monedas{nullptr, QStringLiteral("Lista_Monedas")};
  TTablaMemoria& Lista(TLista lista);

  TEstado_Registro Estado() const { return estado_; }
  // Insert or edit state: the only states in which the record takes input.
  bool En_Edicion() const { return estado_ == TEstado_Registro::Inserta || estado_ == TEstado_Registro::Edita; }

  // Reads the transaction's definition; false, after its box, when it has none. On success the
  // caption is the transaction's description.
  bool Lee_Definicion(const QString& sCodigo);
  // Creation: opens the lookups, reads the rights and sets the controls.
  void Crea();
  // Rebuilds the three tables empty.
  bool Prepara_Movimiento();

  // A field of the record (empty, 0 or the zero date when there is no record).
  QVariant Valor(const QString& sCampo) const;
  QString Texto(const QString& sCampo) const;
  double Numero(const QString& sCampo) const;
  TFecha Fecha_Movimiento() const;
  QString Folio() const { return Texto(QStringLiteral("Folio_Interno")).trimmed(); }
  // Writes a field of the record; false, changing nothing, when it is not in an entry state.
  bool Asigna(const QString& sCampo, const QVariant& valor);

  // Screen actions.
  void Inserta();
  void Modifica();
  // Validates and saves; true when both succeeded.
  bool Confirma();
  void Cancela();
  void Anula();
  // "Ver movimientos anteriores": the search, then the chosen movement's load.
  void Busca_Movimiento();
  // Loads a stored movement of the working company in browse state.
  bool Carga_Movimiento(const QString& sFolio);
  // Whether the additional-data and account dialogs may open (the movement validates).
  bool Permite_Dialogos() { return Valida_Movimiento(); }

  // Field events.
  void Cierra_Lista_Cartera();  // the portfolio's currency beside it
  void Sale_Cartera();          // the working company from the portfolio (unchanged when unknown)
  // A non-empty code that is not in its list: the field's box, and the field is cleared.
  bool Verifica_Codigo(TLista lista);
  void Cambia_Tipo_Movimiento();
  void Cambia_Obliga_Omd();
  void Busca_Folio_Transaccion();
  void Busca_Item_Omd();

  // Closing the screen: while the record is in an entry state, asks whether to lose the changes.
  bool Puede_Cerrar();

  bool Valida_Movimiento();
  // The account lines' amounts have at most the movement currency's decimals on its date (a line
  // typed under another currency is refused, never stored as what its grid shows); false after
  // the box naming the first line that does not.
  bool Valida_Cuentas();
  bool Graba_Movimiento();

 private:
  void Abre_Listas();
  // True, after the close message, when a treasury close locks the date.
  bool Existe_Cierre_Tesoreria(TFecha dFecha);
  void Mensaje(const QString& sTexto, const QString& sCaption);

  TEstado_Registro estado_ = TEstado_Registro::Cerrado;
};

// What the matching group stores: "Ambos" " ", "En Calce" "S", "No en Calce" "N".
QString Texto_Calce(TCalce calce);
