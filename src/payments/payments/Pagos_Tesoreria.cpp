/*
 * Runs the actions of the payments screen on rows held in memory. Prepara loads permissions, lists
 * and default dates; Seleccion has seleccion_ fill the run's work rows and loads them into Filas;
 * the editing actions change a copy of a row and hand it back with Asigna, and Graba saves.
 * bGrabar links them: the editing actions raise it, Seleccion and a complete save lower it, and
 * Sale asks its question only while it is up and edited rows exist. Pago, Cuenta_Banco and Graba
 * take the current row's key beforehand and return to that row through Vuelve_A, because a
 * position alone may no longer point to it.
 */
#include "Pagos_Tesoreria.h"

#include "Consulta.h"
#include "Cuenta_Pago.h"
#include "DM_Comun.h"
#include "DM_FuncionesMemory.h"
#include "DM_Global_Var.h"
#include "Dialecto_SQL.h"
#include "Maestros_Comun.h"
#include "Mensajes.h"
#include "Permisos.h"
#include "Redondeo.h"
#include "Rutinas_Texto.h"

const QString TPagos_Tesoreria::kCaption = QStringLiteral("Mantenedor de Pagos de Tesorería ");

namespace {

void Caja(const QString& sTexto, const QString& sCaption, TTipoDialogo tipo = TTipoDialogo::Advertencia) {
  Mensaje_Opciones(sTexto, sCaption, tipo, {TBoton::Aceptar});
}

// Blanks around either code are ignored, but upper and lower case differ. A negative column index
// skips the loop, so the code then counts as not listed.
bool En_Lista(const TTablaMemoria& t, const QString& sCampo, const QString& sCodigo) {
  const int c = t.Indice_Campo(sCampo);
  for (int i = 0; c >= 0 && i < t.RecordCount(); ++i)
    if (t.Valor(i, c).toString().trimmed() == sCodigo.trimmed()) return true;
  return false;
}

void Llena_Lista(TTablaMemoria& t, const QString& sSelect) {
  TQuery q;
  q.SQL.Add(sSelect);
  q.Open();
  t.Llena_Desde(q);
}

}  // namespace

TPagos_Tesoreria::TPagos_Tesoreria(QString sPid) : seleccion_(std::move(sPid)) {}

// When the portfolio list fails, the method returns before the mask, the code lists and the dates
// are set, so the screen must not be used after a false.
bool TPagos_Tesoreria::Prepara() {
  sCampo_Orden.clear();
  bool bEjecuta = false, bInserta = false, bElimina = false, bModifica = false;
  Permisos_Programa(sempresa_usuario, sperfil_usuario, QStringLiteral("ZEV_TE_07_01"), bEjecuta, bInserta, bElimina,
                    bModifica);
  bMovto_Caja = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("MOVTO_CAJA"));
  // The execute permission is enough by itself; without it, a company whose transactions imply
  // MOVTO_CAJA or CAJA still sees the option.
  bCompras_Ventas_Visible =
      bEjecuta || bMovto_Caja || transaccion_implica_Mem(sempresa_usuario, QStringLiteral("CAJA"));
  if (!Listas.Prepara_Listas()) return false;
  QString sMoneda;
  moneda_nacional(sMoneda);
  const TFecha dServidor = Obtiene_Fecha_Servidor();
  // Starts as a mask without decimals; the decimals of the national currency on the server's date
  // are then applied to it, and the list uses the result for its MC amounts.
  QString sMascara = QStringLiteral("###,###,###,###,##0");
  Mascara_Decimales(sMascara, decimales_moneda(sMoneda, dServidor), QStringLiteral("#"));
  Filas.sMascara_MC = sMascara;
  Llena_Lista(
      Lista_Monedas,
      QStringLiteral(
          "SELECT Cod_Moneda, Descripcion_Moneda FROM KX_SYS_MONEDAS WHERE tipo_moneda = 'M' ORDER BY Cod_Moneda"));
  Llena_Lista(
      Lista_Transacciones,
      QStringLiteral("SELECT Codigo_Transaccion, Descripcion FROM KX_SYS_TRANSACCION ORDER BY Codigo_Transaccion"));
  // Both ends of the range start on the server's day without its time. dApertura below keeps the
  // time, as it stamps the rows of each selection and sets the limit of the purge.
  Filtros.dDesde = dServidor.Solo_Fecha();
  Filtros.dHasta = dServidor.Solo_Fecha();
  bDatos_Cargados = false;
  dApertura = dServidor;
  return true;
}

