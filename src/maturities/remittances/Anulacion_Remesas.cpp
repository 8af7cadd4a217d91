/*
 * Annuls a remittance: it records the annulment with its reason, takes back the payments the
 * remittance put on its instalment flows and deletes its additional rows, all in one transaction.
 * Busca keeps the chosen remittance in the shared Remesa_Anulacion, from which the detail list and
 * Anula work. Anula runs its checks and asks for the reason before the transaction opens.
 * Despaga_Cuotas then tries to undo each payment as the remittance would have left it; instalments
 * that still hold some other payment are named to the user at the end.
 */
#include "Anulacion_Remesas.h"

#include <optional>
#include <vector>

#include "Anulacion.h"
#include "Cierres.h"
#include "DM_Comun.h"
#include "DM_Global_Var.h"
#include "Error_Base_Datos.h"
#include "Escritor_Pago.h"
#include "Mensajes.h"
#include "Sentencia_Lote.h"
#include "Transaccion.h"

// Shared selection: Busca writes it, Abre_Detalle and Anula read it. Anula works on a copy, so the
// folio it is given does not change the selection.
TRemesa Remesa_Anulacion;

namespace {

// The folio type under which annulments of remittances are recorded and looked up; Vigente repeats
// it as a literal in its SQL, so the two have to change together.
const QString kTipo_Folio = QStringLiteral("I");

// The remittance's instalment rows of another remittance e of the same company; "a" is the
// instalment's own table and alias.
QString Misma_Cuota(const QString& e, const QString& a, const QString& sCupon) {
  // The coupon column is passed in because its name differs: NUMERO_CUPON in the remittance
  // detail, NRO_CUPON in KX_TES_EGRING. The text also limits e to the transaction in :Transaccion,
  // so a statement that uses it has to bind that parameter.
  return e + QStringLiteral(".EMPRESA = ") + a + QStringLiteral(".EMPRESA AND ") + e +
         QStringLiteral(".TRANSACCION = :Transaccion AND ") + e + QStringLiteral(".TRANSACCION_OMD = ") + a +
         QStringLiteral(".TRANSACCION_OMD AND ") + e + QStringLiteral(".FOLIO_INTERNO_OMD = ") + a +
         QStringLiteral(".FOLIO_INTERNO_OMD AND ") + e + QStringLiteral(".ITEM_OMD = ") + a +
         QStringLiteral(".ITEM_OMD AND ") + e + QStringLiteral(".NUMERO_CUPON = ") + a + QLatin1Char('.') + sCupon;
}

// True for a detail row whose remittance has no annulment recorded. The subquery uses the alias n,
// so e has to be some other alias.
QString Vigente(const QString& e) {
  return QStringLiteral("NOT EXISTS (SELECT 1 FROM KX_CTR_ANULACION n WHERE n.Empresa = ") + e +
         QStringLiteral(".EMPRESA AND n.Transaccion = ") + e + QStringLiteral(".TRANSACCION AND n.Folio = ") + e +
         QStringLiteral(".FOLIO_INTERNO AND n.Tipo_Folio = 'I')");
}

// The detail row's line paid the instalment (rows loaded before the mark count as paid).
QString Pago_Cuota(const QString& e) {
  // Without the COALESCE a NULL mark would compare as unknown and the row would drop out of the
  // result.
  return QStringLiteral("COALESCE(") + e + QStringLiteral(".PAGA_DIVIDENDO, 'S') <> 'N'");
}

// An instalment as the boxes name it: its operation folio and item, its coupon, and its flow.
QString Texto_Cuota(const TClave_Flujo& k) {
  // The folio is a double; the 'f' format with 0 decimals prints 1234567 in full, where the
  // default format would give 1.23457e+06.
  return QStringLiteral("el Folio ") + QString::number(k.fFolio_Interno_Omd, 'f', 0) + QLatin1Char('-') +
         QString::number(k.iItem_Omd) + QStringLiteral(" cupón ") + QString::number(k.iNro_Cupon) +
         QStringLiteral(" (flujo ") + k.sTransaccion.trimmed() + QLatin1Char(' ') + k.sFolio_Interno.trimmed() +
         QStringLiteral(" de la cartera ") + k.sCartera.trimmed() + QLatin1Char(')');
}

// Empresa and Transaccion have to be in the statement. Folio and Numero are bound where present:
// the first is the folio as text for equality, the second the same folio as a number for order.
void Liga_Remesa(TQuery& q, const TRemesa& r) {
  q.ParamByName(QStringLiteral("Empresa")).AsString(r.sEmpresa.trimmed());
  q.ParamByName(QStringLiteral("Transaccion")).AsString(r.sTransaccion.trimmed());
  if (TParametro* p = q.FindParam(QStringLiteral("Folio"))) p->AsString(r.sFolio.trimmed());
  if (TParametro* p = q.FindParam(QStringLiteral("Numero"))) p->AsFloat(r.sFolio.trimmed().toDouble());
}

}  // namespace

