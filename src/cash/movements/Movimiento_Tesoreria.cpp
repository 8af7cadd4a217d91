/*
 * Keeps one treasury movement in memory and takes it through entry, checking, saving, loading and
 * annulment. The movement is row 0 of T_Master_Prdx, with extra data in T_Datos_Adic and its bank
 * accounts in T_Det_Ctas; company, transaction and internal folio are the key in the database.
 * Lee_Definicion and Crea prepare the transaction, the permissions and the lists. Inserta or
 * Modifica then opens an entry state, and Confirma checks the row and writes the tables in one
 * database transaction. Busca_Movimiento loads a stored movement for consultation, from which
 * Modifica or Anula can go on. The state in estado_ governs which of these steps is accepted.
 */
#include "Movimiento_Tesoreria.h"

#include <optional>

#include "Anulacion.h"
#include "Busqueda.h"
#include "Calendario.h"
#include "Cierre_Tesoreria.h"
#include "Cierres.h"
#include "Consulta.h"
#include "DM_Ayuda_Monedas.h"
#include "DM_Ayuda_Movimientos.h"
#include "DM_Ayuda_Transacciones.h"
#include "DM_Base_Datos.h"
#include "DM_Carteras.h"
#include "DM_Codigos_Generales.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Detalle_Cuentas.h"
#include "Empresas_Permitidas.h"
#include "Escritor_Pago.h"
#include "Folios.h"
#include "Formato_Numero.h"
#include "Mensajes.h"
#include "Parametros_Proceso.h"
#include "Permisos.h"
#include "Transaccion.h"
#include "Valores.h"

// Title while a new movement is typed and after Cancela; loading or confirming a movement replaces
// it with the transaction's description and the folio.
const QString TMovimiento_Tesoreria::kCaption = QStringLiteral("Movimientos de Tesorería");