// The code is cleared through the reference, so the caller's variable is empty after a refusal.
// Lista_Monedas must be filled first: against an empty list any non-blank code is refused.
bool TPagos_Tesoreria::Verifica_Moneda(QString& sMoneda) const {
  if (sMoneda.trimmed().isEmpty() || En_Lista(Lista_Monedas, QStringLiteral("Cod_Moneda"), sMoneda)) return true;
  Caja(QStringLiteral("¡Código Moneda Incorrecto!"), QStringLiteral("Moneda"));
  sMoneda.clear();
  return false;
}

bool TPagos_Tesoreria::Verifica_Transaccion(QString& sTransaccion) const {
  if (sTransaccion.trimmed().isEmpty() ||
      En_Lista(Lista_Transacciones, QStringLiteral("Codigo_Transaccion"), sTransaccion))
    return true;
  Caja(QStringLiteral("¡Código Transaccion Incorrecto!"), QStringLiteral("Transaccion"));
  sTransaccion.clear();
  return false;
}

// A refused or cancelled choice of portfolios ends like an untick: no consolidation and no
// portfolio, so Seleccion will ask for one. The text CONSOLIDA only makes the field non-empty for
// that check; the query goes by bConsolida and does not compare this text.
void TPagos_Tesoreria::Cambia_Consolida(bool bMarcado) {
  if (bMarcado && TListas_Cartera::Selecciona_Consolidado()) {
    Filtros.bConsolida = true;
    Filtros.sCartera = QStringLiteral("CONSOLIDA");
    return;
  }
  Filtros.bConsolida = false;
  Filtros.sCartera.clear();
}

bool TPagos_Tesoreria::Seleccion() {
  sCampo_Foco.clear();
  Carga_Emisor_Pagador_Mem(Filtros.dHasta);
  Filas.Desmarca_Todo();
  if (bGrabar) {
    if (Mensaje_Botones(QStringLiteral(" Desea Seleccionar Sin Grabar?"), kCaption, TTipoDialogo::Confirmacion,
                        TBoton::Si, {TBoton::Si, TBoton::No}) != mrYes)
      return false;
  }
  bGrabar = false;
  if (Filtros.sCartera.trimmed().isEmpty()) {
    Caja(QStringLiteral("Debe Ingresar Cartera"), kCaption);
    sCampo_Foco = QStringLiteral("Cbo_Cartera");
    return false;
  }
  if (Filtros.dDesde.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha de Pago Inicial"), kCaption);
    sCampo_Foco = QStringLiteral("Ed_fecha_Desde");
    return false;
  }
  if (Filtros.dHasta.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha de Pago Final"), QStringLiteral("Selección"));
    sCampo_Foco = QStringLiteral("Ed_fecha_Hasta");
    return false;
  }
  // The query applies the transaction filter only to origins outside the maturity group, so the
  // purchases and sales must be switched on for such a filter to find its rows.
  if (Filtros.Transaccion_No_Vcto()) Filtros.bCompras_Ventas = true;
  bMarca_Pagado = Filtros.Filtra_Pagables();
  // Lowered before the run and raised only once the rows are in Filas, so a database error leaves
  // the screen marked as having no data.
  bDatos_Cargados = false;
  if (!seleccion_.Selecciona(Filtros, dApertura)) return false;
  Filas.Carga(seleccion_.Pid(), TFilas_Pagos::Orden_Para(sCampo_Orden));
  bDatos_Cargados = true;
  bMarca_Impago = true;
  return true;
}

// The order is applied by selecting again, which drops the marks; hence the question when there
// are any. Cancelling keeps the previous order. Unsaved edits get their own question inside
// Seleccion.
void TPagos_Tesoreria::Ordena(const QString& sCampo) {
  if (!Filas.Marcas().isEmpty() &&
      Mensaje_Botones("¡Existen " + QString::number(Filas.Marcas().size()) + " seleccionados!\n" +
                          "Si realiza ordenamiento se perderan los registros marcados",
                      QStringLiteral("Pagos Tesoreria"), TTipoDialogo::Confirmacion, TBoton::Cancelar,
                      {TBoton::Aceptar, TBoton::Cancelar}) != mrOk)
    return;
  sCampo_Orden = TFilas_Pagos::Campo_Orden(sCampo);
  Seleccion();
}

void TPagos_Tesoreria::Seleccionar_Todo(bool bMarcado) {
  const int actual = Filas.Actual();
  Filas.Desmarca_Todo();
  if (bMarcado) Filas.Marca_Todo();
  Filas.Actual(actual);
}