// The field names match the column aliases in Abre_Detalle, whose rows are copied into this table.
TAnulacion_Remesas::TAnulacion_Remesas() {
  Qry_Detalle.setObjectName(QStringLiteral("Qry_Detalle"));
  Qry_Detalle.Agrega_Campo(QStringLiteral("Empresa"), TTipoCampo::Texto, 10, QStringLiteral("Empresa"));
  Qry_Detalle.Agrega_Campo(QStringLiteral("Transaccion_OMD"), TTipoCampo::Texto, 10, QStringLiteral("Transaccion"));
  Qry_Detalle
      .Agrega_Campo(QStringLiteral("Folio_Interno_OMD"), TTipoCampo::Flotante, 15, QStringLiteral("Folio Interno"))
      .Mascara = QStringLiteral("0");
  Qry_Detalle.Agrega_Campo(QStringLiteral("Item_OMD"), TTipoCampo::Entero, 10, QStringLiteral("Item"));
  Qry_Detalle.Agrega_Campo(QStringLiteral("Numero_Cupon"), TTipoCampo::Entero, 10, QStringLiteral("Numero Cupon"));
}

void TAnulacion_Remesas::Abre() { Abre_Remesas(Qry_Remesas); }

void TAnulacion_Remesas::Cierra() {
  Qry_Remesas.Close();
  Qry_Detalle.EmptyTable();
}

void TAnulacion_Remesas::Mensaje(const QString& sTexto) {
  Mensaje_Opciones(sTexto, caption_, TTipoDialogo::Informacion, {TBoton::Aceptar});
}

// Returns whether a remittance was chosen. When the search is cancelled the previous selection
// stays, yet its caption and detail are still refreshed.
bool TAnulacion_Remesas::Busca() {
  // Read again: an annulment made since shows in the state.
  Abre_Remesas(Qry_Remesas);
  TRemesa r;
  const bool elegida = Busca_Remesa(Qry_Remesas, r);
  if (elegida) Remesa_Anulacion = r;
  const TRemesa& k = Remesa_Anulacion;
  caption_ = Existe_Anulacion(k.sEmpresa, k.sTransaccion, k.sFolio, kTipo_Folio)
                 ? kCaption_Anulacion_Remesas + QStringLiteral(" (ANULADA)")
                 : kCaption_Anulacion_Remesas;
  Abre_Detalle();
  return elegida;
}

// Emptied first, so a failure in the query leaves no rows of the former remittance on show.
void TAnulacion_Remesas::Abre_Detalle() {
  Qry_Detalle.EmptyTable();
  TQuery q;
  q.SQL.Add(
      QStringLiteral("SELECT EMPRESA AS Empresa, TRANSACCION_OMD AS Transaccion_OMD, FOLIO_INTERNO_OMD AS"
                     " Folio_Interno_OMD, ITEM_OMD AS Item_OMD, NUMERO_CUPON AS Numero_Cupon"));
  q.SQL.Add(
      QStringLiteral("FROM KX_TES_EGRING_REMESAS_DET WHERE FOLIO_INTERNO = :Folio AND TRANSACCION ="
                     " :Transaccion AND EMPRESA = :Empresa"));
  q.SQL.Add(QStringLiteral("ORDER BY EMPRESA, TRANSACCION_OMD, FOLIO_INTERNO_OMD, ITEM_OMD, NUMERO_CUPON"));
  Liga_Remesa(q, Remesa_Anulacion);
  q.Open();
  Qry_Detalle.Llena_Desde(q);
  q.Close();
}