namespace {
// One blank, not an empty text. Both folio requests in Graba_Movimiento pass it, so the internal
// and the pre-printed folio are asked for under the same entity.
const QString kEntidad = QStringLiteral(" ");
// The motive that lets Valida_Movimiento accept an amount of zero or less. It is compared after
// trimming but with its exact capitals.
const QString kApertura = QStringLiteral("APERTURA");

// A text of blanks counts as empty too, so a column padded with spaces reads as having no value.
bool Vacio(const QString& texto) { return texto.trimmed().isEmpty(); }

// Empty text is written as empty text, never as NULL.
QString No_Nulo(const QString& texto) { return texto.isNull() ? QStringLiteral("") : texto; }

// The key fields must be the first ones added to a table: Prepara_Movimiento later reaches them by
// position, 0 to 2.
void Define_Campos_Clave(TTablaMemoria& t) {
  t.Agrega_Campo(QStringLiteral("Empresa"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Transaccion"), TTipoCampo::Texto, 10);
  t.Agrega_Campo(QStringLiteral("Folio_Interno"), TTipoCampo::Texto, 15);
}

// The boxes of a failed step of the save, shown when it goes out of scope: declared before the
// save's transaction, after its rollback.
struct TCajas_Paso {
  // A copy of the exception, because the box is shown long after the catch block that received it
  // has ended.
  std::optional<EErrorBaseDatos> error;
  // Stays empty for a statement without a text of its own; then the SQL error box is the single
  // one shown.
  QString sPaso;
  // Runs on a successful save as well; both fields are empty then and no box appears.
  ~TCajas_Paso() {
    if (error) Muestra_Error_SQL(*error);
    if (!sPaso.isEmpty())
      Mensaje_Opciones(sPaso, QStringLiteral("Base de Datos"), TTipoDialogo::Error, {TBoton::Aceptar});
  }
};

// One statement of the save: runs it, and on a database error keeps the error, then the box
// naming the statement (when there is one).
bool Ejecuta_Paso(TQuery& q, const QString& sError, TCajas_Paso& cajas) {
  // Database errors alone are turned into a false result; another kind of exception goes on to the
  // caller.
  try {
    q.ExecSQL();
    return true;
  } catch (const EErrorBaseDatos& e) {
    // Nothing is shown at this point because the save's transaction is still open, and a box would
    // keep its locks for as long as the user takes to answer.
    cajas.error = e;
    cajas.sPaso = sError;
    return false;
  }
}

// The statement must hold all three key parameters. Several statements write them in lower case
// (:folio_interno), so this relies on parameter names being matched without regard to case.
void Liga_Clave(TQuery& q, const QString& sEmpresa, const QString& sTransaccion, const QString& sFolio) {
  q.ParamByName(QStringLiteral("Empresa")).AsString(No_Nulo(sEmpresa));
  q.ParamByName(QStringLiteral("Transaccion")).AsString(No_Nulo(sTransaccion));
  q.ParamByName(QStringLiteral("Folio_Interno")).AsString(No_Nulo(sFolio));
}
}  // namespace

// Ambos is written as one blank. Carga_Movimiento turns S and N back into their values and takes
// any other text as Ambos, so the three values survive a save and a load even if the blank comes
// back trimmed.
QString Texto_Calce(TCalce calce) {
  switch (calce) {
    case TCalce::En_Calce: return QStringLiteral("S");
    case TCalce::No_En_Calce: return QStringLiteral("N");
    case TCalce::Ambos: break;
  }
  return QStringLiteral(" ");
}

// Defines the fields of the three tables at once, so that looking up a field before the first
// movement finds a definition, with no row yet.
TMovimiento_Tesoreria::TMovimiento_Tesoreria() { Prepara_Movimiento(); }

// Hands out the list itself, not a copy, so what a caller changes in it is seen by
// Valida_Movimiento and Verifica_Codigo.
TTablaMemoria& TMovimiento_Tesoreria::Lista(TLista lista) {
  switch (lista) {
    case TLista::Tipo_Movimiento: return Lista_Tipos;
    case TLista::Cartera: return Lista_Carteras;
    case TLista::Motivo: return Lista_Motivos;
    case TLista::Moneda: break;
  }
  // Reached for TLista::Moneda; placed after the switch, it also gives the function a result on
  // every path.
  return Lista_Monedas;
}

// Reads the transaction's definition and takes a NULL Relacion as a definition error. The code is
// kept in sTransaccion before the query runs, while the relation, system, description and caption
// change only when the definition is good.
bool TMovimiento_Tesoreria::Lee_Definicion(const QString& sCodigo) {
  sTransaccion = sCodigo;
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Relacion, Codigo_Sistema, Descripcion FROM KX_SYS_TRANSACCION"));
  q.SQL.Add(QStringLiteral("WHERE Codigo_Transaccion = :Codigo_Transaccion"));
  q.ParamByName(QStringLiteral("Codigo_Transaccion")).AsString(sCodigo);
  q.Open();
  const TCampo relacion = q.FieldByName(QStringLiteral("Relacion"));
  if (relacion.IsNull()) {
    // Closed before the box, so the query does not stay open while the user reads it.
    q.Close();
    Mensaje_Opciones(QStringLiteral("¡Error en definición para transacción:") + sCodigo + QStringLiteral("!"),
                     pcTitulo_Errores, TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  sRelacion = relacion.AsString();
  sSistema = q.FieldByName(QStringLiteral("Codigo_Sistema")).AsString();
  sDescripcion_Transaccion = q.FieldByName(QStringLiteral("Descripcion")).AsString();
  q.Close();
  sCaption = sDescripcion_Transaccion;
  // From here on the boxes that use pcTitulo_Errores carry this transaction's description; the
  // error box above still shows the previous title.
  pcTitulo_Errores = sCaption;
  sParametro_Prg = sCodigo;
  return true;
}

void TMovimiento_Tesoreria::Crea() {
  Abre_Listas();
  Controles.bDialogos = false;
  Controles.bBusqueda = true;
  // Both permission queries fill these same four variables, so the results of the first must be
  // used before the second call overwrites them.
  bool bEjecuta = false, bInserta = false, bElimina = false, bModifica = false;
  Permisos_Programa(sempresa_usuario, sperfil_usuario, QStringLiteral("ZEV_TE_01_03"), bEjecuta, bInserta, bElimina,
                    bModifica);
  // Of the first program only the permission to run it matters: it decides whether the account
  // detail is visible.
  Controles.bDetalle_Cuenta_Visible = bEjecuta;
  Permisos_Programa(sempresa_usuario, sperfil_usuario, QStringLiteral("ZEV_TE_01_01"), bEjecuta, bInserta, bElimina,
                    bModifica);
  Controles.bInserta = bInserta;
  // The delete permission governs annulment, which keeps the movement's own row and removes just
  // its cash flow.
  Controles.bAnula = bElimina;
  Controles.bModifica = bModifica;
  Controles.bCalce_Visible = Transaccion_Implica(sempresa_usuario, QStringLiteral("CALCE"));
}

// Defines each list again before filling it, so a second call reloads the lists. The code is the
// first field in all four, and Valida_Movimiento counts on that when it reads the portfolio code
// at position 0.
void TMovimiento_Tesoreria::Abre_Listas() {
  // Movement types and motives are both groups of the same code table and differ just in the group
  // asked for, so one function fills either list.
  const auto codigos = [](TTablaMemoria& t, const QString& sGeneral) {
    t.Limpia_Definicion();
    t.Agrega_Campo(QStringLiteral("COD_DETAIL"), TTipoCampo::Texto, 10, QStringLiteral("Código"));
    // The group goes into the column title: for the movement types it reads "Descripción
    // (EGRING)".
    t.Agrega_Campo(QStringLiteral("DESC_DETAIL"), TTipoCampo::Texto, 60,
                   QStringLiteral("Descripción (") + sGeneral + QStringLiteral(")"));
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT COD_DETAIL, DESC_DETAIL FROM KX_SYS_COD_DET WHERE Cod_General = :Cod_General"));
    q.SQL.Add(QStringLiteral("ORDER BY COD_DETAIL"));
    q.ParamByName(QStringLiteral("Cod_General")).AsString(sGeneral);
    q.Open();
    t.Llena_Desde(q);
    q.Close();
  };
  codigos(Lista_Tipos, QStringLiteral("EGRING"));
  codigos(Lista_Motivos, QStringLiteral("MOTTESORE"));

  Lista_Monedas.Limpia_Definicion();
  Lista_Monedas.Agrega_Campo(QStringLiteral("COD_MONEDA"), TTipoCampo::Texto, 15, QStringLiteral("Moneda"));
  Lista_Monedas.Agrega_Campo(QStringLiteral("DESCRIPCION_MONEDA"), TTipoCampo::Texto, 60,
                             QStringLiteral("Descripción"));
  {
    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT cod_moneda, descripcion_moneda FROM KX_SYS_MONEDAS WHERE tipo_moneda = 'M'"));
    q.SQL.Add(QStringLiteral("ORDER BY cod_moneda"));
    q.Open();
    Lista_Monedas.Llena_Desde(q);
    q.Close();
  }

  Lista_Carteras.Limpia_Definicion();
  Lista_Carteras.Agrega_Campo(QStringLiteral("COD_CARTERA"), TTipoCampo::Texto, 10, QStringLiteral("Código Cartera"));
  Lista_Carteras.Agrega_Campo(QStringLiteral("DESCRIPCION"), TTipoCampo::Texto, 60,
                              QStringLiteral("Descripción Cartera"));
  // Carried in the list because Valida_Movimiento takes the working company from the row of the
  // chosen portfolio.
  Lista_Carteras.Agrega_Campo(QStringLiteral("COD_EMPRESA"), TTipoCampo::Texto, 10, QStringLiteral("Empresa"));
  const QStringList empresas = Empresas_Permitidas();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT COD_CARTERA, DESCRIPCION, COD_EMPRESA FROM KX_FIN_CARTERAS"));
  // The condition is built for a number of companies and Liga_Empresas then binds that many
  // values. Both must use the same list, which is why it is read once into a variable.
  q.SQL.Add(QStringLiteral("WHERE ") + Condicion_Empresas(QStringLiteral("COD_EMPRESA"), empresas.size()));
  q.SQL.Add(QStringLiteral("ORDER BY COD_CARTERA"));
  Liga_Empresas(q, empresas);
  q.Open();
  Lista_Carteras.Llena_Desde(q);
  q.Close();
}

// Defines the three tables afresh. Inserta and Carga_Movimiento call it before appending their
// row, since everything afterwards works on row 0. The names of the main fields must equal the
// columns of KX_TES_TRANSACC, as Carga_Movimiento copies by name.
bool TMovimiento_Tesoreria::Prepara_Movimiento() {
  TTablaMemoria& m = T_Master_Prdx;
  m.Limpia_Definicion();
  Define_Campos_Clave(m);
  m.Agrega_Campo(QStringLiteral("Fecha_Movimiento"), TTipoCampo::Fecha);
  m.Agrega_Campo(QStringLiteral("Tipo_Movimiento"), TTipoCampo::Texto, 10);
  m.Agrega_Campo(QStringLiteral("cartera"), TTipoCampo::Texto, 10);
  m.Agrega_Campo(QStringLiteral("moneda_cartera"), TTipoCampo::Texto, 10);
  m.Agrega_Campo(QStringLiteral("monto_um_cartera"), TTipoCampo::Flotante);
  m.Agrega_Campo(QStringLiteral("login_usuario"), TTipoCampo::Texto, 10);
  m.Agrega_Campo(QStringLiteral("folio_preimpreso"), TTipoCampo::Texto, 15);
  m.Agrega_Campo(QStringLiteral("Fecha_Hora"), TTipoCampo::Fecha);
  m.Agrega_Campo(QStringLiteral("observacion"), TTipoCampo::Texto, 50);
  m.Agrega_Campo(QStringLiteral("Folio_Transaccion"), TTipoCampo::Texto, 15);
  m.Agrega_Campo(QStringLiteral("Item_Omd"), TTipoCampo::Flotante);
  m.Agrega_Campo(QStringLiteral("Motivo_Operacion"), TTipoCampo::Texto, 10);
  m.Agrega_Campo(QStringLiteral("Incluye_Omd"), TTipoCampo::Texto, 1);
  m.Agrega_Campo(QStringLiteral("En_Calce"), TTipoCampo::Texto, 10);
  // Kept apart from moneda_cartera: this currency is chosen for the movement, while the other is
  // copied from the portfolio's definition when saving.
  m.Agrega_Campo(QStringLiteral("Moneda_Movimiento"), TTipoCampo::Texto, 15);

  T_Datos_Adic.Limpia_Definicion();
  Define_Campos_Clave(T_Datos_Adic);
  T_Datos_Adic.Agrega_Campo(QStringLiteral("Por_Cuenta_De"), TTipoCampo::Texto, 10);
  T_Datos_Adic.Agrega_Campo(QStringLiteral("Valor_Cuota"), TTipoCampo::Flotante);
  T_Datos_Adic.Agrega_Campo(QStringLiteral("Nro_Cuotas"), TTipoCampo::Flotante);

  T_Det_Ctas.Limpia_Definicion();
  Define_Campos_Clave(T_Det_Ctas);
  // Define_Campos_Clave gives the key fields no titles because the other two tables do without
  // them; here they are set by position, in the order it added them.
  T_Det_Ctas.Campo(0).Etiqueta = QStringLiteral("Empresa");
  T_Det_Ctas.Campo(1).Etiqueta = QStringLiteral("Transaccion");
  T_Det_Ctas.Campo(2).Etiqueta = QStringLiteral("Folio Interno");
  T_Det_Ctas.Agrega_Campo(QStringLiteral("Banco"), TTipoCampo::Texto, 10, QStringLiteral("Banco"));
  T_Det_Ctas.Agrega_Campo(QStringLiteral("Cta_Cte"), TTipoCampo::Texto, 30, QStringLiteral("Cta.Cte."));
  T_Det_Ctas.Agrega_Campo(QStringLiteral("Monto"), TTipoCampo::Flotante, 0, QStringLiteral("Monto")).Mascara =
      QStringLiteral("#,##0.00");
  return true;
}

// Texto, Numero and Fecha_Movimiento all read through here. With no row or an unknown field it
// returns an invalid QVariant, so a misspelt field name raises no error and just reads as having
// no value.
QVariant TMovimiento_Tesoreria::Valor(const QString& sCampo) const {
  const TTablaMemoria& m = T_Master_Prdx;
  const int c = m.Indice_Campo(sCampo);
  if (m.IsEmpty() || c < 0) return {};
  return m.Valor(0, c);
}

QString TMovimiento_Tesoreria::Texto(const QString& sCampo) const { return Valor_Texto(Valor(sCampo)); }

double TMovimiento_Tesoreria::Numero(const QString& sCampo) const { return Valor_Numero(Valor(sCampo)); }

TFecha TMovimiento_Tesoreria::Fecha_Movimiento() const {
  return Valor_Fecha(Valor(QStringLiteral("Fecha_Movimiento")));
}

// Writes only in an entry state, with a row present and a known field; otherwise it returns false
// and changes nothing. Other methods lean on this: Cambia_Tipo_Movimiento can run on a movement in
// consultation without altering its data.
bool TMovimiento_Tesoreria::Asigna(const QString& sCampo, const QVariant& valor) {
  if (!En_Edicion() || T_Master_Prdx.IsEmpty()) return false;
  const int c = T_Master_Prdx.Indice_Campo(sCampo);
  if (c < 0) return false;
  T_Master_Prdx.Asigna(0, c, valor);
  return true;
}

void TMovimiento_Tesoreria::Mensaje(const QString& sTexto, const QString& sCaption_Mensaje) {
  Mensaje_Opciones(sTexto, sCaption_Mensaje, TTipoDialogo::Advertencia, {TBoton::Aceptar});
}

// Looks up the close with sEmpresa as it stands, so Valida_Movimiento sets the company from the
// portfolio before calling it. The callers just stop on true and add no box of their own.
bool TMovimiento_Tesoreria::Existe_Cierre_Tesoreria(TFecha dFecha) {
  return Cierre_Tesoreria_Bloquea(sEmpresa, Texto(QStringLiteral("cartera")), dFecha, sCaption);
}

void TMovimiento_Tesoreria::Inserta() {
  sCaption = kCaption;
  Controles.bDialogos = true;
  Controles.bCampos = true;
  Controles.bBusqueda = false;
  sEtiqueta_Moneda.clear();
  Prepara_Movimiento();
  T_Master_Prdx.Append();
  // Must come after the row is appended and before the first Asigna, which refuses to write
  // without a row or outside an entry state.
  estado_ = TEstado_Registro::Inserta;
  Asigna(QStringLiteral("Incluye_Omd"), QStringLiteral("N"));
  Asigna(QStringLiteral("Transaccion"), sTransaccion);
  Controles.bCalce = true;
  // With no type chosen yet this ends with Incluye_Omd at N, the linked folio empty, the item at 0
  // and the link controls off.
  Cambia_Tipo_Movimiento();
}

// Opens a movement in consultation for editing. Nothing happens, and no box of its own shows, when
// no movement is loaded or it has no folio; an annulled or confirmed one is refused with a
// message.
void TMovimiento_Tesoreria::Modifica() {
  Controles.bDialogos = true;
  Controles.bBusqueda = false;
  if (Existe_Cierre_Tesoreria(Fecha_Movimiento())) return;
  if (estado_ != TEstado_Registro::Consulta || Folio().isEmpty()) return;
  if (Existe_Anulacion(sEmpresa, sTransaccion, Folio(), QStringLiteral("I"))) {
    Mensaje(QStringLiteral("Registro Anulado. No se puede editar"), pcTitulo_Errores);
  } else if (!Vacio(Texto(QStringLiteral("folio_preimpreso")))) {
    // Having a pre-printed folio is what marks a movement as confirmed, so answering yes in
    // Graba_Movimiento ends the editing of that movement.
    Mensaje(QStringLiteral("Transacción Confirmada. No se puede editar"), pcTitulo_Errores);
  } else {
    Controles.bCampos = true;
    // Set before the calls below, because Asigna and Cambia_Obliga_Omd change data in an entry
    // state only.
    estado_ = TEstado_Registro::Edita;
    Asigna(QStringLiteral("Transaccion"), sTransaccion);
    Cambia_Tipo_Movimiento();
  }
}

// The steps run in this order and stop at the first false: the accounts are not checked while the
// movement has errors, and nothing is written until both checks pass. A failed check leaves the
// state and the controls as they were, so the user can correct and try again.
bool TMovimiento_Tesoreria::Confirma() {
  if (!En_Edicion()) return false;
  if (!Valida_Movimiento() || !Valida_Cuentas() || !Graba_Movimiento()) return false;
  Controles.bCampos = false;
  Controles.bObliga_Omd = false;
  Controles.bEnlace = false;
  Controles.bCalce = false;
  Controles.bBusqueda = true;
  Controles.bDialogos = true;
  return true;
}

// Drops the row without writing to the database. The Cerrado state then makes Modifica and Anula
// do nothing until another movement is loaded.
void TMovimiento_Tesoreria::Cancela() {
  Controles.bDialogos = false;
  Controles.bCampos = false;
  Controles.bBusqueda = true;
  Controles.bCalce = true;
  sCaption = kCaption;
  estado_ = TEstado_Registro::Cerrado;
  T_Master_Prdx.EmptyTable();
}

// Goes through all the checks and shows a box for each one that fails, instead of stopping at the
// first. It also prepares the save: in an entry state it sets sEmpresa from the portfolio, and it
// leaves the portfolio's currency in sMoneda_Cartera. Graba_Movimiento uses both, so it has to run
// after this.
bool TMovimiento_Tesoreria::Valida_Movimiento() {
  bool ok = true;
  const auto falla = [&](const QString& sTexto) {
    Mensaje(sTexto, pcTitulo_Errores);
    ok = false;
  };
  // The working company follows the portfolio in the field, however it was entered; in an entry
  // state the portfolio must be one of the allowed companies' (its list).
  bool bPermitida = true;
  if (En_Edicion()) {
    const QString sCartera = Texto(QStringLiteral("cartera")).trimmed();
    // Starts as not allowed: an empty list, or a portfolio missing from it, reaches check 5 as an
    // error. Outside an entry state the list is not consulted.
    bPermitida = false;
    const int empresa = Lista_Carteras.Indice_Campo(QStringLiteral("COD_EMPRESA"));
    for (int f = 0; f < Lista_Carteras.RecordCount() && !bPermitida; ++f)
      if (Lista_Carteras.Valor(f, 0).toString().trimmed() == sCartera) {
        bPermitida = true;
        sEmpresa = Lista_Carteras.Valor(f, empresa).toString().trimmed();
        // The record's company is kept equal to the member, since the queries use the member and
        // the record shows the field.
        Asigna(QStringLiteral("Empresa"), sEmpresa);
      }
  }
  // 1. The date, the zero date when there is none.
  const TFecha dFecha = Fecha_Movimiento();
  if (dFecha.Es_Nula()) falla(QStringLiteral("¡Fecha de Movimiento no es válida!"));
  // 2. The treasury close.
  if (Existe_Cierre_Tesoreria(dFecha)) ok = false;
  // 3. The movement type.
  QString sDescripcion;
  bool bEncontrado = false;
  Leer_Codigo_General(QStringLiteral("EGRING"), Texto(QStringLiteral("Tipo_Movimiento")), sDescripcion, bEncontrado);
  if (!bEncontrado) falla(QStringLiteral("¡Tipo de Movimiento no es válido!"));
  // 4. The movement currency.
  const QString sMoneda = Texto(QStringLiteral("Moneda_Movimiento"));
  QString sTipo_Moneda, sDescripcion_Moneda, sUnidad;
  // Goes before Lee_Moneda_Tipo, which is handed the same sTipo_Moneda; the result of that second
  // call decides the check.
  Lee_Moneda(sMoneda, sTipo_Moneda, sDescripcion_Moneda, sUnidad);
  if (!Lee_Moneda_Tipo(sMoneda, sTipo_Moneda)) falla(QStringLiteral("¡Código Moneda no es válido!"));
  // 5 and 6. The portfolio of the working company, and its currency.
  QString sDescripcion_Cartera, sEntidad, sProrrateo;
  bool bCartera = false;
  // The currency goes into a member and not a local variable because Graba_Movimiento writes it to
  // both the movement and its cash flow.
  Leer_Cartera(sEmpresa, Texto(QStringLiteral("cartera")), sDescripcion_Cartera, sEntidad, sMoneda_Cartera, sProrrateo,
               bCartera);
  // Two ways to fail share one message: the portfolio is not found for the working company, or it
  // is not in the list of the allowed companies.
  if (!bCartera || !bPermitida) falla(QStringLiteral("¡Código de Cartera no es válido!"));
  if (Vacio(sMoneda_Cartera)) falla(QStringLiteral("¡Error en definición de cartera (No tiene moneda)!"));
  // 7. The amount; an opening movement may carry zero or less.
  if (Numero(QStringLiteral("monto_um_cartera")) <= 0 &&
      Texto(QStringLiteral("Motivo_Operacion")).trimmed() != kApertura)
    falla(QStringLiteral("¡Monto Movimiento no es válido!"));
  // 8. The linked investment operation.
  if (Texto(QStringLiteral("Incluye_Omd")) == QLatin1String("S")) {
    TQuery q;
    // The operation must belong to the working company and the movement's portfolio, and also
    // contain the given item. A correct folio with an item it lacks, or one of another portfolio,
    // returns no row and fails.
    q.SQL.Add(QStringLiteral("SELECT a.Folio_Interno FROM KX_TRA_OMD a JOIN KX_TRA_OMD_DET_RF b"));
    q.SQL.Add(
        QStringLiteral("  ON a.Empresa = b.Empresa AND a.Cartera = b.Cartera AND a.Folio_Interno = b.Folio_Interno"));
    q.SQL.Add(QStringLiteral("WHERE a.Empresa = :Empresa AND a.Folio_Interno = :Folio_Interno"));
    q.SQL.Add(QStringLiteral("AND b.Item_Omd = :Item_Omd AND a.Cartera = :Cartera"));
    q.ParamByName(QStringLiteral("Empresa")).AsString(sEmpresa);
    q.ParamByName(QStringLiteral("Folio_Interno")).AsString(Texto(QStringLiteral("Folio_Transaccion")).trimmed());
    q.ParamByName(QStringLiteral("Item_Omd")).AsFloat(Numero(QStringLiteral("Item_Omd")));
    q.ParamByName(QStringLiteral("Cartera")).AsString(Texto(QStringLiteral("cartera")));
    q.Open();
    const bool existe = !q.IsEmpty();
    q.Close();
    if (!existe) falla(QStringLiteral("¡ Datos de OMD( asociado a Mov.Extraordinario) No Son Válidos !"));
  }
  return ok;
}

// Checks the amount of each account against the movement's currency and date, and stops at the
// first one refused. A movement without accounts passes.
bool TMovimiento_Tesoreria::Valida_Cuentas() {
  TTablaMemoria& c = T_Det_Ctas;
  const auto texto = [&c](int fila, const char* campo) {
    return c.Celda(fila, c.Indice_Campo(QLatin1String(campo))).AsString().trimmed();
  };
  for (int fila = 0; fila < c.RecordCount(); ++fila) {
    // An empty answer means the amount is accepted. The first argument names the account in the
    // message: bank 001 and account 55-1 give "Cuenta 001 55-1, Monto".
    const QString sMotivo = Motivo_Monto_Cuenta(QStringLiteral("Cuenta ") + texto(fila, "Banco") + QStringLiteral(" ") +
                                                    texto(fila, "Cta_Cte") + QStringLiteral(", Monto"),
                                                c.Celda(fila, c.Indice_Campo(QStringLiteral("Monto"))).AsFloat(),
                                                Texto(QStringLiteral("Moneda_Movimiento")), Fecha_Movimiento());
    if (sMotivo.isEmpty()) continue;
    Mensaje(sMotivo, pcTitulo_Errores);
    return false;
  }
  return true;
}

// Saves the movement held in memory. Folio, confirmation and the final values are settled first,
// while no transaction is open, and then the rows of each table are deleted and inserted again.
// New and edited movements therefore share the same statements. It expects sEmpresa and
// sMoneda_Cartera as Valida_Movimiento left them.
bool TMovimiento_Tesoreria::Graba_Movimiento() {
  const QString sEmp = sEmpresa.trimmed();
  const QString sTran = sTransaccion.trimmed();
  TTablaMemoria& m = T_Master_Prdx;
  if (m.IsEmpty()) return false;
  m.First();

  // 1. A new movement takes its internal folio and must not exist yet.
  if (estado_ == TEstado_Registro::Inserta) {
    qint64 iFolio = 0;
    bool bOk = false;
    // The date that selects the folio definition comes from the server, so a wrong clock on the
    // workstation has no effect.
    Obtiene_Folio(sEmp, kEntidad, sTran, QStringLiteral("I"), Solo_Fecha(Obtiene_Fecha_Servidor()), iFolio, bOk);
    if (!bOk) {
      Mensaje_Opciones(QStringLiteral("No se encuentro definición vigente para folio\n") + sEmp +
                           QStringLiteral(" - ") + sTran + QStringLiteral("\n") +
                           QStringLiteral("Folio Actual es NULO\n") +
                           QStringLiteral("Avise al administrador del sistema"),
                       QStringLiteral("Sistema"), TTipoDialogo::Error, {TBoton::Aceptar});
      // Nothing has been written and the state is still Inserta, so the user can confirm again
      // once the folio is defined.
      return false;
    }
    const QString sFolio = QString::number(iFolio).trimmed();
    Asigna(QStringLiteral("Folio_Interno"), sFolio);
    // The extra data and the accounts carry their own copy of the key, and their statements below
    // read it from there. Both must receive the new folio, or their rows would not belong to this
    // movement.
    if (!T_Datos_Adic.IsEmpty()) {
      T_Datos_Adic.First();
      T_Datos_Adic.FieldByName(QStringLiteral("Folio_Interno")).AsString(sFolio);
    }
    for (int f = 0; f < T_Det_Ctas.RecordCount(); ++f)
      T_Det_Ctas.Celda(f, T_Det_Ctas.Indice_Campo(QStringLiteral("Folio_Interno"))).AsString(sFolio);

    TQuery q;
    q.SQL.Add(QStringLiteral("SELECT Folio_Interno FROM KX_TES_TRANSACC WHERE folio_interno = :folio_interno"));
    q.SQL.Add(QStringLiteral("AND transaccion = :transaccion AND empresa = :empresa"));
    Liga_Clave(q, sEmp, sTran, sFolio);
    q.Open();
    const bool existe = !q.IsEmpty();
    q.Close();
    // The save deletes the row with this key before inserting. Without this check, a folio given
    // out twice would replace the earlier movement instead of being rejected.
    if (existe) {
      Mensaje(QStringLiteral("Ya existe un movimiento con el folio ") + sFolio +
                  QStringLiteral(" verifique mantención de folios"),
              sCaption);
      return false;
    }
  }

  // 2. Confirmation: a pre-printed folio, or the internal one when none is given.
  if (Vacio(Texto(QStringLiteral("folio_preimpreso")))) {
    // Answering No still saves the movement, without a pre-printed folio: it gets no cash flow and
    // can be edited later. A movement that already has the folio is not asked about.
    if (Mensaje_Opciones(QStringLiteral("¡Desea Confirmar la operación!"), pcTitulo_Errores, TTipoDialogo::Confirmacion,
                         {TBoton::Si, TBoton::No}) == mrYes) {
      qint64 iPreimpreso = 0;
      bool bOk = false;
      Obtiene_Folio(sEmp, kEntidad, sTran, QStringLiteral("P"), Solo_Fecha(Obtiene_Fecha_Servidor()), iPreimpreso, bOk);
      // If the internal folio is 125 and the request yields 48, the movement is confirmed with 48;
      // if it yields none, with 125. Either way the field ends up filled, and that is what makes
      // the movement count as confirmed.
      Asigna(QStringLiteral("folio_preimpreso"), bOk ? QString::number(iPreimpreso) : Folio());
      sCaption = sDescripcion_Transaccion + QStringLiteral(" - ") + Folio() + QStringLiteral(" - ") +
                 QStringLiteral("Confirmado");
    }
  }

  // 3. Post the record.
  const TFecha dAhora = Obtiene_Fecha_Servidor();
  QString sObservacion = Texto(QStringLiteral("observacion")).trimmed();
  // An empty observation is stored as a single point. Only the value bound to the statement
  // changes; the record in memory keeps its empty text.
  if (sObservacion.isEmpty()) sObservacion = QStringLiteral(".");
  Asigna(QStringLiteral("moneda_cartera"), sMoneda_Cartera);
  Asigna(QStringLiteral("login_usuario"), sLogin_sistema);
  // The same moment is bound to fecha_hora in the insert, so memory and table agree without asking
  // the server twice.
  Asigna(QStringLiteral("Fecha_Hora"), dAhora.A_QDateTime_Sin_Zona());
  Asigna(QStringLiteral("En_Calce"), Texto_Calce(Calce));
  // Has to follow the last Asigna: from this line on, Asigna refuses to write to the record.
  estado_ = TEstado_Registro::Consulta;

  const QString sFolio = Folio();
  const QString sPreimpreso = Texto(QStringLiteral("folio_preimpreso")).trimmed();
  // Without the time of day, so the movement and the three dates of its cash flow carry the same
  // plain date.
  const TFecha dFecha = Solo_Fecha(Fecha_Movimiento());
  const double fMonto = Numero(QStringLiteral("monto_um_cartera"));

  // 4 to 11, in one transaction.
  TCajas_Paso cajas;
  // Declared after cajas because local objects are destroyed in reverse order. Each early return
  // below can thus simply leave: the transaction ends first, and the boxes come afterwards.
  TTransaccion transaccion;
  {
    TQuery q;
    // For a new movement this deletes no row, which is not an error; for an edited one it removes
    // the version that the insert below replaces.
    q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_TRANSACC WHERE folio_interno = :folio_interno"));
    q.SQL.Add(QStringLiteral("AND transaccion = :transaccion AND empresa = :empresa"));
    Liga_Clave(q, sEmp, sTran, sFolio);
    if (!Ejecuta_Paso(q, QStringLiteral("Error al Borrar Registro de Tabla KX_TES_TRANSACC"), cajas)) return false;
  }
  {
    TQuery q;
    // Runs whether or not the movement is confirmed, so a movement saved without confirmation is
    // left with no cash flow.
    q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING WHERE folio_interno = :folio_interno"));
    q.SQL.Add(QStringLiteral("AND transaccion = :transaccion AND empresa = :empresa"));
    Liga_Clave(q, sEmp, sTran, sFolio);
    if (!Ejecuta_Paso(q, QStringLiteral("Error al Borrar Registro de Tabla KX_TES_EGRING"), cajas)) return false;
  }
  {
    TQuery q;
    // Its 18 columns are the 18 fields that Prepara_Movimiento defines for the main table. A new
    // field has to be added there, in this column list, in VALUES and among the bindings.
    q.SQL.Add(QStringLiteral("INSERT INTO KX_TES_TRANSACC (empresa, transaccion, folio_interno, fecha_movimiento,"));
    q.SQL.Add(QStringLiteral("  tipo_movimiento, cartera, moneda_cartera, monto_um_cartera, login_usuario,"));
    q.SQL.Add(QStringLiteral("  folio_preimpreso, observacion, fecha_hora, Incluye_Omd, Folio_Transaccion, Item_Omd,"));
    q.SQL.Add(QStringLiteral("  Motivo_Operacion, En_Calce, Moneda_Movimiento)"));
    q.SQL.Add(QStringLiteral("VALUES (:empresa, :transaccion, :folio_interno, :fecha_movimiento,"));
    q.SQL.Add(QStringLiteral("  :tipo_movimiento, :cartera, :moneda_cartera, :monto_um_cartera, :login_usuario,"));
    q.SQL.Add(QStringLiteral("  :folio_preimpreso, :observacion, :fecha_hora, :Incluye_Omd, :Folio_Transaccion,"));
    q.SQL.Add(QStringLiteral("  :Item_Omd, :Motivo_Operacion, :En_Calce, :Moneda_Movimiento)"));
    Liga_Clave(q, sEmp, sTran, sFolio);
    q.ParamByName(QStringLiteral("fecha_movimiento")).AsDateTime(dFecha);
    q.ParamByName(QStringLiteral("tipo_movimiento"))
        .AsString(No_Nulo(Texto(QStringLiteral("Tipo_Movimiento")).trimmed()));
    q.ParamByName(QStringLiteral("cartera")).AsString(No_Nulo(Texto(QStringLiteral("cartera")).trimmed()));
    q.ParamByName(QStringLiteral("moneda_cartera")).AsString(No_Nulo(sMoneda_Cartera.trimmed()));
    q.ParamByName(QStringLiteral("monto_um_cartera")).AsFloat(fMonto);
    q.ParamByName(QStringLiteral("login_usuario")).AsString(No_Nulo(sLogin_sistema.trimmed()));
    q.ParamByName(QStringLiteral("folio_preimpreso")).AsString(No_Nulo(sPreimpreso));
    q.ParamByName(QStringLiteral("observacion")).AsString(No_Nulo(sObservacion));
    q.ParamByName(QStringLiteral("fecha_hora")).AsDateTime(dAhora);
    q.ParamByName(QStringLiteral("Incluye_Omd")).AsString(No_Nulo(Texto(QStringLiteral("Incluye_Omd")).trimmed()));
    q.ParamByName(QStringLiteral("Folio_Transaccion")).AsString(No_Nulo(Texto(QStringLiteral("Folio_Transaccion"))));
    q.ParamByName(QStringLiteral("Item_Omd")).AsFloat(Numero(QStringLiteral("Item_Omd")));
    q.ParamByName(QStringLiteral("Motivo_Operacion")).AsString(No_Nulo(Texto(QStringLiteral("Motivo_Operacion"))));
    // Taken from the member Calce, the same source the record was filled from a moment ago.
    q.ParamByName(QStringLiteral("En_Calce")).AsString(No_Nulo(Texto_Calce(Calce)));
    q.ParamByName(QStringLiteral("Moneda_Movimiento"))
        .AsString(No_Nulo(Texto(QStringLiteral("Moneda_Movimiento")).trimmed()));
    if (!Ejecuta_Paso(q, QStringLiteral("Error al Insertar Registro en Tabla KX_TES_TRANSACC"), cajas)) return false;
  }
  if (!sPreimpreso.isEmpty()) {
    // The confirmed movement's cash flow, recorded as already paid on its date: its own amounts,
    // in its currency.
    TPago_Flujo p;
    p.sEmpresa = sEmp;
    // Both currencies are the portfolio's, so no conversion is needed: a movement of 1500 is
    // recorded as 1500 in all four amounts set up here.
    p.sMoneda_UM = p.sMoneda_Flujo = sMoneda_Cartera.trimmed();
    p.dFecha_Mov = p.dFecha_Pago = dFecha;
    p.fUM = p.fMC = fMonto;
    // Called once company, currencies, dates and amounts are in p. The paid amounts are bound from
    // p after this call, while the movement's own amounts come from fMonto.
    Sella_Pagado(p, TOrigen_Pagado::Propio, p.sMoneda_Flujo);
    TQuery q;
    q.SQL.Add(QStringLiteral("INSERT INTO KX_TES_EGRING (empresa, transaccion, folio_interno, tipo_movimiento,"));
    q.SQL.Add(QStringLiteral("  cartera, moneda_cartera, monto_um_movimiento, monto_mc_movimiento, monto_um_pagado,"));
    q.SQL.Add(QStringLiteral("  monto_mc_pagado, fecha_mov, fecha_pago, fecha_Emision_pago, Nemotecnico,"));
    q.SQL.Add(QStringLiteral("  Intereses_UM, Amortizacion_UM, Saldo_Insoluto, Valor_Nominal, ") +
              Columnas_Insercion_Pago() + QStringLiteral(")"));
    q.SQL.Add(QStringLiteral("VALUES (:empresa, :transaccion, :folio_interno, :tipo_movimiento,"));
    q.SQL.Add(
        QStringLiteral("  :cartera, :moneda_cartera, :monto, :monto, :monto_um_pagado, :monto_mc_pagado, :fecha,"));
    // The parameters monto and fecha appear more than once but are bound once, which relies on a
    // value reaching each place with its name: two amounts and three dates. The literals fill
    // Nemotecnico and the four amounts after it, which this kind of movement does not have.
    q.SQL.Add(QStringLiteral("  :fecha, :fecha, '', 0, 0, 0, 0, ") + Valores_Insercion_Pago() + QStringLiteral(")"));
    Liga_Clave(q, sEmp, sTran, sFolio);
    q.ParamByName(QStringLiteral("tipo_movimiento"))
        .AsString(No_Nulo(Texto(QStringLiteral("Tipo_Movimiento")).trimmed()));
    q.ParamByName(QStringLiteral("cartera")).AsString(No_Nulo(Texto(QStringLiteral("cartera")).trimmed()));
    q.ParamByName(QStringLiteral("moneda_cartera")).AsString(No_Nulo(sMoneda_Cartera.trimmed()));
    q.ParamByName(QStringLiteral("monto")).AsFloat(fMonto);
    q.ParamByName(QStringLiteral("monto_um_pagado")).AsFloat(p.fUM);
    q.ParamByName(QStringLiteral("monto_mc_pagado")).AsFloat(p.fMC);
    q.ParamByName(QStringLiteral("fecha")).AsDateTime(dFecha);
    Liga_Insercion_Pago(q, p, TAutor_Pago::Movimiento);
    // No text is given for this step, so a failure shows the database error alone.
    if (!Ejecuta_Paso(q, QString(), cajas)) return false;
  }
  // With no extra data in memory neither the delete nor the insert runs, so rows already stored
  // are kept when an edit did not load them.
  if (!T_Datos_Adic.IsEmpty()) {
    TTablaMemoria& d = T_Datos_Adic;
    d.First();
    // The key is read from the row itself, so whoever fills the extra data must give it the
    // company and transaction of the movement.
    const QString e = d.FieldByName(QStringLiteral("Empresa")).AsString().trimmed();
    const QString t = d.FieldByName(QStringLiteral("Transaccion")).AsString().trimmed();
    const QString f = d.FieldByName(QStringLiteral("Folio_Interno")).AsString().trimmed();
    TQuery b;
    b.SQL.Add(QStringLiteral("DELETE FROM KX_TES_TRAN_DATADI WHERE Empresa=:Empresa AND Transaccion=:Transaccion"));
    b.SQL.Add(QStringLiteral("AND Folio_Interno=:Folio_Interno"));
    Liga_Clave(b, e, t, f);
    if (!Ejecuta_Paso(b, QStringLiteral("Error al Borrar Registro de Tabla KX_TES_TRAN_DATADI"), cajas)) return false;
    TQuery i;
    i.SQL.Add(QStringLiteral("INSERT INTO KX_TES_TRAN_DATADI (Empresa, Transaccion, Folio_Interno, Por_Cuenta_De,"));
    i.SQL.Add(QStringLiteral("  Valor_Cuota, Nro_Cuotas)"));
    i.SQL.Add(
        QStringLiteral("VALUES (:Empresa, :Transaccion, :Folio_Interno, :Por_Cuenta_De, :Valor_Cuota, :Nro_Cuotas)"));
    Liga_Clave(i, e, t, f);
    i.ParamByName(QStringLiteral("Por_Cuenta_De"))
        .AsString(No_Nulo(d.FieldByName(QStringLiteral("Por_Cuenta_De")).AsString().trimmed()));
    i.ParamByName(QStringLiteral("Valor_Cuota")).AsFloat(d.FieldByName(QStringLiteral("Valor_Cuota")).AsFloat());
    i.ParamByName(QStringLiteral("Nro_Cuotas")).AsFloat(d.FieldByName(QStringLiteral("Nro_Cuotas")).AsFloat());
    if (!Ejecuta_Paso(i, QStringLiteral("Error al Insertar Registro en la Tabla KX_TES_TRAN_DATADI"), cajas))
      return false;
  }
  // An empty table again leaves the stored rows alone: Carga_Movimiento brings no accounts into
  // memory, and editing another field must not erase them.
  if (!T_Det_Ctas.IsEmpty()) {
    TTablaMemoria& c = T_Det_Ctas;
    const auto texto = [&c](int fila, const char* campo) {
      return c.Celda(fila, c.Indice_Campo(QLatin1String(campo))).AsString().trimmed();
    };
    TQuery b;
    b.SQL.Add(QStringLiteral("DELETE FROM KX_TES_TRAN_DET_CTA WHERE Empresa = :Empresa"));
    b.SQL.Add(QStringLiteral("AND Transaccion = :Transaccion AND Folio_Interno = :Folio_Interno"));
    // One delete with the key of the first row, before the loop: the rows are expected to share
    // that key. Inside the loop it would remove the accounts inserted in the earlier passes.
    Liga_Clave(b, texto(0, "Empresa"), texto(0, "Transaccion"), texto(0, "Folio_Interno"));
    if (!Ejecuta_Paso(b, QStringLiteral("Error al Borrar Registro de Tabla KX_TES_TRAN_DET_CTA"), cajas)) return false;
    TQuery i;
    i.SQL.Add(QStringLiteral("INSERT INTO KX_TES_TRAN_DET_CTA (Empresa, Transaccion, Folio_Interno, Banco, Cta_Cte,"));
    i.SQL.Add(QStringLiteral("  Monto) VALUES (:Empresa, :Transaccion, :Folio_Interno, :Banco, :Cta_Cte, :Monto)"));
    // The statement is built once and run per account; each pass binds all six parameters anew, so
    // no value is carried over from the previous row.
    for (int fila = 0; fila < c.RecordCount(); ++fila) {
      Liga_Clave(i, texto(fila, "Empresa"), texto(fila, "Transaccion"), texto(fila, "Folio_Interno"));
      i.ParamByName(QStringLiteral("Banco")).AsString(No_Nulo(texto(fila, "Banco")));
      i.ParamByName(QStringLiteral("Cta_Cte")).AsString(No_Nulo(texto(fila, "Cta_Cte")));
      i.ParamByName(QStringLiteral("Monto")).AsFloat(c.Celda(fila, c.Indice_Campo(QStringLiteral("Monto"))).AsFloat());
      // One account that fails abandons the whole save, including the tables already written in
      // this transaction.
      if (!Ejecuta_Paso(i, QStringLiteral("Error al Insertar Registro en la Tabla KX_TES_TRAN_DET_CTA"), cajas))
        return false;
    }
  }
  // Up to here the changes are provisional. A commit that fails comes back as false and not
  // through Ejecuta_Paso, so it has its own message.
  if (!transaccion.Confirmar()) {
    Muestra_Confirmacion_Fallida(QStringLiteral("No se pudo confirmar el movimiento ") + sFolio +
                                 QStringLiteral("; no se grabó."));
    return false;
  }
  return true;
}

// Annuls the movement on screen by adding a cancellation row and deleting its cash flow. The row
// in KX_TES_TRANSACC stays, which is why an annulled movement can still be searched for and shown.
// It needs a loaded movement outside an entry state and a date not blocked by the treasury close.
void TMovimiento_Tesoreria::Anula() {
  Controles.bDialogos = false;
  if (En_Edicion()) {
    Mensaje(QStringLiteral("Registro en Modo Edición. No se puede Anular"), pcTitulo_Errores);
    return;
  }
  const QString sFolio = Folio();
  if (estado_ == TEstado_Registro::Cerrado || sFolio.isEmpty()) return;
  if (Existe_Cierre_Tesoreria(Fecha_Movimiento())) return;
  const QString sEmp = sEmpresa.trimmed();
  const QString sTran = sTransaccion.trimmed();
  // A first look, to avoid asking for a reason in vain. It is repeated inside the transaction
  // because the answer can change while the user is typing.
  if (Existe_Anulacion(sEmp, sTran, sFolio, QStringLiteral("I"))) {
    Mensaje(QStringLiteral("Transacción ya se encuentra anulada"), pcTitulo_Errores);
    return;
  }
  // The reason is asked before the transaction: nothing is held open while the user answers.
  TPedido_Motivo_Anulacion pedido;
  pedido.sTransaccion = sTran + QStringLiteral(" - ") + Descripcion_Transaccion(sTran);
  pedido.sFolio = sFolio;
  // Accepting the form without choosing a reason counts as giving up.
  if (Dialogos().Ejecutar_Formulario(pedido) != mrOk || pedido.sCodigo_Motivo.isEmpty()) {
    Mensaje(QStringLiteral("No se anuló el registro"), pcTitulo_Errores);
    return;
  }
  TTransaccion transaccion;
  // Another copy may have annulled it since: from here on it cannot.
  if (Existe_Anulacion(sEmp, sTran, sFolio, QStringLiteral("I"), true)) {
    // Undone before the message, so no lock is held while the box waits for an answer.
    transaccion.Deshacer();
    Mensaje(QStringLiteral("Transacción ya se encuentra anulada"), pcTitulo_Errores);
    return;
  }
  bool bYa_Anulada = false;
  // It can still find the movement annulled at the moment of writing; bYa_Anulada separates that
  // case from another failure so that the message fits.
  if (!Graba_Anulacion(sEmp, sTran, sFolio, QStringLiteral("I"), sLogin_sistema, sEntidad_Fisica, sidentidad_usuario,
                       pedido.sCodigo_Motivo, pedido.sObservacion, &bYa_Anulada)) {
    transaccion.Deshacer();
    Mensaje(
        bYa_Anulada ? QStringLiteral("Transacción ya se encuentra anulada") : QStringLiteral("No se anuló el registro"),
        pcTitulo_Errores);
    return;
  }
  TQuery q;
  // An unconfirmed movement has no cash flow, so deleting no row here is a normal result.
  q.SQL.Add(QStringLiteral("DELETE FROM KX_TES_EGRING WHERE empresa = :empresa AND transaccion = :transaccion"));
  q.SQL.Add(QStringLiteral("AND folio_interno = :folio_interno"));
  Liga_Clave(q, sEmpresa.trimmed(), sTransaccion.trimmed(), sFolio);
  // A failure here must also withdraw the cancellation row written just before; otherwise the
  // movement would be annulled with its cash flow still in place.
  try {
    q.ExecSQL();
  } catch (const EErrorBaseDatos&) {
    // The box comes once the cancellation row is withdrawn: nothing stays locked while it shows.
    transaccion.Deshacer();
    Mensaje_Opciones(QStringLiteral("Error al Borrar Registro de Tabla KX_TES_EGRING"), QStringLiteral("BASE DE DATOS"),
                     TTipoDialogo::Error, {TBoton::Aceptar});
    return;
  }
  if (!transaccion.Confirmar()) {
    Muestra_Confirmacion_Fallida(QStringLiteral("No se pudo confirmar la anulación del folio ") + sFolio +
                                 QStringLiteral("; no se anuló el registro."));
    return;
  }
  // Shown after the commit, when the annulment is final.
  Mensaje_Opciones(QStringLiteral("Registro Anulado"), pcTitulo_Errores, TTipoDialogo::Informacion, {TBoton::Aceptar});
  // For folio 125 the title ends in "125 (ANULADO)"; loading it again gives "125 - Confirmado
  // (ANULADO)", or the same with "No Confirmado".
  sCaption = sDescripcion_Transaccion + QStringLiteral(" - ") + sFolio + QStringLiteral(" (ANULADO)");
  Controles.bBusqueda = true;
}

void TMovimiento_Tesoreria::Busca_Movimiento() {
  QString sFolio;
  bool bEncontrado = false;
  Ayuda_Movimientos(sLogin_sistema, sTransaccion, sempresa_usuario, sPrivilegio_Usuario, sFolio, bEncontrado);
  // Leaving the search without a choice keeps the current movement, its state and its title.
  if (!bEncontrado) return;
  Controles.bDialogos = false;
  estado_ = TEstado_Registro::Cerrado;
  // The chosen movement may belong to a company other than the one on screen. Carga_Movimiento
  // searches with sEmpresa, so this goes first.
  sEmpresa = sEmpresa_Ayuda;
  Carga_Movimiento(sFolio);
}

// Loads one movement of sEmpresa and sTransaccion for consultation and returns whether it exists.
// When it does not, a blank row remains in consultation; Modifica and Anula stop there because its
// folio is empty.
bool TMovimiento_Tesoreria::Carga_Movimiento(const QString& sFolio) {
  Prepara_Movimiento();
  TTablaMemoria& m = T_Master_Prdx;
  m.Append();
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT * FROM KX_TES_TRANSACC WHERE Empresa = :Empresa AND Transaccion = :Transaccion"));
  q.SQL.Add(QStringLiteral("AND Folio_Interno = :Folio_Interno"));
  Liga_Clave(q, sEmpresa, sTransaccion, sFolio.trimmed());
  q.Open();
  const bool existe = !q.IsEmpty();
  // Copies by column name, so the order of the columns does not matter and those without a field
  // in memory are passed over. Without a result the loop does not start, as there would be no row
  // 0 to read.
  for (int c = 0; existe && c < q.FieldCount(); ++c) {
    const int campo = m.Indice_Campo(q.FieldName(c));
    // Writes to the table directly because the class's own Asigna refuses outside an entry state,
    // and this movement is not being edited.
    if (campo >= 0) m.Asigna(0, campo, q.Valor(0, c));
  }
  q.Close();

  const QString sEn_Calce = Texto(QStringLiteral("En_Calce"));
  Calce = sEn_Calce == QLatin1String("S")   ? TCalce::En_Calce
          : sEn_Calce == QLatin1String("N") ? TCalce::No_En_Calce
                                            : TCalce::Ambos;
  Controles.bCalce = false;

  sCaption = sDescripcion_Transaccion + QStringLiteral(" - ") + Folio() + QStringLiteral(" - ") +
             (Vacio(Texto(QStringLiteral("folio_preimpreso"))) ? QStringLiteral("No Confirmado")
                                                               : QStringLiteral("Confirmado"));
  // Looks for the annulment with the folio read into the record; the mark is added after the
  // confirmation text and does not replace it.
  if (Existe_Anulacion(sEmpresa, sTransaccion, Folio(), QStringLiteral("I"))) sCaption += QStringLiteral(" (ANULADO)");

  QString sDescripcion, sEntidad, sMoneda, sProrrateo;
  bool bEncontrado = false;
  Leer_Cartera(sempresa_usuario, Texto(QStringLiteral("cartera")), sDescripcion, sEntidad, sMoneda, sProrrateo,
               bEncontrado);
  // A portfolio with currency USD gives "(USD)"; one that is not found leaves the label empty and
  // not a pair of brackets.
  sEtiqueta_Moneda = bEncontrado ? QStringLiteral("(") + sMoneda.trimmed() + QStringLiteral(")") : QString();

  Controles.bDialogos = true;
  estado_ = TEstado_Registro::Consulta;
  // Runs with the state already in consultation, so it updates the link controls but leaves
  // Incluye_Omd, the linked folio and the item as they were stored.
  Cambia_Tipo_Movimiento();
  return existe;
}

// Refreshes the currency label beside the amount after a portfolio is picked; the record itself is
// not touched.
void TMovimiento_Tesoreria::Cierra_Lista_Cartera() {
  QString sDescripcion, sEntidad, sMoneda, sProrrateo;
  bool bEncontrado = false;
  Leer_Cartera(sempresa_usuario, Texto(QStringLiteral("cartera")), sDescripcion, sEntidad, sMoneda, sProrrateo,
               bEncontrado);
  sEtiqueta_Moneda = bEncontrado ? QStringLiteral("(") + sMoneda.trimmed() + QStringLiteral(")") : QString();
}

// Brings the working company in line with the portfolio just typed. Valida_Movimiento does it
// again from the list when saving, so the save does not depend on this having run.
void TMovimiento_Tesoreria::Sale_Cartera() {
  Empresa_Cartera(Texto(QStringLiteral("cartera")), sEmpresa);
  Asigna(QStringLiteral("Empresa"), sEmpresa);
}

// Checks one typed code against its list as the user leaves the field. A wrong code is reported
// and erased, so it does not remain in the record.
bool TMovimiento_Tesoreria::Verifica_Codigo(TLista lista) {
  struct TDatos {
    const char* campo;
    const char* mensaje;
    const char* caption;
  };
  // Indexed by the numeric value of TLista, so the rows must keep the order in which its values
  // are declared; a new list needs its row here and its case in Lista.
  static const TDatos datos[] = {
      {"Tipo_Movimiento", "¡Código Tipo Movimiento Incorrecto!", "Tipo Movimiento"},
      {"cartera", "¡Código Cartera Incorrecto!", "Cartera"},
      {"Motivo_Operacion", "¡Código Motivo Operacion Incorrecto!", "Motivo Operacion"},
      {"Moneda_Movimiento", "¡Código Moneda Movimiento Incorrecto!", "Moneda Movimiento"},
  };
  const TDatos& d = datos[static_cast<int>(lista)];
  const QString sCodigo = Texto(QString::fromUtf8(d.campo)).trimmed();
  // An empty field passes so that the user can move on; type, portfolio and currency are examined
  // again by Valida_Movimiento when saving.
  if (sCodigo.isEmpty() || Codigo_En_Lista(Lista(lista), sCodigo)) return true;
  Mensaje(QString::fromUtf8(d.mensaje), QString::fromUtf8(d.caption));
  Asigna(QString::fromUtf8(d.campo), QString());
  return false;
}

// Only types IE and EE may be linked to an investment operation. Changing from IE to another type
// while editing sets Incluye_Omd to N, and the call at the end then clears the linked folio and
// item, so no leftover link is saved.
void TMovimiento_Tesoreria::Cambia_Tipo_Movimiento() {
  const QString sTipo = Texto(QStringLiteral("Tipo_Movimiento")).trimmed();
  Controles.bObliga_Omd = sTipo == QLatin1String("IE") || sTipo == QLatin1String("EE");
  if (!Controles.bObliga_Omd) Asigna(QStringLiteral("Incluye_Omd"), QStringLiteral("N"));
  Cambia_Obliga_Omd();
}

// Keeps the link fields consistent with Incluye_Omd: with S the link controls open, and with any
// other value the folio is emptied and the item set to 0. Outside an entry state it just closes
// the controls.
void TMovimiento_Tesoreria::Cambia_Obliga_Omd() {
  Controles.bEnlace = false;
  if (!En_Edicion()) return;
  if (Texto(QStringLiteral("Incluye_Omd")) == QLatin1String("S")) {
    Controles.bEnlace = true;
  } else {
    Asigna(QStringLiteral("Folio_Transaccion"), QString());
    Asigna(QStringLiteral("Item_Omd"), 0.0);
  }
}

void TMovimiento_Tesoreria::Busca_Folio_Transaccion() {
  QString sFolio;
  bool bEncontrado = false;
  Ayuda_Transacciones(QStringLiteral("C"), Texto(QStringLiteral("cartera")).trimmed(), QString(), sFolio, bEncontrado);
  if (!bEncontrado) return;
  Asigna(QStringLiteral("Folio_Transaccion"), sFolio);
  // The working company follows the operation that was found; saving sets it again from the
  // portfolio in the field.
  sEmpresa = sEmpresa_Ayuda;
}

void TMovimiento_Tesoreria::Busca_Item_Omd() {
  const QString sFolio = Texto(QStringLiteral("Folio_Transaccion")).trimmed();
  // The items are searched by folio alone, so without one there is nothing to look for.
  if (sFolio.isEmpty()) {
    Mensaje(QStringLiteral("Debe Ingresar Folio de Transacción"), QStringLiteral("ERROR"));
    return;
  }
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT Item_OMD, Nemotecnico, Fecha_Emision, Fecha_Vencimiento, Valor_Nominal"));
  q.SQL.Add(QStringLiteral("FROM KX_TRA_OMD_STK_RF WHERE Folio_Interno = :Folio_Interno"));
  q.ParamByName(QStringLiteral("Folio_Interno")).AsString(sFolio);
  q.Open();
  TBusqueda b;
  b.Nombre = QStringLiteral("Search_Item_Omd");
  b.Caption = QStringLiteral("Búsqueda");
  b.Columnas = {{QStringLiteral("Item_OMD"), 6, QStringLiteral("Item Omd")},
                {QStringLiteral("Nemotecnico"), 15, QStringLiteral("Nemotécnico")},
                {QStringLiteral("Fecha_Emision"), 10, QStringLiteral("Fecha Emisión")},
                {QStringLiteral("Fecha_Vencimiento"), 10, QStringLiteral("Fecha Vencimiento")},
                {QStringLiteral("Valor_Nominal"), 15, QStringLiteral("Nominales")}};
  // The values of each row below are given by position and must follow this same order.
  b.Define_Campos({QStringLiteral("Item_OMD"), QStringLiteral("Nemotecnico"), QStringLiteral("Fecha_Emision"),
                   QStringLiteral("Fecha_Vencimiento"), QStringLiteral("Valor_Nominal")});
  // The rows are copied into the search window before the query closes, so it is not held open
  // while the user chooses. Dates go in as text, numbers as numbers.
  for (; !q.Eof(); q.Next())
    b.Agrega_Fila({q.FieldByName(QStringLiteral("Item_OMD")).AsFloat(),
                   q.FieldByName(QStringLiteral("Nemotecnico")).AsString(),
                   q.FieldByName(QStringLiteral("Fecha_Emision")).AsDateTime().Texto(),
                   q.FieldByName(QStringLiteral("Fecha_Vencimiento")).AsDateTime().Texto(),
                   q.FieldByName(QStringLiteral("Valor_Nominal")).AsFloat()});
  q.Close();
  // With no items, or when the user cancels, the item already in the record stays.
  if (b.IsEmpty() || !b.Ejecutar()) return;
  Asigna(QStringLiteral("Item_Omd"), b.Valor(QStringLiteral("Item_OMD")).toDouble());
}

// Asks before unsaved changes are lost; outside an entry state the window may close at once. The
// button No is the one preselected.
bool TMovimiento_Tesoreria::Puede_Cerrar() {
  if (!En_Edicion()) return true;
  const int r = Mensaje_Botones(QStringLiteral("¡No se ha grabado el registro!\n") + sCaption + QStringLiteral("\n") +
                                    QStringLiteral("¿Desea Salir y perder los cambios?"),
                                pcTitulo_Errores, TTipoDialogo::Confirmacion, TBoton::No, {TBoton::Si, TBoton::No});
  // Any answer other than Yes keeps the window open, with the entry untouched.
  if (r != mrYes) return false;
  // Leaves the state as Cerrado, so a second request to close does not ask again.
  Cancela();
  return true;
}