// One mark is enough to enable the option; without marks the filters decide, by the same test
// Seleccion uses.
void TPagos_Tesoreria::Actualiza_Marca_Pagado() {
  bMarca_Pagado = !Filas.Marcas().isEmpty() || Filtros.Filtra_Pagables();
}

bool TPagos_Tesoreria::Detalle_Operacion_Habilitado() const {
  if (Filas.Actual() < 0) return false;
  const QString& t = Filas.Fila(Filas.Actual()).sTransaccion;
  return transaccion_implica_Mem(t, QStringLiteral("COMPRA")) || transaccion_implica_Mem(t, QStringLiteral("VENTA"));
}

QString TPagos_Tesoreria::Caption_Detalle_Operacion() const {
  if (Filas.Actual() < 0) return {};
  const TFila_Pago& f = Filas.Fila(Filas.Actual());
  return "Detalle Operacion " + f.sTransaccion + " " + f.sFolio_Interno;
}

// On success q is left open on the detail lines for the caller to read. No current row gives
// false, as a database error does.
bool TPagos_Tesoreria::Lee_Detalle_Operacion(TQuery& q) const {
  if (Filas.Actual() < 0) return false;
  const TFila_Pago& f = Filas.Fila(Filas.Actual());
  try {
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select emisor       ,Instrumento       ,nemotecnico"));
    q.SQL.Add(QStringLiteral("      ,Moneda_Instrum    ,Valor_Nominal     ,Valor_Invertido_UM ,Valor_Invertido_MC"));
    q.SQL.Add("from kx_tra_omd_det_rf  where " + Dialecto().Folio_Texto(QStringLiteral("folio_interno")) +
              " = :folio_interno");
    q.SQL.Add(QStringLiteral("   and transaccion = :transaccion   and empresa = :empresa"));
    q.ParamByName(QStringLiteral("folio_interno")).AsString(f.sFolio_Interno);
    q.ParamByName(QStringLiteral("transaccion")).AsString(f.sTransaccion);
    q.ParamByName(QStringLiteral("empresa")).AsString(f.sEmpresa);
    q.Open();
    return true;
  } catch (const EErrorBaseDatos&) {
    return false;
  }
}

void TPagos_Tesoreria::Marca_Todo_Impago() {
  const bool bNo_Borra_Todo = transaccion_implica_Mem(sempresa_usuario, QStringLiteral("NOBORRATODO"));
  Filas.Desmarca_Todo();
  Filas.Actual(0);
  if (Mensaje_Botones(QStringLiteral("Esta a punto de dejar impago todos los cupones \n¿Esta seguro ?"), kCaption,
                      TTipoDialogo::Confirmacion, TBoton::No, {TBoton::Si, TBoton::No}) != mrYes)
    return;
  for (int i = 0; i < Filas.Filas(); ++i) {
    TFila_Pago f = Filas.Fila(i);
    // With NOBORRATODO only rows paid on their due date are unpaid: a flow due on the 10th and
    // paid on the 12th keeps its payment, one due and paid on the 10th loses it.
    if (bNo_Borra_Todo && f.dFecha_Pago != f.dFecha_Mov) continue;
    // A settlement pays the flow: only its annulment unpays it.
    if (f.bLiquidado) continue;
    f.sCodigo_Banco.clear();
    f.sCuenta_Banco.clear();
    f.dFecha_Pago = Fecha_Nula;
    f.fMonto_UM_Pagado = 0;
    f.fMonto_MC_Pagado = 0;
    // Replaces the 'N' the selection leaves in each row, so the row counts as edited.
    f.sModificado = QStringLiteral("S");
    Filas.Asigna(i, f);
    bGrabar = true;
  }
  Mensaje_Informacion(kCaption, QStringLiteral("Marca Finalizada"));
}

// A row that is no longer found sends the screen to the first one.
void TPagos_Tesoreria::Vuelve_A(const TClave_Fila& clave) {
  const int i = Filas.Busca(clave, sCampo_Orden);
  Filas.Actual(i >= 0 ? i : 0);
}

void TPagos_Tesoreria::Pago(const std::function<int(TEditor_Pago&)>& dialogo, TFecha dHasta) {
  if (Filas.Actual() < 0 || Rechaza_Valorizando()) return;
  const int i = Filas.Actual();
  // Taken before the dialog, from the row as it is listed now, to find it again after Aplica.
  const TClave_Fila clave = Filas.Clave(i, sCampo_Orden);
  TEditor_Pago editor(Filas.Fila(i), bMovto_Caja, dHasta);
  const int resultado = dialogo(editor);
  // Tested before the dialog's answer, so even an mrOk cannot carry a refused row into the list.
  if (Rechaza_Cierre_Fila(editor.Fila, kCaption)) {
    // The row's edits are dropped whatever closed the dialog.
  } else if (resultado == mrOk) {
    Filas.Asigna(i, editor.Fila);
    if (editor.bMarcada) bGrabar = true;
    Filas.Aplica();
  }
  Vuelve_A(clave);
}