// Looks for a lower-numbered remittance, not annulled, that paid one of the same instalments as r.
// If there is one, it returns true and sMensaje names it with the instalment; otherwise sMensaje
// is untouched.
bool TAnulacion_Remesas::Remesa_Anterior(const TRemesa& r, QString& sMensaje) {
  TQuery q;
  q.SQL.Add(QStringLiteral("SELECT e.FOLIO_INTERNO, e.FOLIO_INTERNO_OMD, e.ITEM_OMD, e.NUMERO_CUPON"));
  q.SQL.Add(QStringLiteral("FROM KX_TES_EGRING_REMESAS_DET d JOIN KX_TES_EGRING_REMESAS_DET e ON ") +
            Misma_Cuota(QStringLiteral("e"), QStringLiteral("d"), QStringLiteral("NUMERO_CUPON")));
  q.SQL.Add(QStringLiteral("WHERE d.EMPRESA = :Empresa AND d.TRANSACCION = :Transaccion AND d.FOLIO_INTERNO = :Folio"));
  // Folios are stored as text, so they are compared as numbers: 9 comes before 10, while as text
  // "10" would sort before "9".
  q.SQL.Add(QStringLiteral("AND CAST(e.FOLIO_INTERNO AS INT) < :Numero AND ") + Vigente(QStringLiteral("e")));
  q.SQL.Add(QStringLiteral("AND ") + Pago_Cuota(QStringLiteral("d")) + QStringLiteral(" AND ") +
            Pago_Cuota(QStringLiteral("e")));
  // The highest earlier folio comes first, so the message names the nearest one: with 12 and 15
  // found before 20, it names 15.
  q.SQL.Add(
      QStringLiteral("ORDER BY CAST(e.FOLIO_INTERNO AS INT) DESC, e.FOLIO_INTERNO_OMD, e.ITEM_OMD,"
                     " e.NUMERO_CUPON"));
  Liga_Remesa(q, r);
  q.Open();
  const bool hay = !q.Eof();
  if (hay)
    sMensaje = QStringLiteral("No puede Anular Remesa: la Remesa Nro. ") +
               q.FieldByName(QStringLiteral("FOLIO_INTERNO")).AsString().trimmed() +
               QStringLiteral(" también registra el Folio ") +
               QString::number(q.FieldByName(QStringLiteral("FOLIO_INTERNO_OMD")).AsFloat(), 'f', 0) +
               QLatin1Char('-') + QString::number(q.FieldByName(QStringLiteral("ITEM_OMD")).AsInteger()) +
               QStringLiteral(" cupón ") + QString::number(q.FieldByName(QStringLiteral("NUMERO_CUPON")).AsInteger());
  q.Close();
  return hay;
}