bool TPagos_Tesoreria::Cuenta_Banco(const std::function<int(TBanco_Cuenta_Pago&)>& dialogo) {
  if (Filas.Actual() < 0) return false;
  const TClave_Fila clave = Filas.Clave(Filas.Actual(), sCampo_Orden);
  TBanco_Cuenta_Pago banco(Filas.Fila(Filas.Actual()));
  // A single row opens the dialog with its present bank and account; with marks, the rows may
  // differ, so none of their accounts is proposed.
  if (Filas.Marcas().isEmpty()) {
    banco.sBanco = Filas.Fila(Filas.Actual()).sCodigo_Banco;
    banco.sCuenta = Filas.Fila(Filas.Actual()).sCuenta_Banco;
  }
  if (dialogo(banco) != mrOk) return false;
  const QList<int> filas = Filas.Marcas().isEmpty() ? QList<int>{Filas.Actual()} : Filas.Marcas();
  TMonedas_Pago monedas;
  bool bCambiada = false;
  for (int i : filas) {
    TFila_Pago f = Filas.Fila(i);
    // A paid row's amounts follow the new account's currency; a row whose amounts cannot be made
    // again (no rate on its payment date) keeps its account, after the conversion's box.
    if (!Cambia_Cuenta_Fila(f, banco.sBanco, banco.sCuenta, bMovto_Caja, monedas)) continue;
    f.sModificado = QStringLiteral("S");
    Filas.Asigna(i, f);
    bCambiada = true;
  }
  // Every row refused: the screen stays as it was, its marks and its "&Grabar" too.
  if (!bCambiada) return false;
  bGrabar = true;
  Filas.Desmarca_Todo();
  Filas.Aplica();
  Vuelve_A(clave);
  return true;
}

void TPagos_Tesoreria::Marca_Todo_Pagado(TFecha dHasta) {
  if (dHasta.Es_Nula()) {
    Caja(QStringLiteral("Debe Ingresar Fecha de Pago Final"), QStringLiteral("Selección"));
    sCampo_Foco = QStringLiteral("Ed_fecha_Hasta");
    return;
  }
  // The marked rows are paid, or the whole list when nothing is marked: with 40 rows, 3 marks pay
  // at most those 3 and no marks try all 40. A row that Pago_Automatico turns down is left as it
  // was and the loop goes on.
  const QList<int> marcas = Filas.Marcas();
  QList<int> filas = marcas;
  if (filas.isEmpty())
    for (int i = 0; i < Filas.Filas(); ++i) filas << i;
  for (int i : filas) {
    Filas.Actual(i);
    TFila_Pago f = Filas.Fila(i);
    if (!Pago_Automatico(f, dHasta, bMovto_Caja)) continue;
    Filas.Asigna(i, f);
    // Only a row that changed has something to save.
    bGrabar = true;
  }
  Filas.Actual(0);
  Filas.Desmarca_Todo();
  Mensaje_Informacion(kCaption, QStringLiteral("Marca Finalizada"));
  Filas.Aplica();
}

TResultado_Grabacion TPagos_Tesoreria::Graba() {
  const TClave_Fila clave = Filas.Clave(Filas.Actual(), sCampo_Orden);
  const TResultado_Grabacion r = Graba_Pagos(Filas, kCaption);
  // After an incomplete save the flag stays as it was, so the rows left over can be saved again
  // and Sale still asks about them.
  if (r.Completa()) bGrabar = false;
  Vuelve_A(clave);
  return r;
}

bool TPagos_Tesoreria::Sale() {
  const bool bModificadas = !Filas.Editadas().empty();
  // Yes leaves without saving. Any other answer saves, and the screen closes only if that save is
  // complete.
  if (bGrabar && bModificadas &&
      Mensaje_Botones(QStringLiteral(" Desea Salir Sin Grabar?"), kCaption, TTipoDialogo::Confirmacion, TBoton::Si,
                      {TBoton::Si, TBoton::No}) != mrYes) {
    const TResultado_Grabacion r = Graba();
    if (!r.Completa()) return false;
  }
  seleccion_.Borra_Pagos_Temporales(dApertura);
  return true;
}