// Has to run inside the caller's transaction: when it returns false, flows handled earlier may
// already be written and the caller has to roll them back. On false sRepetido holds the reason; on
// true dejados holds the instalments that kept a payment.
bool TAnulacion_Remesas::Despaga_Cuotas(const TRemesa& r, QStringList& dejados, QString& sRepetido) {
  // The flows of the instalments the remittance paid, each with the payment its line put on it
  // (an instalment loaded twice in the remittance has one such payment per line).
  const QString sE = QStringLiteral("KX_TES_EGRING");
  TQuery q;
  QStringList columnas;
  // The columns carry the full table name because the detail table has columns of the same names.
  for (const QString& c : Columnas_Clave_Flujo(TLugar_Clave::Egring)) columnas << sE + QLatin1Char('.') + c;
  // Whether the flow is paid is all it needs of the flow's own amounts.
  q.SQL.Add(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(", CASE WHEN ") + sE +
            QStringLiteral(".MONTO_UM_PAGADO <> 0 OR ") + sE +
            QStringLiteral(".MONTO_MC_PAGADO <> 0 THEN 1 ELSE 0 END AS Pagada, d.FECHA_PAGO AS Fecha_Remesa,"
                           " d.MONTO_UM_PAGADO AS UM_Remesa, d.MONTO_MC_PAGADO AS MC_Remesa"));
  // This join also restricts d to the remittance's transaction, which is why the WHERE below does
  // not repeat it.
  q.SQL.Add(QStringLiteral("FROM KX_TES_EGRING_REMESAS_DET d JOIN KX_TES_EGRING ON ") +
            Misma_Cuota(QStringLiteral("d"), sE, QStringLiteral("NRO_CUPON")));
  q.SQL.Add(QStringLiteral("WHERE d.EMPRESA = :Empresa AND d.FOLIO_INTERNO = :Folio AND ") + sE +
            QStringLiteral(".TRANSACCION = 'VCTO' AND ") + Pago_Cuota(QStringLiteral("d")));
  // Ordering by the whole key puts the lines of one flow next to each other; the loop below
  // compares a row just with the last group and would otherwise split a flow.
  q.SQL.Add(QStringLiteral("ORDER BY ") + columnas.join(QStringLiteral(", ")));
  Liga_Remesa(q, r);
  q.Open();
  struct TCuota {
    TClave_Flujo clave;
    bool bPagada = false;  // as read
    std::vector<TPago_Guardado> pagos;
  };
  std::vector<TCuota> cuotas;
  for (q.First(); !q.Eof(); q.Next()) {
    const TClave_Flujo k = Lee_Clave_Flujo(q);
    if (cuotas.empty() || !(cuotas.back().clave == k)) {
      cuotas.push_back({k, false, {}});
      cuotas.back().bPagada = q.FieldByName(QStringLiteral("Pagada")).AsInteger() != 0;
    }
    // The remittance's own payment: its date and amounts (not known for a line loaded before they
    // were recorded), written by a remittance (with whatever account the flow kept), or without an
    // account before flows recorded their writer.
    TPago_Guardado g;
    g.dFecha_Pago = q.FieldByName(QStringLiteral("Fecha_Remesa")).AsDateTime();
    // A NULL amount is not read as zero: the field keeps the default of TPago_Guardado, which
    // stands for an unknown amount.
    if (!q.FieldByName(QStringLiteral("UM_Remesa")).IsNull())
      g.fUM = q.FieldByName(QStringLiteral("UM_Remesa")).AsFloat();
    if (!q.FieldByName(QStringLiteral("MC_Remesa")).IsNull())
      g.fMC = q.FieldByName(QStringLiteral("MC_Remesa")).AsFloat();
    g.sAutores = Codigo_Autor(TAutor_Pago::Remesa);
    cuotas.back().pagos.push_back(g);
    g.sBanco = QString();
    g.sCuenta = QString();
    g.sAutores = Codigo_Autor(TAutor_Pago::Anterior);
    // One line gives two candidates, first as written by a remittance and then as an older payment
    // with blank bank and account. An instalment loaded twice has four, tried in this order.
    cuotas.back().pagos.push_back(g);
  }
  q.Close();

  TEscritor_Pago escritor;
  for (const TCuota& c : cuotas) {
    int iFilas = 0;
    // The candidates are tried until one of them matches a row; a candidate that finds nothing
    // changes nothing, so the next can be tried.
    for (const TPago_Guardado& g : c.pagos) {
      TEscritura_Pago e;
      e.clave = c.clave;
      e.autor = TAutor_Pago::Remesa;
      e.bCuenta = false;  // the flow keeps its bank and account
      // The payment expected on the flow. If the flow now holds another, the write touches no row.
      e.leido = g;
      // A later valid remittance that paid the instalment keeps its payment.
      e.sCondicion = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM KX_TES_EGRING_REMESAS_DET p WHERE ") +
                     Misma_Cuota(QStringLiteral("p"), sE, QStringLiteral("NRO_CUPON")) +
                     QStringLiteral(" AND CAST(p.FOLIO_INTERNO AS INT) > :Numero AND ") + Vigente(QStringLiteral("p")) +
                     QStringLiteral(" AND ") + Pago_Cuota(QStringLiteral("p")) + QLatin1Char(')');
      e.dato_condicion = &r;
      // Binds the two parameters that the extra condition adds. It captures nothing and gets the
      // remittance through dato_condicion, which points at r and stays valid during the call.
      e.liga_condicion = [](TSentencia_Lote& u, const void* d) {
        const TRemesa& x = *static_cast<const TRemesa*>(d);
        u.Liga_Texto(u.Indice(QStringLiteral("Transaccion")), x.sTransaccion.trimmed());
        u.Liga_Numero(u.Indice(QStringLiteral("Numero")), x.sFolio.trimmed().toDouble());
      };
      iFilas = escritor.Escribe(e).iFilas;
      if (iFilas != 0) break;
    }
    // A key has to identify one flow. Two or more rows written means the payment was taken from
    // flows that cannot be told apart, so the whole annulment is given up.
    if (iFilas > 1) {
      sRepetido = QStringLiteral("No se puede dejar impago ") + Texto_Cuota(c.clave) +
                  QStringLiteral(": su flujo identifica ") + QString::number(iFilas) +
                  QStringLiteral(" registros de KX_TES_EGRING. Avise al administrador del sistema.");
      return false;
    }
    // No candidate matched although the flow was paid when read: the payment is someone else's and
    // stays. A flow that was already unpaid needs no mention.
    if (iFilas == 0 && c.bPagada) dejados << Texto_Cuota(c.clave);
  }
  return true;
}

// Returns true once the annulment is committed. The checks go from cheap to costly and each
// refusal shows its own message; the ones before the reason dialog have written nothing.
bool TAnulacion_Remesas::Anula(const QString& sFolio) {
  const TFecha dHoy = Obtiene_Fecha_Servidor();
  if (sFolio.trimmed().isEmpty()) {
    Mensaje(QStringLiteral("Debe seleccionar folio Remesa. "));
    return false;
  }
  TRemesa r = Remesa_Anulacion;
  r.sFolio = sFolio.trimmed();
  if (Existe_Anulacion(r.sEmpresa, r.sTransaccion, r.sFolio, kTipo_Folio)) {
    Mensaje(QStringLiteral("Remesa ya esta Anulada. "));
    return false;
  }
  // The close is tested on the earliest payment the remittance put on its instalments.
  TFecha dFecha = dHoy;
  {
    TQuery q;
    q.SQL.Add(
        QStringLiteral("SELECT MIN(FECHA_PAGO) AS Fecha FROM KX_TES_EGRING_REMESAS_DET WHERE EMPRESA = :Empresa"
                       " AND TRANSACCION = :Transaccion AND FOLIO_INTERNO = :Folio"));
    Liga_Remesa(q, r);
    q.Open();
    const TFecha d = q.FieldByName(QStringLiteral("Fecha")).AsDateTime();
    q.Close();
    // MIN over no rows, or over empty dates, still returns one row holding NULL; the close is then
    // tested on today's server date.
    if (!d.Es_Nula()) dFecha = d;
  }
  QString sSufijo;
  if (Existe_Cierre(QStringLiteral("TESORE"), r.sEmpresa, QString(), QString(), dFecha, sSufijo)) {
    Mensaje_Opciones(QStringLiteral("Las Operaciones se encuentran") + sSufijo + QStringLiteral("al ") +
                         dFecha.Texto() + QStringLiteral("\nNo puede Anular Remesa \n"),
                     caption_, TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  QString sAnterior;
  // Remittances that share an instalment have to be annulled from the latest back. If 12 and 15
  // both paid one, annulling 15 is refused while 12 stands by this check.
  if (Remesa_Anterior(r, sAnterior)) {
    Mensaje(sAnterior);
    return false;
  }

  // The reason is asked before the transaction starts.
  buscar_ = false;
  TPedido_Motivo_Anulacion pedido;
  pedido.sTransaccion = r.sTransaccion + QStringLiteral(" - ") + Descripcion_Transaccion(r.sTransaccion);
  pedido.sFolio = r.sFolio;
  // An accepted dialog without a reason code counts as a cancellation.
  if (Dialogos().Ejecutar_Formulario(pedido) != mrOk || pedido.sCodigo_Motivo.isEmpty()) {
    buscar_ = true;
    Mensaje(QStringLiteral("No se anuló el registro"));
    return false;
  }

  QString sTabla_Error, sRepetido;
  QStringList dejados;  // instalments left with a payment that is not the remittance's
  // Carries a database error out of the block, so that its boxes open after the transaction object
  // is gone.
  std::optional<EErrorBaseDatos> error;
  {
    TTransaccion t;
    // Another copy may have annulled it meanwhile: from here on it cannot.
    if (Existe_Anulacion(r.sEmpresa, r.sTransaccion, r.sFolio, kTipo_Folio, true)) {
      t.Deshacer();
      buscar_ = true;
      Mensaje(QStringLiteral("Remesa ya esta Anulada. "));
      return false;
    }
    bool bYa_Anulada = false;
    // The annulment goes in before the flows are touched, so a remittance that turns out to be
    // annulled already stops here with no payment undone.
    if (!Graba_Anulacion(r.sEmpresa.trimmed(), r.sTransaccion.trimmed(), r.sFolio, kTipo_Folio, sLogin_sistema,
                         sEntidad_Fisica, sidentidad_usuario, pedido.sCodigo_Motivo, pedido.sObservacion,
                         &bYa_Anulada)) {
      t.Deshacer();
      buscar_ = true;
      Mensaje(bYa_Anulada ? QStringLiteral("Remesa ya esta Anulada. ") : QStringLiteral("No se anuló el registro"));
      return false;
    }
    try {
      // Names the step in progress; the handler shows it after the database error, so it has to be
      // set before the statement it describes.
      sTabla_Error = QStringLiteral("Error al Actualizar Registro de Tabla KX_TES_EGRING");
      if (!Despaga_Cuotas(r, dejados, sRepetido)) {
        t.Deshacer();
        buscar_ = true;
        Mensaje(QStringLiteral("No se anuló el registro\n") + sRepetido);
        return false;
      }

      sTabla_Error = QStringLiteral("Error al Borrar Registro de Tabla KX_TES_EGRING_ADICIONALES");
      TQuery b;
      b.SQL.Add(
          QStringLiteral("DELETE FROM KX_TES_EGRING_ADICIONALES WHERE FOLIO_REMESA = :Folio AND EMPRESA ="
                         " :Empresa"));
      b.ParamByName(QStringLiteral("Folio")).AsString(r.sFolio.trimmed());
      b.ParamByName(QStringLiteral("Empresa")).AsString(r.sEmpresa.trimmed());
      b.ExecSQL();

      // A failed commit belongs to no table, so the text is cleared and the user sees the database
      // error alone.
      sTabla_Error.clear();
      if (!t.Confirmar()) throw Error_Confirmacion_Fallida();
    } catch (const EErrorBaseDatos& e) {
      // Rolled back before the boxes: nothing stays locked while they show.
      t.Deshacer();
      error = e;
    }
  }
  buscar_ = true;
  if (error) {
    Muestra_Error_SQL(*error);
    if (!sTabla_Error.isEmpty())
      Mensaje_Opciones(sTabla_Error, QStringLiteral("Base de Datos"), TTipoDialogo::Error, {TBoton::Aceptar});
    return false;
  }
  QString sTexto = QStringLiteral("Registro Anulado");
  // These instalments do not stop the annulment, which is already committed; the user is told to
  // look at them by hand.
  if (!dejados.isEmpty())
    sTexto +=
        "\nQuedan con su pago, que otro proceso hizo después de la remesa (otra remesa, un pago con cuenta "
        "u otra carga): " +
        dejados.join(QStringLiteral(", ")) + ". Revíselos en Pagos de Tesorería.";
  Mensaje(sTexto);
  Qry_Detalle.EmptyTable();
  return true;
}
